/*
 * Fits and reshapes lines held as a u + b v + c = 0 in the coordinates of their projection plane.
 * `Fit` leaves a unit normal, but the constructions need not, so distances and moves scale by
 * `NormalLength`. Slopes, intercepts and coordinates on the line go through `Quotient`, which
 * answers `kNoCoordinate` where the divisor vanishes, and the angles with the axes build on that
 * slope. `Mirror` and `Bisect` check validity and plane first, then work on unit copies.
 */
#include "engine/geometry/line.h"

#include "devbase/util/constants.h"
#include "engine/geometry/degeneracy.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace kep {
namespace {

/// A coefficient below this is zero. It is also the least slope that `Rotate` can hold.
constexpr double kZeroCoefficient = 1 / kNoCoordinate;

/// Points whose variance in v is below this all lie at one v.
constexpr double kNoVariance = 1e-20;

/// Lines this close to parallel are two sides of one thing, not the legs of an angle.
constexpr double kNearlyParallel = 3 * kRadiansPerDegree;

constexpr std::size_t kFewestPointsForOutlier = 4;
constexpr int kMostOutliers = 2;

double Quotient(double dividend, double coefficient) {
    return std::abs(coefficient) < kZeroCoefficient ? kNoCoordinate : dividend / coefficient;
}

struct Covariance {
    double uu = 0;
    double vv = 0;
    double uv = 0;
};

Covariance CovarianceAbout(PlanePoint mean, std::span<const CDPoint> points,
                           ProjectionPlane plane) {
    Covariance sum;
    for (const CDPoint& p : points) {
        const double u = p.In(plane).u - mean.u;
        const double v = p.In(plane).v - mean.v;
        sum.uu += u * u;
        sum.vv += v * v;
        sum.uv += u * v;
    }
    const auto count = static_cast<double>(points.size());
    return {sum.uu / count, sum.vv / count, sum.uv / count};
}

/// The eigenvector of the smaller eigenvalue, not normalised. Either row of the matrix gives one;
/// the longer has suffered less cancellation.
PlanePoint DirectionOfLeastVariance(const Covariance& s) {
    // For uu = 4, vv = 1 and uv = 0 this is 1, and the normal becomes (0, -3): the line runs along
    // u.
    const double least = (s.uu + s.vv - std::hypot(2 * s.uv, s.uu - s.vv)) / 2;
    if (std::abs(least - s.uu) <= std::abs(s.vv - least))
        return {s.vv - least, -s.uv};
    return {s.uv, least - s.uu};
}

}  // namespace

bool CDLine::Fit(std::span<const CDPoint> points, ProjectionPlane in) {
    // Set before the checks: a failed fit changes the plane but leaves the coefficients.
    plane = in;
    if (points.size() < 2)
        return false;

    const PlanePoint mean = Centroid(points).In(plane);
    const Covariance covariance = CovarianceAbout(mean, points, plane);
    // A line along u gets exact coefficients. Coincident points come here too.
    if (covariance.vv < kNoVariance && std::abs(covariance.uv) < kNoVariance) {
        a = 0;
        b = 1;
        c = -points.front().In(plane).v;
        return true;
    }

    const PlanePoint normal = DirectionOfLeastVariance(covariance);
    const double length = std::hypot(normal.u, normal.v);
    // The limit is relative to the total variance, so the scale of the coordinates does not
    // matter, and NaN fails the test.
    if (!(length > kDegenerateRatio * (covariance.uu + covariance.vv)))
        return false;  // The points spread alike in all directions.
    a = normal.u / length;
    b = normal.v / length;
    c = -a * mean.u - b * mean.v;
    return true;
}

bool CDLine::Fit(const CDPoint& first, const CDPoint& second, ProjectionPlane in) {
    return Fit(std::array{first, second}, in);
}

// Measures from the current line, so that must already be fitted to these points. The last point
// overwrites the dropped one, so the caller's array changes: after one drop from five, its first
// four entries are the points kept.
bool CDLine::Outlier(std::span<CDPoint> points, int count) {
    if (points.size() < kFewestPointsForOutlier)
        return false;
    for (int dropped = 0; dropped < std::clamp(count, 1, kMostOutliers); ++dropped) {
        const auto farthest =
            std::ranges::max_element(points, {}, [this](const CDPoint& p) { return Distance(p); });
        if (Distance(*farthest) == 0)
            return dropped > 0;
        *farthest = points.back();
        points = points.first(points.size() - 1);
        if (!Fit(points, plane))
            return false;
    }
    return true;
}

bool CDLine::Straightness(std::span<const CDPoint> points, ProjectionPlane in) {
    const CDLine projected(a, b, c, in);
    straightness = 0;
    for (const CDPoint& p : points)
        straightness = std::max(straightness, projected.Distance(p));
    return IsValid();
}

double CDLine::NormalLength() const {
    return std::hypot(a, b);
}

bool CDLine::IsValid() const {
    return NormalLength() > kZeroCoefficient;
}

bool CDLine::IsParallel(const CDLine& other) const {
    // The cross product over both lengths is the sine of the angle. The test is written as a
    // negation, so that lines without a normal count as parallel.
    return !(std::abs(a * other.b - other.a * b) >
             kDegenerateRatio * NormalLength() * other.NormalLength());
}

double CDLine::Distance(const CDPoint& p) const {
    return std::abs(SignedDistance(p));
}

double CDLine::SignedDistance(const CDPoint& p) const {
    // With a = 3, b = 4 and c = -10, point (6, 8) evaluates to 40 and lies 8 away.
    return IsValid() ? Evaluate(p.In(plane)) / NormalLength() : 0;
}

