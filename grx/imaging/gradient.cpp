/*
 * Measures how steeply a plane of values rises around each pixel, with either Sobel or Gaussian
 * weights. Both share one scheme: smooth opposite sides of the 3 by 3 neighbourhood and subtract
 * them. `GradientAt` serves a single pixel with components and magnitude, while
 * `GradientMagnitudes` fills a plane in parallel bands of rows. Its overload for images first
 * extracts the channel, only within the area. An inset of 1 keeps every neighbour that is read
 * inside that area.
 */
#include "grx/imaging/gradient.h"

#include <numbers>

#include "platform/threads/bands.h"

namespace kep::grx {
namespace {

/// A 3 by 3 derivative is the difference of two opposite sides, each smoothed along itself.
struct Smoothing {
    float side;
    float middle;
};

/// Of a Gaussian sampled `spacing` apart, scaled to a sum of 1 and negated.
Smoothing GaussianSmoothing(float spacing) {
    // Acts as the variance, since it is not squared below.
    constexpr float kWidth = 0.75F;
    const float side = std::exp(-spacing * spacing / (2 * kWidth));
    // For a spacing of 1 the side is exp(-0.667) = 0.513, which gives weights of about -0.253,
    // -0.493 and -0.253.
    return {-side / (1 + 2 * side), -1 / (1 + 2 * side)};
}

constexpr Smoothing kSobel{1, 2};
const Smoothing kStraight = GaussianSmoothing(1);
const Smoothing kDiagonal = GaussianSmoothing(std::numbers::sqrt2_v<float>);

// Rows y - 1 to y + 1 and columns x - 1 to x + 1 must exist; nothing is checked here. `magnitude`
// is left at 0 for the caller to fill in.
Gradient Differences(const Plane& source, Smoothing weight, int x, int y) {
    const float* below = source[y - 1] + x;
    const float* level = source[y] + x;
    const float* above = source[y + 1] + x;
    const auto smooth = [&](float a, float b, float c) {
        return weight.side * a + weight.middle * b + weight.side * c;
    };
    return {.upward = smooth(above[-1], above[0], above[1]) - smooth(below[-1], below[0], below[1]),
            .rightward =
                smooth(below[1], level[1], above[1]) - smooth(below[-1], level[-1], above[-1])};
}

// Components of 3 and 4 give 3.54, where Sobel's sum of absolute values gives 7.
float RootMeanSquare(const Gradient& g) {
    return std::sqrt((g.upward * g.upward + g.rightward * g.rightward) / 2);
}

}  // namespace

GRX_OPERATOR Operator(int gradientOperator) {
    Require(gradientOperator == GRX_SOBEL || gradientOperator == GRX_GAUSSIAN, GRX_OUT_OF_RANGE);
    return static_cast<GRX_OPERATOR>(gradientOperator);
}

Gradient GradientAt(const Plane& source, GRX_OPERATOR gradientOperator, int x, int y) {
    const bool sobel = gradientOperator == GRX_SOBEL;
    // For the Gaussian operator the components come from the straight weights alone; the diagonal
    // ones enter only the magnitude, as the second half of an average.
    Gradient g = Differences(source, sobel ? kSobel : kStraight, x, y);
    g.magnitude =
        sobel ? std::abs(g.upward) + std::abs(g.rightward)
              : (RootMeanSquare(g) + RootMeanSquare(Differences(source, kDiagonal, x, y))) / 2;
    return g;
}

Plane GradientMagnitudes(const Plane& source, GRX_OPERATOR gradientOperator, const GRX_ROI& area) {
    Plane magnitudes{source.Width(), source.Height()};
    const GRX_ROI inner = Inset(area, 1);
    const int rows = Height(inner);
    // An area under three pixels wide or high has no inner pixels, and the plane of zeros is
    // already the answer.
    if (rows <= 0 || Width(inner) <= 0)
        return magnitudes;
    // Each pixel apart, in bands of rows over the cores; Sobel's sums row by row, as
    // `GradientAt` makes them.
    constexpr int kLeastBandRows = 32;
    const int bands = BandsFor(rows, kLeastBandRows);
    // Bands need no locking: they only read `source`, and each writes its own rows of
    // `magnitudes`.
    ForEachBand(bands, [&](int band) {
        const BandRows these = RowsOfBand(rows, bands, band);
        for (int y = inner.bottom + these.first; y < inner.bottom + these.end; ++y) {
            float* out = magnitudes[y];
            if (gradientOperator != GRX_SOBEL) {
                for (int x = inner.left; x <= inner.right; ++x)
                    out[x] = GradientAt(source, gradientOperator, x, y).magnitude;
                continue;
            }
            const float* below = source[y - 1];
            const float* level = source[y];
            const float* above = source[y + 1];
            for (int x = inner.left; x <= inner.right; ++x) {
                // Must stay in step with `Differences`, or a pixel's magnitude here would differ
                // from the one `GradientAt` reports.
                const auto smooth = [](float a, float b, float c) {
                    return kSobel.side * a + kSobel.middle * b + kSobel.side * c;
                };
                const float upward = smooth(above[x - 1], above[x], above[x + 1]) -
                                     smooth(below[x - 1], below[x], below[x + 1]);
                const float rightward = smooth(below[x + 1], level[x + 1], above[x + 1]) -
                                        smooth(below[x - 1], level[x - 1], above[x - 1]);
                out[x] = std::abs(upward) + std::abs(rightward);
            }
        }
    });
    return magnitudes;
}

Plane GradientMagnitudes(const GRX_IMAGE& image, GRX_CHANNEL channel, GRX_OPERATOR gradientOperator,
                         const GRX_ROI& area) {
    // As large as the image, so that coordinates agree, though only `area` is filled.
    Plane grey{image};
    ExtractChannelPlane(image, channel, area, grey);
    return GradientMagnitudes(grey, gradientOperator, area);
}

}  // namespace kep::grx
