/*
 * Measures a flat circle, either by copying the one its single source holds or by fitting one
 * through its sources, and reports it in the step's own frame. A step carries one result, or all
 * of them in the coordinate-measuring form. In that form nominals are restored before setup and
 * before a listed result is shown, and setup stores them afterwards. The ball of a grid shares the
 * copying and fitting but leaves out that storing and restoring.
 */
#include "engine/measure/circle_measure.h"

#include "engine/core/control.h"
#include "engine/engine.h"
#include "engine/features/fitted/circle_fit.h"
#include "engine/geometry/item_geometry.h"

namespace kep {
namespace {

using Step = CircleMeasureStep;

constexpr MeasureKind kCircle{
    .kind = StepKind::MeasureCircle,
    .slot = NameSlot::Circle,
    .title = EngineText::Diameter,
    .gives = {KindBit::Point, KindBit::Circle, KindBit::TrueFalse},
    .creation = Creation::Named,
    .inFrame = true,
    .ownFit = true,
    .marksFitted = true,
    .batches = true,
    .optionalDialog = true,
    .waitsForSources = true,
};

constexpr int kFewestPoints = 3;

constexpr MeasureKind kAutoBallGrid = BallKind(StepKind::MeasureAutoBallGrid, NameSlot::Circle);

}  // namespace

CCircleMeasureFeature::CCircleMeasureFeature(CEngine& engine)
    : CCircleMeasureFeature(engine, kCircle) {}

CCircleMeasureFeature::CCircleMeasureFeature(CEngine& engine, const MeasureKind& kind)
    : CRoundMeasureFeature(engine, kind) {}

// Teaching

MeasurePickRule CCircleMeasureFeature::NextPick(const Picks& picks) const {
    using enum KindBit;
    // A single pick is enough only if it is a circle or an edge tool, so a lone point buffer does
    // not finish the step whatever its count. From two picks on, the count of points decides.
    const bool enough =
        picks.Size() == 1 ? picks.Is(0, {Circle, EdgeTool}) : picks.count >= kFewestPoints;
    return {.mask = {Point, Probe, EdgeTool, Circle, PointBuffer},
            .next = FinishIf(enough),
            .hint = " (>= 3",
            .countsPoints = true};
}

std::vector<ResultRow> CCircleMeasureFeature::ResultRows(const CItem& item, Origin origin) const {
    auto rows = AllRows(item);
    // A created step gets all rows in either form, and their start is left as AllRows sets it.
    if (origin == Origin::Created)
        return rows;
    rows.resize(ReportsAsCmm() ? rows.size() : 1);
    for (ResultRow& row : rows)
        row.start = ResultStart::Template;
    return rows;
}

/// The holes of a batch may lie closer to each other in X or Y than `SetNominal` tells apart.
void CCircleMeasureFeature::TakeNominals(CItem& item, bool asked) {
    SetNominal(item);
    // X and Y take their own actual values only when the operator was not asked, tolerancing is on
    // and the step has all results; otherwise the nominals from SetNominal stand.
    if (asked || !Engine().GetControl().tolerancing || !Step{item}.HasAllResults())
        return;
    for (const std::size_t coordinate : {Step::kX, Step::kY})
        item.m_arrResult[coordinate].m_dNominal = item.m_arrResult[coordinate].m_dActual;
}

void CCircleMeasureFeature::BeforeSetup(CItem& item) {
    if (!ReportsAsCmm())
        return;
    // The missing results are added first, so that the nominals are restored on the full list.
    if (item.m_arrResult.size() == 1)
        AddFurtherResults(item);
    RestoreNominals(item);
}

/// A step that was taught in the plain form gets all its results, and goes on showing what it did.
void CCircleMeasureFeature::AddFurtherResults(CItem& item) const {
    // Expects exactly one result, because the loop appends from kRadius on and each result must
    // land at its own index.
    Step step{item};
    const auto size = step.ChosenSize(false);
    const auto readings = ReadingsOf(item, InOwnFrame(item, PointOf(item)));
    // Nothing has been changed up to here, so a step without readings keeps its single result.
    if (!readings)
        return;

    auto& results = item.m_arrResult;
    const auto rows = AllRows(item);
    for (std::size_t i = Step::kRadius; i < Step::kResultCount; ++i)
        results.push_back(MakeNominalResult(item, rows[i], (*readings)[i]));
    // The radius has a row of its own in the full list. The taught result moves there, replacing
    // the one just appended, and the first is hidden.
    if (size == CircleSize::Radius) {
        results[Step::kRadius] = results[Step::kSize];
        results[Step::kSize].SetOutput(OutputFlag::Shown, false);
    } else {
        // The choice is a position in a list that loses the radius once all results exist, so it
        // is set after they are appended. Perimeter moves from position 2 to 1; a 2 left standing
        // would mean PerimeterDiameter.
        step.ChooseSize(*size, true);
        Retitle(item);
    }
}

void CCircleMeasureFeature::AfterSetup(CItem& item) {
    StoreNominals(item);
}

// Measuring

std::optional<Readings> CCircleMeasureFeature::Measure(CItem& item, bool showMessages) {
    // One source that is not a circle, such as an edge tool, goes to the fit like several sources
    // do.
    if (const CItem* only = item.m_arrName.size() == 1 ? Source(item, 0) : nullptr;
        only && only->Has(KindBit::Circle))
        TakeOverCircle(item, *only);
    else if (!FitSources(item))
        return NoReadings(EngineText::CircleFitFailed, showMessages);
    return ReadingsOf(item, InOwnFrame(item, PointOf(item)));
}

void CCircleMeasureFeature::TakeOverCircle(CItem& item, const CItem& source) const {
    Step step{item};
    const Step circle{source};  // Everything round keeps these fields alike.
    // Must come before SetOutlineLength, as it resets the outline to the circle. With diameter 10
    // and a traced outline of 32, the outline's diameter ends at about 10.186 instead of 10.
    step.SetCircle(PointOf(source), circle.Diameter(), circle.Circularity());
    step.SetFit(circle.Fit());
    item.Set(ItemFlag::OwnFit, false);

    // Without edge points the outline is the circle itself, as `SetCircle` leaves it.
    if (const auto length = OutlineLength(Engine().GetTool(source.m_dwTool)))
        step.SetOutlineLength(*length);
}

bool CCircleMeasureFeature::FitSources(CItem& item) const {
    Step step{item};
    // A single source is fitted by least squares whatever fit the step holds; that choice stays
    // stored in the step.
    const CircleFit fit = item.m_arrName.size() == 1 ? CircleFit::LeastSquares : step.Fit();
    if (!FitCircleToSources(*this, item, {.fit = fit}))
        return false;
    // Writes the fitted values back unchanged to renew the two derived from the diameter: 10 gives
    // a perimeter of about 31.416 and an outline diameter of 10.
    step.SetCircle(PointOf(item), step.Diameter(), step.Circularity());
    return true;
}

void CCircleMeasureFeature::ShowResult(CItem& item) {
    if (ReportsAsCmm() && IsListed(item))
        RestoreNominals(item);
    CRoundMeasureFeature::ShowResult(item);
}

// A ball of a grid

CAutoBallGridMeasureFeature::CAutoBallGridMeasureFeature(CEngine& engine)
    : CCircleMeasureFeature(engine, kAutoBallGrid) {}

MeasurePickRule CAutoBallGridMeasureFeature::NextPick(const Picks& picks) const {
    return PickOneBall(picks);
}

/// A step made otherwise than by teaching may name several balls: a circle is fitted through them.
std::optional<Readings> CAutoBallGridMeasureFeature::Measure(CItem& item, bool showMessages) {
    // Unlike in the base class, a single source is taken over without testing its kind.
    if (item.m_arrName.size() == 1)
        TakeOverCircle(item, *Source(item, 0));
    else if (!FitSources(item))
        return NoReadings(EngineText::CircleFitFailed, showMessages);
    return ReadingsOf(item, InOwnFrame(item, PointOf(item)));
}

// X and Y keep what SetNominal gives them, whether the operator was asked or not.
void CAutoBallGridMeasureFeature::TakeNominals(CItem& item, bool) {
    SetNominal(item);
}

void CAutoBallGridMeasureFeature::BeforeSetup(CItem& item) {
    if (ReportsAsCmm() && item.m_arrResult.size() == 1)
        AddFurtherResults(item);
}

// Left empty to keep the base class from storing nominals, which this class does not restore.
void CAutoBallGridMeasureFeature::AfterSetup(CItem&) {}

// Goes past CCircleMeasureFeature to its base, since the version between them would restore
// nominals first.
void CAutoBallGridMeasureFeature::ShowResult(CItem& item) {
    CRoundMeasureFeature::ShowResult(item);
}

}  // namespace kep
