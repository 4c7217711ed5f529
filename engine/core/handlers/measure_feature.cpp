/*
 * Takes a measurement step from its creation to its filed results. Create prepares the item with a
 * first result, calculates it and passes it to AddMeasurement, which puts it into the program and
 * draws it if valid. Run recalculates the step and calls the kind's ShowResult, which can file
 * copies of the results with the engine and set the step's success. Run then reads that success to
 * decide whether to pause, so the verdict must be in place by then.
 */
#include "engine/core/handlers/measure_feature.h"

#include "engine/core/control.h"
#include "engine/core/machine/machine_model.h"
#include "engine/core/records/shape_step.h"
#include "engine/engine.h"
#include "platform/scope_exit.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace kep {
namespace {

constexpr std::size_t kMostInheritedResults = 7;
constexpr double kSameNominal = 0.001;

/// Which of a kind's results is its X; Y and Z follow.
constexpr std::size_t kPointXResult = 0;
constexpr std::size_t kCircleXResult = 3;

// Takes over the set-up only. The new result keeps its own name, title, type, unit and actual
// value.
void InheritTolerance(const CResult& from, CResult& to) {
    to.m_wOutput = from.m_wOutput;
    to.m_dFactor = from.m_dFactor;
    to.m_dOffset = from.m_dOffset;
    to.m_dNominal = from.m_dNominal;
    to.m_dBaseNominal = from.m_dBaseNominal;
    to.m_dPlus = from.m_dPlus;
    to.m_dMinus = from.m_dMinus;
}

/// The copy of a result that goes to the engine. Both take the name of this repeat.
CResult CopyToList(const CEngine& engine, const CItem& item, CResult& result) {
    result.m_strName = engine.GetRunTimeName(item.m_strName);
    CResult copy;
    copy.CopyFrom(result);
    return copy;
}

}  // namespace

// The point is passed by value, so the caller's own stays as it was. A step on the base frame gets
// it back unconverted.
CDPoint InStepFrame(CEngine& engine, const CItem& step, CDPoint point) {
    if (step.m_strRefName != kBaseFrameName)
        engine.GetFrame(step.m_strRefName, point);
    return point;
}

bool CMeasureFeature::IfTolerance(const CItem& item) const {
    return !MeasureStep{item}.IsToleranced();
}

std::string CMeasureFeature::GetString(int, const CItem& item) const {
    return GetString(kWithName, GetItemName(), "", item);
}

bool CMeasureFeature::Shift(CItem& item, const CDPoint& offset, int) {
    return ShiftPoint(item, offset);
}

CResult& CMeasureFeature::AppendResult(CItem& item, ResultUnit unit) {
    CResult& result = item.m_arrResult.emplace_back();
    result.m_wType = ResultType::PlusMinus;
    result.m_wUnit = unit;
    result.m_strName = item.m_strName;
    result.m_strTitle = item.m_strTitle;
    Engine().GetTempResult(result);
    result.SetOutput(OutputFlag::Shown);
    return result;
}

bool CMeasureFeature::Create(CItem item) {
    Adopt(item, NameSlot::Circle);
    item.m_strTitle = GetItemName();
    item.Set(KindBit::Measurement);
    item.Set(ItemFlag::Polar, Engine().GetControl().coordinate != CoordinateMode::Cartesian);
    MeasureStep step{item};
    step.SetPointCount(0);
    step.SetPrint(PrintCondition::Never);
    AppendResult(item, step.UnitToCreate());

    // The step is calculated before it enters the program, so a failure here only has to discard
    // the item.
    if (!Calculation(item, true))
        return Discard(item);
    return AddMeasurement(std::move(item)) != nullptr;
}

CItem* CMeasureFeature::AddMeasurement(CItem item) {
    // Read before the item is moved from. A calculation can return true and still leave the item
    // invalid; such a step is added, but undrawn and marked as not succeeded.
    const bool valid = item.IsValid();
    CItem* step = AddToProgram(std::move(item));
    if (!step)
        return nullptr;
    step->SetValid(valid);  // The engine takes every new step for valid.
    if (valid)
        Draw(*step);
    else
        step->SetSucceeded(false);
    return step;
}

bool CMeasureFeature::ReportsAsCmm() const {
    return Engine().GetType() == Edition::Inspection;
}

bool CMeasureFeature::Run(CItem& item, RUN_STRUCT& run) {
    // LoopShiftOfNominal reads m_dRunOffset and has no access to the run record, so the offset
    // must be set before any result is shown.
    const ScopedValue shifted{m_dRunOffset, run.m_dOffset};
    if (!MeasureStep{item}.IsToleranced())
        item.SetSucceeded(true);  // Nothing else would undo the failure of an earlier part.

    if (Recalculate(item) && item.IsValid()) {
        // The line is stamped before ShowResult because the engine is given copies, which a later
        // change would not reach.
        for (CResult& result : item.m_arrResult)
            result.m_nLine = run.m_nLine;
        ShowResult(item);
    } else {
        item.SetSucceeded(false);
    }

    if (Engine().GetMode() != WorkMode::Run || Engine().GetControl().skipOnFail)
        return true;
    // A pause takes two passes. The first sets this mark and returns false, which stops the run at
    // the line; the next measurement to get here clears the mark and goes on without asking
    // PausesFor.
    if (Engine().GetPauseType() == PauseType::OutOfTolerance) {
        Engine().SetPauseType(PauseType::None);  // The operator has seen it and chosen to go on.
        return true;
    }
    if (!PausesFor(item))
        return true;
    Engine().SetPauseType(PauseType::OutOfTolerance);
    Engine().SetFeatureString(
        fmt::format("{}: {}", item.m_strName, GetTextEntry(EngineText::OutOfTolerance)),
        FeatureString::Title);
    return false;
}

