// The lights of the machine as the window sets them: which kind of ring light the controller has,
// the level that the sliders reach, and a level sent to a channel.
#pragma once

#include "devbase/motion/motion.h"

namespace kep {

class CSystemSettings;

enum class LightChannel { Top = 0, Bottom = 1, Auxiliary = 2 };

inline bool HasQuadrants(const CMotion& motion) {
    return motion.GetLightType() >= kLightQuadrant && motion.GetLightQuadTotal() >= 1;
}

inline bool HasLightFeature(const CMotion& motion, LightFeature feature) {
    return HasQuadrants(motion) && (motion.GetSetting(MotionSetting::LightFeatures) & feature) != 0;
}

/// The top of every light slider, brought within 20 and 100 in the settings too, so that a stored
/// value outside that range is saved corrected.
int LightScale(CSystemSettings& settings);

/// To the controller, and to the camera as well when the camera drives lights of its own.
void SetLightLevel(LightChannel channel, int level);
int GetLightLevel(LightChannel channel);
/// The light pane beside the picture reads the controller's levels again, after a light window
/// or a step has changed them.
void RefreshLightPane();

}  // namespace kep
