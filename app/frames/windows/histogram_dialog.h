// The grey-level histogram of the image or of the area tool, with the two thresholds that part
// dark from bright pixels. The thresholds are dragged as red markers or typed; the owner fills the
// counts.
#pragma once

#include <string>

#include "app/frames/windows/tool_window.h"

namespace kep {

class CHistogramDlg : public ToolWindow, public HistogramRole {
public:
    /// Where the histogram stands in its area, which fills the window from its top left corner: one
    /// pixel a grey level and 100 high.
    static constexpr Rect kChart{10, 10, 10 + 256, 10 + 100};
    /// How far from a marker, within the chart, a press still takes it and the pointer shows
    /// that it can.
    static constexpr int kMarkerReach = 10;

    CHistogramDlg();

    void ShowHistogram(const GreyCounts& counts) override;
    void ShowThresholdArea() override;
    const std::string& ReadoutText() const { return m_readout; }
    const std::string& AreaText() const { return m_areaText; }
    const std::string& PercentText() const { return m_percentText; }

    enum class Marker { None, Low, High };
    /// The marker that a press at `at` takes: the nearer of the two, the high one on a tie.
    static Marker MarkerAt(Point at, int low, int high);

private:
    bool OnCancel() override;
    void Paint(Canvas& canvas) const;
    void Press(Point at);
    void Drag(Point at);
    void Release();
    /// Grey level and share of the pixels under the mouse; nothing outside the chart.
    void Read(Point at);
    void ThresholdsChanged();

    GreyCounts m_counts{};
    long long m_total = 0;
    Marker m_dragged = Marker::None;
    int m_lastX = 0;
    std::string m_readout;
    std::string m_areaText;
    std::string m_percentText;
};

}  // namespace kep
