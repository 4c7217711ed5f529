// Operations that change an image's pixels in place.
#include <cstdlib>
#include <numeric>

#include "grx/api/numerics.h"
#include "grx/imaging/gradient.h"

using namespace kep::grx;

namespace {

/// How far each of a pixel's channels lies from its luminance, through I and Q of the YIQ model.
class Chrominance {
public:
    // Splits off the colour of a pixel as three offsets from its luminance, so that `At` can
    // rebuild it around another luminance. Pure red has I = 152 and Q = 54, which gives offsets of
    // about 178.8, -76.3 and -76.2; added to its luminance of 76.2 they return 255, 0 and 0.
    explicit Chrominance(Pixel p) {
        if (p.red == p.green && p.green == p.blue)
            return;  // rounding would leave a tint, and truncation make it a whole level
        const float i = 0.596F * p.red - 0.275F * p.green - 0.321F * p.blue;
        const float q = 0.212F * p.red - 0.523F * p.green + 0.311F * p.blue;
        m_red = 0.956F * i + 0.62F * q;
        m_green = -0.272F * i - 0.647F * q;
        m_blue = -1.108F * i + 1.705F * q;
    }

    Pixel At(float luminance) const {
        return {ToByte(luminance + m_blue), ToByte(luminance + m_green), ToByte(luminance + m_red)};
    }
    /// The nearest luminance at which no channel is cut off.
    float Limited(float luminance) const {
        // The offsets fit while the luminance lies between `-least` and `255 - most`. For a
        // saturated colour rounding can make these bounds cross: pure red gives 76.3 and 76.2.
        // `std::clamp` is undefined for crossed bounds, whereas this order of `max` and `min` lets
        // the upper one win.
        const auto [least, most] = std::minmax({m_red, m_green, m_blue});
        return std::min(std::max(luminance, -least), 255 - most);
    }

private:
    float m_red = 0;
    float m_green = 0;
    float m_blue = 0;
};

// Keeps the colour offsets and gives up part of the requested luminance where a channel would not
// fit. Pure red thus hardly changes whatever is asked for, while a grey, with offsets of 0, can
// take any value from 0 to 255.
void SubstituteLuminance(Pixel& pixel, float luminance) {
    const Chrominance chrominance{pixel};
    pixel = chrominance.At(chrominance.Limited(luminance));
}

// The plane must have the image's size, since both are read at the same x and y.
void ShowAsGrey(GRX_IMAGE& image, const Plane& plane, float scale) {
    ForEachPixel(image, [&](Pixel& pixel, int x, int y) {
        const std::uint8_t grey = ToByte(scale * plane[y][x]);
        pixel = {grey, grey, grey};
    });
}

// Works byte by byte, so each channel is combined with the same channel of the other image. A
// result byte depends only on the two bytes at its own offset, which lets the destination be one
// of the sources.
template <class Operation>
int Combine(GRX_IMAGE* destination, GRX_IMAGE* first, GRX_IMAGE* second, Operation operation) {
    return Run([&] {
        const GRX_IMAGE& target = Image(destination);
        RequireSameSize(Image(first), Image(second));
        RequireSameSize(target, *first);
        // The operation gets ints, so nothing wraps before the clamp: 200 + 100 becomes 255 and 50
        // - 80 becomes 0.
        std::ranges::transform(AllBytes(*first), AllBytes(*second), target.bits,
                               [&](int a, int b) { return std::clamp(operation(a, b), 0, 255); });
    });
}

/// The rim that the mask does not fit on keeps its values.
Plane ConvolvePlane(const Plane& source, float** mask, int size) {
    Require(mask != nullptr, GRX_NULL_POINTER);
    // For an odd size this puts the middle entry on the pixel itself: 5 gives 2, and `mask[2][2]`
    // weights the value at x, y.
    const int half = size / 2;
    // Sums are read from `source` and written to this copy, so a finished value does not feed into
    // its neighbours. The copy also supplies the rim, and the whole result if the plane is smaller
    // than the mask.
    Plane result = source;
    Scan(Inset(source.Whole(), half), [&](int x, int y) {
        // The mask is laid on unmirrored, and `mask[0]` weights the lowest row because planes
        // start at the bottom. The sum is not divided by the mask's total: nine entries of 1 make
        // a flat area nine times as bright.
        float sum = 0;
        for (int j = 0; j < size; ++j)
            sum = std::inner_product(mask[j], mask[j] + size, source[y - half + j] + x - half, sum);
        result[y][x] = sum;
    });
    return result;
}

// All three planes are finished before the first pixel is written.
void ConvolveRgb(GRX_IMAGE& image, float** mask, int size) {
    const Plane red = ConvolvePlane(ExtractChannelPlane(image, GRX_RED), mask, size);
    const Plane green = ConvolvePlane(ExtractChannelPlane(image, GRX_GREEN), mask, size);
    const Plane blue = ConvolvePlane(ExtractChannelPlane(image, GRX_BLUE), mask, size);
    ForEachPixel(image, [&](Pixel& pixel, int x, int y) {
        pixel = {ToByte(blue[y][x]), ToByte(green[y][x]), ToByte(red[y][x])};
    });
}

// Filters brightness alone and puts each pixel's own colour offsets back. It calls `At` without
// `Limited`, so the filtered luminance is used as it is, even where a channel then leaves the byte
// range.
void ConvolveLuminance(GRX_IMAGE& image, float** mask, int size) {
    const Plane luminance = ConvolvePlane(ExtractChannelPlane(image, GRX_LUMINANCE), mask, size);
    ForEachPixel(
        image, [&](Pixel& pixel, int x, int y) { pixel = Chrominance{pixel}.At(luminance[y][x]); });
}

void DestroyMask(float** mask, int size, int* error) {
    Report(error, Run([&] { GRX_DestroyFloatArray(mask, size, nullptr); }));
}

}  // namespace

