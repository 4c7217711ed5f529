#include "engine/features/fitted/slot_feature.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "devbase/util/constants.h"
#include "engine/core/handlers/setup_list.h"
#include "engine/features/fitted/slot_step.h"
#include "engine/features/outline/figures.h"
#include "engine/geometry/degeneracy.h"

namespace kep {
namespace {

constexpr int kSourceCount = 4;

using Corners = std::array<CDPoint, kSourceCount>;
using SlotSources = std::span<const CItem* const, kSourceCount>;

Corners PointsOf(SlotSources sources) {
    Corners points;
    std::ranges::transform(sources, points.begin(), [](const CItem* s) { return PointOf(*s); });
    return points;
}

double SineBetween(const CDLine& p, const CDLine& q) {
    return std::abs(p.a * q.b - p.b * q.a) / (std::hypot(p.a, p.b) * std::hypot(q.a, q.b));
}

/// The corners lie at the mean height of the sides.
std::optional<Corners> CrossingsOf(SlotSources sources) {
    std::array<CDLine, kSourceCount> sides;
    std::ranges::transform(sources, sides.begin(), [](const CItem* source) {
        return source->Has(KindBit::Line) ? LineOf(*source) : CDLine{};
    });
    if (!std::ranges::all_of(sides, &CDLine::IsValid))
        return std::nullopt;

    const auto sineToFirst = [&](const CDLine& side) { return SineBetween(sides[0], side); };
    std::iter_swap(&sides[1],
                   std::ranges::min_element(sides.begin() + 1, sides.end(), {}, sineToFirst));

    Corners corners;
    corners.fill(Centroid(PointsOf(sources)));
    if (corners[0].Intersect(sides[0], sides[2]) && corners[1].Intersect(sides[0], sides[3]) &&
        corners[2].Intersect(sides[1], sides[2]) && corners[3].Intersect(sides[1], sides[3]))
        return corners;
    return std::nullopt;
}

/// Clockwise from the upper left. None unless each quadrant about the centre holds a corner.
std::optional<Corners> ByQuadrant(const Corners& corners) {
    constexpr std::array<PlanePoint, kSourceCount> kQuadrants{{{-1, 1}, {1, 1}, {1, -1}, {-1, -1}}};
    const CDPoint centre = Centroid(corners);
    Corners ordered;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        const auto corner = std::ranges::find_if(corners, [&](const CDPoint& p) {
            return (p.x - centre.x) * kQuadrants[i].u > 0 && (p.y - centre.y) * kQuadrants[i].v > 0;
        });
        if (corner == corners.end())
            return std::nullopt;
        ordered[i] = *corner;
    }
    return ordered;
}

std::optional<Corners> CornersOf(const SlotStep& slot, std::span<const CItem* const> sources) {
    if (std::ssize(sources) < kSourceCount)
        return std::nullopt;
    const SlotSources four = sources.first<kSourceCount>();
    if (slot.BuiltFrom() == SlotSource::Corners)
        return ByQuadrant(PointsOf(four));
    const auto crossings = CrossingsOf(four);
    return crossings ? ByQuadrant(*crossings) : std::nullopt;
}

struct Side {
    /// The mean distance of the other side's ends from this side's line, in XY.
    double DistanceTo(const Side& other) const {
        const CDPoint run = to - from;
        const auto distance = [&](const CDPoint& p) {
            return std::abs(Cross(run, p - from).z) / std::hypot(run.x, run.y);
        };
        return (distance(other.from) + distance(other.to)) / 2;
    }
    double Direction() const { return from.FullAngle(to); }

    CDPoint from;
    CDPoint to;
};

}  // namespace

PickTerms CSlotFeature::NextPick() const {
    PickTerms terms = Exactly(kSourceCount, {KindBit::Point, KindBit::Line}, " (= 4");
    if (PickCount() == 1)
        terms.accepts = {PickHas(0, KindBit::Line) ? KindBit::Line : KindBit::Point};
    return terms;
}

bool CSlotFeature::Classify(CItem& item) {
    const CItem* first = Source(item, 0);
    SlotStep{item}.SetBuiltFrom(first && first->Has(KindBit::Line) ? SlotSource::Sides
                                                                   : SlotSource::Corners);
    return true;
}

bool CSlotFeature::Compute(CItem& item, bool) {
    SlotStep slot{item};
    const auto corners = CornersOf(slot, Sources(item));
    if (!corners)
        return false;

    const auto& [upperLeft, upperRight, lowerRight, lowerLeft] = *corners;
    const Side left{lowerLeft, upperLeft};
    const Side right{lowerRight, upperRight};
    const Side top{upperLeft, upperRight};
    const Side bottom{lowerLeft, lowerRight};
    slot.SetPosition(Centroid(*corners));
    slot.SetWidth(left.DistanceTo(right));
    slot.SetHeight(slot.BuiltFrom() == SlotSource::Corners ? top.DistanceTo(bottom)
                                                           : bottom.DistanceTo(top));

    // Both sides point upwards, so their directions can be averaged however they lean.
    const double upwards = (left.Direction() + right.Direction()) / 2;
    slot.SetDirection(upwards > kHalfPi + kDegenerateRatio ? upwards - kPi : upwards);
    return true;
}

void CSlotFeature::Draw(CItem& item) {
    if (const auto corners = CornersOf(SlotStep{item}, Sources(item)))
        DrawOutline(item, EntityType::Slot, *corners);
}

bool CSlotFeature::GetSetup(CItem& item, int) {
    return SetupList{Engine()}.GetSlotSetup(GetItemName(), item);
}

}  // namespace kep
