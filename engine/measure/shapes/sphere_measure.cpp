/*
 * Measures a sphere by reusing the measurement of a circle: rows, readings, compensation and
 * drawing come from the base class. What differs is the fit in space and the circularity, which is
 * removed from rows and readings alike so that the two stay aligned. Measure checks the number of
 * points first, then fits, and builds the readings from the stored result.
 */
#include "engine/measure/shapes/sphere_measure.h"

#include "engine/geometry/item_geometry.h"
#include "engine/geometry/solids.h"
#include "engine/measure/shapes/sphere_measure_step.h"

namespace kep {
namespace {

constexpr MeasureKind kSphere{
    .kind = StepKind::MeasureSphere,
    .slot = NameSlot::Sphere,
    .title = EngineText::Diameter,
    .gives = {KindBit::Point, KindBit::Sphere, KindBit::TrueFalse},
    .inFrame = true,
    .ownFit = true,
    .marksFitted = true,
    .waitsForSources = true,
};

constexpr std::size_t kFewestPoints = 5;

/// A sphere's results are a circle's but for that one.
void DropCircularity(auto& ofCircle) {
    // Takes rows as well as readings, since both list their entries in the circle's order.
    // Everything behind the circularity moves up by one place.
    ofCircle.erase(ofCircle.begin() + CircleMeasureStep::kCircularity);
}

}  // namespace

CSphereMeasureFeature::CSphereMeasureFeature(CEngine& engine)
    : CRoundMeasureFeature(engine, kSphere) {}

MeasurePickRule CSphereMeasureFeature::NextPick(const Picks& picks) const {
    return {.mask = {KindBit::Point, KindBit::Probe, KindBit::PointBuffer},
            .next = FinishIf(picks.Size() >= kFewestPoints),
            .hint = " (>= 5",
            .countsPoints = true};
}

std::vector<ResultRow> CSphereMeasureFeature::ResultRows(const CItem& item, Origin) const {
    auto rows = AllRows(item);
    DropCircularity(rows);
    // Cut only after the circularity is gone. The short form keeps just the first row, the size.
    rows.resize(ReportsAsCmm() ? rows.size() : 1);
    return rows;
}

std::optional<Readings> CSphereMeasureFeature::Measure(CItem& item, bool showMessages) {
    const std::size_t points = GatherPoints(item).size();
    if (points < kFewestPoints)
        return NoReadings(EngineText::TooFewPoints, showMessages);
    MeasureStep{item}.SetPointCount(points);
    // FitSphere gathers the points anew whenever it is called, so it works from the item's state
    // at that moment.
    if (!FitCompensated(item, KindBit::Sphere, [&] { return FitSphere(item); }))
        return NoReadings(EngineText::FitFailed, showMessages);

    auto readings = ReadingsOf(item, InOwnFrame(item, PointOf(item)));
    if (readings)
        DropCircularity(*readings);
    return readings;
}

bool CSphereMeasureFeature::FitSphere(CItem& item) const {
    CDSphere sphere;
    if (!sphere.FitSphere(GatherPoints(item)))
        return false;
    SphereMeasureStep{item}.SetSphere(sphere.centre, sphere.radius);
    return true;
}

void CSphereMeasureFeature::Draw(CItem& item) {
    // The base goes first, so that the entity type set below is the one that remains.
    CRoundMeasureFeature::Draw(item);
    item.m_Draw.m_wType = EntityType::Sphere;
}

}  // namespace kep
