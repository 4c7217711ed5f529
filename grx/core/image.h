// Images as the library itself handles them. Here y always counts rows from the bottom.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "grx/core/boundary.h"
#include "platform/drawing/picture.h"
#include "platform/text/numbers.h"

namespace kep::grx {

inline constexpr int kLeastSide = 4;

struct Pixel {
    std::uint8_t blue;
    std::uint8_t green;
    std::uint8_t red;
};
inline constexpr std::uint8_t Pixel::*kPixelBytes[] = {&Pixel::blue, &Pixel::green, &Pixel::red};

constexpr GRX_COLOR ToColor(GRX_COLORREF color) {
    const Color parts = Color::FromStored(color);
    return {parts.red, parts.green, parts.blue};
}
constexpr Pixel ToPixel(GRX_COLOR color) {
    return {color.blue, color.green, color.red};
}
constexpr std::uint8_t ToByte(double value) {
    return static_cast<std::uint8_t>(std::clamp(Truncate(value), 0, 255));
}

struct ImageDeleter {
    void operator()(GRX_IMAGE* image) const;
};
using OwnedImage = std::unique_ptr<GRX_IMAGE, ImageDeleter>;

/// Black. A size below 4 by 4 fails with `tooSmall`.
OwnedImage NewImage(int width, int height, GRX_ERROR tooSmall = GRX_OUT_OF_RANGE);
/// Of any size above 0, as a file may hold.
OwnedImage NewImageOfAnySize(int width, int height);
/// A new image with the pixels of another, and none of its settings.
OwnedImage ClonePixels(const GRX_IMAGE& source);
void CopyImagePixels(GRX_IMAGE& destination, const GRX_IMAGE& source);
void Fill(GRX_IMAGE& image, GRX_COLORREF color);

/// An export's image argument.
GRX_IMAGE& Image(GRX_IMAGE* image);
void RequireSameSize(const GRX_IMAGE& a, const GRX_IMAGE& b);

constexpr std::size_t Stride(int width) {
    return (std::size_t{3} * width + 3) / 4 * 4;
}
inline std::span<std::uint8_t> AllBytes(const GRX_IMAGE& image) {
    return {image.bits, Stride(image.width) * image.height};
}
inline std::span<Pixel> Row(const GRX_IMAGE& image, int y) {
    return {reinterpret_cast<Pixel*>(image.bits + Stride(image.width) * y),
            static_cast<std::size_t>(image.width)};
}
inline bool Contains(const GRX_IMAGE& image, int x, int y) {
    return x >= 0 && x < image.width && y >= 0 && y < image.height;
}
inline GRX_ROI Whole(const GRX_IMAGE& image) {
    return {0, image.height - 1, image.width - 1, 0};
}
PictureView View(const GRX_IMAGE& image);

/// `change(pixel, x, y)` for every pixel.
template <class Change>
void ForEachPixel(GRX_IMAGE& image, Change&& change) {
    for (int y = 0; y < image.height; ++y) {
        Pixel* row = Row(image, y).data();
        for (int x = 0; x < image.width; ++x)
            change(row[x], x, y);
    }
}

/// Between the caller's y and the library's, either way.
inline float ConvertY(const GRX_IMAGE& image, float y) {
    return image.coordinateSystem == 1 ? static_cast<float>(image.height - 1) - y : y;
}
inline GRX_POINT ConvertY(const GRX_IMAGE& image, GRX_POINT point) {
    return {point.x, ConvertY(image, point.y)};
}
inline int ConvertY(const GRX_IMAGE& image, int y) {
    return image.coordinateSystem == 1 ? Truncate(image.height - 1.0 - y) : y;
}

/// The four pixels around a position that lies between the outermost ones, blended.
Pixel Bilinear(const GRX_IMAGE& image, double x, double y);
OwnedImage Cutout(const GRX_IMAGE& image, const GRX_ROI& area);

float UnitsPerMetre(const GRX_IMAGE& image);
/// In the image's linear unit.
float PixelWidth(const GRX_IMAGE& image);
float PixelHeight(const GRX_IMAGE& image);
inline float PixelArea(const GRX_IMAGE& image) {
    return PixelWidth(image) * PixelHeight(image);
}
inline float MeanPixelSize(const GRX_IMAGE& image) {
    return (PixelWidth(image) + PixelHeight(image)) / 2;
}

}  // namespace kep::grx
