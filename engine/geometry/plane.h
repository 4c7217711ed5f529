// The fitted plane, held as a height over XY.
#pragma once

#include "engine/geometry/point.h"

#include <span>

namespace kep {

/// What `CDPlane::CoPlane` reports. Stored with the step; any other value means `Total`.
enum class Coplanarity : std::uint8_t { Total = 0, DeepestBelow = 2, HighestAbove = 3 };

/// The plane z = a x + b y + c. It cannot stand vertical.
class CDPlane {
public:
    double a = 0;
    double b = 0;
    double c = 0;
    double d = 0;  ///< Only `GetAngleX`, `GetAngleY` and `GetAngleZ` read it.
    double flatness = 0;
    CDPoint normal;  ///< Of the last orthogonal fit: length 1, pointing up.

    constexpr CDPlane() = default;
    constexpr CDPlane(double slopeX, double slopeY, double height, double fourth = 0)
        : a(slopeX), b(slopeY), c(height), d(fourth) {}

    // Fits

    /// The orthogonal least-squares plane. Needs three points that are not on one line; a vertical
    /// plane sets only `normal` and fails.
    [[nodiscard]] bool Fit(std::span<const CDPoint> points);
    /// Least squares of z on x and y.
    [[nodiscard]] bool FitLS(std::span<const CDPoint> points);
    /// Refits a fitted plane without its `count` farthest points (fewer where distances tie). The
    /// points kept move to the front, in their order. At least three must remain.
    [[nodiscard]] bool Outlier(std::span<CDPoint> points, int count);
    /// Sets `flatness` to the largest distance of the points.
    void Flatness(std::span<const CDPoint> points);
    /// Sets `flatness` from the extreme signed distances; `HighestAbove` is zero or negative.
    void CoPlane(std::span<const CDPoint> points, Coplanarity mode);

    // Measures

    /// Signed: positive on the side of the origin.
    double Distance(const CDPoint& p) const;
    /// Positive below the plane.
    double SignedDistance(const CDPoint& p) const;
    /// The direction angles of the normal, reading the plane as a x + b y + c z + d = 0.
    double GetAngleX() const;
    double GetAngleY() const;
    double GetAngleZ() const;
    /// For `Space` the angle between the normals. Otherwise the signed angle that `other` makes
    /// with this plane's trace in the given coordinate plane.
    double Angle(const CDPlane& other, ProjectionPlane mode) const;
    /// As `Angle`, but the YZ trace of a plane through the origin is taken to be the Y axis.
    double Angle1(const CDPlane& other, ProjectionPlane mode) const;

    // Constructions. They fail, and change nothing, for parallels.

    /// The flat line is taken to lie at the third coordinate that `crossing` comes with.
    [[nodiscard]] bool Intersect(const CDLine& line, CDPoint& crossing) const;
    [[nodiscard]] bool Intersect(const CDPlane& other, CD3Line& common) const;

    /// (a, b, -1): normal to the plane as it is now, whether fitted or not.
    constexpr CDPoint DownwardNormal() const { return {a, b, -1}; }

    void GetPlane(const CItem& item);
    void SetPlane(CItem& item) const;
};

}  // namespace kep
