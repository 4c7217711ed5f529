/*
 * Fits the plane z = a x + b y + c, rates how far points stray from it, and intersects it with
 * lines and other planes. Distances and intersections work from a, b and c through
 * `DownwardNormal`, so they hold after either fit, whereas `normal` is written by the orthogonal
 * fit alone. `Outlier`, `Flatness` and `CoPlane` measure against the current plane and so need a
 * fit before them.
 */
#include "engine/geometry/plane.h"

#include "engine/geometry/degeneracy.h"
#include "engine/geometry/line.h"
#include "engine/geometry/line3d.h"
#include "engine/geometry/principal_axes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kep {
namespace {

constexpr std::size_t kFewestPoints = 3;

/// A slope or height below this is zero.
constexpr double kZeroCoefficient = 1e-20;

double DirectionAngle(const CDPlane& plane, double coefficient) {
    const double length = CDPoint{plane.a, plane.b, plane.c}.Length();
    if (length == 0)
        return 0;
    // The sign opposite to d makes the normal point from the origin to the plane. For z = 2, held
    // as c = 2 and d = -4, the Z angle is acos(2 / 2) = 0.
    return std::acos(coefficient / (plane.d > 0 ? -length : length));
}

/// The direction of the line that the plane has in common with a coordinate plane. A level plane
/// counts as running along X in XY, and as having no direction in ZX.
CDPoint TraceDirection(const CDPlane& plane, ProjectionPlane in) {
    switch (in) {
    // At x = 0 the plane is z = b y + c, which climbs b for each unit of y.
    case ProjectionPlane::YZ: return {0, 1, plane.b};
    case ProjectionPlane::ZX:
        // At y = 0 the plane is z = a x + c, which climbs 1 over 1 / a of x: slope 0.5 gives (2,
        // 0, 1). The empty direction of a level plane makes `CD3Line::Angle` return 0.
        return std::abs(plane.a) < kZeroCoefficient ? CDPoint{} : CDPoint{1 / plane.a, 0, 1};
    default: return {1, std::abs(plane.b) < kZeroCoefficient ? 0 : -plane.a / plane.b, 0};
    }
}

}  // namespace

bool CDPlane::Fit(std::span<const CDPoint> points) {
    const PrincipalAxes axes = FindPrincipalAxes(points);
    if (axes.rank < 2)
        return false;
    normal = axes.UpwardNormal();
    // The division by `normal.z` below needs this check. Up to here a, b and c are untouched.
    if (normal.z <= kDegenerateRatio)
        return false;
    a = -normal.x / normal.z;
    b = -normal.y / normal.z;
    c = axes.centroid.z - a * axes.centroid.x - b * axes.centroid.y;
    return true;
}

// Solves the two normal equations for the slopes by Cramer's rule and leaves `normal` as it was.
bool CDPlane::FitLS(std::span<const CDPoint> points) {
    if (points.size() < kFewestPoints)
        return false;

    // About the centroid the height drops out of the normal equations.
    const CDPoint mean = Centroid(points);
    double xx = 0, xy = 0, yy = 0, xz = 0, yz = 0;
    for (const CDPoint& point : points) {
        const CDPoint p = point - mean;
        xx += p.x * p.x;
        xy += p.x * p.y;
        yy += p.y * p.y;
        xz += p.x * p.z;
        yz += p.y * p.z;
    }
    const double determinant = xx * yy - xy * xy;
    // The determinant vanishes when the points, seen from above, lie on one line: (0, 0), (1, 1),
    // (2, 2) give 2 * 2 - 2 * 2 = 0. Squaring the spread makes the limit independent of the units.
    if (!(determinant > kDegenerateRatio * (xx + yy) * (xx + yy)))
        return false;
    a = (xz * yy - yz * xy) / determinant;
    b = (yz * xx - xz * xy) / determinant;
    c = mean.z - a * mean.x - b * mean.y;
    return true;
}

