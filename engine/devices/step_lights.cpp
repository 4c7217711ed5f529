/*
 * Copies light levels between the engine and an item. Storing and sending go through the same main
 * channels and the same ring segments, whose number and form one helper derives from the motion
 * object. Levels stored as words must therefore be sent under the same setting, or the other
 * fields of the item are read.
 */
#include "engine/devices/step_lights.h"

#include <algorithm>
#include <cstdint>

#include "devbase/motion/motion.h"
#include "engine/core/records/item.h"
#include "engine/engine.h"
#include "platform/threads/clock.h"

namespace kep {
namespace {

constexpr int kMainLights[] = {kTopLight, kBottomLight, kAuxLight};
constexpr int kStoredByteSegments = 4;
constexpr int kStoredWordSegments = 8;

struct Ring {
    int segments = 0;
    bool inWords = false;
};

// Without a motion object, or with a light type below the quadrant one, there are no segments, so
// the loops that use it do not run. A ring of 6 gives 4 segments in bytes or 6 in words; a ring of
// 12 gives 4 or 8.
Ring RingOf(const CMotion* motion) {
    if (!motion || motion->GetLightType() < kLightQuadrant)
        return {};
    const bool inWords = motion->GetSetting(MotionSetting::LightFeatures) & kQuadRingLight;
    const int room = inWords ? kStoredWordSegments : kStoredByteSegments;
    return {std::min(motion->GetLightQuadTotal(), room), inWords};
}

}  // namespace

void StoreLights(CEngine& engine, CItem& item) {
    CMotion* motion = engine.Motion();
    if (motion)
        motion->UpdateLight();
    LitStep lit{item};
    for (const int channel : kMainLights)
        lit.SetLevel(channel, engine.GetLight(channel));

    const Ring ring = RingOf(motion);
    for (int segment = 0; segment < ring.segments; ++segment) {
        const int level = motion->GetLightQuad(segment);
        if (ring.inWords)
            lit.SetSegmentWord(segment, level);
        else
            lit.SetLevel(kFirstRingLight + segment, level);
    }
}

bool SendLights(CEngine& engine, const CItem& item) {
    const LitStep lit{item};
    bool changed = false;
    // The |= calls SetLight for each channel; a short-circuiting || would skip the lamps after the
    // first change.
    for (const int channel : kMainLights)
        changed |= engine.SetLight(channel, lit.Level(channel));

    const Ring ring = RingOf(engine.Motion());
    for (int segment = 0; segment < ring.segments; ++segment) {
        const int channel = kFirstRingLight + segment;
        changed |= ring.inWords ? engine.SetLightQuad(segment, lit.SegmentWord(segment))
                                : engine.SetLight(channel, lit.Level(channel));
    }
    return changed;
}

// The delay is spent only if a light changed, so steps under equal lighting follow each other
// without a wait.
void RestoreLights(CEngine& engine, const CItem& item) {
    if (SendLights(engine, item))
        Sleep(Milliseconds{engine.GetLightDelay()});
}

}  // namespace kep
