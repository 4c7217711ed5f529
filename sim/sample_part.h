// The sample part that the demo installation is taught on: a plate with two holes 10 mm apart, as
// a camera of 640 x 480 pixels of 0.04 mm sees it from above its middle. The bad copy has its
// second hole drilled 0.15 mm too far out.
//
// The bench is the same plate with what a laser and a probe are tried on beside it, out of the
// camera's view of the plate: a block with a step in height, whose upper face the top light shows
// paler, and a calibration sphere on a stand.
#pragma once

#include "sim/part.h"
#include "sim/renderer.h"

#include <optional>
#include <string_view>

namespace kep {

enum class SampleCondition { Good, Bad };

inline constexpr double kSampleHoleDiameter = 3.0_mm;
inline constexpr double kSamplePitch = 10.0_mm;
inline constexpr double kSampleError = 0.15_mm;

/// Centred on the machine's origin, with the holes on the X axis.
Part SamplePart(SampleCondition condition);
/// A little blurred and noisy, as a real camera is.
Optics SampleOptics();

/// The block's lower face lies at the stage's zero, and the step up runs along Y at `kBenchStepX`.
inline constexpr PartPoint kBenchBlock{40.0_mm, 0.0};
inline constexpr double kBenchBlockLength = 20.0_mm;
inline constexpr double kBenchBlockWidth = 12.0_mm;
inline constexpr double kBenchStepX = 40.0_mm;
inline constexpr double kBenchStepHeight = 1.0_mm;
/// A sphere of half an inch, its centre this high above the stage's zero.
inline constexpr PartPoint kBenchSphere{0.0, 40.0_mm};
inline constexpr double kBenchSphereDiameter = 12.7_mm;
inline constexpr double kBenchSphereCentreZ = 5.0_mm;
/// What the laser's readings stray by on the bench, in millimetres.
inline constexpr double kBenchLaserNoise = 0.0005;

Part BenchPart();
/// The part that installation.ini names: "sample" or "bench", in any letter case; nothing else.
std::optional<Part> SimulatedPartNamed(std::string_view name);

}  // namespace kep
