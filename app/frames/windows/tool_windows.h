// The main window keeps one of each tool window (tool_window.h), from its first use to the end.
#pragma once

#include <map>
#include <memory>

namespace kep {

class ToolWindow;

enum class ToolWindowKind {
    Lighting,       ///< CLightingDlg
    MultiLight,     ///< CMultiLightDlg
    QuadRingLight,  ///< CQuadLightingDlg
    QuadLight,      ///< CQuadLightDlg
    Moving,         ///< CMoveStageDlg
    Histogram,      ///< CHistogramDlg
    Pixel,          ///< CPixelReadoutDlg
    Adjustment,     ///< CVideoAdjustDlg
    Focus,          ///< CFocusDlg
    OverlayOffset,  ///< COverlayOffsetDlg
    PleaseWait,     ///< CPleaseWaitDlg
    BallGrid,       ///< CBGADlg
    Review,         ///< CResultReviewDlg
};

/// For the enable rule of a command that only opens the window.
bool HasToolWindow(ToolWindowKind kind);

class ToolWindows {
public:
    ToolWindows();
    ~ToolWindows();

    void ShowToolWindow(ToolWindowKind kind, bool show);
    bool IsToolWindowVisible(ToolWindowKind kind) const;

    void ShowHistogramDialog(bool show);
    bool IsHistogramVisible() const { return IsToolWindowVisible(Kind::Histogram); }
    /// Of the area tool if that is active, and otherwise of the whole image.
    void UpdateHistogram();
    /// The area and share of the pixels between the thresholds, as the document last counted them.
    void UpdateThresholdArea();

    void ShowPixelDialog(bool show, int x, int y);
    bool IsPixelDialogVisible() const { return IsToolWindowVisible(Kind::Pixel); }
    void UpdatePixelReadout(int x, int y);

    void ShowAdjustmentDialog(bool show) { ShowToolWindow(Kind::Adjustment, show); }
    bool IsAdjustmentVisible() const { return IsToolWindowVisible(Kind::Adjustment); }
    void RefreshAdjustmentDialog() { Reload(Kind::Adjustment); }

    void ShowFocusDialog(bool show) { ShowToolWindow(Kind::Focus, show); }
    /// It appears only where the settings let the reference be shifted.
    void ShowOffsetDialog(bool show);
    void ShowBGADialog(bool show) { ShowToolWindow(Kind::BallGrid, show); }
    bool IsBGAVisible() const { return IsToolWindowVisible(Kind::BallGrid); }
    void ShowReviewDialog(bool show) { ShowToolWindow(Kind::Review, show); }
    bool IsReviewVisible() const { return IsToolWindowVisible(Kind::Review); }

    void ShowWaitDialog(bool show) { ShowToolWindow(Kind::PleaseWait, show); }
    void UpdateWaitDialog(int percent);

    // Of the lighting dialogs, the one that suits the light controller
    bool HasLightDialog() const;
    bool IsLightDialogVisible() const;
    void RefreshLightDialog();
    void OnLighting();

    void OnMoving() { Toggle(Kind::Moving); }

protected:
    void HideToolWindows();

private:
    using Kind = ToolWindowKind;

    /// Null before its first use.
    ToolWindow* Find(Kind kind) const;
    void Reload(Kind kind);
    void Toggle(Kind kind);

    std::map<Kind, std::unique_ptr<ToolWindow>> m_windows;
};

}  // namespace kep
