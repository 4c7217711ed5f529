// The fitted circle.
#pragma once

#include "engine/geometry/point.h"

#include <span>

namespace kep {

class CDCircle {
public:
    CDPoint centre;
    double circularity = 0;
    double radius = 0;
    /// Decides where the points nearest to and farthest from another point lie: in this plane, or
    /// for `Space` straight towards that point. Everything else is worked in XY.
    ProjectionPlane plane = ProjectionPlane::XY;

    constexpr CDCircle() = default;
    constexpr CDCircle(double x, double y, double z, double r) : centre(x, y, z), radius(r) {}
    constexpr CDCircle(const CDPoint& at, double r) : CDCircle(at.x, at.y, at.z, r) {}

    /// The algebraic least-squares circle through x and y; the centre keeps its z. Needs three
    /// points that are not on one line.
    [[nodiscard]] bool Fit(std::span<const CDPoint> points);
    /// Sets `circularity` to the sum of the magnitudes of the largest and the smallest radial
    /// deviation: for the points of the fit, the width of the ring that holds them.
    bool Circularity(std::span<const CDPoint> points);
    /// Negative inside.
    double DistanceOffCircle(double x, double y) const;
    /// The centre, without a fourth value.
    constexpr CDPoint Point() const { return {centre.x, centre.y, centre.z}; }

    void GetCircle(const CItem& item);
    void SetCircle(CItem& item) const;
};

}  // namespace kep