int GRX_AdjustBrightness(GRX_IMAGE* image, float offset) {
    return Run([&] {
        ForEachPixel(Image(image),
                     [&](Pixel& p, int, int) { SubstituteLuminance(p, Luminance(p) + offset); });
    });
}

// Scales luminance from black, not from a middle grey: with a factor of 1.5, 100 becomes 150 and 0
// stays 0.
int GRX_AdjustContrast(GRX_IMAGE* image, float factor) {
    return Run([&] {
        GRX_IMAGE& target = Image(image);
        // A NaN factor fails this comparison too.
        Require(factor >= 0, GRX_OUT_OF_RANGE);
        ForEachPixel(target,
                     [&](Pixel& p, int, int) { SubstituteLuminance(p, Luminance(p) * factor); });
    });
}

// Scales the channels independently, so unlike the luminance operations it shifts hues; three
// equal gains do so only where a channel is cut off.
int GRX_ColorCorrection(GRX_IMAGE* image, float redGain, float greenGain, float blueGain) {
    return Run([&] {
        GRX_IMAGE& target = Image(image);
        Require(redGain >= 0 && greenGain >= 0 && blueGain >= 0, GRX_OUT_OF_RANGE);
        ForEachPixel(target, [&](Pixel& p, int, int) {
            p = {ToByte(blueGain * p.blue), ToByte(greenGain * p.green), ToByte(redGain * p.red)};
        });
    });
}

int GRX_FlatFieldCorrection(GRX_IMAGE* image, int radius) {
    return Run([&] {
        const Plane luminance = ExtractChannelPlane(Image(image), GRX_LUMINANCE);
        // A negative radius counts as 0. Each local mean is then the pixel's own luminance, and
        // the correction pulls every pixel that is not nearly black to the overall mean.
        const Plane local = LocalMeans(luminance, std::max(radius, 0));
        const auto values = luminance.Values();
        // The 0.0 makes the sum a double; a float would lose small addends over a large image.
        const auto overall =
            static_cast<float>(std::accumulate(values.begin(), values.end(), 0.0) / values.size());
        // A pixel of 50 where the local mean is 60 and the overall mean 120 is doubled to 100. The
        // test on `kTiny` avoids dividing by 0 in black regions, where a luminance of 0 stays 0
        // under any factor.
        ForEachPixel(*image, [&](Pixel& pixel, int x, int y) {
            SubstituteLuminance(
                pixel, luminance[y][x] * (local[y][x] > kTiny ? overall / local[y][x] : 1 / kTiny));
        });
    });
}

