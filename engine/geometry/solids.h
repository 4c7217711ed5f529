// Round shapes in space: the tilted circle, the sphere, the cylinder and the cone.
// A fit that fails leaves its shape as it was.
#pragma once

#include "engine/geometry/circle.h"
#include "engine/geometry/line3d.h"

#include <span>

namespace kep {

class CD3DCircle : public CDCircle {
public:
    using CDCircle::CDCircle;

    /// Fits a plane, then a circle within it, and sets the circularity found there.
    [[nodiscard]] bool FitCircle3(std::span<const CDPoint> points);
    /// Also gives two points of the circle, a quarter turn apart.
    [[nodiscard]] bool FitCircle3(std::span<const CDPoint> points, CDPoint& rimX, CDPoint& rimY);
    /// The circularity as seen from above, whatever the circle's tilt.
    bool Circularity3D(std::span<const CDPoint> points) { return Circularity(points); }
};

class CDSphere : public CDCircle {
public:
    using CDCircle::CDCircle;

    /// The algebraic least-squares sphere. Needs four points that are not in one plane.
    [[nodiscard]] bool FitSphere(std::span<const CDPoint> points);

    void GetSphere(const CItem& item) { GetCircle(item); }
    void SetSphere(CItem& item) const { SetCircle(item); }
};

/// Cylinders and cones are measured in two to five sections across the axis, three consecutive
/// points to a section. Points beyond the last whole section are not used.
class CDCylinder : public CD3Line {
public:
    double radius = 0;
    CDPoint centre;  ///< On the axis, amid the sections.

    [[nodiscard]] bool FitCylinder(std::span<const CDPoint> points);

    void GetCylinder(const CItem& item);
    void SetCylinder(CItem& item) const;
};

class CDCone : public CD3Line {
public:
    double angle = 0;  ///< The full angle at the apex, 0 to pi.
    CDPoint apex;

    /// Takes its points as the cylinder does.
    [[nodiscard]] bool FitCone(std::span<const CDPoint> points);
    constexpr CDPoint Point() const { return {apex.x, apex.y, apex.z}; }

    void GetCone(const CItem& item);
    void SetCone(CItem& item) const;
};

}  // namespace kep
