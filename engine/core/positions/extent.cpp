#include "engine/core/positions/extent.h"

#include "engine/output/draw.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace kep {
namespace {

// Widens the extent by one of a figure's drawing points and what lies within `reach` of it.
void IncludePoint(Extent& extent, const EntityValues& values, std::size_t point,
                  const std::array<double, 3>& reach = {}) {
    for (std::size_t axis = 0; axis < reach.size(); ++axis) {
        const double coordinate = values[3 * point + axis];
        extent.min[axis] = std::min(extent.min[axis], coordinate - reach[axis]);
        extent.max[axis] = std::max(extent.max[axis], coordinate + reach[axis]);
    }
}

}  // namespace

void Extent::Include(const CDraw0& figure) {
    const EntityValues& values = figure.m_fValue;
    const double radius = values[3];
    switch (figure.m_wType) {
    case EntityType::Point: IncludePoint(*this, values, 0); break;
    case EntityType::Distance:
        IncludePoint(*this, values, 0);
        IncludePoint(*this, values, 1);
        break;
    case EntityType::Line:
        IncludePoint(*this, values, 1);
        IncludePoint(*this, values, 2);
        break;
    case EntityType::Circle:
    case EntityType::Diameter: IncludePoint(*this, values, 0, {radius, radius, 0}); break;
    case EntityType::Sphere: IncludePoint(*this, values, 0, {radius, radius, radius}); break;
    default: break;
    }
}

}  // namespace kep
