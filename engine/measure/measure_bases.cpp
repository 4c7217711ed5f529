/*
 * Runs the setup of a measuring step and writes the lines of text that describe its result. Setup
 * lets the operator change the settings, then either restores the item or recalculates, retitles,
 * draws and prints it. The three GetSetup methods, for dimensions, tolerances and angles, first
 * clear the engine's setup array and then add a heading and the lines that suit the layout and the
 * tolerancing. The array belongs to the engine, so each call replaces the text of the one before.
 */
#include "engine/measure/measure_bases.h"

#include "devbase/util/constants.h"
#include "engine/core/control.h"
#include "engine/core/handlers/setup_list.h"
#include "engine/engine.h"
#include "engine/measure/distance_step.h"
#include "platform/text/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <initializer_list>

namespace kep {
namespace {

using enum ResultLine;

/// Where the values and the second label stand in a line of degrees, minutes and seconds.
constexpr std::size_t kValueColumn = 10;
constexpr std::size_t kSecondLabelColumn = 20;
constexpr std::size_t kSecondValueColumn = 28;

// Both must hold: the tolerance dialog is switched off and the machine is an entry one.
bool SkipsOptionalDialogs(const CEngine& engine) {
    return !engine.GetControl().toleranceDialog && engine.Machine().IsEntry();
}

void Restart(CEngine& engine, std::string heading) {
    engine.ClearSetupArray();
    engine.AddSetupString(std::move(heading));
}

void AddLines(CEngine& engine, const CResult& result, std::initializer_list<ResultLine> lines) {
    for (const ResultLine line : lines)
        engine.AddSetupString(engine.GetResultString(line, result));
}

std::string_view PlaneName(ProjectionPlane plane) {
    switch (plane) {
    case ProjectionPlane::YZ: return "YZ";
    case ProjectionPlane::ZX: return "ZX";
    case ProjectionPlane::Space: return "3D";
    default: return "XY";
    }
}

/// "Dist1 (Polar, ZX, mm)"
std::string Heading(const CEngine& engine, const CItem& item, bool polar) {
    const std::string plane =
        MeasuresInSpace(engine) ? fmt::format("{}, ", PlaneName(MeasureStep{item}.Plane())) : "";
    return fmt::format("{} ({}, {}{})", item.m_strName,
                       GetTextEntry(polar ? EngineText::Polar : EngineText::Cartesian), plane,
                       UnitText(engine.GetControl().unit));
}

bool IsShown(const CResult& result) {
    return result.GetOutput(OutputFlag::Shown);
}

/// The one result that stands for the step. There must be one at least.
const CResult& DescribedResult(const CItem& item, bool polar) {
    const auto& results = item.m_arrResult;
    // For a polar distance in the YZ plane that reports its direction, the second result is
    // described even if another is marked as shown. In other cases the first shown result is
    // taken, or the very first if none is shown.
    if (item.m_wKind == StepKind::MeasureDistance && polar && results.size() > 1 &&
        MeasureStep{item}.Plane() == ProjectionPlane::YZ &&
        DistanceStep{item}.Component() == DistanceComponent::Direction)
        return results[1];
    const auto shown = std::ranges::find_if(results, IsShown);
    return shown != results.end() ? *shown : results.front();
}

/// A distance is judged by its first result alone.
bool AllShownResultsPass(const CItem& item) {
    std::span<const CResult> judged = item.m_arrResult;
    // Taking the first needs a result to be there; GetSetup returns early when there is none. A
    // result that is not shown cannot fail the step.
    if (item.m_wKind == StepKind::MeasureDistance)
        judged = judged.first(1);
    return std::ranges::none_of(judged, [](const CResult& r) { return IsShown(r) && !r.Passed(); });
}

// A label and its value, padded so that fields line up in columns. A label of 8 characters gets
// two spaces before its value; a second field on the line has its label at column 20 and its value
// at column 28.
struct Labelled {
    std::string label;
    std::string value;

