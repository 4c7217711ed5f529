#include "engine/geometry/circle.h"

#include "engine/geometry/degeneracy.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kep {

// Minimises the sum of (u^2 + v^2 - 2 u uc - 2 v vc - k)^2. About the centroid the first moments
// vanish, which leaves two equations for the centre and keeps the digits of a far-away circle.
bool CDCircle::Fit(std::span<const CDPoint> points) {
    if (points.size() < 3)
        return false;

    const CDPoint mean = Centroid(points);
    double uu = 0, vv = 0, uv = 0, urr = 0, vrr = 0;
    for (const CDPoint& p : points) {
        const double u = p.x - mean.x;
        const double v = p.y - mean.y;
        const double rr = u * u + v * v;
        uu += u * u;
        vv += v * v;
        uv += u * v;
        urr += u * rr;
        vrr += v * rr;
    }
    const double determinant = uu * vv - uv * uv;
    if (!(determinant > kDegenerateRatio * (uu + vv) * (uu + vv)))
        return false;

    const double uc = (vv * urr - uv * vrr) / (2 * determinant);
    const double vc = (uu * vrr - uv * urr) / (2 * determinant);
    centre.x = mean.x + uc;
    centre.y = mean.y + vc;
    radius = std::sqrt(uc * uc + vc * vc + (uu + vv) / static_cast<double>(points.size()));
    return true;
}

bool CDCircle::Circularity(std::span<const CDPoint> points) {
    if (points.empty())
        return false;
    double innermost = std::numeric_limits<double>::infinity();
    double outermost = -innermost;
    for (const CDPoint& p : points) {
        const double deviation = DistanceOffCircle(p.x, p.y);
        innermost = std::min(innermost, deviation);
        outermost = std::max(outermost, deviation);
    }
    circularity = std::abs(outermost) + std::abs(innermost);
    return true;
}

double CDCircle::DistanceOffCircle(double x, double y) const {
    return std::hypot(x - centre.x, y - centre.y) - radius;
}

}  // namespace kep
