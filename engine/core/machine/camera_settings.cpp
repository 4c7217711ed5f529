#include "engine/core/machine/camera_settings.h"

#include "devbase/vision/vision.h"
#include "platform/threads/clock.h"

namespace kep {
namespace {

constexpr int kFirstDigitalType = 20;
constexpr int kFirstExtendedType = 25;
constexpr auto kSettleTime = 100ms;

// A digital camera gives the numbers of `CameraAdjustment` meanings of its own. The options are its
// driver's, and are named after the bit or the word that holds them.
enum DigitalCode : int {
    kExposure = 0,
    kSaturation = 1,
    kRedGain = 3,
    kGreenGain = 4,
    kBlueGain = 5,
    kMonoGain = 6,
    kGamma = 30,
    kExtended = 60,
    kRememberBit1 = 62,
    kRememberBit2 = 63,
    kSetting2 = 64,
    kSetting3Bit0 = 66,
    kSetting3Bit1 = 67,
    kSetting3Bit2 = 68,
    kSetting4 = 73,
    kSetting3Bit3 = 85,
    kSetting3Bit4 = 129,
};

void Adjust(CVision& camera, DigitalCode code, int value) {
    camera.SetAdjustment(static_cast<CameraAdjustment>(code), value);
}

constexpr bool Bit(std::uint16_t word, int bit) {
    return (word >> bit & 1) != 0;
}

void AdjustGrabber(CVision& camera, const VIDEO_STRUCT& video) {
    camera.SetAdjustment(CameraAdjustment::Hue, video.hue);
    camera.SetAdjustment(CameraAdjustment::Saturation, video.saturation);
    camera.SetAdjustment(CameraAdjustment::Brightness, video.brightness);
    camera.SetAdjustment(CameraAdjustment::Contrast, video.contrast);
    camera.SetAdjustment(CameraAdjustment::Sharpness, video.sharpness);
}

void SwitchThenSettle(CVision& camera, DigitalCode code, bool on) {
    Adjust(camera, code, on);
    Sleep(kSettleTime);
}

void SwitchWhenSettled(CVision& camera, DigitalCode code, bool on) {
    if (on)
        Sleep(kSettleTime);
    Adjust(camera, code, on);
}

void AdjustDigitalCamera(CVision& camera, const VIDEO_STRUCT& video) {
    Adjust(camera, kSaturation, video.saturation);
    Adjust(camera, kRedGain, video.redGain);
    Adjust(camera, kGreenGain, video.greenGain);
    Adjust(camera, kBlueGain, video.blueGain);
    Adjust(camera, kMonoGain, video.monoGain);
    Adjust(camera, kGamma, video.gamma);
    Adjust(camera, kExposure, video.exposure);
    Adjust(camera, kRememberBit1, Bit(video.remember, 1));
    Adjust(camera, kRememberBit2, Bit(video.remember, 2));
    Adjust(camera, kSetting2, video.setting2);
    SwitchThenSettle(camera, kSetting3Bit1, Bit(video.setting3, 1));
    SwitchThenSettle(camera, kSetting3Bit2, Bit(video.setting3, 2));
    SwitchWhenSettled(camera, kSetting3Bit0, Bit(video.setting3, 0));
    SwitchWhenSettled(camera, kSetting3Bit3, Bit(video.setting3, 3));
    Adjust(camera, kSetting3Bit4, Bit(video.setting3, 4));
    Adjust(camera, kSetting4, video.setting4);
    if (camera.GetType() >= kFirstExtendedType)
        Adjust(camera, kExtended, 1);
}

}  // namespace

void ApplyVideoSettings(CVision& camera, const VIDEO_STRUCT& video, int overlayType) {
    if (Bit(video.remember, 0)) {
        if (camera.GetType() >= kFirstDigitalType)
            AdjustDigitalCamera(camera, video);
        else
            AdjustGrabber(camera, video);
    }
    camera.SetAdjustment(CameraAdjustment::MagnifierCorner, video.setting5);
    camera.SetAdjustment(CameraAdjustment::DrawsHandles, overlayType > 0 ? 2 : 0);
}

void ReadVideoSettings(const CVision& camera, VIDEO_STRUCT& video) {
    const auto read = [&](auto code) {
        return static_cast<std::uint16_t>(
            camera.GetAdjustment(static_cast<CameraAdjustment>(code)));
    };
    if (camera.GetType() >= kFirstDigitalType) {
        video.exposure = read(kExposure);
        video.saturation = read(kSaturation);
        video.redGain = read(kRedGain);
        video.greenGain = read(kGreenGain);
        video.blueGain = read(kBlueGain);
        video.monoGain = read(kMonoGain);
        video.gamma = read(kGamma);
    } else {
        video.hue = read(CameraAdjustment::Hue);
        video.saturation = read(CameraAdjustment::Saturation);
        video.brightness = read(CameraAdjustment::Brightness);
        video.contrast = read(CameraAdjustment::Contrast);
        video.sharpness = read(CameraAdjustment::Sharpness);
    }
}

}  // namespace kep
