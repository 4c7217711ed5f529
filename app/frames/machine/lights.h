// Which kind of ring light the controller has.
#pragma once

#include "devbase/motion/motion.h"

namespace kep {

inline bool HasQuadrants(const CMotion& motion) {
    return motion.GetLightType() >= kLightQuadrant && motion.GetLightQuadTotal() >= 1;
}

inline bool HasLightFeature(const CMotion& motion, LightFeature feature) {
    return HasQuadrants(motion) && (motion.GetSetting(MotionSetting::LightFeatures) & feature) != 0;
}

}  // namespace kep
