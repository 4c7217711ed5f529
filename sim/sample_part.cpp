#include "sim/sample_part.h"

namespace kep {

Part SamplePart(SampleCondition condition) {
    const double error = condition == SampleCondition::Bad ? kSampleError : 0.0;
    return Part{}
        .Plate({0, 0}, 20.0_mm, 12.0_mm)
        .Hole({-kSamplePitch / 2, 0}, kSampleHoleDiameter)
        .Hole({kSamplePitch / 2 + error, 0}, kSampleHoleDiameter);
}

Optics SampleOptics() {
    return {.imageSize{640, 480},
            .pixelWidth = 0.04_mm,
            .pixelHeight = 0.04_mm,
            .blurInFocus = 0.7,
            .noise = 1.5};
}

}  // namespace kep
