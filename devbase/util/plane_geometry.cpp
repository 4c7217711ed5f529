#include "devbase/util/plane_geometry.h"

#include "devbase/util/constants.h"
#include "platform/text/numbers.h"

#include <cmath>

namespace kep {
namespace {

DPOINT Turn(double dx, double dy, double angle, double ratio) {
    const double cos = std::cos(angle);
    const double sin = std::sin(angle);
    return {cos * dx - sin * dy, (sin * dx + cos * dy) / ratio};
}

}  // namespace

void transform(int& x, int& y, int cx, int cy, double angle, double ratio) {
    const DPOINT offset = Turn(x - cx, y - cy, angle, ratio);
    x = Truncate(offset.x) + cx;
    y = Truncate(offset.y) + cy;
}

void transform(double& x, double& y, double cx, double cy, double angle, double ratio) {
    const DPOINT offset = Turn(x - cx, y - cy, angle, ratio);
    x = offset.x + cx;
    y = offset.y + cy;
}

std::optional<DPOINT> line_intersect_point(double a1, double b1, double c1, double a2, double b2,
                                           double c2) {
    const double determinant = a1 * b2 - a2 * b1;
    if (std::abs(determinant) < kNearZero)
        return std::nullopt;
    return DPOINT{(b1 * c2 - b2 * c1) / determinant, (a2 * c1 - a1 * c2) / determinant};
}

std::optional<double> three_point_angle(const DPOINT& from, const DPOINT& vertex,
                                        const DPOINT& to) {
    constexpr double kNoExtent = 1e-50;
    if (std::abs(from.x - vertex.x) < kNoExtent || std::abs(to.x - vertex.x) < kNoExtent)
        return std::nullopt;
    return std::atan2(to.y - vertex.y, to.x - vertex.x) -
           std::atan2(from.y - vertex.y, from.x - vertex.x);
}

}  // namespace kep
