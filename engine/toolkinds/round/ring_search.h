// Laying a round tool's ring over an edge, from a point inside it or from points on it.
#pragma once

#include <algorithm>
#include <optional>
#include <span>

#include "engine/tools/base/placement.h"

namespace kep {

class CCircleEdgeFinder;

/// How the contrast of a circle is judged.
struct RingContrast {
    int reach = 0;         ///< Pixels to either side of the circle at which the grey is compared.
    double weakest = 0.0;  ///< The mean difference that an edge exceeds.
};

/// How far to either side of a round edge of some radius a ring is laid over it: a share of the
/// radius, within limits.
struct RingBand {
    int numerator = 1;
    int denominator = 2;
    int narrowest = 5;
    int widest = 15;

    int HalfWidth(int radius) const {
        return std::clamp(radius * numerator / denominator, narrowest, widest);
    }
};

/// Of the strongest round edge about `center`. It is sought halfway to the nearest border of the
/// image, and of equal edges the smallest is taken.
std::optional<int> FindRadiusAbout(Point center, CCircleEdgeFinder& finder, Size image,
                                   RingContrast contrast);

/// The inner and outer radius of a ring over that edge, whose rays reach as far to either side of
/// it as the contrast looked, and further. The inner radius is never below 0.
std::optional<ToolSize> FindRingAbout(Point center, CCircleEdgeFinder& finder, Size image,
                                      RingContrast contrast, RingBand band = {});

/// A ring over the circle that has two points as its diameter, or fits more than two.
std::optional<ToolPlacement> RingThrough(std::span<const Point> points);

}  // namespace kep
