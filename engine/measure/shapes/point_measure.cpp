/*
 * Reports the X, Y and Z of one point, or of the mean of several sources. Measure reduces each
 * source to one position, averages these, and keeps the mean twice: in machine coordinates as the
 * item's point and in the step's frame as its values. The other methods prepare the three result
 * rows and their nominals, which are indexed by `PointMeasureStep::Result`, so the rows must exist
 * in that order.
 */
#include "engine/measure/shapes/point_measure.h"

#include "engine/core/control.h"
#include "engine/engine.h"
#include "engine/features/outline/figures.h"
#include "engine/geometry/item_geometry.h"
#include "engine/measure/shapes/point_measure_step.h"

namespace kep {
namespace {

using Step = PointMeasureStep;

constexpr MeasureKind kPoint{
    .kind = StepKind::MeasurePoint,
    .slot = NameSlot::Point,
    .title = EngineText::CalibrateY,
    .gives = {KindBit::Point},
    .creation = Creation::Named,
    .inFrame = true,
    .ownFit = true,
    .batches = true,
    .waitsForSources = true,
    .nominalsWhenCreated = true,
};

}  // namespace

CPointMeasureFeature::CPointMeasureFeature(CEngine& engine)
    : CDimensionBaseFeature(engine, kPoint) {}

MeasurePickRule CPointMeasureFeature::NextPick(const Picks& picks) const {
    using enum KindBit;
    return {.mask = {Point, Probe, PointBuffer, Circle, Circle3D, Sphere},
            .next = FinishIf(picks.Size() > 0),
            .hint = " (> 0",
            .countsPoints = true};
}

std::vector<ResultRow> CPointMeasureFeature::ResultRows(const CItem&, Origin origin) const {
    const auto start = origin == Origin::Taught ? ResultStart::Template : ResultStart::NoTemplate;
    return {{.title = "X", .start = start},
            {.title = "Y", .start = start},
            {.title = "Z", .start = start}};
}

void CPointMeasureFeature::Prepare(CItem& item, Origin origin) {
    for (CResult& result : item.m_arrResult)
        result.SetOutput(OutputFlag::Shown);
    // Only a step with this origin gets the title, the zero lower tolerance on Z and the inherited
    // settings; a taught one keeps its own.
    if (origin == Origin::Created) {
        item.m_strTitle = GetTextEntry(*kPoint.title);
        item.m_arrResult[Step::kZ].m_dMinus = 0;
        InheritSettings(item);
    }
}

/// The points of a batch may lie closer to each other in X or Y than `SetNominal` tells apart.
void CPointMeasureFeature::TakeNominals(CItem& item, bool asked) {
    // Must come first, because the loop below overwrites its X and Y. An actual X of 1.2345 then
    // becomes the nominal digit for digit, while Z keeps what this call gave it.
    SetNominal(item);
    if (asked || !Engine().GetControl().tolerancing)
        return;
    for (const std::size_t coordinate : {Step::kX, Step::kY})
        item.m_arrResult[coordinate].m_dNominal = item.m_arrResult[coordinate].m_dActual;
}

void CPointMeasureFeature::AfterSetup(CItem& item) {
    StoreNominals(item);
}

std::optional<Readings> CPointMeasureFeature::Measure(CItem& item, bool) {
    Step step{item};
    // Counts sources, not the points in them: a buffer of ten points adds one.
    step.SetPointCount(item.m_arrName.size());

    std::vector<CDPoint> positions;
    for (std::size_t i = 0; i < item.m_arrName.size(); ++i) {
        const CItem& source = *Source(item, i);
        // A buffer has no position of its own: it counts as the middle of its points.
        const auto points =
            source.Has(KindBit::PointBuffer) ? GatherPoints(source) : std::vector{PointOf(source)};
        // One source without points fails the whole measurement, so a mean is never taken over
        // only some of the sources.
        if (points.empty())
            return std::nullopt;
        // Every source weighs the same. A buffer with X at 1 and 3 and a point with X at 5 give (2
        // + 5) / 2 = 3.5, not the 3 that pooling the points would give.
        positions.push_back(Centroid(points));
    }
    // Without any source there is nothing to average.
    if (positions.empty())
        return std::nullopt;

    const CDPoint mean = Centroid(positions);
    const CDPoint reported = InOwnFrame(item, mean);
    mean.SetPoint(item);
    step.SetCoordinates(reported);
    // Outside a run this would undo what the operator has just typed into the dialog.
    if (Engine().GetMode() == WorkMode::Run && !item.m_arrResult.empty())
        item.m_arrResult[Step::kX].m_dNominal = item.m_arrResult[Step::kX].m_dBaseNominal;
    return Readings{reported.x, reported.y, reported.z};
}

void CPointMeasureFeature::Draw(CItem& item) {
    DrawPoint(item);
}

}  // namespace kep
