// The line in space, which is also the axis of cylinders and cones.
#pragma once

#include "engine/geometry/point.h"

#include <span>
#include <vector>

namespace kep {

class CDSphere;

class CD3Line {
public:
    CDPoint direction;  ///< Of any length.
    CDPoint point;
    double straightness = 0;

    /// The orthogonal least-squares line through the centroid, with a unit direction that runs from
    /// the first point towards the last. Needs two distinct points.
    [[nodiscard]] bool FitLine3(std::span<const CDPoint> points);
    /// Sets `straightness` to the largest distance of the points.
    void Straightness(std::span<const CDPoint> points);

    double Distance(const CDPoint& p) const;
    /// The shortest distance between the two endless lines.
    double DistanceS(const CD3Line& other) const;
    /// 0 to pi/2. Like all the angles here, 0 for a line without a direction.
    double Angle(const CD3Line& other) const;
    /// -pi/2 to pi/2: positive when the line runs down through the plane.
    double Angle(const CDPlane& plane) const;
    /// With the machine axes, from 0 up to but not including pi.
    double GetAngleX() const;
    double GetAngleY() const;
    double GetAngleZ() const;

    /// None, one or two points, in the order of the line's direction.
    std::vector<CDPoint> Intersect(const CDSphere& sphere) const;
    /// Fails, and leaves `crossing` alone, when the line is parallel to the plane.
    [[nodiscard]] bool Intersect(const CDPlane& plane, CDPoint& crossing) const;
    /// The same for the plane through `through` that is normal to `normal`, which may be vertical.
    [[nodiscard]] bool Intersect(const CDPoint& through, const CDPoint& normal,
                                 CDPoint& crossing) const;

    void GetD3Line(const CItem& item);
    void SetD3Line(CItem& item) const;
};

/// The distance in space to the farthest of the points; 0 when there are none.
double ReachFrom(const CDPoint& centre, std::span<const CDPoint> points);

}  // namespace kep
