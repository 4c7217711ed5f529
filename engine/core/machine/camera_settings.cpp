/*
 * Carries video settings between a stored record and a camera, in both directions. The camera's
 * type number selects one of two sets of adjustments, digital camera or grabber. Applying also
 * sets two display adjustments whatever the record says about the rest. Reading fetches only
 * numeric levels, so the option bits in the record stay as they were.
 */
#include "engine/core/machine/camera_settings.h"

#include "devbase/vision/digital_camera.h"
#include "devbase/vision/vision.h"
#include "platform/threads/clock.h"

namespace kep {
namespace {

constexpr int kFirstDigitalType = 20;
constexpr int kFirstExtendedType = 25;
constexpr auto kSettleTime = 100ms;

// A digital camera gives the numbers of `CameraAdjustment` meanings of its own. Its options are
// stored in the bits of the video settings' `remember` and `setting3` words.
using namespace digital_camera;

// The cast passes a digital parameter through the same SetAdjustment call; it makes sense only for
// a camera of a digital type.
void Adjust(CVision& camera, Parameter code, int value) {
    camera.SetAdjustment(static_cast<CameraAdjustment>(code), value);
}

constexpr bool Bit(std::uint16_t word, int bit) {
    // Bits count from 0 at the low end: for the word 6, bits 1 and 2 are set and bit 0 is not.
    return (word >> bit & 1) != 0;
}

void AdjustGrabber(CVision& camera, const VIDEO_STRUCT& video) {
    camera.SetAdjustment(CameraAdjustment::Hue, video.hue);
    camera.SetAdjustment(CameraAdjustment::Saturation, video.saturation);
    camera.SetAdjustment(CameraAdjustment::Brightness, video.brightness);
    camera.SetAdjustment(CameraAdjustment::Contrast, video.contrast);
    camera.SetAdjustment(CameraAdjustment::Sharpness, video.sharpness);
}

void SwitchThenSettle(CVision& camera, Parameter code, bool on) {
    // The pause follows the switch in either direction, so the next adjustment meets a camera that
    // has had time to react.
    Adjust(camera, code, on);
    Sleep(kSettleTime);
}

void SwitchWhenSettled(CVision& camera, Parameter code, bool on) {
    // Here the pause comes before the switch, and only when turning on; turning off is immediate.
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
    Adjust(camera, kFlip, Bit(video.remember, 1));
    Adjust(camera, kMirror, Bit(video.remember, 2));
    Adjust(camera, kClock, video.setting2);
    // The manual gains and exposure are sent before the automatic modes are switched. These four
    // switches take from 200 ms, with the last two off, to 400 ms with both on, and the caller
    // waits that long.
    SwitchThenSettle(camera, kAutoExposure, Bit(video.setting3, 1));
    SwitchThenSettle(camera, kAutoGain, Bit(video.setting3, 2));
    SwitchWhenSettled(camera, kAutoWhiteBalance, Bit(video.setting3, 0));
    SwitchWhenSettled(camera, kCooling, Bit(video.setting3, 3));
    Adjust(camera, kMonoConversion, Bit(video.setting3, 4));
    Adjust(camera, kLightingKind, video.setting4);
    // Sent last, after the gains and the automatic white balance have been set.
    if (camera.GetType() >= kFirstExtendedType)
        Adjust(camera, kWhiteBalanceNow, 1);
}

}  // namespace

void ApplyVideoSettings(CVision& camera, const VIDEO_STRUCT& video, int overlayType) {
    // Bit 0 decides whether the stored adjustments are applied at all; when it is clear, the
    // camera keeps its own.
    if (Bit(video.remember, 0)) {
        if (camera.GetType() >= kFirstDigitalType)
            AdjustDigitalCamera(camera, video);
        else
            AdjustGrabber(camera, video);
    }
    // These two lie outside the test above and are set on every call, for both sorts of camera.
    camera.SetAdjustment(CameraAdjustment::MagnifierCorner, video.setting5);
    camera.SetAdjustment(CameraAdjustment::DrawsHandles, overlayType > 0 ? 2 : 0);
}

void ReadVideoSettings(const CVision& camera, VIDEO_STRUCT& video) {
    // The auto parameter lets one lambda take digital parameters and CameraAdjustment names alike.
    // The result is narrowed to the 16 bits of the record's fields.
    const auto read = [&](auto code) {
        return static_cast<std::uint16_t>(
            camera.GetAdjustment(static_cast<CameraAdjustment>(code)));
    };
    // Fields belonging to the other sort of camera are left untouched. Saturation is the one field
    // both branches fill, each through its own code.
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
