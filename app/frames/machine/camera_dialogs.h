// The operator's picture settings of the present camera: brightness, contrast, colour and
// sharpness of a frame grabber's input, or exposure, gamma and colour gains of a digital camera.
// Every slider goes to the camera at once; OK keeps the values in the machine's video settings.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/frames/windows/tool_window.h"
#include "app/ui/form/form_dialog.h"
#include "devbase/vision/property_pages.h"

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

/// The same picture settings in a window that floats over the image and stays open. It reads the
/// camera again whenever it is shown or told that the settings changed elsewhere.
/// It works on the engine's camera of the moment.
class CVideoAdjustDlg : public ToolWindow {
public:
    CVideoAdjustDlg();

    void Reload() override;

    std::array<int, CCameraSettingDlg::kSliders> m_values{};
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

/// The settings on a capture device's own page, by the driver's names and in its units. They go
/// to the device as they move; Cancel gives it back what it had.
class CDevicePropertiesDlg : public FormDialog {
public:
    CDevicePropertiesDlg(DevicePropertyPages& device, PropertyPage page);

    std::vector<int> m_values;

private:
    bool OnCancel() override;

    DevicePropertyPages& m_device;
    PropertyPage m_page;
    std::vector<DeviceProperty> m_opened;
};

/// Tells the operator when the camera has no such page, or nothing on it.
void ShowDeviceProperties(CVision& camera, PropertyPage page);

}  // namespace kep
