/*
 * Fits a circle in any plane through the points gathered from a step's sources. Measure counts the
 * points, hands FitCircle to FitCompensated, and builds the readings from the circle that
 * FitCircle stored in the step, with its centre in the step's own frame. Teaching and measuring
 * both ask for at least three points.
 */
#include "engine/measure/circle3d_measure.h"

#include "engine/geometry/item_geometry.h"
#include "engine/geometry/solids.h"

namespace kep {
namespace {

constexpr MeasureKind kCircle3D{
    .kind = StepKind::MeasureCircle3D,
    .slot = NameSlot::Circle3D,
    .title = EngineText::Diameter,
    .gives = {KindBit::Point, KindBit::Circle3D, KindBit::TrueFalse},
    .inFrame = true,
    .ownFit = true,
    .marksFitted = true,
    .waitsForSources = true,
};

constexpr std::size_t kFewestPoints = 3;

}  // namespace

C3DCircleMeasureFeature::C3DCircleMeasureFeature(CEngine& engine)
    : CRoundMeasureFeature(engine, kCircle3D) {}

MeasurePickRule C3DCircleMeasureFeature::NextPick(const Picks& picks) const {
    return {.mask = {KindBit::Point, KindBit::Probe, KindBit::PointBuffer},
            .next = FinishIf(picks.Size() >= kFewestPoints),
            .hint = " (>= 3",
            .countsPoints = true};
}

std::vector<ResultRow> C3DCircleMeasureFeature::ResultRows(const CItem& item, Origin) const {
    auto rows = AllRows(item);
    // Outside the coordinate-measuring form only the first row, the size, is kept.
    rows.resize(ReportsAsCmm() ? rows.size() : 1);
    return rows;
}

std::optional<Readings> C3DCircleMeasureFeature::Measure(CItem& item, bool showMessages) {
    const std::size_t points = GatherPoints(item).size();
    if (points < kFewestPoints)
        return NoReadings(EngineText::CircleFitFailed, showMessages);
    MeasureStep{item}.SetPointCount(points);

    // FitCircle has to store the circle before the readings below are taken, since they come from
    // the item's fields.
    if (!FitCompensated(item, KindBit::Circle3D, [&] { return FitCircle(item); }))
        return std::nullopt;
    return ReadingsOf(item, InOwnFrame(item, PointOf(item)));
}

bool C3DCircleMeasureFeature::FitCircle(CItem& item) const {
    CD3DCircle circle;
    if (!circle.FitCircle3(GatherPoints(item)))
        return false;
    // The fit gives a radius but the step keeps a diameter: radius 2.5 is stored as 5, from which
    // SetCircle derives a perimeter of about 15.708.
    CircleMeasureStep{item}.SetCircle(circle.centre, 2 * circle.radius, circle.circularity);
    return true;
}

void C3DCircleMeasureFeature::Draw(CItem& item) {
    CRoundMeasureFeature::Draw(item);
    item.m_Draw.m_wType = EntityType::Circle3D;
}

}  // namespace kep
