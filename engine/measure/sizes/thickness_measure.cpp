/*
 * Pairs the points that two picked circle or arc tools found and reduces the gaps between them to
 * a mean, a least and a greatest. Picking ends at two sources. The base class's Measure calls
 * FindWidths, which leaves its three values in the item through WidthStep, where Measure reads
 * them back.
 */
#include "engine/measure/sizes/thickness_measure.h"

#include "engine/geometry/item_geometry.h"
#include "engine/measure/spread.h"

#include <algorithm>
#include <cmath>

namespace kep {
namespace {

constexpr MeasureKind kThickness{
    .kind = StepKind::MeasureThickness,
    .slot = NameSlot::Thickness,
    .title = EngineText::Width,
    .creation = Creation::Renamed,
    .takesSelection = false,
    .ownFit = true,
    .optionalDialog = true,
};

constexpr std::size_t kFewestPairs = 5;

}  // namespace

CThicknessMeasureFeature::CThicknessMeasureFeature(CEngine& engine)
    : CWidthMeasureFeature(engine, kThickness) {}

MeasurePickRule CThicknessMeasureFeature::NextPick(const Picks& picks) const {
    return {{KindBit::CircleTool}, picks.Size() == 2 ? Next::Finish : Next::Pick, " (= 2"};
}

/// The points are paired in the order in which they were found, and each gap is taken along the
/// radius of the second circle.
bool CThicknessMeasureFeature::FindWidths(CItem& item) const {
    const CItem* first = Source(item, 0);
    const CItem* second = Source(item, 1);
    if (!second || !first->Has(KindBit::CircleTool) || !second->Has(KindBit::CircleTool))
        return false;
    const auto onFirst = GatherPoints(*first);
    const auto onSecond = GatherPoints(*second);
    // The longer list loses its surplus: 12 points against 9 make 9 pairs.
    const std::size_t pairs = std::min(onFirst.size(), onSecond.size());
    if (pairs < kFewestPairs)
        return false;

    // Both points of a pair are measured from the second circle's centre, so distances of 5.0 and
    // 4.2 make a gap of 0.8 even where the two points lie at slightly different angles.
    const auto radiusOf = [centre = PointOf(*second)](const CDPoint& point) {
        return centre.Distance(point, ProjectionPlane::XY);
    };
    Spread gaps;
    for (std::size_t i = 0; i < pairs; ++i)
        gaps.Add(std::abs(radiusOf(onFirst[i]) - radiusOf(onSecond[i])));
    WidthStep step{item};
    // The optionals hold values here, since at least kFewestPairs gaps have been added.
    step.SetWidth(*gaps.Mean());
    step.SetExtremes(*gaps.Least(), *gaps.Greatest());
    return true;
}

}  // namespace kep
