/*
 * Works out the geometry of an arc's band from a tool record: its circles, corners, bounding box
 * and the border it crosses. The constructor reads the record once, and the other methods compute
 * from those values. ExtentThrough goes the other way and derives the angles from three points.
 */
#include "engine/toolkinds/round/arc_band.h"

#include <algorithm>
#include <cmath>

#include "engine/tools/outline/outline_shapes.h"

namespace kep {
namespace {

// Ten degrees in units of direction, so 36 steps make a full turn.
constexpr double kBoundsStep = 10.0 / kDegreesPerDirection;
constexpr int kBoundsStepsPerTurn = 36;

/// From 0 up to a full turn.
double WithinOneTurn(double direction) {
    // Rounding down, not towards zero, brings negative directions into range too: minus a quarter
    // turn becomes three quarters.
    return direction - kFullTurn * std::floor(direction / kFullTurn);
}

}  // namespace

ArcBand::ArcBand(const CTool& arc)
    : center{ArcCenter(arc)},
      inner{arc.m_wSizeY - arc.m_wSizeX},
      outer{arc.m_wSizeY + arc.m_wSizeX},
      angles{arc.m_dStartAngle, arc.m_dEndAngle} {}

Point ArcBand::At(int radius, double direction) const {
    return center + TurnedOffset(radius, 0, direction);
}

std::array<Point, 4> ArcBand::Corners() const {
    return {At(inner, angles.end), At(inner, angles.start), At(outer, angles.end),
            At(outer, angles.start)};
}

Rect ArcBand::Bounds() const {
    // An extent of 45 degrees gives 4 + 1 steps, the last at 50 degrees, so the end is covered.
    const int steps = std::min(TruncateToPixel((angles.end - angles.start) / kBoundsStep) + 1,
                               kBoundsStepsPerTurn);
    // Starts from a point of the band, so that the image's origin is not drawn into the box.
    Rect bounds = Rect::At(At(outer, angles.start), {});
    for (int step = 0; step <= steps; ++step) {
        for (const int radius : {outer, inner}) {
            const auto [x, y] = At(radius, angles.start + step * kBoundsStep);
            bounds = {std::min(bounds.left, x), std::min(bounds.top, y), std::max(bounds.right, x),
                      std::max(bounds.bottom, y)};
        }
    }
    return bounds;
}

bool ArcBand::Contains(Point point) const {
    // The distance loses its fraction: with circles of 80 and 120, 120.9 is still inside and 79.9
    // is not.
    const int radius = TruncateToPixel(Distance(ToEdge(point), ToEdge(center)));
    return radius >= inner && radius <= outer && Bounds().Contains(point);
}

ImageBorder ArcBand::CrossedBorder(Size image) const {
    const auto [left, top, right, bottom] = Bounds();
    // These three corners touch all four sides of the box, so the fourth would add nothing.
    for (const Point corner : {Point{left, top}, {right, top}, {right, bottom}}) {
        if (const auto overshoot = IfOutOfBound(corner, center, 0.0, image))
            return overshoot->border;
    }
    return ImageBorder::None;
}

ToolAngles ExtentThrough(EdgeStruct center, Point oneEnd, Point via, Point otherEnd) {
    const auto bearing = [center](Point point) {
        return WithinOneTurn(
            RadiansToDirection(std::atan2(center.y - point.y, point.x - center.x)));
    };
    const double one = bearing(oneEnd);
    const double other = bearing(otherEnd);
    // In degrees, ends at 10 and 90 with via at 50 give 10 to 90; with via at 200 they give 90 to
    // 370. The end may pass a full turn but does not fall below the start.
    if (WithinOneTurn(bearing(via) - one) < WithinOneTurn(other - one))
        return {one, one + WithinOneTurn(other - one)};
    return {other, other + WithinOneTurn(one - other)};
}

}  // namespace kep
