// The principal axes of a point set, on which the orthogonal fits in space rest.
#pragma once

#include "engine/geometry/point.h"

#include <array>
#include <span>

namespace kep {

struct PrincipalAxes {
    CDPoint centroid;
    /// Orthonormal, by falling spread: the first is the direction of the least-squares line, the
    /// last the normal of the least-squares plane.
    std::array<CDPoint, 3> axis;
    /// How many of the axes the points extend along by more than rounding: 0 for a single spot, 1
    /// for a line, 2 for a plane. Also 0 when a coordinate is not finite.
    int rank = 0;

    /// The last axis, turned so that it does not point down.
    CDPoint UpwardNormal() const { return axis[2].z < 0 ? axis[2] * -1 : axis[2]; }
};

PrincipalAxes FindPrincipalAxes(std::span<const CDPoint> points);

}  // namespace kep
