// The sample part that the demo installation is taught on: a plate with two holes 10 mm apart, as
// a camera of 640 x 480 pixels of 0.04 mm sees it from above its middle. The bad copy has its
// second hole drilled 0.15 mm too far out.
#pragma once

#include "sim/part.h"
#include "sim/renderer.h"

namespace kep {

enum class SampleCondition { Good, Bad };

inline constexpr double kSampleHoleDiameter = 3.0_mm;
inline constexpr double kSamplePitch = 10.0_mm;
inline constexpr double kSampleError = 0.15_mm;

/// Centred on the machine's origin, with the holes on the X axis.
Part SamplePart(SampleCondition condition);
/// A little blurred and noisy, as a real camera is.
Optics SampleOptics();

}  // namespace kep
