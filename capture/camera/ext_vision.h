// A real camera: a video capture device of the computer. Without one it still initialises, and
// then never gives a frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "devbase/vision/live_vision.h"
#include "devbase/vision/property_pages.h"

namespace kep {

class CCaptureGraph;
struct CaptureDevice;

class CExtVision : public CLiveVision, public DevicePropertyPages {
public:
    /// `devices` is the Camera entry of installation.ini.
    explicit CExtVision(std::string devices = "v4l2");
    ~CExtVision() override;

    int Initialization(bool enable, int mode) override;
    void Close() override;
    void SetWnd(ViewWindow* window) override;
    void ChangeInput(int input) override;
    int GetInputTotal() const override;
    int GetStandard() const override { return 1; }
    bool SaveFile(const std::filesystem::path&, int /*format*/) override { return m_enabled; }

    /// A set-up page lists the devices and resolutions through these three.
    int GetAdjustment(CameraAdjustment what) const override;
    void SetAdjustment(CameraAdjustment what, int value) override;
    std::string GetString(int index) const override;

    /// The device's picture controls. The stream's format is chosen on the set-up page instead,
    /// so that page is empty.
    std::vector<DeviceProperty> GetProperties(PropertyPage page) const override;
    bool SetProperty(PropertyPage page, const std::string& name, int value) override;

protected:
    std::shared_ptr<const Picture> FetchFrame() override;
    void SetStreaming(bool on) override;

private:
    void BuildCaptureGraph(int device);
    Size Resolution(int index) const;

    std::string m_named;
    std::vector<CaptureDevice> m_devices;
    /// Shared with a wait for a frame, during which the window may ask for another device.
    std::shared_ptr<CCaptureGraph> m_graph;
    std::vector<Size> m_resolutions;
    int m_resolutionIndex = -1;  ///< none: the device's own format
    bool m_wantsVideo = false;
    int m_stringPage = 0;
    int m_option = 1;
};

}  // namespace kep
