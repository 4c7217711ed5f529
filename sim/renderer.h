// Pictures of a described part. Each pixel is the average over its own area, worked out from the
// outlines and not by sampling, so an edge lies where the description puts it. Pixel (i, j) is
// centred on the image coordinate (i, j).
#pragma once

#include "platform/drawing/picture.h"
#include "sim/part.h"

#include <array>
#include <cstdint>

namespace kep {

struct Optics {
    Size imageSize{640, 480};
    double pixelWidth = 0.01_mm;
    double pixelHeight = 0.01_mm;
    double cameraAngle = 0.0;  ///< How far the image's axes are turned clockwise from the stage's.

    // Blur is the standard deviation of a bell curve, in pixels.
    double blurInFocus = 0.0;
    double defocusPerBlur = 0.02_mm;  ///< The distance from focus that blurs by one pixel.

    double noise = 0.0;  ///< Standard deviation, in grey levels.

    /// The lens shows a point at the corner of the image this share of its distance from the
    /// centre too close to it, and others by the square of their distance.
    double radialDistortion = 0.0;
    /// The share of the light that the corners lose, and others by the square of their distance.
    double lightFalloff = 0.0;

    friend bool operator==(const Optics&, const Optics&) = default;
};

/// The machine position that pixel (width / 2, height / 2) shows, and the height that is in focus.
struct Viewpoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    friend bool operator==(const Viewpoint&, const Viewpoint&) = default;
};

/// What the sensor makes of the light that reaches it. Each colour's gain multiplies its signal
/// with the noise in it; the gamma curve then bends the levels between black and full white, which
/// stay where they are. Levels are clipped to the sensor's range last.
struct SensorResponse {
    std::array<double, 3> gain{1.0, 1.0, 1.0};  ///< blue, green, red
    double gamma = 1.0;

    friend bool operator==(const SensorResponse&, const SensorResponse&) = default;
};

/// A light whose share falls off with the distance from the optical axis on the part, as a bell
/// curve of standard deviation `reach`: `part` is described in the greys that it gives on the axis.
struct SpotLight {
    const Part* part = nullptr;
    double reach = 0.0;
};

/// 8 bits, with the machine's y pointing up. Equal seeds give equal noise.
Picture Render(const Part& part, const Optics& optics, const Viewpoint& at, std::uint32_t seed = 0);
/// Only `area` of that picture, which must lie within it: the same pixels but for their noise, at
/// the cost of those alone. Empty when `area` does not lie within the image.
Picture Render(const Part& part, const Optics& optics, const Viewpoint& at, const Rect& area,
               std::uint32_t seed = 0);

/// `area` of the picture of `part` under even light, with `spot`'s light added when it has a part,
/// through `sensor`: 24 bits, or 8 for the green channel alone. The noise is that of `Render`.
Picture Render(const Part& part, const SpotLight& spot, const SensorResponse& sensor,
               const Optics& optics, const Viewpoint& at, const Rect& area, int bits,
               std::uint32_t seed = 0);

/// For a part described in image coordinates (pixels, y down, so angles turn clockwise as seen).
/// Heights are ignored.
Picture RenderInPixels(const Part& part, Size size, double blur = 0.0, double noise = 0.0,
                       std::uint32_t seed = 0);

}  // namespace kep
