#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "devbase/util/numeric.h"
#include "engine/tools/base/tool_painter.h"

namespace kep {
namespace {

// A result's edge points go on the display pixel that rounding the scaled point gives, halves
// going up, on either side of zero and at any size.
TEST(ToolPainter, PutsAScaledPointOnThePixelThatRoundingGives) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const double aboveHalf = std::nextafter(0.5, 1.0);
    const double belowHalf = std::nextafter(0.5, 0.0);
    const double values[] = {
        0.0,           -0.0,       0.5,     belowHalf,    aboveHalf,     -0.5,
        -belowHalf,    -aboveHalf, 2.5,     -2.5,         -2.6,          311.49999999999994,
        -311.5,        640.25,     -1e-300, 1073741823.5, -1073741824.5, 2147483646.5,
        -2147483647.5, 3e9,        -3e9,    kInfinity,    -kInfinity,    std::nan("")};
    for (const double scale : {1.0, 0.5, 0.75, 1.6, 2.0, 1e-9}) {
        for (const double value : values)
            EXPECT_EQ(ScaledPixel(scale, value), round_to_int(scale * value))
                << value << " at a scale of " << scale;
    }

    // Sub-pixel edge points of a picture, a hair either side of each half, at a zoom between.
    std::mt19937_64 draw{20261230};
    std::uniform_real_distribution<double> within{-2000.0, 2000.0};
    for (int point = 0; point < 20'000; ++point) {
        const double half = std::floor(within(draw)) + 0.5;
        for (const double value : {within(draw), half, std::nextafter(half, -kInfinity),
                                   std::nextafter(half, kInfinity)}) {
            for (const double scale : {1.0, 0.8, 1.25})
                ASSERT_EQ(ScaledPixel(scale, value), round_to_int(scale * value))
                    << value << " at a scale of " << scale;
        }
    }
}

}  // namespace
}  // namespace kep
