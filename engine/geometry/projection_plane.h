// The coordinate plane in which two-dimensional geometry is worked.
#pragma once

#include <cstdint>

namespace kep {

/// The values are stored in part programs. The name gives the order of the in-plane coordinates:
/// (u, v) is (x, y), (y, z) or (z, x). Flat geometry treats `Space`, and any unknown value, as XY.
enum class ProjectionPlane : std::uint16_t { XY = 0, YZ = 1, ZX = 2, Space = 3 };

/// The coordinates of a point within a projection plane.
struct PlanePoint {
    double u = 0;
    double v = 0;
};

}  // namespace kep
