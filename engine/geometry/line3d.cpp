/*
 * Fits a line in space to points, measures distances and angles from it, and cuts it with spheres
 * and planes. Callers may set a direction of any length, so the methods either normalise it or let
 * its length cancel out. A direction too short to trust gets a fallback: angles become 0 and
 * distances are taken from `point`. `Straightness` measures against the line as it stands, so it
 * belongs after the fit.
 */
#include "engine/geometry/line3d.h"

#include "devbase/util/constants.h"
#include "engine/geometry/degeneracy.h"
#include "engine/geometry/plane.h"
#include "engine/geometry/principal_axes.h"
#include "engine/geometry/solids.h"

#include <algorithm>
#include <cmath>

namespace kep {
namespace {

bool HasDirection(const CD3Line& line) {
    return line.direction.Length() >= kShortestDirection;
}

double AngleWithAxis(const CD3Line& line, const CDPoint& axis) {
    if (!HasDirection(line))
        return 0;
    // A line that runs down the axis is parallel to it, and rounding must not make that pi.
    const double angle = AngleBetween(line.direction, axis);
    // Directions (2, 0, 0) and (-2, 0, 0) both read 0 against X, but (-1, 1, 0) keeps its 3/4 pi.
    return kPi - angle <= kShortestDirection ? 0 : angle;
}

}  // namespace

// When the fit fails, `direction` and `point` keep their old values. The rank check must stay
// ahead of `back()` and `front()`, which need a span that is not empty. A path that ends where it
// began gives a dot product of 0 and keeps the axis as it was found.
bool CD3Line::FitLine3(std::span<const CDPoint> points) {
    const PrincipalAxes axes = FindPrincipalAxes(points);
    if (axes.rank < 1)
        return false;
    const bool backwards = Dot(axes.axis[0], points.back() - points.front()) < 0;
    direction = axes.axis[0] * (backwards ? -1 : 1);
    point = axes.centroid;
    return true;
}

void CD3Line::Straightness(std::span<const CDPoint> points) {
    straightness = 0;
    for (const CDPoint& p : points)
        straightness = std::max(straightness, Distance(p));
}

double CD3Line::Distance(const CDPoint& p) const {
    if (!HasDirection(*this))
        return (p - point).Length();
    // The cross product with a unit vector is as long as the part of the offset that lies across
    // the line. From the origin along Z, the point (3, 4, 7) gives (4, -3, 0), so 5.
    return Cross(p - point, Normalized(direction)).Length();
}

double CD3Line::DistanceS(const CD3Line& other) const {
    const CDPoint across = Cross(direction, other.direction);
    // Scaling by both lengths makes this a test of the sine of the angle. A zero direction also
    // lands here, since 0 <= 0, and the line that does have a direction then does the measuring.
    if (across.Length() <= kDegenerateRatio * direction.Length() * other.direction.Length())
        return HasDirection(*this) ? Distance(other.point) : other.Distance(point);
    return std::abs(Dot(other.point - point, Normalized(across)));
}

double CD3Line::Angle(const CD3Line& other) const {
    if (!HasDirection(*this) || !HasDirection(other))
        return 0;
    // The absolute dot product folds obtuse angles back: (1, 0, 0) and (-1, 1, 0) give pi/4, not
    // 3/4 pi.
    return std::atan2(Cross(direction, other.direction).Length(),
                      std::abs(Dot(direction, other.direction)));
}

double CD3Line::Angle(const CDPlane& plane) const {
    if (!HasDirection(*this))
        return 0;
    const CDPoint normal = plane.DownwardNormal();
    // The arguments are swapped compared with an angle between vectors, because the angle to a
    // plane is the complement of the angle to its normal.
    return std::atan2(Dot(direction, normal), Cross(direction, normal).Length());
}

double CD3Line::GetAngleX() const {
    return AngleWithAxis(*this, {1, 0, 0});
}

double CD3Line::GetAngleY() const {
    return AngleWithAxis(*this, {0, 1, 0});
}

double CD3Line::GetAngleZ() const {
    return AngleWithAxis(*this, {0, 0, 1});
}

std::vector<CDPoint> CD3Line::Intersect(const CDSphere& sphere) const {
    const double offCentre = Distance(sphere.centre);
    // Written as a negated comparison so that a NaN distance also counts as a miss. It also keeps
    // the root below from going negative.
    if (!HasDirection(*this) || !(offCentre <= sphere.radius))
        return {};
    const CDPoint along = Normalized(direction);
    const CDPoint foot = point + along * Dot(sphere.centre - point, along);
    const double halfChord = std::sqrt((sphere.radius - offCentre) * (sphere.radius + offCentre));
    if (halfChord == 0)
        return {foot};
    return {foot - along * halfChord, foot + along * halfChord};
}

bool CD3Line::Intersect(const CDPlane& plane, CDPoint& crossing) const {
    return Intersect({0, 0, plane.c}, plane.DownwardNormal(), crossing);
}

bool CD3Line::Intersect(const CDPoint& through, const CDPoint& normal, CDPoint& crossing) const {
    const double approach = Dot(direction, normal);
    // Both lengths scale the limit, so a zero direction or normal fails too, as 0 > 0 is false.
    if (!(std::abs(approach) > kDegenerateRatio * direction.Length() * normal.Length()))
        return false;
    // From (0, 0, 10) along (0, 0, -2) to the level z = 4, the factor is -6 / -2 = 3. `MoveTo`
    // keeps the fourth value of `crossing`.
    crossing.MoveTo(point + direction * (Dot(through - point, normal) / approach));
    return true;
}

double ReachFrom(const CDPoint& centre, std::span<const CDPoint> points) {
    double reach = 0;
    for (const CDPoint& point : points)
        reach = std::max(reach, (point - centre).Length());
    return reach;
}

}  // namespace kep
