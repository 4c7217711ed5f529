// The straight line of two-dimensional measuring.
#pragma once

#include "engine/geometry/point.h"

#include <span>

namespace kep {

/// Stands for a slope, intercept or coordinate that does not exist.
inline constexpr double kNoCoordinate = 1e30;

/// A side of a line: the one that its normal (a, b) points to, or the other.
enum class LineSide : std::uint8_t { Positive = 0, Negative = 1 };

/// The line a u + b v + c = 0 in a projection plane. A fitted line has a unit normal (a, b);
/// constructions leave other scales. A construction that fails leaves the line alone.
class CDLine {
public:
    ProjectionPlane plane = ProjectionPlane::XY;
    double a = 0;
    double b = 0;
    double c = 0;
    double straightness = 0;

    constexpr CDLine() = default;
    constexpr CDLine(double ofU, double ofV, double constant,
                     ProjectionPlane in = ProjectionPlane::XY)
        : plane(in), a(ofU), b(ofV), c(constant) {}

    // Fits

    /// The orthogonal least-squares line. `plane` is set even when the fit fails.
    [[nodiscard]] bool Fit(std::span<const CDPoint> points, ProjectionPlane in);
    [[nodiscard]] bool Fit(const CDPoint& first, const CDPoint& second, ProjectionPlane in);
    /// Refits a fitted line without its farthest point, and for a `count` of 2 or more once again.
    /// The last point in use takes the place of each one dropped. Needs four points, one of them
    /// off the line.
    [[nodiscard]] bool Outlier(std::span<CDPoint> points, int count);
    /// Sets `straightness` to the largest distance of the points, as they project into `in`.
    bool Straightness(std::span<const CDPoint> points, ProjectionPlane in);

    // Measures

    /// False for a line without a direction, such as one that was never fitted.
    bool IsValid() const;
    /// True also for opposite directions; the projection planes are not compared.
    bool IsParallel(const CDLine& other) const;
    double Distance(const CDPoint& p) const;
    /// Positive on the side that the normal points to.
    double SignedDistance(const CDPoint& p) const;
    /// Between the normals, 0 to 2 pi.
    double Angle(const CDLine& other) const;
    /// These four give `kNoCoordinate` where the line runs along the axis in question.
    double GetSlope() const;
    double GetIntercept() const;
    double GetX(double v) const;
    double GetY(double u) const;
    /// The angles with the machine axes; 0 for the axis that is normal to the line's plane.
    double GetAngleX() const;
    double GetAngleY() const;
    double GetAngleZ() const;

    // Constructions

    /// Becomes its parallel through `p`.
    void Offset(const CDPoint& p);
    void Parallel(const CDPoint& p) { Offset(p); }
    /// Becomes its perpendicular through `p`.
    void Perpendicular(const CDPoint& p);
    /// Turns the direction counter-clockwise and lays the line through `p`.
    void Rotate(const CDPoint& p, double angle);
    /// Fails when either line is invalid or their planes differ, as does `Bisect`.
    [[nodiscard]] bool Mirror(const CDLine& mirror);
    /// Becomes the bisector whose normal lies between the two normals. Lines within three degrees
    /// of parallel give the line midway between them, whichever way their normals point.
    [[nodiscard]] bool Bisect(const CDLine& other);
    void Move(double distance, LineSide side);
    /// Clips an XY line to the rectangle from `low` to `high`, which become the ends of the part
    /// inside. False when the line misses the rectangle.
    [[nodiscard]] bool Box(CDPoint& low, CDPoint& high) const;

    void GetLine(const CItem& item);
    void SetLine(CItem& item) const;

private:
    double NormalLength() const;
    double Evaluate(PlanePoint p) const { return a * p.u + b * p.v + c; }
    CDLine WithUnitNormal() const;
    bool CanCombineWith(const CDLine& other) const;
    void DivideBy(double scale);
    void BecomeSum(const CDLine& first, double weight, const CDLine& second);
    double AngleWithU() const;
    double AngleWithV() const;
};

}  // namespace kep
