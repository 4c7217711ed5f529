// Pixels, fills, flips, cuts, resizing and rotation.
#include <cmath>
#include <cstdlib>

#include "grx/core/numerics.h"
#include "grx/imaging/plane.h"

using namespace kep;
using namespace kep::grx;

namespace {

// The check is made on the caller's coordinates, before `ConvertY` turns y into a stored row. The
// reference points into the image, so one function serves both reading and writing.
Pixel& CallersPixel(GRX_IMAGE& image, int x, int y) {
    Require(Contains(image, x, y), GRX_OUT_OF_RANGE);
    return Row(image, ConvertY(image, y))[x];
}

/// A new image whose pixels are `source(x, y)`.
template <class Source>
OwnedImage Resample(int width, int height, Source&& source) {
    OwnedImage result = NewImage(width, height, GRX_NO_MEMORY);
    ForEachPixel(*result, [&](Pixel& pixel, int x, int y) { pixel = source(x, y); });
    return result;
}

/// Where position `i` of `count` lies among `sourceCount`, the first and the last coinciding.
double Stretched(int i, int count, int sourceCount) {
    // Position 3 of 4 among 10 gives 3 * 9 / 3 = 9, the last one. `count` must be at least 2, or
    // the divisor is 0. The cast comes first so that neither the product nor the quotient is
    // computed in ints.
    return static_cast<double>(i) * (sourceCount - 1) / (count - 1);
}

// Stretches in two passes, first the width and then the height, so each pass interpolates along
// one axis while the other coordinate is a whole number.
OwnedImage Resize(const GRX_IMAGE& source, float factor) {
    const int width = Truncate(factor * source.width);
    const int height = Truncate(factor * source.height);
    // Two pixels a side are the least that `Stretched` can spread over a source.
    Require(factor > 0 && width >= 2 && height >= 2, GRX_OUT_OF_RANGE);
    const OwnedImage rows = Resample(width, source.height, [&](int x, int y) {
        return Bilinear(source, Stretched(x, width, source.width), y);
    });
    return Resample(width, height, [&](int x, int y) {
        return Bilinear(*rows, x, Stretched(y, height, source.height));
    });
}

// Turns counter-clockwise by walking over the result and looking up where each pixel came from, so
// the result has no holes. At 90 degrees a 4 by 3 image becomes 3 by 4, and its pixel 0, 0 comes
// from 0, 2: the top left corner moves to the bottom left.
OwnedImage Rotate(const GRX_IMAGE& source, float degrees, int interpolation, Pixel background) {
    Require(degrees >= 0 && degrees <= 360, GRX_OUT_OF_RANGE);
    // Rounded, so that at right angles no row or column is lost to truncation.
    const auto tidy = [](double value) { return std::round(value * 1e9) / 1e9; };
    const double cos = tidy(std::cos(degrees * std::numbers::pi / 180));
    const double sin = tidy(std::sin(degrees * std::numbers::pi / 180));
    // The box around the turned image. A square of 100 at 45 degrees needs 141.4 and gets 141. The
    // absolute values are needed because the cosine or sine is negative beyond 90 degrees.
    const int width = Truncate(source.width * std::abs(cos) + source.height * std::abs(sin));
    const int height = Truncate(source.width * std::abs(sin) + source.height * std::abs(cos));

    return Resample(width, height, [&](int column, int row) {
        // Offsets are taken from the centre between the outermost pixels, which is 1.5 for a width
        // of 4; dividing by 2.0 keeps the half.
        const double dx = column - (width - 1) / 2.0;
        const double dy = row - (height - 1) / 2.0;
        const double x = (source.width - 1) / 2.0 + dx * cos + dy * sin;
        const double y = (source.height - 1) / 2.0 - dx * sin + dy * cos;
        if (interpolation == 0 && Contains(source, Truncate(x), Truncate(y)))
            return Row(source, Truncate(y))[Truncate(x)];
        // Interpolation is limited to positions between the outermost pixel centres; beyond them
        // the background shows.
        const bool inside = x >= 0 && y >= 0 && x <= source.width - 1 && y <= source.height - 1;
        return interpolation == 1 && inside ? Bilinear(source, x, y) : background;
    });
}

}  // namespace

OwnedImage kep::grx::Cutout(const GRX_IMAGE& image, const GRX_ROI& area) {
    // Both edges belong to the area, so left 2 and right 5 give four columns. The strict
    // comparisons demand at least two columns and two rows, and with two opposite corners inside
    // the image the whole area is.
    Require(area.left < area.right && area.bottom < area.top &&
                Contains(image, area.left, area.bottom) && Contains(image, area.right, area.top),
            GRX_OUT_OF_RANGE);
    return Resample(Width(area), Height(area),
                    [&](int x, int y) { return Row(image, area.bottom + y)[area.left + x]; });
}