double CDLine::Angle(const CDLine& other) const {
    // Not folded: the same line with both signs reversed yields pi, and values can exceed pi.
    return std::abs(std::atan2(-b, a) - std::atan2(-other.b, other.a));
}

double CDLine::GetSlope() const {
    return Quotient(-a, b);
}

double CDLine::GetIntercept() const {
    return Quotient(-c, b);
}

double CDLine::GetX(double v) const {
    return Quotient(-(b * v + c), a);
}

double CDLine::GetY(double u) const {
    return Quotient(-(a * u + c), b);
}

double CDLine::AngleWithU() const {
    return -std::atan(GetSlope());
}

double CDLine::AngleWithV() const {
    return std::atan(GetSlope()) + kHalfPi;
}

double CDLine::GetAngleX() const {
    // The pair (u, v) is (Y, Z) in YZ and (Z, X) in ZX. An axis outside the plane gets 0.
    if (plane == ProjectionPlane::YZ)
        return 0;
    return plane == ProjectionPlane::ZX ? AngleWithV() : AngleWithU();
}

double CDLine::GetAngleY() const {
    if (plane == ProjectionPlane::ZX)
        return 0;
    return plane == ProjectionPlane::YZ ? AngleWithU() : AngleWithV();
}

double CDLine::GetAngleZ() const {
    if (plane == ProjectionPlane::YZ)
        return AngleWithV();
    return plane == ProjectionPlane::ZX ? AngleWithU() : 0;
}

void CDLine::Offset(const CDPoint& p) {
    const auto [u, v] = p.In(plane);
    c = -a * u - b * v;
}

void CDLine::Perpendicular(const CDPoint& p) {
    const double oldA = a;
    a = b;
    b = -oldA;
    Offset(p);
}

void CDLine::Rotate(const CDPoint& p, double angle) {
    const double slope = std::tan(std::atan(GetSlope()) + angle);
    a = 1;
    // Chosen so that -a / b is the new slope: a flat line turned by 45 degrees becomes u - v + c =
    // 0.
    b = std::abs(slope) < kZeroCoefficient ? -kNoCoordinate : -1 / slope;
    Offset(p);
}

void CDLine::DivideBy(double scale) {
    a /= scale;
    b /= scale;
    c /= scale;
}

CDLine CDLine::WithUnitNormal() const {
    CDLine unit = *this;
    unit.DivideBy(NormalLength());
    return unit;
}

bool CDLine::CanCombineWith(const CDLine& other) const {
    return IsValid() && other.IsValid() && plane == other.plane;
}

// Constructed lines are stored with a = 1, or with b = 1 when they run along u.
void CDLine::BecomeSum(const CDLine& first, double weight, const CDLine& second) {
    a = first.a + weight * second.a;
    b = first.b + weight * second.b;
    c = first.c + weight * second.c;
    // Dividing by a negligible `a` would blow up the other coefficients, so `b` takes over.
    DivideBy(std::abs(a) > kShortestDirection * NormalLength() ? a : b);
}

// Mirror and Bisect combine the equations, so that they need no crossing point: that of nearly
// parallel lines is far away and has lost most of its digits.
bool CDLine::Mirror(const CDLine& mirror) {
    if (!CanCombineWith(mirror))
        return false;
    const CDLine line = WithUnitNormal();
    const CDLine axis = mirror.WithUnitNormal();
    // Reflects the normal: u = 3 in the mirror u = 1 sums to -u - 1 = 0, which is u = -1.
    BecomeSum(line, -2 * (line.a * axis.a + line.b * axis.b), axis);
    return true;
}

bool CDLine::Bisect(const CDLine& other) {
    if (!CanCombineWith(other))
        return false;
    const CDLine first = WithUnitNormal();
    const CDLine second = other.WithUnitNormal();
    // Opposed normals would cancel in a sum. For u = 0 and -u + 4 = 0 the difference is 2u - 4 =
    // 0, midway at u = 2.
    const bool opposed = first.a * second.a + first.b * second.b <= -std::cos(kNearlyParallel);
    BecomeSum(first, opposed ? -1 : 1, second);
    return true;
}

void CDLine::Move(double distance, LineSide side) {
    // For a = 3 and b = 4, a move of 2 changes `c` by 10.
    c += (side == LineSide::Positive ? -distance : distance) * NormalLength();
}

bool CDLine::Box(CDPoint& low, CDPoint& high) const {
    if (plane != ProjectionPlane::XY)
        return false;

    // A line through a corner meets two edges there, at points that differ only by rounding.
    const double samePoint = kDegenerateRatio * low.Distance(high, ProjectionPlane::XY);
    std::vector<CDPoint> ends;
    for (const CDPoint& crossing : {CDPoint{low.x, GetY(low.x), 0},
                                    {high.x, GetY(high.x), 0},
                                    {GetX(low.y), low.y, 0},
                                    {GetX(high.y), high.y, 0}}) {
        // Only the first end is compared. A repeat of the second may be added as a third, but just
        // two are used.
        if (crossing.PtInArea(low, high) &&
            (ends.empty() || crossing.Distance(ends.front(), ProjectionPlane::XY) > samePoint))
            ends.push_back(crossing);
    }
    // A line that misses the box, or touches one corner, leaves `low` and `high` as the corners
    // passed in; otherwise they become the ends of the segment.
    if (ends.size() < 2)
        return false;
    low = ends[0];
    high = ends[1];
    return true;
}

}  // namespace kep
