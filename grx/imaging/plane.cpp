/*
 * Turns pixels into planes of floats, one value per pixel, and computes maxima and local means on
 * them. `Channel` checks a caller's number, and `ExtractChannel` then picks the formula once per
 * run of pixels instead of once per pixel. The plane versions apply it row by row, in parallel
 * bands. The exports at the end use the same formulas for a single colour, so they agree with the
 * planes, and hue and saturation are scaled to 0 to 255 in both.
 */
#include "grx/imaging/plane.h"

#include "platform/threads/bands.h"

namespace kep::grx {
namespace {

constexpr float kPerByte = 0.003921569F;

/// Each from 0 to 1.
struct Hls {
    float hue;
    float lightness;
    float saturation;
};

// Saturation and lightness need inputs from 0 to 1. Hue is a ratio of differences and comes out
// the same on any scale, which is why the hue channel can pass raw bytes.
Hls RgbToHls(float r, float g, float b) {
    const auto [least, most] = std::minmax({r, g, b});
    const float lightness = (most + least) / 2;
    // A grey has no hue, and the divisions below would be by 0.
    if (most == least)
        return {0, lightness, 0};
    const float range = most - least;
    // The largest channel picks the third of the colour circle. Red 255, green 0 and blue 128 give
    // -0.5, which wraps to 5.5 and makes a hue of 0.92.
    const float sextant = r == most   ? (g - b) / range
                          : g == most ? (b - r) / range + 2
                                      : (r - g) / range + 4;
    return {(sextant < 0 ? sextant + 6 : sextant) / 6, lightness,
            range / (lightness > 0.5F ? 2 - most - least : most + least)};
}

Hls ToHls(Pixel pixel) {
    return RgbToHls(pixel.red * kPerByte, pixel.green * kPerByte, pixel.blue * kPerByte);
}

float Intensity(Pixel pixel) {
    return static_cast<float>(pixel.red + pixel.green + pixel.blue) * 0.33333334F;
}

}  // namespace

GRX_CHANNEL Channel(int channel) {
    Require(channel >= GRX_RED && channel <= GRX_SATURATION, GRX_UNKNOWN_CHANNEL);
    return static_cast<GRX_CHANNEL>(channel);
}

// `values` must have room for one float per pixel.
void ExtractChannel(std::span<const Pixel> pixels, GRX_CHANNEL channel, float* values) {
    const auto each = [&](auto value) { std::ranges::transform(pixels, values, value); };
    switch (channel) {
    // Monochrome reads the red channel, which in a grey pixel equals the other two.
    case GRX_RED:
    case GRX_MONOCHROME: return each([](Pixel p) { return p.red; });
    case GRX_GREEN: return each([](Pixel p) { return p.green; });
    case GRX_BLUE: return each([](Pixel p) { return p.blue; });
    case GRX_LUMINANCE: return each([](Pixel p) { return Luminance(p); });
    case GRX_INTENSITY: return each([](Pixel p) { return Intensity(p); });
    case GRX_HUE: return each([](Pixel p) { return RgbToHls(p.red, p.green, p.blue).hue * 255; });
    case GRX_SATURATION: return each([](Pixel p) { return ToHls(p).saturation * 255; });
    }
}

void ExtractChannelPlane(const GRX_IMAGE& image, GRX_CHANNEL channel, const GRX_ROI& area,
                         Plane& plane) {
    // Fewer rows than this a band would cost more to hand out and join than they save.
    constexpr int kLeastBandRows = 64;
    // Must come before the bands: a negative width would turn into a huge count in `subspan`.
    if (area.left > area.right || area.bottom > area.top)
        return;
    const int rows = Height(area);
    const int bands = BandsFor(rows, kLeastBandRows);
    ForEachBand(bands, [&](int band) {
        const BandRows these = RowsOfBand(rows, bands, band);
        for (int y = area.bottom + these.first; y < area.bottom + these.end; ++y)
            ExtractChannel(Row(image, y).subspan(area.left, Width(area)), channel,
                           plane[y] + area.left);
    });
}

Plane ExtractChannelPlane(const GRX_IMAGE& image, GRX_CHANNEL channel) {
    Plane plane{image};
    ExtractChannelPlane(image, channel, Whole(image), plane);
    return plane;
}

float Largest(const Plane& plane, const GRX_ROI& area) {
    // Starting at 0 means that an empty area, or one with only negative values, yields 0.
    float largest = 0;
    Scan(area, [&](int x, int y) { largest = std::max(largest, plane[y][x]); });
    return largest;
}

Plane LocalMeans(const Plane& plane, int radius) {
    // The extra row and column stay 0, so boxes touching the left or bottom edge need no special
    // case. Doubles keep the differences of large sums exact enough.
    Grid<double> sums{plane.Width() + 1, plane.Height() + 1};  // of all below and to the left
    // Relies on the order of `Scan`: the sums below and to the left must be finished first.
    Scan(plane.Whole(), [&](int x, int y) {
        sums[y + 1][x + 1] = plane[y][x] + sums[y][x + 1] + sums[y + 1][x] - sums[y][x];
    });
    Plane means{plane.Width(), plane.Height()};
    // Still covers the whole plane from any pixel, and keeps the box's corners from overflowing.
    radius = std::min(radius, plane.Width() + plane.Height());
    Scan(plane.Whole(), [&](int x, int y) {
        // At a corner with radius 1 the clipped box holds 4 values, not 9, and the sum is divided
        // by 4.
        const GRX_ROI box = Clipped(Inset({x, y, x, y}, -radius), plane.Whole());
        // Takes off the strips to the left and below, then adds back their overlap, which was
        // subtracted twice. The cost per pixel is therefore the same for any radius.
        const double sum = sums[box.top + 1][box.right + 1] - sums[box.top + 1][box.left] -
                           sums[box.bottom][box.right + 1] + sums[box.bottom][box.left];
        means[y][x] = static_cast<float>(sum / (Width(box) * Height(box)));
    });
    return means;
}

}  // namespace kep::grx

using namespace kep::grx;

int GRX_ComputeLuminanceFromRGB(GRX_COLORREF color, float* luminance) {
    return Run([&] { Deref(luminance) = Luminance(ToPixel(ToColor(color))); });
}

int GRX_ComputeIntensityFromRGB(GRX_COLORREF color, float* intensity) {
    return Run([&] { Deref(intensity) = Intensity(ToPixel(ToColor(color))); });
}

int GRX_ComputeHLSFromRGB(GRX_COLORREF color, float* hue, float* lightness, float* saturation) {
    return Run([&] {
        const Hls hls = ToHls(ToPixel(ToColor(color)));
        Deref(hue) = hls.hue * 255;
        Deref(lightness) = hls.lightness * 255;
        Deref(saturation) = hls.saturation * 255;
    });
}
