/*
 * Fits a circle in XY by way of the edge fit and rates points by how far they lie off it.
 * `Circularity` measures against the centre and radius held at the time, so these must be set
 * first, by `Fit` or otherwise.
 */
#include "engine/geometry/circle.h"

#include "engine/tools/finders/edge_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace kep {

bool CDCircle::Fit(std::span<const CDPoint> points) {
    std::vector<EdgeStruct> inPlane(points.size());
    std::ranges::transform(points, inPlane.begin(), [](const CDPoint& p) {
        return EdgeStruct{p.x, p.y};
    });
    const auto fitted = FitEdgeCircle(inPlane, 1.0);
    if (!fitted)
        return false;
    centre.x = fitted->center.x;
    centre.y = fitted->center.y;
    radius = fitted->radius;
    return true;
}

bool CDCircle::Circularity(std::span<const CDPoint> points) {
    // Without points the previous `circularity` stays.
    if (points.empty())
        return false;
    double innermost = std::numeric_limits<double>::infinity();
    double outermost = -innermost;
    for (const CDPoint& p : points) {
        const double deviation = DistanceOffCircle(p.x, p.y);
        innermost = std::min(innermost, deviation);
        outermost = std::max(outermost, deviation);
    }
    // Deviations from -0.02 to 0.03 give 0.05.
    circularity = std::abs(outermost) + std::abs(innermost);
    return true;
}

double CDCircle::DistanceOffCircle(double x, double y) const {
    return std::hypot(x - centre.x, y - centre.y) - radius;
}

}  // namespace kep