int GRX_Sharpen(GRX_IMAGE* image, float strength) {
    return Run([&] {
        // Neighbours are compared in this plane, which stays unchanged while the image is being
        // rewritten.
        const Plane luminance = ExtractChannelPlane(Image(image), GRX_LUMINANCE);
        Scan(Inset(luminance.Whole(), 1), [&](int x, int y) {
            float excess = 0;
            // The box includes the pixel itself, which adds 0, so the excess is eight times its
            // luminance less the sum of its neighbours.
            Scan(Inset({x, y, x, y}, -1),
                 [&](int i, int j) { excess += luminance[y][x] - luminance[j][i]; });
            // Skipping an excess of 0 spares flat areas the rounding of a round trip through
            // `Chrominance`. Otherwise an excess of 8 at strength 0.001 adds about 2.
            if (excess != 0)
                SubstituteLuminance(Row(*image, y)[x], luminance[y][x] + excess * strength * 255);
        });
    });
}

int GRX_TransformToGrayscale(GRX_IMAGE* image, int channel) {
    return Run([&] {
        GRX_IMAGE& target = Image(image);
        ShowAsGrey(target, ExtractChannelPlane(target, Channel(channel)), 1);
    });
}

int GRX_ComputeEdgeMap(GRX_IMAGE* image, int channel, int gradientOperator, int normalize) {
    return Run([&] {
        GRX_IMAGE& target = Image(image);
        const GRX_CHANNEL grey = Channel(channel);
        const Plane edges =
            GradientMagnitudes(target, grey, Operator(gradientOperator), Whole(target));
        const float largest = Largest(edges, edges.Whole());
        // Only a `normalize` of exactly 1 stretches the map: with a largest magnitude of 510 the
        // scale is 0.5, and 100 is shown as 50. A flat image has nothing to stretch and keeps
        // scale 1, which also avoids dividing by 0.
        ShowAsGrey(target, edges, normalize == 1 && largest > kTiny ? 255 / largest : 1);
    });
}

int GRX_ImageAddition(GRX_IMAGE* destination, GRX_IMAGE* first, GRX_IMAGE* second) {
    return Combine(destination, first, second, std::plus{});
}

int GRX_ImageSubtraction(GRX_IMAGE* destination, GRX_IMAGE* first, GRX_IMAGE* second) {
    return Combine(destination, first, second, std::minus{});
}

int GRX_ImageDifference(GRX_IMAGE* destination, GRX_IMAGE* first, GRX_IMAGE* second) {
    return Combine(destination, first, second, [](int a, int b) { return std::abs(a - b); });
}

int GRX_ImageMaximum(GRX_IMAGE* destination, GRX_IMAGE* first, GRX_IMAGE* second) {
    return Combine(destination, first, second, [](int a, int b) { return std::max(a, b); });
}

int GRX_ImageMinimum(GRX_IMAGE* destination, GRX_IMAGE* first, GRX_IMAGE* second) {
    return Combine(destination, first, second, [](int a, int b) { return std::min(a, b); });
}

// The size is fixed by the function's name, so the caller's mask must hold that many rows of that
// many floats. A new size should be odd, or the mask has no middle entry to lie on the pixel.
#define DEFINE_MASK(Name, size)                                                                \
    float** GRX_Create##Name##Mask(int* error) {                                               \
        return GRX_CreateFloatArray(size, size, error);                                        \
    }                                                                                          \
    void GRX_Destroy##Name##Mask(float** mask, int* error) {                                   \
        DestroyMask(mask, size, error);                                                        \
    }                                                                                          \
    int GRX_Apply##Name##SpatialDomainConvolution(GRX_IMAGE* image, float** mask) {            \
        return Run([&] { ConvolveRgb(Image(image), mask, size); });                            \
    }                                                                                          \
    int GRX_Apply##Name##SpatialDomainConvolutionOnLuminance(GRX_IMAGE* image, float** mask) { \
        return Run([&] { ConvolveLuminance(Image(image), mask, size); });                      \
    }

DEFINE_MASK(3x3, 3)
DEFINE_MASK(5x5, 5)
DEFINE_MASK(7x7, 7)
DEFINE_MASK(9x9, 9)
