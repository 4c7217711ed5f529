/*
 * Measures, for each kind of outline, a point's clearance and the area shared with a convex cell.
 * Straight outlines clip with `LeftOf` and measure what remains with `AreaOf`. Round ones map the
 * cell into the shape's own `Axes`, where `AreaInDisc` can take each curve as a circle about the
 * origin. The shapes do not change once built, and the factories at the end settle the sizes that
 * their classes rely on.
 */
#include "sim/silhouette.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace kep {
namespace {

// The last side runs back to the first corner. An empty polygon makes no visit, so neither the
// modulo by zero nor a visitor's `polygon[0]` is reached.
template <class Visit>
void ForEachSide(const Corners& polygon, Visit visit) {
    for (std::size_t i = 0; i < polygon.size(); ++i)
        visit(polygon[i], polygon[(i + 1) % polygon.size()]);
}

/// Measured from the first corner, so that a pixel far from the origin loses no digits.
double SignedArea(const Corners& polygon) {
    double twice = 0.0;
    ForEachSide(polygon,
                [&](PartPoint a, PartPoint b) { twice += (a - polygon[0]).Cross(b - polygon[0]); });
    return twice / 2;
}

/// The part of a polygon that lies left of a line.
Corners LeftOf(const Corners& polygon, PartPoint through, PartPoint direction) {
    Corners kept;
    ForEachSide(polygon, [&](PartPoint a, PartPoint b) {
        const double sideA = direction.Cross(a - through);
        const double sideB = direction.Cross(b - through);
        if (sideA >= 0)
            kept.push_back(a);
        // The signs differ here, so the divisor cannot be zero. With sideA 3 and sideB -1 the
        // crossing lies 3/4 of the way from a to b.
        if ((sideA >= 0) != (sideB >= 0))
            kept.push_back(a + (b - a) * (sideA / (sideA - sideB)));
    });
    // A concave polygon cut into pieces stays one list, joined by sides along the line that cancel
    // out in the area.
    return kept;
}

/// The area that a polygon has in common with the disc of a radius about the origin. Each side
/// makes a triangle with the centre, which counts whole where the side runs inside the circle and
/// as a sector where it runs outside.
double AreaInDisc(const Corners& polygon, double radius) {
    const auto sector = [radius](PartPoint a, PartPoint b) {
        return radius * radius * std::atan2(a.Cross(b), a.Dot(b));
    };
    double twice = 0.0;
    ForEachSide(polygon, [&](PartPoint a, PartPoint b) {
        const PartPoint along = b - a;
        const double squaredLength = along.Dot(along);
        if (squaredLength == 0)
            return;
        // Places on a side are shares of its length; this is the foot of the perpendicular from
        // the centre. For radius 1 and a side from (-2, 0.6) to (2, 0.6) it is 0.5, the half chord
        // is 0.8 / 4 = 0.2, and the circle is crossed at 0.3 and 0.7.
        const double nearest = -a.Dot(along) / squaredLength;
        const PartPoint foot = a + along * nearest;
        // A line that misses the circle gets a half chord of 0: entry and exit coincide, their
        // triangle vanishes and only sectors count.
        const double halfChord =
            std::sqrt(std::max(0.0, radius * radius - foot.Dot(foot)) / squaredLength);
        const double enters = std::clamp(nearest - halfChord, 0.0, 1.0);
        const double leaves = std::clamp(nearest + halfChord, 0.0, 1.0);
        const PartPoint entry = a + along * enters;
        const PartPoint exit = a + along * leaves;
        twice += (enters > 0 ? sector(a, entry) : 0) + entry.Cross(exit) +
                 (leaves < 1 ? sector(exit, b) : 0);
    });
    return std::abs(twice) / 2;
}

template <class Map>
Corners Mapped(Corners polygon, Map map) {
    std::ranges::transform(polygon, polygon.begin(), map);
    return polygon;
}

/// The axes of a shape that has a centre and a direction.
struct Axes {
    PartPoint center;
    PartPoint along;

    Axes(PartPoint at, double angle) : center(at), along(PartPoint{1, 0}.Turned(angle)) {}

    PartPoint operator()(PartPoint point) const {
        return {along.Dot(point - center), along.Cross(point - center)};
    }
};

// Covers what lies left of the direction, where y is positive, hence the minus in `Clearance`.
class HalfPlane final : public Silhouette {
public:
    explicit HalfPlane(Axes axes) : m_axes(axes) {}

    double Clearance(PartPoint point) const override { return -m_axes(point).y; }
    double AreaWithin(const Corners& cell) const override {
        return AreaOf(LeftOf(cell, m_axes.center, m_axes.along));
    }

private:
    Axes m_axes;
};

class PolygonSilhouette final : public Silhouette {
public:
    explicit PolygonSilhouette(Corners corners) : m_corners(std::move(corners)) {}

