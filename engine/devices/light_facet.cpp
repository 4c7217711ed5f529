/*
 * Reads and sets the lights through the engine's motion controller. SetLight turns a requested
 * percentage into the level for this machine, from the light calibration or from the current
 * lens's own table, and commands the controller only when that level differs from the present one.
 * The ring's segments can also be driven directly, past that conversion. The commanded levels, the
 * names and the settling delay are merely kept here for other code to read; setting them moves no
 * light.
 */
#include "engine/devices/light_facet.h"

#include "engine/core/control.h"
#include "engine/core/lists/indexing.h"
#include "engine/devices/zoom_source.h"
#include "engine/engine.h"
#include "platform/text/numbers.h"
#include "platform/threads/clock.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace kep {
namespace {

// The control record's light types, other than the usual 0.
constexpr int kLightsSetByHand = 1;
constexpr int kLightsFromLensTable = 2;

constexpr int kFullLevel = 100;
// The light controller needs this long between two commands.
constexpr Milliseconds kCommandGap = 100ms;

// A zoom controller takes precedence: when it reports a negative lens the result is none, without
// trying the motorised zoom. None tells SetLight to fall back on the calibrated level.
std::optional<int> LevelOfCurrentLens(const CEngine& engine, int channel) {
    if (const CMotion* controller = ZoomController(engine)) {
        const int lens = controller->GetZoomCurLens();
        if (lens < 0)
            return std::nullopt;
        return controller->GetSetting(LensLightSetting(lens, channel));
    }
    const CZoom* zoom = MotorisedZoom(engine);
    if (const CLens* lens = zoom ? zoom->GetCurLens() : nullptr)
        return ValueAt(lens->lightLevels, channel);
    return std::nullopt;
}

// Channel 3 fails, while ring channels have no upper limit here: channel 20 passes and addresses
// segment 16.
bool HasLight(int channel) {
    return (channel >= kTopLight && channel <= kAuxLight) || channel >= kFirstRingLight;
}

// Blocks the calling thread for the gap before commanding. The channel must have passed HasLight,
// since the last branch would turn channel 3 into segment -1.
void Send(CMotion& motion, int channel, int level) {
    Sleep(kCommandGap);
    if (channel == kTopLight)
        motion.SetLightTop(level);
    else if (channel == kBottomLight)
        motion.SetLightBot(level);
    else if (channel == kAuxLight)
        motion.SetLightAux(level);
    else
        motion.SetLightQuad(channel - kFirstRingLight, level);
}

}  // namespace

struct LightFacet::State {
    std::array<int, 15> commanded{};
    std::array<std::string, 16> names;
    int delay = 1500;
};

LightFacet::LightFacet() = default;

int LightFacet::GetLight(int channel) {
    const CMotion* motion = Engine().Motion();
    if (!motion || !HasLight(channel))
        return 0;
    switch (channel) {
    case kTopLight: return motion->GetLightTop();
    case kBottomLight: return motion->GetLightBot();
    case kAuxLight: return motion->GetLightAux();
    default: return motion->GetLightQuad(channel - kFirstRingLight);
    }
}

bool LightFacet::SetLight(int channel, int level) {
    CMotion* motion = Engine().Motion();
    const CONTROL_STRUCT& control = Engine().GetControl();
    if (!motion || !motion->IfLightEnabled() || control.lightType == kLightsSetByHand)
        return false;

    // Read before anything is sent, because the command would change it.
    const int present = GetLight(channel);
    // With a slope of 0.8 and an intercept of 10, a level of 50 becomes 50; with 1.2 and 5, a
    // level of 100 gives 125 and is held at 100.
    const int converted =
        std::clamp(Truncate(level * control.lightSlope + control.lightIntercept), 0, kFullLevel);
    int sent = converted;
    if (control.lightType == kLightsFromLensTable && channel < kFirstRingLight)
        sent = LevelOfCurrentLens(Engine(), channel).value_or(converted);
    // An unchanged level is not sent, which also spares the pause in Send.
    if (HasLight(channel) && sent != present)
        Send(*motion, channel, sent);
    return converted != present;
}

int LightFacet::GetLightQuad(int segment) {
    const CMotion* motion = Engine().Motion();
    return motion ? motion->GetLightQuad(segment) : 0;
}

// Segment 0 is channel 4 of SetLight. The level goes out at once, even when it equals the present
// one.
bool LightFacet::SetLightQuad(int segment, int level) {
    CMotion* motion = Engine().Motion();
    if (!motion)
        return false;
    const int present = motion->GetLightQuad(segment);
    motion->SetLightQuad(segment, level);
    return level != present;
}

int LightFacet::GetLightCommand(int channel) const {
    return ValueAt(m_state->commanded, channel);
}

void LightFacet::SetLightCommand(int channel, int level) {
    if (int* stored = ElementAt(m_state->commanded, channel))
        *stored = level;
}

int LightFacet::GetLightDelay() const {
    return m_state->delay;
}

void LightFacet::SetLightDelay(int milliseconds) {
    m_state->delay = milliseconds;
}

std::string LightFacet::GetLightName(int channel) const {
    return ValueAt(m_state->names, channel);
}

void LightFacet::SetLightName(int channel, std::string name) {
    if (std::string* stored = ElementAt(m_state->names, channel))
        *stored = std::move(name);
}

bool LightFacet::ChangeLight(int, int) {
    return false;
}

}  // namespace kep
