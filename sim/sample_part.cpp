/*
 * Builds the simulated parts as chains of shapes and finds them by name; the bench starts from the
 * good sample, so a change to that plate shows in both.
 */
#include "sim/sample_part.h"

#include <algorithm>
#include <cctype>

namespace kep {

Part SamplePart(SampleCondition condition) {
    // The holes centre on -5 mm and +5 mm, or +5.15 mm when bad.
    const double error = condition == SampleCondition::Bad ? kSampleError : 0.0;
    return Part{}
        .Plate({0, 0}, 20.0_mm, 12.0_mm)
        .Hole({-kSamplePitch / 2, 0}, kSampleHoleDiameter)
        .Hole({kSamplePitch / 2 + error, 0}, kSampleHoleDiameter);
}

Part BenchPart() {
    // 40 + 20 / 4 = 45 mm, so the half-length upper plate spans 40 to 50 mm and its left edge
    // forms the step.
    const double upper = kBenchBlock.x + kBenchBlockLength / 4;
    return SamplePart(SampleCondition::Good)
        .Plate(kBenchBlock, kBenchBlockLength, kBenchBlockWidth)
        .Plate({upper, kBenchBlock.y}, kBenchBlockLength / 2, kBenchBlockWidth)
        .AtHeight(kBenchStepHeight)
        .Shaded(90)
        .Ball(kBenchSphere, kBenchSphereDiameter)
        .AtHeight(kBenchSphereCentreZ);
}

std::optional<Part> SimulatedPartNamed(std::string_view name) {
    const auto is = [name](std::string_view wanted) {
        // Only `name` is lowered, so `wanted` must already be in lower case.
        return std::ranges::equal(name, wanted, [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == b;
        });
    };
    if (is("sample"))
        return SamplePart(SampleCondition::Good);
    if (is("bench"))
        return BenchPart();
    return std::nullopt;
}

Optics SampleOptics() {
    return {.imageSize{640, 480},
            .pixelWidth = 0.04_mm,
            .pixelHeight = 0.04_mm,
            .blurInFocus = 0.7,
            .noise = 1.5};
}

}  // namespace kep