    double Clearance(PartPoint point) const override {
        // Stays infinite, and outside, for a polygon without corners.
        double distance = std::numeric_limits<double>::infinity();
        bool inside = false;
        ForEachSide(m_corners, [&](PartPoint a, PartPoint b) {
            const PartPoint along = b - a;
            const double share =
                a == b ? 0.0 : std::clamp((point - a).Dot(along) / along.Dot(along), 0.0, 1.0);
            distance = std::min(distance, (point - a - along * share).Length());
            // Counts the sides that a ray towards positive x crosses; an odd count means inside.
            // The same strict comparison at both ends skips level sides and keeps a shared corner
            // from counting twice for one crossing.
            if ((a.y > point.y) != (b.y > point.y) && (along.Cross(point - a) > 0) == (b.y > a.y))
                inside = !inside;
        });
        return inside ? -distance : distance;
    }

    double AreaWithin(const Corners& cell) const override {
        const double inwards = SignedArea(cell) > 0 ? 1.0 : -1.0;
        // The cell cuts the outline and not the reverse, because the cutting polygon must be
        // convex and the outline need not be.
        Corners common = m_corners;
        ForEachSide(
            cell, [&](PartPoint a, PartPoint b) { common = LeftOf(common, a, (b - a) * inwards); });
        return AreaOf(common);
    }

private:
    Corners m_corners;
};

class EllipseSilhouette final : public Silhouette {
public:
    EllipseSilhouette(Axes axes, double length, double width)
        : m_axes(axes), m_halfLength(length / 2), m_halfWidth(width / 2) {}

    // A bound, not the true distance: a unit on the disc stands for at least the shorter half
    // axis. With half axes 4 and 1, a point 6 along the axis gives (1.5 - 1) * 1 = 0.5, though the
    // outline is 2 away.
    double Clearance(PartPoint point) const override {
        return (OnUnitDisc(point).Length() - 1) * std::min(m_halfLength, m_halfWidth);
    }
    double AreaWithin(const Corners& cell) const override {
        const Corners squeezed =
            Mapped(cell, [this](PartPoint point) { return OnUnitDisc(point); });
        return AreaInDisc(squeezed, 1.0) * m_halfLength * m_halfWidth;
    }

private:
    PartPoint OnUnitDisc(PartPoint point) const {
        const PartPoint own = m_axes(point);
        return {own.x / m_halfLength, own.y / m_halfWidth};
    }

    Axes m_axes;
    double m_halfLength;
    double m_halfWidth;
};

/// Two half discs and the rectangle between them.
class SlotSilhouette final : public Silhouette {
public:
    SlotSilhouette(Axes axes, double length, double width)
        : m_axes(axes), m_radius(width / 2), m_toEndCenter((length - width) / 2) {}

    double Clearance(PartPoint point) const override {
        const PartPoint own = m_axes(point);
        return PartPoint{std::max(0.0, std::abs(own.x) - m_toEndCenter), own.y}.Length() - m_radius;
    }

    double AreaWithin(const Corners& cell) const override {
        Corners middle = Mapped(cell, m_axes);
        double ends = 0.0;
        // Each pass cuts the cell at one end centre. What lies beyond meets the half disc there,
        // and only the rest goes on, so nothing is counted twice.
        for (const double side : {1.0, -1.0}) {
            const PartPoint endCenter{side * m_toEndCenter, 0};
            const Corners beyond = LeftOf(middle, endCenter, {0, -side});
            ends +=
                AreaInDisc(Mapped(beyond, [&](PartPoint p) { return p - endCenter; }), m_radius);
            middle = LeftOf(middle, endCenter, {0, side});
        }
        return ends +
               AreaOf(LeftOf(LeftOf(middle, {0, -m_radius}, {1, 0}), {0, m_radius}, {-1, 0}));
    }

private:
    Axes m_axes;
    double m_radius;
    double m_toEndCenter;
};

}  // namespace

double AreaOf(const Corners& polygon) {
    return std::abs(SignedArea(polygon));
}

std::shared_ptr<const Silhouette> MakeHalfPlane(PartPoint through, double angle) {
    return std::make_shared<HalfPlane>(Axes{through, angle});
}

std::shared_ptr<const Silhouette> MakePolygon(Corners corners) {
    return std::make_shared<PolygonSilhouette>(std::move(corners));
}

std::shared_ptr<const Silhouette> MakeEllipse(PartPoint center, double length, double width,
                                              double angle) {
    // Keeps zero half axes out of the divisions in `OnUnitDisc`; the empty polygon covers nothing.
    if (length <= 0 || width <= 0)
        return MakePolygon({});
    return std::make_shared<EllipseSilhouette>(Axes{center, angle}, length, width);
}

std::shared_ptr<const Silhouette> MakeSlot(PartPoint center, double length, double width,
                                           double angle) {
    // A length below the width would put the end centres on the wrong sides. A slot 4 by 10
    // becomes 10 by 4, a quarter turn on.
    if (length < width)
        return MakeSlot(center, width, length, angle + std::numbers::pi / 2);
    return std::make_shared<SlotSilhouette>(Axes{center, angle}, length, width);
}

}  // namespace kep
