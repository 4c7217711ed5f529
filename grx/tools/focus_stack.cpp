/*
 * Merges pictures of one size, taken at different focus, into a single sharp one. A stack collects
 * its own copies of the pictures; the final call measures the sharpness of each by its gradient,
 * then either takes each pixel from the sharpest picture or blends them all by sharpness. The
 * algorithm stored in the stack decides which, and may be changed between calls without loading
 * again. Pictures handed out are separate from the stack, which the caller must destroy.
 */
#include <array>

#include "grx/api/analysis.h"
#include "grx/core/tool.h"
#include "grx/imaging/gradient.h"

using namespace kep::grx;

struct GRX_PERFECTFOCUS {
    int width;
    int height;
    int algorithm = GRX_WEIGHTED_SQUARED;
    std::vector<OwnedImage> components;
};

namespace {

// Also bounds the integer sums in Blend: 1000 bytes of 255 add up to 255000, far within an int.
constexpr std::size_t kMostComponents = 1000;

GRX_PERFECTFOCUS& Stack(GRX_PERFECTFOCUS* stack) {
    return Deref(stack, GRX_NULL_STACK);
}

using Sharpness = std::function<Plane(const GRX_IMAGE&)>;

/// The gradient has no value on the picture's outermost pixels; they take their inner
/// neighbour's, so that the sharp picture is chosen there too and not the mean of the stack.
Plane WithEdgesRepeated(Plane sharpness) {
    const int w = sharpness.Width();
    const int h = sharpness.Height();
    // Without an inner pixel there is no neighbour to copy from.
    if (w < 3 || h < 3)
        return sharpness;
    for (int y = 1; y < h - 1; ++y) {
        sharpness[y][0] = sharpness[y][1];
        sharpness[y][w - 1] = sharpness[y][w - 2];
    }
    // Runs after the side columns are filled, so that the corners get a value too: [0][0] takes
    // [1][0], which already holds [1][1].
    for (int x = 0; x < w; ++x) {
        sharpness[0][x] = sharpness[1][x];
        sharpness[h - 1][x] = sharpness[h - 2][x];
    }
    return sharpness;
}

void TakeSharpest(std::span<const OwnedImage> components, const Sharpness& sharpnessOf,
                  GRX_IMAGE& result) {
    // Magnitudes are not negative, so starting at -1 lets the first component fill every pixel,
    // even where it is flat. Later ones must be strictly sharper: for 5, 9, 9 the second is kept.
    Plane best{result, -1};
    for (const OwnedImage& component : components) {
        const Plane sharpness = sharpnessOf(*component);
        ForEachPixel(result, [&](Pixel& pixel, int x, int y) {
            if (sharpness[y][x] > best[y][x]) {
                best[y][x] = sharpness[y][x];
                pixel = Row(*component, y)[x];
            }
        });
    }
}

// Squaring favours the sharper picture. For values 100 and 200 with sharpness 1 and 3, plain
// weights give 700 / 4 = 175 and squared ones 1900 / 10 = 190.
void Blend(std::span<const OwnedImage> components, const Sharpness& sharpnessOf, bool squared,
           GRX_IMAGE& result) {
    struct Sums {
        double weight;
        std::array<double, 3> weighted;
        std::array<int, 3> plain;
    };
    Grid<Sums> sums{result};
    for (const OwnedImage& component : components) {
        const Plane sharpness = sharpnessOf(*component);
        ForEachPixel(*component, [&](const Pixel& pixel, int x, int y) {
            const double weight = double{sharpness[y][x]} * (squared ? sharpness[y][x] : 1);
            sums[y][x].weight += weight;
            for (int i = 0; i < 3; ++i) {
                sums[y][x].weighted[i] += weight * (pixel.*kPixelBytes[i]);
                sums[y][x].plain[i] += pixel.*kPixelBytes[i];
            }
        });
    }
    // Where no component has any sharpness, the weights cannot be divided by, and the plain mean
    // is used. That is a whole-number division: 10 and 13 give 11.
    ForEachPixel(result, [&](Pixel& pixel, int x, int y) {
        constexpr double kRounding =
            1e-9;  // or the blend of equal values could truncate to one less
        const auto& [weight, weighted, plain] = sums[y][x];
        for (int i = 0; i < 3; ++i)
            pixel.*kPixelBytes[i] = ToByte(weight > kTiny ? weighted[i] / weight + kRounding
                                                          : plain[i] / components.size());
    });
}

}  // namespace

