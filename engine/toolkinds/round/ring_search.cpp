#include "engine/toolkinds/round/ring_search.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/tools/finders/grey_profile.h"
#include "engine/tools/finders/round/circle_edge_finder.h"

namespace kep {
namespace {

constexpr int kSmallestRadius = 5;
constexpr int kFarBorderMargin = 10;
constexpr int kDegreesPerSample = 5;

int RadiusLimit(Point center, Size image) {
    return std::min({center.x, image.width - center.x - kFarBorderMargin, center.y,
                     image.height - center.y - kFarBorderMargin}) /
           2;
}

}  // namespace

std::optional<int> FindRadiusAbout(Point center, CCircleEdgeFinder& finder, Size image,
                                   RingContrast contrast) {
    std::optional<int> best;
    double strongest = contrast.weakest;
    for (int radius = kSmallestRadius; radius < RadiusLimit(center, image); ++radius) {
        const double strength =
            std::abs(finder.GetCircleIntensity(center, radius, contrast.reach, kDegreesPerSample));
        if (strength > strongest) {
            strongest = strength;
            best = radius;
        }
    }
    return best;
}

std::optional<ToolSize> FindRingAbout(Point center, CCircleEdgeFinder& finder, Size image,
                                      RingContrast contrast, RingBand band) {
    const auto best = FindRadiusAbout(center, finder, image, contrast);
    if (!best)
        return std::nullopt;
    // The edge lies up to the contrast's reach from the radius found, and the rays must reach it
    // beyond the samples at their ends, in which the scanner places no edge: narrower, a small
    // hole's ring sees its edge on a few rays only, and noise on as many.
    const int halfBand = std::max(band.HalfWidth(*best), contrast.reach + GreyProfile::kEdgeMargin);
    return ToolSize{std::max(*best - halfBand, 0), *best + halfBand};
}

std::optional<ToolPlacement> RingThrough(std::span<const Point> points) {
    if (points.size() == 2) {
        const Point sum = points[0] + points[1];
        const int radius = TruncateToPixel(Distance(ToEdge(points[0]), ToEdge(points[1]))) / 2;
        return ToolPlacement{{sum.x / 2, sum.y / 2}, {radius / 2, 3 * radius / 2}};
    }

    std::vector<EdgeStruct> onCircle(points.size());
    std::ranges::transform(points, onCircle.begin(), ToEdge);
    const auto circle = FitEdgeCircle(onCircle, 1.0);
    if (!circle)
        return std::nullopt;
    return ToolPlacement{
        TruncateToPixel(circle->center),
        {TruncateToPixel(0.5 * circle->radius), TruncateToPixel(1.5 * circle->radius)}};
}

}  // namespace kep
