/*
 * Does the vector arithmetic, XY angles and line and plane constructions for points. Results are
 * written through `MoveTo`, directly or by way of `SetIn`, so a moved point keeps its fourth
 * value. Distances to lines and planes are handed to those classes, while `CDPlane::Intersect` in
 * turn relies on `Project` here, so a change to either side can affect the other.
 */
#include "engine/geometry/point.h"

#include "devbase/util/constants.h"
#include "engine/geometry/circle.h"
#include "engine/geometry/line.h"
#include "engine/geometry/line3d.h"
#include "engine/geometry/plane.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace kep {
namespace {

template <class T>
void SortValues(std::span<T> values, SortOrder order) {
    if (order == SortOrder::Descending)
        std::ranges::sort(values, std::greater{});
    else
        std::ranges::sort(values);
}

// Takes the ends in either order, so a rectangle can be given by any two opposite corners.
bool IsBetween(double value, double end, double otherEnd) {
    return std::min(end, otherEnd) <= value && value <= std::max(end, otherEnd);
}

}  // namespace

CDPoint Normalized(const CDPoint& vector) {
    const double length = vector.Length();
    return {vector.x / length, vector.y / length, vector.z / length};
}

double AngleBetween(const CDPoint& p, const CDPoint& q) {
    // The common factor of both lengths cancels, so neither vector has to be normalised. An arc
    // cosine would lose precision near 0 and pi.
    return std::atan2(Cross(p, q).Length(), Dot(p, q));
}

CDPoint Centroid(std::span<const CDPoint> points) {
    if (points.empty())
        return {};
    CDPoint sum;
    for (const CDPoint& p : points)
        sum = sum + p;
    const auto count = static_cast<double>(points.size());
    return {sum.x / count, sum.y / count, sum.z / count};
}

void CDPoint::SetIn(ProjectionPlane plane, PlanePoint to) {
    switch (plane) {
    case ProjectionPlane::YZ: return MoveTo({x, to.u, to.v});
    // The ZX plane counts z first, so u goes to z and v to x. This must match `In`, or a point
    // read and written back would swap its coordinates.
    case ProjectionPlane::ZX: return MoveTo({to.v, y, to.u});
    default: return MoveTo({to.u, to.v, z});
    }
}

double CDPoint::Length() const {
    return std::sqrt(Dot(*this, *this));
}

double CDPoint::Distance(const CDPoint& p, ProjectionPlane mode) const {
    CDPoint between = p - *this;
    if (mode < ProjectionPlane::Space)
        between.z = 0;
    return between.Length();
}

double CDPoint::Distance(const CDLine& line) const {
    return line.Distance(*this);
}

double CDPoint::Distance(const CD3Line& line) const {
    return line.Distance(*this);
}

double CDPoint::Distance(const CDPlane& plane) const {
    return plane.Distance(*this);
}

double CDPoint::Distance(const CDCircle& circle) const {
    return Distance(circle.centre, ProjectionPlane::Space);
}

double CDPoint::FullAngle(const CDPoint& p) const {
    const double angle = std::atan2(p.y - y, p.x - x);
    // A point straight below gives -pi/2, which becomes 3/2 pi.
    return angle < 0 ? angle + kTwoPi : angle;
}

PolarPoint CDPoint::GetPolar() const {
    return {std::hypot(x, y), std::atan2(y, x) * kDegreesPerRadian, z};
}

bool CDPoint::PtInArea(const CDPoint& p, double reach, Vicinity shape) const {
    switch (shape) {
    case Vicinity::Square:
        // With a reach of 1, an offset of (0.9, 0.9) is inside the square but, at about 1.27,
        // outside the disc.
        return x - reach <= p.x && p.x <= x + reach && y - reach <= p.y && p.y <= y + reach;
    case Vicinity::Disc: return Distance(p, ProjectionPlane::XY) <= reach;
    }
    return false;
}

bool CDPoint::PtInArea(const CDPoint& corner, const CDPoint& opposite) const {
    return IsBetween(x, corner.x, opposite.x) && IsBetween(y, corner.y, opposite.y);
}

void CDPoint::Offset(double dx, double dy, double dz) {
    MoveTo({x + dx, y + dy, z + dz});
}

void CDPoint::Rotate(const CDPoint& centre, double angle) {
    // The arm is taken before the move, as both new coordinates need the old x and y. Turning (2,
    // 0) about (1, 0) by pi/2 gives (1, 1).
    const CDPoint arm = *this - centre;
    const double cos = std::cos(angle);
    const double sin = std::sin(angle);
    MoveTo({centre.x + arm.x * cos - arm.y * sin, centre.y + arm.x * sin + arm.y * cos, z});
}

bool CDPoint::Mirror(const CDLine& line) {
    CDPoint foot = *this;
    if (!foot.Project(line))
        return false;
    // Goes as far beyond the foot as the point was before it: 1 with its foot at 4 lands on 7.
    MoveTo(foot + (foot - *this));
    return true;
}

bool CDPoint::Project(const CDLine& line) {
    if (!line.IsValid())
        return false;
    const auto [u, v] = In(line.plane);
    // The distance counted in lengths of the normal, which need not be 1. For 2u - 6 = 0 and u =
    // 5, the distance 2 is one normal, and 5 - 1 * 2 = 3 lies on the line.
    const double normals = line.SignedDistance(*this) / std::hypot(line.a, line.b);
    SetIn(line.plane, {u - normals * line.a, v - normals * line.b});
    return true;
}

void CDPoint::Project(const CDPlane& plane) {
    // The signed distance is positive below the plane, so stepping against the downward normal
    // lifts such a point onto it.
    MoveTo(*this - Normalized(plane.DownwardNormal()) * plane.SignedDistance(*this));
}

bool CDPoint::Intersect(const CDLine& first, const CDLine& second) {
    if (first.plane != second.plane || first.IsParallel(second))
        return false;
    // Cramer's rule; the check for parallels above keeps the divisor from vanishing. Lines u - 3 =
    // 0 and v - 4 = 0 give a determinant of 1 and the point (3, 4).
    const double determinant = first.a * second.b - second.a * first.b;
    SetIn(first.plane, {(first.b * second.c - second.b * first.c) / determinant,
                        (first.c * second.a - second.c * first.a) / determinant});
    return true;
}

bool CDPoint::Intersect(const CDLine& line, const CDPlane& plane) {
    // This point supplies the third coordinate for the line and then receives the crossing.
    return plane.Intersect(line, *this);
}

void CDPoint::GetPoint(const CDCircle& circle) {
    MoveTo(circle.centre);
}

void CDPoint::SetPoint(CDCircle& circle) const {
    circle.centre.MoveTo(*this);
}

void CDPoint::Sort(std::span<double> values, SortOrder order) {
    SortValues(values, order);
}

void CDPoint::Sort(std::span<std::uint16_t> values, SortOrder order) {
    SortValues(values, order);
}

}  // namespace kep
