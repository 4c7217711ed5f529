/*
 * Turns four sources into the ordered corners and the size of a slot. Corners are taken as they
 * are, while sides are paired and crossed. The result must then pass through ByQuadrant, because
 * SizeOfSlot tells left from right and top from bottom by position in the array alone. Each stage
 * before the size gives nothing if the shape does not suit.
 */
#include "engine/features/fitted/slot_geometry.h"

#include <algorithm>
#include <cmath>

#include "devbase/util/constants.h"
#include "engine/geometry/degeneracy.h"

namespace kep {
namespace {

using SlotSources = std::span<const CItem* const, kSlotSources>;

SlotCorners PointsOf(SlotSources sources) {
    SlotCorners points;
    std::ranges::transform(sources, points.begin(), [](const CItem* s) { return PointOf(*s); });
    return points;
}

// Dividing by both lengths removes the scale of the coefficients. Parallel lines give 0 and square
// ones 1, whichever way they point: (0, 2) and (3, 0) give 6 / 6.
double SineBetween(const CDLine& p, const CDLine& q) {
    return std::abs(p.a * q.b - p.b * q.a) / (std::hypot(p.a, p.b) * std::hypot(q.a, q.b));
}

/// The corners lie at the mean height of the sides.
std::optional<SlotCorners> CrossingsOf(SlotSources sources) {
    std::array<CDLine, kSlotSources> sides;
    std::ranges::transform(sources, sides.begin(), [](const CItem* source) {
        return source->Has(KindBit::Line) ? LineOf(*source) : CDLine{};
    });
    if (!std::ranges::all_of(sides, &CDLine::IsValid))
        return std::nullopt;

    const auto sineToFirst = [&](const CDLine& side) { return SineBetween(sides[0], side); };
    // Afterwards sides 0 and 1 face each other, and so do 2 and 3. Picked as top, left, bottom,
    // right, the sines are 1, 0 and 1, so bottom changes places with left.
    std::iter_swap(&sides[1],
                   std::ranges::min_element(sides.begin() + 1, sides.end(), {}, sineToFirst));

    SlotCorners corners;
    // This comes before the crossings, which are found in XY, so that the corners already have
    // their height.
    corners.fill(Centroid(PointsOf(sources)));
    // Each side of one pair meets each of the other. The corners do not yet run round the outline.
    if (corners[0].Intersect(sides[0], sides[2]) && corners[1].Intersect(sides[0], sides[3]) &&
        corners[2].Intersect(sides[1], sides[2]) && corners[3].Intersect(sides[1], sides[3]))
        return corners;
    return std::nullopt;
}

struct Side {
    /// The mean distance of the other side's ends from this side's line, in XY.
    double DistanceTo(const Side& other) const {
        const CDPoint run = to - from;
        const auto distance = [&](const CDPoint& p) {
            // The cross product over the length is the distance at right angles: from a side (0,
            // 0) to (0, 2), the point (3, 1) is 6 / 2 = 3 away. The length is not zero, because
            // the ends lie in different quadrants.
            return std::abs(Cross(run, p - from).z) / std::hypot(run.x, run.y);
        };
        return (distance(other.from) + distance(other.to)) / 2;
    }
    double Direction() const { return from.FullAngle(to); }

    CDPoint from;
    CDPoint to;
};

}  // namespace

std::optional<SlotCorners> FindSlotCorners(std::span<const CItem* const> sources, SlotSource from) {
    if (std::ssize(sources) < kSlotSources)
        return std::nullopt;
    const SlotSources four = sources.first<kSlotSources>();
    return from == SlotSource::Corners ? PointsOf(four) : CrossingsOf(four);
}

std::optional<SlotCorners> ByQuadrant(const SlotCorners& corners) {
    constexpr std::array<PlanePoint, kSlotSources> kQuadrants{{{-1, 1}, {1, 1}, {1, -1}, {-1, -1}}};
    const CDPoint centre = Centroid(corners);
    SlotCorners ordered;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        // The comparisons are strict, so a corner straight above the centre belongs to no quadrant
        // and a square standing on its tip gives none. The quadrants do not overlap, so four finds
        // use each corner once.
        const auto corner = std::ranges::find_if(corners, [&](const CDPoint& p) {
            return (p.x - centre.x) * kQuadrants[i].u > 0 && (p.y - centre.y) * kQuadrants[i].v > 0;
        });
        if (corner == corners.end())
            return std::nullopt;
        ordered[i] = *corner;
    }
    return ordered;
}

SlotSize SizeOfSlot(const SlotCorners& corners, SlotSource from) {
    const auto& [upperLeft, upperRight, lowerRight, lowerLeft] = corners;
    const Side left{lowerLeft, upperLeft};
    const Side right{lowerRight, upperRight};
    const Side top{upperLeft, upperRight};
    const Side bottom{lowerLeft, lowerRight};

    // Both sides point upwards, so their directions can be averaged however they lean.
    const double upwards = (left.Direction() + right.Direction()) / 2;
    // A mean of 100 degrees becomes -80. The small margin keeps an upright slot at 90 degrees when
    // rounding takes it slightly over, instead of letting it jump to -90.
    return {.width = left.DistanceTo(right),
            .height = from == SlotSource::Corners ? top.DistanceTo(bottom) : bottom.DistanceTo(top),
            .direction = upwards > kHalfPi + kDegenerateRatio ? upwards - kPi : upwards};
}

}  // namespace kep