// Ownership passes to the caller, who gives it back through GRX_PerfectFocusDestroyStructure. The
// stack starts empty, with the squared weighting.
GRX_PERFECTFOCUS* GRX_PerfectFocusCreateStructure(int width, int height, int* error) {
    return Answer(error, [&] {
        return std::make_unique<GRX_PERFECTFOCUS>(GRX_PERFECTFOCUS{width, height}).release();
    });
}

int GRX_PerfectFocusDestroyStructure(GRX_PERFECTFOCUS* stack) {
    return Run([&] { const std::unique_ptr<GRX_PERFECTFOCUS> owned{&Stack(stack)}; });
}

// The outcome goes out through error alone; the return value is -1 in all cases.
int GRX_PerfectFocusLoadComponentImage(GRX_PERFECTFOCUS* stack, GRX_IMAGE* image, int* error) {
    Report(error, Run([&] {
               Require(Stack(stack).components.size() < kMostComponents, GRX_STACK_FULL);
               // Every component must match the stack's size, since the merging reads them all at
               // the same x and y.
               Require(Image(image).width == stack->width && image->height == stack->height,
                       GRX_WRONG_SIZE);
               // A copy is stored, so the caller keeps its image and may change or free it.
               stack->components.push_back(ClonePixels(*image));
           }));
    return -1;
}

int GRX_PerfectFocusUnLoadComponentImage(GRX_PERFECTFOCUS* stack, int position) {
    return Run([&] {
        // Called for its check of position, before erase relies on it. Later components move down
        // by one: after unloading 1, the former 2 is at 1.
        Numbered(Stack(stack).components, position);
        stack->components.erase(stack->components.begin() + position);
    });
}

int GRX_PerfectFocusUnLoadAllComponentImages(GRX_PERFECTFOCUS* stack) {
    return Run([&] { Stack(stack).components.clear(); });
}

int GRX_PerfectFocusGetNumberOfComponentImages(GRX_PERFECTFOCUS* stack, int* error) {
    return Answer(error, [&] { return static_cast<int>(Stack(stack).components.size()); });
}

// The caller gets a copy of its own, so changing it leaves the stack as it was.
GRX_IMAGE* GRX_PerfectFocusGetComponentImage(GRX_PERFECTFOCUS* stack, int position, int* error) {
    return Answer(
        error, [&] { return ClonePixels(*Numbered(Stack(stack).components, position)).release(); });
}

int GRX_PerfectFocusSetAlgorithm(GRX_PERFECTFOCUS* stack, int algorithm) {
    return Run([&] {
        GRX_PERFECTFOCUS& s = Stack(stack);
        // Relies on the algorithms' constants running from GRX_SHARPEST to GRX_SHARPEST_AROUND
        // without gaps. A refused value leaves the earlier choice in place.
        Require(algorithm >= GRX_SHARPEST && algorithm <= GRX_SHARPEST_AROUND, GRX_OUT_OF_RANGE);
        s.algorithm = algorithm;
    });
}

int GRX_PerfectFocusGetAlgorithm(GRX_PERFECTFOCUS* stack, int* error) {
    return Answer(error, [&] { return Stack(stack).algorithm; });
}

GRX_IMAGE* GRX_PerfectFocusGetFullyFocusedImage(GRX_PERFECTFOCUS* stack, int channel,
                                                int gradientOperator, int* error) {
    return Answer(error, [&] {
        const GRX_PERFECTFOCUS& s = Stack(stack);
        Require(s.components.size() >= 2, GRX_TOO_FEW_COMPONENTS);
        const GRX_CHANNEL grey = Channel(channel);
        const GRX_OPERATOR gradient = Operator(gradientOperator);
        const auto sharpness = [&](const GRX_IMAGE& image) {
            // The edges are filled before LocalMeans, so that the means near the border draw on
            // the repeated values.
            const Plane edges =
                WithEdgesRepeated(GradientMagnitudes(image, grey, gradient, Whole(image)));
            return s.algorithm == GRX_SHARPEST_AROUND ? LocalMeans(edges, 1) : edges;
        };
        // Held by an owner until release, so that a failure while merging frees it.
        OwnedImage result = NewImage(s.width, s.height);
        if (s.algorithm == GRX_SHARPEST || s.algorithm == GRX_SHARPEST_AROUND)
            TakeSharpest(s.components, sharpness, *result);
        else
            Blend(s.components, sharpness, s.algorithm == GRX_WEIGHTED_SQUARED, *result);
        return result.release();
    });
}
