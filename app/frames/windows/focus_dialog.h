// How sharp the image is while the operator focuses. Three times a second the Focus tool reads the
// image; its value is drawn as a bar against the best seen so far, or, on machines that drive their
// Z, as a curve of the value over Z with the Z of the best.
#pragma once

#include <QTimer>

#include "app/frames/windows/focus_plot.h"
#include "app/frames/windows/tool_window.h"
#include "engine/tools/base/tool_parameters.h"

namespace kep {

class CFocusDlg : public ToolWindow {
public:
    static constexpr auto kReadInterval = std::chrono::milliseconds{300};

    CFocusDlg();

    /// Takes a reading, and goes on taking them while the window is shown.
    void Reload() override;
    /// One reading of the Focus tool; the timer's work.
    void Read();

    double Peak() const { return m_peak; }
    double PeakZ() const { return m_peakZ; }
    double Current() const { return m_current; }
    bool ShowsCurve() const;
    const FocusPlot& Curve() const { return m_curve; }
    /// Under the curve: the Z of the best value, in the program's unit.
    std::string PeakZText() const;

private:
    void NotePeak();
    void AutoFocus();
    void ForgetPeak();
    void Paint(Canvas& canvas) const;
    void PaintBar(Canvas& canvas) const;
    void PaintCurve(Canvas& canvas) const;

    double m_peak = 0.0;
    double m_peakZ = 0.0;
    double m_current = 0.0;
    double m_currentZ = 0.0;
    bool m_read = false;  ///< Whether the Focus tool gave a value at the last reading.
    FocusPlot m_curve;
    /// Of the Focus tool, from the last time it was the active tool.
    FocusParam m_focus;
    QTimer m_timer;
};

}  // namespace kep
