/*
 * Grows a box until it covers the figures handed to it one by one. The figure's type decides which
 * of its points count, and each point is folded into the running minimum and maximum, so the order
 * of the figures does not matter.
 */
#include "engine/core/positions/extent.h"

#include "engine/output/figure_values.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace kep {
namespace {

// Widens the extent by one of a figure's points and what lies within `reach` of it.
void IncludePoint(Extent& extent, const FigurePoint& point,
                  const std::array<double, 3>& reach = {}) {
    const std::array<double, 3> coordinates{point.x, point.y, point.z};
    // Three axes are widened; the fourth keeps the value it had.
    for (std::size_t axis = 0; axis < reach.size(); ++axis) {
        extent.min[axis] = std::min(extent.min[axis], coordinates[axis] - reach[axis]);
        extent.max[axis] = std::max(extent.max[axis], coordinates[axis] + reach[axis]);
    }
}

}  // namespace

void Extent::Include(const CDraw0& figure) {
    switch (figure.m_wType) {
    case EntityType::Point: IncludePoint(*this, PointFigure{figure}.At()); break;
    case EntityType::Distance: {
        const DistanceFigure distance{figure};
        IncludePoint(*this, distance.Start());
        IncludePoint(*this, distance.End());
        break;
    }
    case EntityType::Line: {
        const LineFigure line{figure};
        IncludePoint(*this, line.Start());
        IncludePoint(*this, line.End());
        break;
    }
    case EntityType::Circle:
    case EntityType::Diameter: {
        const RoundFigure circle{figure};
        const double radius = circle.Radius();
        // A flat circle reaches out in X and Y alone. With centre (5, 2, 1) and radius 3, a box
        // that was just the origin becomes (0, -1, 0) to (8, 5, 1).
        IncludePoint(*this, circle.Centre(), {radius, radius, 0});
        break;
    }
    case EntityType::Sphere: {
        const SolidFigure sphere{figure};
        const double radius = sphere.Radius();
        IncludePoint(*this, sphere.Centre(), {radius, radius, radius});
        break;
    }
    default: break;
    }
}

}  // namespace kep
