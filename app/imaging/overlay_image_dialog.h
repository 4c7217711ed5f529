// Where the comparison picture of the overlay, subtract, compare and reference modes comes from,
// and, while the difference is shown, how far it is shifted against the camera's picture.
#pragma once

#include <functional>

#include "app/frames/windows/tool_window.h"
#include "app/ui/form/form_dialog.h"

namespace kep {

class COverlayImageDlg : public FormDialog {
public:
    enum Source { kLiveImage = 0, kBitmapFile = 1 };
    enum Display { kOriginal = 0, kThresholding = 1, kColored = 2 };

    /// `mode` is not 0 when the difference is to be shown; only then are its choices offered.
    explicit COverlayImageDlg(int mode);

    int m_source = -1;
    int m_density = 0;
    bool m_changeOffset = false;
    int m_display = -1;
    int m_threshold = 0;

private:
    int m_mode;
};

/// Not modal: its sliders move the shift at once, and Apply takes the comparison picture again.
/// Closing it only hides it.
class COverlayOffsetDlg : public ToolWindow {
public:
    static constexpr int kMostShift = 50;

    /// `shiftX` and `shiftY` stay the dialog's, from -50 to 50 pixels; `apply` serves Apply, and
    /// `moved` is told of each move of a slider.
    COverlayOffsetDlg(int& shiftX, int& shiftY, std::function<void()> apply,
                      std::function<void()> moved = {});

    /// The sliders go where the shift now is.
    void Reload() override;

private:
    void ReadShift();
    void Moved();

    int& m_shiftX;
    int& m_shiftY;
    int m_positionX = 0;
    int m_positionY = 0;
    std::function<void()> m_apply;
    std::function<void()> m_moved;
};

}  // namespace kep
