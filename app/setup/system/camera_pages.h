// The pages of the system set-up sheet that set the picture up: an analogue video source, a digital
// camera, and a capture device chosen from the lists that the camera layer offers. Their controls
// act on the camera at once, so that the live image shows the effect; the engine's video settings
// follow on OK.
#pragma once

#include <array>
#include <string>

#include "app/setup/system/setup_page.h"
#include "devbase/vision/property_pages.h"
#include "engine/core/machine/machine_model.h"

namespace kep {

struct VIDEO_STRUCT;

class CSysVideoPage : public CSetupPage {
public:
    explicit CSysVideoPage(const SetupContext& context);

    void Load(const SetupContext& context) override;
    void Store(SetupContext& context) const override;

    int m_input = 0;
    std::string m_name;
    int m_standard = 0;
    int m_format = 0;
    bool m_greenSync = false;
    std::array<int, 5> m_levels{};  ///< brightness, contrast, saturation, hue, sharpness
    bool m_remember = false;
    double m_refreshInterval = 0;  ///< seconds
    int m_secondInput = 0;         ///< Of the small models' second camera.
    int m_averaging = 0;           ///< 2 to this power frames are averaged.
    bool m_cameraOverlay = false;  ///< The camera draws the tools' overlay itself.

protected:
    bool OnApply() override;
    void OnCancel() override;

private:
    void OnInput();
    void OnFormat();
    void OnLevel(int which);
    void OnReset();
    int CameraFormat() const;
    bool Averages() const;
    bool OffersOverlay() const;

    CVision& m_camera;
    VIDEO_STRUCT& m_video;
    std::array<std::string, 8> m_names;  ///< Of the channels; the settings take them on OK.
    bool m_secondCamera;
    MachineModel m_machine;
    int m_shownInput = 0;
    bool m_changed = false;
    // What the camera had when the page opened, to give back on Cancel.
    int m_inputBefore = 0;
    int m_standardBefore = 0;
    int m_formatBefore = 0;
    std::array<int, 5> m_levelsBefore{};
    bool m_overlayBefore = false;
};

class CSysCameraPage : public CSetupPage {
public:
    explicit CSysCameraPage(const SetupContext& context);

    void Load(const SetupContext& context) override;
    void Store(SetupContext& context) const override;

    int m_size = 0;
    int m_clock = 0;
    int m_lighting = 0;
    int m_zoom = 0;
    std::array<int, 7> m_levels{};  ///< exposure, gamma, saturation, red, green, blue, mono
    bool m_remember = false;
    bool m_flip = false;
    bool m_mirror = false;
    bool m_autoExposure = false;
    bool m_autoWhiteBalance = false;
    bool m_autoGain = false;
    bool m_cooling = false;
    bool m_toMono = false;
    bool m_preview = false;
    double m_refreshInterval = 0;  ///< seconds
    int m_maxRate = 0;

protected:
    bool OnApply() override;

private:
    int Offers(int parameter) const;
    void Set(int parameter, int value);
    void ReadLevels();
    void AutoExposureNow();
    void AutoGainNow();
    std::string LevelText(int which) const;

    CEngine& m_engine;
    CVision& m_camera;
};

/// A capture device and its resolution, as the camera layer lists them, and the way to the pages
/// of settings that the device has of its own.
class CSysDShowPage : public CSetupPage {
public:
    explicit CSysDShowPage(const SetupContext& context);

    int m_device = 0;
    int m_format = 0;
    int m_third = 0;  ///< Shown for the operator's information; OK does not apply it.
    int m_zoom = 0;

protected:
    void OnInit() override;
    bool OnApply() override;

private:
    std::vector<std::string> Strings(int page, int count) const;
    std::vector<std::string> ThirdList(std::string& title) const;
    form::Item PagesButton(const char* text, PropertyPage page);

    CEngine& m_engine;
    CVision& m_camera;
    int m_lists = 0;
    std::vector<std::string> m_devices;
    std::vector<std::string> m_formats;
    std::vector<std::string> m_thirds;
    std::string m_deviceTitle;
    std::string m_formatTitle;
    std::string m_thirdTitle;
    int m_deviceBefore = 0;
    int m_formatBefore = 0;
};

}  // namespace kep