bool CMeasureFeature::PausesFor(const CItem& item) const {
    // A step that could not be calculated does not pause the run, although Run has marked it as
    // not succeeded.
    if (!item.IsValid() || item.Succeeded())
        return false;
    // Without the engine-wide setting, only the first result's PauseOnFail counts; the flags of
    // later results are not looked at.
    return Engine().GetControl().pauseOutOfTolerance ||
           (!item.m_arrResult.empty() && item.m_arrResult[0].GetOutput(OutputFlag::PauseOnFail));
}

bool CMeasureFeature::IsListed(const CItem& item) const {
    return MeasureStep{item}.IsToleranced() || Engine().GetControl().outputNoTolerance;
}

void CMeasureFeature::ShowResult(CItem& item) {
    // An untoleranced step that is not listed leaves here with the success that Run gave it before
    // calculating.
    if (!IsListed(item) || item.m_arrResult.empty())
        return;

    CResult listed = CopyToList(Engine(), item, item.m_arrResult[0]);
    std::array<double, 3> here{};
    Engine().ReadFlyPos(here);
    for (const int axis : {0, 1, 2})
        listed.m_dPos[static_cast<std::size_t>(axis)] = here[static_cast<std::size_t>(axis)];
    const bool inTolerance = Engine().CalTolerance(listed, ListedSign());
    const int index = Engine().AddResult(std::move(listed));

    const bool passed = inTolerance || !MeasureStep{item}.IsToleranced();
    // The copy has been moved away, so the verdict is set on the filed result through its index.
    // If none is found there, the step still gets its verdict below.
    if (CResult* filed = Engine().GetResult(index))
        filed->SetPassed(passed);
    item.SetSucceeded(passed);
}

void CMeasureFeature::ShowCMMResult(CItem& item) {
    if (!IsListed(item))
        return;
    // Not the kind's own ShowResult, which for most kinds leads here.
    if (!ReportsAsCmm())
        return CMeasureFeature::ShowResult(item);

    const bool toleranced = MeasureStep{item}.IsToleranced();
    // The step starts as passed, and one shown result out of tolerance fails it. Results that are
    // not shown are skipped before they are judged, so they cannot.
    item.SetSucceeded(true);
    for (std::size_t i = 0; i < item.m_arrResult.size(); ++i) {
        CResult& result = item.m_arrResult[i];
        if (!toleranced)
            result.SetPassed(true);
        CResult listed = CopyToList(Engine(), item, result);
        if (!listed.GetOutput(OutputFlag::Shown))
            continue;
        // The shift goes into the copy, and before CalTolerance judges it. Added to the step's own
        // nominal, it would build up with every repeat of the loop.
        listed.m_dNominal += LoopShiftOfNominal(item, i);
        listed.SetPassed(Engine().CalTolerance(listed) || !toleranced);
        if (!listed.Passed())
            item.SetSucceeded(false);
        Engine().AddResult(std::move(listed));
    }
}

/// In a loop that steps across a pattern, the nominal position may follow the loop.
double CMeasureFeature::LoopShiftOfNominal(const CItem& item, std::size_t resultIndex) const {
    const bool isPoint = item.m_wKind == StepKind::MeasurePoint;
    if (!Engine().GetControl().loopNominal || (!isPoint && item.m_wKind != StepKind::MeasureCircle))
        return 0;
    const std::size_t x = isPoint ? kPointXResult : kCircleXResult;
    // For a circle x is 3, so results 3, 4 and 5 take the X, Y and Z of the run offset, and the
    // rest, such as result 0, are not shifted. For a point the same three begin at 0.
    const bool isCoordinate = resultIndex >= x && resultIndex < x + m_dRunOffset.size();
    return isCoordinate ? m_dRunOffset[resultIndex - x] : 0;
}

void CMeasureFeature::GetDefaultTolerance(CItem& item) {
    if (item.m_arrResult.empty())
        return;
    item.m_arrResult[0].m_strName = item.m_strName;
    const CItem* previous = Engine().GetLatestItem(item.m_wKind);
    if (!previous)
        return;
    item.m_arrResult[0].m_dActual = ShapeStep{item}.Size();
    item.Set(ItemFlag::Enabled, previous->Has(ItemFlag::Enabled));
    // From a step of another kind only the Enabled flag is taken over, since its choices and
    // results need not match this kind's.
    if (previous->m_wKind != item.m_wKind)
        return;

    MeasureStep{item}.TakeChoicesFrom(MeasureStep{*previous});
    item.m_wLight = previous->m_wLight;
    // Results are paired by index as far as both steps have them, and up to 7: with 3 here and 1
    // in the previous step, only the first inherits and the other two keep their values.
    const std::size_t shared =
        std::min({item.m_arrResult.size(), previous->m_arrResult.size(), kMostInheritedResults});
    for (std::size_t i = 0; i < shared; ++i)
        InheritTolerance(previous->m_arrResult[i], item.m_arrResult[i]);
}

// A nominal within 0.001 of the actual value is kept, so small scatter does not disturb a round
// figure: 10 stays for an actual of 10.0005 but becomes 10.002 for 10.002. The base nominal is
// replaced along with it.
void CMeasureFeature::SetNominal(CItem& item) {
    for (CResult& result : item.m_arrResult)
        if (std::abs(result.m_dNominal - result.m_dActual) > kSameNominal)
            result.m_dNominal = result.m_dBaseNominal = result.m_dActual;
}

}  // namespace kep
