/*
 * Compares the place of one feature in the step's frame with a basic position and judges the
 * deviation against a zone that bonuses may widen. Two basic positions are kept: the stored one,
 * and the one in force, which `Measure` derives from it by adding the run offset. `Calculation`
 * measures, judges and draws; `ShowResult` lists the rows and then returns to the stored position.
 * `Setup` works on the position in force and stores it once the dialog is accepted. The result
 * rows are reached by the indices in `Step`, so their order is shared by all these methods.
 */
#include "engine/formmeasure/position_measure.h"

#include "engine/core/control.h"
#include "engine/core/records/shape_step.h"
#include "engine/engine.h"
#include "engine/formmeasure/form_steps.h"
#include "engine/geometry/item_geometry.h"

#include <utility>

namespace kep {
namespace {

using enum KindBit;
using Step = PositionStep;

constexpr MeasureKind kPosition{
    .kind = StepKind::MeasurePosition,
    .slot = NameSlot::Position,
    .gives = {TrueFalse},
    .creation = Creation::Named,
    .inFrame = true,
    .batches = true,
};

/// A basic dimension: listed with the position's zone as its tolerance, never judged by its type.
constexpr ResultType kBasicValue{6};
constexpr int kFurtherDigits = 4;

/// How `CalResultPF` reads a position's tolerance mode: the condition and one. A plain zone is
/// used for a point, and nothing is judged without a condition.
constexpr int kNotJudged = 0;
constexpr int kPlainZone = static_cast<int>(MaterialCondition::Regardless);

// Adding one makes the code equal to the `MaterialCondition` value that `MaterialOf` casts it to,
// so the two enumerations must keep the same order. `None` is handled apart and gives 0.
int ToleranceCode(PositionCondition condition) {
    return condition == PositionCondition::None ? kNotJudged : static_cast<int>(condition) + 1;
}

MaterialCondition MaterialOf(PositionCondition condition) {
    return static_cast<MaterialCondition>(ToleranceCode(condition));
}

}  // namespace

CPositionMeasureFeature::CPositionMeasureFeature(CEngine& engine)
    : CMeasureOutline(engine, kPosition) {}

// Teaching

MeasurePickRule CPositionMeasureFeature::NextPick(const Picks& picks) const {
    return {{KindBit::Point, Probe, Circle, Linewidth},
            picks.Size() == 0 ? Next::Pick : Next::Finish,
            " (= 1"};
}

std::vector<ResultRow> CPositionMeasureFeature::ResultRows(const CItem&, Origin origin) const {
    const ResultStart first =
        origin == Origin::Taught ? ResultStart::Template : ResultStart::NoTemplate;
    // The rows must stand in the order of the indices in `Step`, by which the other methods read
    // and write them.
    return {
        {GetTextEntry(EngineText::Position), ResultUnit::Length, ResultType::Zone, first},
        {GetTextEntry(EngineText::Diameter), ResultUnit::Length, ResultType::PlusMinus},
        {GetTextEntry(EngineText::BasicX), ResultUnit::Length, kBasicValue},
        {GetTextEntry(EngineText::BasicY), ResultUnit::Length, kBasicValue},
        {GetTextEntry(EngineText::DatumA), ResultUnit::Length, kBasicValue},
        {GetTextEntry(EngineText::DatumB), ResultUnit::Length, kBasicValue},
    };
}

void CPositionMeasureFeature::Prepare(CItem& item, Origin) {
    for (std::size_t i = Step::kSize; i < item.m_arrResult.size(); ++i)
        item.m_arrResult[i].SetDigit(kFurtherDigits);
    const CItem* feature = Source(item, 0);
    if (!feature || item.m_arrResult.size() < Step::kResults)
        return;
    CResult& size = item.m_arrResult[Step::kSize];
    // The size found becomes its own nominal, and the place found becomes the basic position, so a
    // new step starts without deviation.
    size.m_dActual = size.m_dNominal = ShapeStep{*feature}.Size();
    TakeBasicPosition(item, InOwnFrame(item, PointOf(*feature)));
}

void CPositionMeasureFeature::TakeBasicPosition(CItem& item, const CDPoint& at) const {
    Step step{item};
    step.SetBasic(at);
    // Both positions are set together, so that no run offset is left in the one in force. The rows
    // get the same value as base nominal, which `ShowResult` later puts back.
    step.SetBasicInForce(at);
    for (const auto& [index, value] : {std::pair{Step::kBasicX, at.x}, {Step::kBasicY, at.y}}) {
        CResult& basic = item.m_arrResult[index];
        basic.m_dActual = basic.m_dNominal = basic.m_dBaseNominal = value;
    }
}

/// A step of a batch is not set up: it takes the position found as its basic one.
void CPositionMeasureFeature::TakeNominals(CItem& item, bool asked) {
    SetNominal(item);
    if (asked || !Engine().GetControl().tolerancing)
        return;
    // `Measure` has written the feature's place in the step's frame into the item, so it can be
    // read from there without another conversion. The recalculation then replaces the deviation
    // from the former basic position.
    TakeBasicPosition(item, PointOf(item));
    Recalculate(item);
}

void CPositionMeasureFeature::JudgeResults(CItem& item) const {
    for (std::size_t i = Step::kSize; i < item.m_arrResult.size(); ++i)
        CalResultPF(item.m_arrResult[i].m_wType, item.m_arrResult[i]);
}

// Measuring

bool CPositionMeasureFeature::Calculation(CItem& item, bool showMessages) {
    const auto located = CheckValid(item) ? Measure(item, showMessages) : std::nullopt;
    // Validity is set for both outcomes, so a failed measurement also clears what an earlier run
    // left. Judging and drawing follow only when there is a reading.
    item.SetValid(located.has_value());
    if (!located)
        return false;
    JudgeStep(item);
    if (Engine().GetControl().updateGraph)
        Draw(item);
    return true;
}

std::optional<Readings> CPositionMeasureFeature::Measure(CItem& item, bool) {
    const CItem* feature = Source(item, 0);
    if (!feature || item.m_arrResult.size() < Step::kResults)
        return std::nullopt;
    Step step{item};
    // The sum starts from the stored position each time, so offsets do not pile up: a basic X of
    // 10 with an offset of 2.5 gives 12.5 on every repeat.
    step.SetBasicInForce(step.Basic() + CDPoint{m_dRunOffset[0], m_dRunOffset[1], 0});
    const double datumBonus = DatumBonus(item);

    const CDPoint at = InOwnFrame(item, PointOf(*feature));
    at.SetPoint(item);
    auto& results = item.m_arrResult;
    results[Step::kSize].m_dActual = ShapeStep{*feature}.Size();

    CDPoint deviation = at - step.BasicInForce();
    bool used[2] = {};
    for (const auto& [index, axis] : {std::pair{Step::kBasicX, 0}, {Step::kBasicY, 1}}) {
        CResult& basic = results[index];
        // Whether a coordinate's row is shown also decides whether it is measured: a hidden one
        // reads 0.
        used[axis] = basic.GetOutput(OutputFlag::Shown);
        basic.m_dActual = used[axis] ? (axis == 0 ? at.x : at.y) : 0;
        basic.m_dNominal = axis == 0 ? step.BasicInForce().x : step.BasicInForce().y;
    }
    // With exactly one coordinate shown, the other drops out of the deviation: (0.03, 0.04) with
    // only X shown becomes (0.03, 0). With both hidden, both still count.
    if (used[0] != used[1])
        (used[0] ? deviation.y : deviation.x) = 0;

    // These defaults hold for a point, which has no size: a plain zone and an empty size result,
    // whatever condition the step has.
    int code = kPlainZone;
    FeatureOfSize kind = FeatureOfSize::Post;
    CResult noSize;
    const CResult* size = &noSize;
    if (feature->Has(Circle) || feature->Has(Linewidth)) {
        code = ToleranceCode(step.Condition());
        kind = step.Feature();
        size = &results[Step::kSize];
        // A line width is located only across the line, so the deviation in the other direction is
        // cleared.
        if (!feature->Has(Circle))
            (step.AcrossY() ? deviation.x : deviation.y) = 0;
    }
    // From here on `z` carries the datum's bonus into `CalResultPF` and is no longer a height, so
    // the difference in Z never reaches the result.
    deviation.z = datumBonus;
    CalResultPF(code, kind, deviation, *size, results[Step::kPosition]);

    // The offset is read from the position's result, so it has to follow the call that fills it
    // in.
    step.SetOffset(results[Step::kPosition].m_dActual);
    item.m_dData1 = step.Offset();
    CalResultPF(ResultType::PlusMinus, results[Step::kSize]);
    return Readings{step.Offset()};
}

/// What the size of the frame's first datum adds to the zone, where the datum is a feature of
/// size within its own tolerance and the bonus is asked for.
double CPositionMeasureFeature::DatumBonus(CItem& item) const {
    Step step{item};
    // Cleared first, so that the returns below leave no mark from an earlier datum.
    step.SetDatumHasSize(false);
    const CItem* frame = Engine().GetItem(item.m_strRefName);
    if (!frame || frame->m_arrName.empty())
        return 0;

    // The row is reached without a test of its own: `Measure` calls this only after checking that
    // all result rows exist.
    CResult& datum = item.m_arrResult[Step::kDatumA];
    datum.m_dFactor = 0;
    const CItem* first = Engine().GetItem(frame->m_arrName.front());
    if (!first || !first->Has(Circle)) {
        // A datum that is not a circle can give no bonus, so the option is switched off and the
        // row counts as passed.
        datum.SetOutput(OutputFlag::Bonus, false);
        datum.SetPassed(true);
        return 0;
    }
    step.SetDatumHasSize(true);
    datum.m_dActual = ShapeStep{*first}.Size();
    CalResultPF(ResultType::PlusMinus, datum);
    const MaterialCondition condition = MaterialOf(step.Condition());
    // The datum must first pass its own plus and minus tolerance, and only the maximum and least
    // material conditions earn a bonus. The condition used is that of the position itself.
    if (datum.Passed() &&
        (condition == MaterialCondition::Maximum || condition == MaterialCondition::Least))
        datum.m_dFactor = BonusTolerance(condition, step.Feature(), datum, ResolutionOf(datum));
    // The factor keeps the bonus found even when its output is off; it then adds nothing to the
    // zone.
    return datum.GetOutput(OutputFlag::Bonus) ? datum.m_dFactor : 0;
}

// Listing and setting up

void CPositionMeasureFeature::ShowResult(CItem& item) {
    auto& results = item.m_arrResult;
    Step step{item};
    if (results.size() < Step::kResults || !IsListed(item))
        return;
    CEngine& engine = Engine();
    const std::string name = engine.GetRunTimeName(item.m_strName);
    for (std::size_t i = Step::kPosition; i <= Step::kBasicY; ++i)
        results[i].m_strName = name;

    const CResult& position = results[Step::kPosition];
    const double zone = position.m_dNominal;
    if (position.GetOutput(OutputFlag::Shown))
        engine.AddResult(position);
    // The tolerance is worked out on a copy, so that listing leaves the stored size result
    // unchanged.
    if (CResult size = results[Step::kSize]; size.GetOutput(OutputFlag::Shown)) {
        engine.CalTolerance(size);
        engine.AddResult(std::move(size));
    }
    for (const std::size_t index : {Step::kBasicX, Step::kBasicY}) {
        CResult basic = results[index];
        if (!basic.GetOutput(OutputFlag::Shown))
            continue;
        // A zone of 0.1 is listed as plus and minus 0.1 on each coordinate. The verdict is copied
        // from the position, because a coordinate within those limits alone does not prove that
        // the position passes.
        basic.m_dPlus = basic.m_dMinus = zone;
        engine.CalTolerance(basic);
        basic.SetPassed(position.Passed());
        engine.AddResult(std::move(basic));
    }

    // Takes the run offset out again: in the example of 10 and 2.5 the nominal X returns from 12.5
    // to 10. This must follow the listing, which shows the shifted values.
    step.SetBasicInForce(step.Basic());
    for (std::size_t i = Step::kPosition; i <= Step::kBasicY; ++i)
        results[i].m_dNominal = results[i].m_dBaseNominal;
}

bool CPositionMeasureFeature::Setup(CItem& item) {
    Step step{item};
    // The copy is taken before the nominals are restored, so a cancelled dialog also brings back
    // the values that the run had put in force.
    const CItem before = item;
    RestoreNominals(item);
    step.SetBasicInForce(step.Basic());
    if (!AskSetup(item)) {
        item = before;
        Recalculate(item);
        return false;
    }
    if (item.m_arrResult.size() >= Step::kResults) {
        item.m_arrResult[Step::kBasicX].m_dNominal = step.BasicInForce().x;
        item.m_arrResult[Step::kBasicY].m_dNominal = step.BasicInForce().y;
    }
    // Must come before the recalculation, which derives the position in force from the stored one
    // and would otherwise overwrite what the dialog has set.
    step.SetBasic(step.BasicInForce());
    SetSysFlag(item);
    Recalculate(item);
    StoreNominals(item);  // The zone too, as this set-up makes it, for the set-up list.
    Draw(item);
    // `Never` holds in every case. For any other choice, a step without a tolerance prints always,
    // as it has no verdict for a condition to go by.
    if (step.Print() != PrintCondition::Never)
        Engine().PrintSetup(step.IsToleranced() ? step.Print() : PrintCondition::Always);
    return true;
}

bool CPositionMeasureFeature::GetSetup(CItem& item, int layout) {
    CEngine& engine = Engine();
    engine.ClearSetupArray();
    engine.AddSetupString(GetItemName());
    if (item.m_arrResult.empty())
        return true;
    const CResult& position = item.m_arrResult.front();
    const auto add = [&](ResultLine line) {
        engine.AddSetupString(engine.GetResultString(line, position));
    };
    add(ResultLine::Actual);
    const PositionCondition condition = Step{item}.Condition();
    if (condition == PositionCondition::None)
        return true;
    // A zone regardless of size has no bonus, so the total and bonus lines are left out. The
    // compact layout then has three result lines instead of four, and the full one four instead of
    // six, counting the actual value.
    const bool withBonus = condition != PositionCondition::Regardless;
    if (layout == kCompactLayout) {
        if (withBonus)
            add(ResultLine::Total);
        add(withBonus ? ResultLine::ZoneAndBonus : ResultLine::Zone);
        add(ResultLine::DeviationAndVerdict);
        return true;
    }
    if (withBonus)
        add(ResultLine::Total);
    add(ResultLine::Zone);
    if (withBonus)
        add(ResultLine::Bonus);
    add(ResultLine::Deviation);
    add(ResultLine::Verdict);
    return true;
}

}  // namespace kep