    std::string Alone() const { return PadRight(label, kValueColumn) + value; }
    std::string After(const Labelled& first) const {
        return PadRight(PadRight(first.Alone(), kSecondLabelColumn) + label, kSecondValueColumn) +
               value;
    }
};

Labelled AngleField(const std::string& label, double radians) {
    // Results hold angles in radians, so a quarter turn of 1.5708 is written as 90 degrees.
    return {label + ":", DegMinSecText(radians * kDegreesPerRadian)};
}

void AddDegMinSecTolerances(CEngine& engine, const CResult& result, bool compact) {
    const auto nominal = AngleField(GetTextEntry(EngineText::Nominal), result.m_dNominal);
    const auto plus = AngleField(GetTextEntry(EngineText::PlusTolerance), result.m_dPlus);
    const auto minus = AngleField(GetTextEntry(EngineText::MinusTolerance), result.m_dMinus);
    const auto deviation = AngleField(GetTextEntry(EngineText::Deviation), result.m_dDeviation);
    const Labelled verdict{GetTextEntry(EngineText::PassFail),
                           GetTextEntry(result.Passed() ? EngineText::Pass : EngineText::Fail)};

    engine.AddSetupString(nominal.Alone());
    if (compact) {
        // The field passed as the argument stands on the left: plus before minus, then deviation
        // before verdict.
        engine.AddSetupString(minus.After(plus));
        engine.AddSetupString(verdict.After(deviation));
        return;
    }
    for (const Labelled& field : {plus, minus, deviation, verdict})
        engine.AddSetupString(field.Alone());
}

}  // namespace

bool CDimensionBaseFeature::Setup(CItem& item) {
    if (Kind().optionalDialog && SkipsOptionalDialogs(Engine())) {
        // No one gave the measurement a tolerance. Where no program keeps it, it reports its
        // figure and judges nothing, rather than pass against a nominal copied from itself; the
        // step of a program keeps the nominal of the part it was taught on, to judge the next.
        if (!item.m_arrResult.empty() && Engine().Machine().TypeCode() != Edition::Inspection)
            item.m_arrResult.front().m_wType = ResultType::None;
        return true;
    }

    BeforeSetup(item);
    // Copied after BeforeSetup, so result rows added there survive a cancelled dialog.
    const CItem before = item;
    if (!AskSetup(item)) {
        // The dialog may have changed the item before it was cancelled. Once the settings are
        // back, the values and the drawing are made again to match them.
        item = before;
        Recalculate(item);
        Draw(item);
        return false;
    }
    SetSysFlag(item);
    // Gets the old and the new item together, before recalculation changes the new one's values.
    Confirmed(item, before);
    Recalculate(item);
    Retitle(item);
    AfterSetup(item);
    Draw(item);
    // Never is respected first. A step without tolerances has no verdict for a print condition to
    // depend on, so it prints whenever printing is on at all.
    if (const MeasureStep step{item}; step.Print() != PrintCondition::Never)
        Engine().PrintSetup(step.IsToleranced() ? step.Print() : PrintCondition::Always);
    return true;
}

bool CDimensionBaseFeature::GetSetup(CItem& item, int layout) {
    const bool polar = GetFlag(item, ItemFlag::Polar);
    Restart(Engine(), Heading(Engine(), item, polar));
    // Without tolerances there is nothing to judge: the results are marked as passed and their
    // actual values listed, whatever the layout. With no results the heading stands alone.
    if (!MeasureStep{item}.IsToleranced() || item.m_arrResult.empty()) {
        for (CResult& result : item.m_arrResult) {
            result.SetPassed(true);
            AddLines(Engine(), result, {Actual});
        }
        return true;
    }

    // A copy, so that the verdict set on it below does not alter the item's own result.
    CResult described = DescribedResult(item, polar);
    // The compact layout returns before the item's success is touched, and shows the verdict the
    // result already had.
    if (layout == kCompactLayout) {
        AddLines(Engine(), described, {Actual, Nominal, Tolerances, DeviationAndVerdict});
        return true;
    }
    // The results of a step that could not be calculated are those of an earlier part.
    item.SetSucceeded(item.IsValid() && AllShownResultsPass(item));
    // The verdict line speaks for the whole step: if another shown result fails, the described one
    // is reported as failed too. For a distance, the first result alone decides.
    described.SetPassed(item.Succeeded());
    AddLines(Engine(), described, {Actual, Nominal, Plus, Minus, Deviation, Verdict});
    return true;
}

bool CToleranceBaseFeature::GetSetup(CItem& item, int layout) {
    Restart(Engine(), GetItemName());
    if (item.m_arrResult.empty())
        return true;
    const CResult& result = item.m_arrResult.front();
    if (!MeasureStep{item}.IsToleranced())
        AddLines(Engine(), result, {Actual});
    else if (layout == kCompactLayout)
        AddLines(Engine(), result, {Actual, Zone, DeviationAndVerdict});
    else
        AddLines(Engine(), result, {Actual, Zone, Deviation, Verdict});
    return true;
}

bool CAngleBaseFeature::GetSetup(CItem& item, int layout) {
    Restart(Engine(), GetItemName());
    if (item.m_arrResult.empty())
        return true;
    const CResult& result = item.m_arrResult.front();
    const bool toleranced = MeasureStep{item}.IsToleranced();
    // Degrees, minutes and seconds are laid out here, since their fields need columns of their
    // own. In the other units the engine's result strings are used and the layout makes no
    // difference.
    if (Engine().GetControl().angleUnit == AngleUnit::DegreesMinutesSeconds) {
        Engine().AddSetupString(AngleField(result.m_strName, result.m_dActual).Alone());
        if (toleranced)
            AddDegMinSecTolerances(Engine(), result, layout == kCompactLayout);
    } else {
        AddLines(Engine(), result, {Actual});
        if (toleranced)
            AddLines(Engine(), result, {Nominal, Tolerances, DeviationAndVerdict});
    }
    return true;
}

}  // namespace kep