bool CDPlane::Outlier(std::span<CDPoint> points, int count) {
    const auto dropped = static_cast<std::size_t>(count);
    if (count <= 0 || points.size() < dropped + kFewestPoints)
        return false;

    const auto distance = [this](const CDPoint& p) { return std::abs(SignedDistance(p)); };
    std::vector<double> distances(points.size());
    std::ranges::transform(points, distances.begin(), distance);
    // The position of the largest distance to keep. For distances 1, 5, 2, 9, 3 and a count of 2
    // it holds 3 after `nth_element`, so 5 and 9 go; a second 3 in place of the 5 would stay.
    const auto farthestKept = distances.end() - 1 - count;
    std::ranges::nth_element(distances, farthestKept);
    // The predicate reads this plane, so the points must be divided before `Fit` changes it. They
    // stay reordered even if that fit fails.
    const auto outliers = std::ranges::stable_partition(
        points, [&](const CDPoint& p) { return distance(p) <= *farthestKept; });
    return Fit(points.first(points.size() - outliers.size()));
}

void CDPlane::Flatness(std::span<const CDPoint> points) {
    flatness = 0;
    for (const CDPoint& p : points)
        flatness = std::max(flatness, std::abs(SignedDistance(p)));
}

void CDPlane::CoPlane(std::span<const CDPoint> points, Coplanarity mode) {
    // Starting both at 0 keeps `below` from going negative and `above` from going positive.
    // Distances 0.2 and -0.1 make a total of 0.3.
    double below = 0;
    double above = 0;
    for (const CDPoint& p : points) {
        below = std::max(below, SignedDistance(p));
        above = std::min(above, SignedDistance(p));
    }
    if (mode == Coplanarity::DeepestBelow)
        flatness = below;
    else if (mode == Coplanarity::HighestAbove)
        flatness = above;
    else
        flatness = below - above;
}

double CDPlane::Distance(const CDPoint& p) const {
    // The origin's own signed distance has the sign of c, hence the flip.
    return c < 0 ? -SignedDistance(p) : SignedDistance(p);
}

double CDPlane::SignedDistance(const CDPoint& p) const {
    // The normal's z of -1 keeps the length at 1 or more. Over the level plane z = 2, a point at z
    // = 5 gives -5 + 2 = -3.
    return (Dot(DownwardNormal(), p) + c) / DownwardNormal().Length();
}

double CDPlane::GetAngleX() const {
    return DirectionAngle(*this, a);
}

double CDPlane::GetAngleY() const {
    return DirectionAngle(*this, b);
}

double CDPlane::GetAngleZ() const {
    return DirectionAngle(*this, c);
}

double CDPlane::Angle(const CDPlane& other, ProjectionPlane mode) const {
    if (mode >= ProjectionPlane::Space)
        return AngleBetween(DownwardNormal(), other.DownwardNormal());
    CD3Line trace;
    trace.direction = TraceDirection(*this, mode);
    return trace.Angle(other);
}

double CDPlane::Angle1(const CDPlane& other, ProjectionPlane mode) const {
    const bool alongY = mode == ProjectionPlane::YZ && std::abs(c) < kZeroCoefficient;
    // A default plane is level, so its YZ trace is (0, 1, 0) whatever the slope b of this one.
    return (alongY ? CDPlane{} : *this).Angle(other, mode);
}

bool CDPlane::Intersect(const CDLine& line, CDPoint& crossing) const {
    CD3Line inSpace;
    inSpace.point = crossing;
    // (b, -a) is at right angles to the line's normal, and the third component stays 0. `Project`
    // must then put the local point on the line before the cut; `crossing` is written last, on
    // success.
    inSpace.direction.SetIn(line.plane, {line.b, -line.a});
    return inSpace.point.Project(line) && inSpace.Intersect(*this, crossing);
}

// Planes z = x and z = 2 give `along` = (0, 1, 0) and the point (2, 0, 2). Swapping the planes
// reverses the direction but not the point.
bool CDPlane::Intersect(const CDPlane& other, CD3Line& common) const {
    const CDPoint first = DownwardNormal();
    const CDPoint second = other.DownwardNormal();
    const CDPoint along = Cross(first, second);
    if (!(along.Length() > kDegenerateRatio * first.Length() * second.Length()))
        return false;
    common.direction = Normalized(along);
    // The point of the line that is nearest to the origin.
    common.point = Cross(first * other.c - second * c, along) * (1 / Dot(along, along));
    return true;
}

}  // namespace kep
