// The operator's picture settings of the present camera: brightness, contrast, colour and
// sharpness of a frame grabber's input, or exposure, gamma and colour gains of a digital camera.
// Every slider goes to the camera at once; OK keeps the values in the machine's video settings.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "app/ui/form/form_dialog.h"

namespace kep {

class CVision;
struct VIDEO_STRUCT;

/// Switches the camera's live picture on or off.
using LiveSwitch = std::function<void(bool live)>;

/// Cancel gives the camera back what it had at opening.
class CCameraSettingDlg : public FormDialog {
public:
    /// By slider: brightness, contrast, saturation, hue, sharpness.
    static constexpr int kSliders = 5;

    CCameraSettingDlg(CVision& camera, VIDEO_STRUCT& video, LiveSwitch live);

    int m_input = 0;
    std::array<int, kSliders> m_values{};
    int m_live = 1;
    /// Of a camera that takes its frame after a delay instead of picture settings.
    std::string m_delay = "0";

private:
    bool OnApply() override;
    bool OnCancel() override;
    void ReadValues();
    bool ShowsSliders() const;
    form::Item SliderRow(int slider);

    CVision& m_camera;
    VIDEO_STRUCT& m_video;
    LiveSwitch m_switch;
    std::array<int, kSliders> m_opened{};
    int m_openedInput = 0;
    bool m_changed = false;
};

/// Cancel leaves on the camera what was moved.
class CCameraAdjustDlg : public FormDialog {
public:
    /// By slider: exposure, gamma, saturation, red, green, blue, mono.
    static constexpr int kSliders = 7;

    CCameraAdjustDlg(CVision& camera, VIDEO_STRUCT& video, LiveSwitch live);

    std::array<int, kSliders> m_values{};
    int m_live = 1;

private:
    bool OnApply() override;
    void ReadValues();
    form::Item SliderRow(int slider);
    bool IsEnabled(int slider) const;

    CVision& m_camera;
    VIDEO_STRUCT& m_video;
    LiveSwitch m_switch;
    bool m_colour;
    /// Gamma, saturation and the colour gains.
    bool m_colourRows;
};

}  // namespace kep
