// How the part graphics look: their colours and text size, and their views, text, alignment and
// what they draw.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/ui/form/form_dialog.h"

namespace kep {

class CSystemSettings;

/// The five colours of the part graphics and the size of their text, with a preview. The opener
/// fills the members and takes them back after OK.
class CGraphicsPrefDlg : public FormDialog {
public:
    enum Slot { kBackground, kNormal, kHighlight, kMoveOver, kLink, kSlots };

    CGraphicsPrefDlg();

    int m_colorIndex = 0;
    int m_fontSize = -1;                           ///< 0 small, 1 medium, 2 large
    std::array<std::uint32_t, kSlots> m_colors{};  ///< stored values, 0x00BBGGRR

private:
    void PickColor();
    void PaintPreview(Canvas& canvas) const;
};

/// The views of the part graphics. It reads and, on OK, writes the split views, the text and the
/// flips in the settings itself; the opener fills and takes back the rest.
class C3DGraphDlg : public FormDialog {
public:
    static constexpr int kSplitViews = 3;

    explicit C3DGraphDlg(CSystemSettings& settings);

    /// Of the main view, in degrees, as typed.
    std::string m_mainA, m_mainB, m_mainC;
    int m_alignment = 0;  ///< 0 part, 1 frame
    bool m_drawCoordinate = false, m_drawEdgePoint = false, m_drawFeature = false,
         m_drawMeasurement = false;
    int m_showGraphics = 0;  ///< 0 none, 1 normal, 2 quick

    int m_viewCount = 0;
    int m_splitView = 0;
    std::string m_splitA, m_splitB, m_splitC;
    int m_fontSize = 0;
    bool m_adjustTextPos = false, m_showTextInLargeView = false;
    bool m_flipX = false, m_flipY = false;

private:
    void OnInit() override;
    bool OnApply() override;

    /// After the view count: the split views offered, and the chosen one's angles.
    void LayOutSplitViews();
    void ChangeSplitView();
    void LoadAngles();
    void ShowSplitAngles();
    void KeepSplitAngles(int view);

    CSystemSettings& m_settings;
    std::array<std::array<int, 3>, kSplitViews> m_angles{};
    int m_shownSplitView = 0;
};

}  // namespace kep