GRX_COLOR GRX_GetPixelColor(GRX_IMAGE* image, int x, int y, int* error) {
    return Answer(error, [&] {
        const Pixel pixel = CallersPixel(Image(image), x, y);
        return GRX_COLOR{pixel.red, pixel.green, pixel.blue};
    });
}

int GRX_SetPixelColor(GRX_IMAGE* image, int x, int y, GRX_COLORREF color) {
    return Run([&] { CallersPixel(Image(image), x, y) = ToPixel(ToColor(color)); });
}

int GRX_BlackOutImage(GRX_IMAGE* image) {
    return Run([&] { std::ranges::fill(AllBytes(Image(image)), 0); });
}

int GRX_WhiteOutImage(GRX_IMAGE* image) {
    return Run([&] { std::ranges::fill(AllBytes(Image(image)), 255); });
}

int GRX_SetImageColor(GRX_IMAGE* image, GRX_COLORREF color) {
    return Run([&] { Fill(Image(image), color); });
}

int GRX_FlipImageTopToBottom(GRX_IMAGE* image) {
    return Run([&] {
        // Stops at half the height, or the second half would swap the rows back. With 5 rows, 0
        // and 4 and then 1 and 3 change places, and row 2 stays.
        for (int y = 0; y < Image(image).height / 2; ++y)
            std::ranges::swap_ranges(Row(*image, y), Row(*image, image->height - 1 - y));
    });
}

int GRX_FlipImageLeftToRight(GRX_IMAGE* image) {
    return Run([&] {
        for (int y = 0; y < Image(image).height; ++y)
            std::ranges::reverse(Row(*image, y));
    });
}

GRX_IMAGE* GRX_CutoutImagePortion(GRX_IMAGE* image, int left, int top, int right, int bottom,
                                  int* error) {
    return Answer(error, [&] {
        const GRX_IMAGE& source = Image(image);
        // `Cutout` wants stored rows with the bottom below the top, hence the conversion of both y
        // values. `release` passes ownership to the caller.
        return Cutout(source, {left, ConvertY(source, top), right, ConvertY(source, bottom)})
            .release();
    });
}

GRX_IMAGE* GRX_InterlaceOffsetCorrection(GRX_IMAGE* image, int shift, GRX_COLORREF color,
                                         int* error) {
    return Answer(error, [&] {
        const GRX_IMAGE& source = Image(image);
        // Clamped before `abs`, which would overflow for the lowest int; the clamp also bounds the
        // width added below.
        const int distance = std::abs(std::clamp(shift, -Picture::kMaxSide, Picture::kMaxSide));
        OwnedImage result = NewImage(source.width + distance, source.height, GRX_NULL_POINTER);
        // Filled first, because each copied row leaves `distance` pixels uncovered at one of its
        // ends.
        Fill(*result, color);
        // The sign picks the field, not the direction, as the chosen rows move right either way. A
        // shift of -3 on a width of 100 gives 103 columns, with odd stored rows starting at 3 and
        // even ones at 0.
        const int shiftedField = shift < 0 ? 1 : 0;
        for (int y = 0; y < source.height; ++y)
            std::ranges::copy(Row(source, y),
                              Row(*result, y).begin() + (y % 2 == shiftedField ? distance : 0));
        return result.release();
    });
}

GRX_IMAGE* GRX_ResizeImage(GRX_IMAGE* image, float factor, int* error) {
    return Answer(error, [&] { return Resize(Image(image), factor).release(); });
}

GRX_IMAGE* GRX_RotateImageClockwise(GRX_IMAGE* image, int* error) {
    // 270 degrees counter-clockwise is a quarter turn clockwise. At right angles every position
    // falls exactly on a source pixel, so plain lookup loses nothing and the background is not
    // used.
    return Answer(error, [&] { return Rotate(Image(image), 270, 0, {}).release(); });
}

GRX_IMAGE* GRX_RotateImageCounterClockwise(GRX_IMAGE* image, int* error) {
    return Answer(error, [&] { return Rotate(Image(image), 90, 0, {}).release(); });
}

GRX_IMAGE* GRX_ArbitraryImageRotation(GRX_IMAGE* image, float degrees, int interpolation,
                                      GRX_COLORREF background, int* error) {
    return Answer(error, [&] {
        return Rotate(Image(image), degrees, interpolation, ToPixel(ToColor(background))).release();
    });
}
