/*
 * Runs a measurement whose rules and arithmetic come from the user extension library, selected by
 * a number. Teach fixes that number, NextPick asks the library what may be picked, and Classify
 * writes the number into a newly taught step. From then on Measure and the set-up methods take the
 * function from the step, not from the member, so a stored step does not depend on what was taught
 * last.
 */
#include "engine/measure/user_measure.h"

#include <fmt/format.h>

#include <cstdint>
#include <vector>

#include "engine/core/control.h"
#include "engine/core/records/shape_step.h"
#include "engine/core/units.h"
#include "engine/engine.h"
#include "engine/features/defined/user_step.h"
#include "userext/user_functions.h"

namespace kep {
namespace {

constexpr MeasureKind kUserMeasurement{
    .kind = StepKind::UserMeasurement,
    .slot = NameSlot::Size,
    .gives = {KindBit::UserMeasurement},
    .takesSelection = false,
};

/// The unit word of a value that has no length unit.
constexpr std::uint16_t kUnitless = 1;

ResultUnit UnitOf(const CItem* source) {
    if (!source)
        return ResultUnit::Length;
    // The word is a raw stored number, so one beyond the last unit is read as a length instead of
    // being cast to a value outside the enumeration.
    const std::uint16_t unit = UserStep{*source}.UnitWord();
    return unit <= static_cast<std::uint16_t>(ResultUnit::Volume) ? static_cast<ResultUnit>(unit)
                                                                  : ResultUnit::Length;
}

}  // namespace

CUserMeasurementFeature::CUserMeasurementFeature(CEngine& engine)
    : CMeasureOutline(engine, kUserMeasurement) {}

std::string CUserMeasurementFeature::GetItemName() const {
    return GetTextEntry(EngineText::UserMeasurement);
}

TeachResult CUserMeasurementFeature::Teach(StepKind kind, int argument) {
    // The argument counts only while no name has been picked. Calls made after that pass on the
    // number kept from the first one, whatever argument they bring.
    if (Engine().GetNameArraySize() == 0)
        m_measurement = argument;
    return CMeasureOutline::Teach(kind, m_measurement);
}

MeasurePickRule CUserMeasurementFeature::NextPick(const Picks& picks) const {
    MeasurePickRule rule;
    std::vector<std::uint16_t> kinds;
    UserMeasureKindIn(m_measurement, kinds);
    for (const std::uint16_t bit : kinds)
        rule.mask.push_back(static_cast<KindBit>(bit));
    const int limit = UserMeasureLimitIn(m_measurement);
    const int picked = static_cast<int>(picks.Size());
    // A negative limit means one source or more. Otherwise the limit is an exact count: with 2,
    // picking goes on at 0 and 1 and finishes at 2.
    if (limit < 0) {
        rule.next = FinishIf(picked >= 1);
        m_hint = " (> 0";
    } else {
        rule.next = picked < limit ? FinishIf(picked >= limit) : Next::Finish;
        m_hint = fmt::format(" (= {}", limit);
    }
    // The hint's text is built at run time and kept in a member, so that it outlives this call.
    rule.hint = m_hint;
    return rule;
}

bool CUserMeasurementFeature::Classify(CItem& item, Origin origin) {
    UserStep step{item};
    // Only a newly taught step is initialised. One of another origin keeps its function, unit
    // word, lights and scale.
    if (origin == Origin::Taught) {
        step.SetFunction(m_measurement);
        item.m_wLight = {};
        step.SetUnitWord(kUnitless);
        item.m_dScale = {};
    }
    return true;
}

std::vector<ResultRow> CUserMeasurementFeature::ResultRows(const CItem& item, Origin) const {
    // The unit comes from the first source, and is a length when there is none.
    const CItem* first = item.m_arrName.empty() ? nullptr : Engine().GetItem(item.m_arrName[0]);
    return {{.title = item.m_strName, .unit = UnitOf(first)}};
}

std::optional<Readings> CUserMeasurementFeature::Measure(CItem& item, bool) {
    // The library gets the sizes in the order of the step's names.
    std::vector<double> inputs;
    for (const std::string& name : item.m_arrName)
        inputs.push_back(ShapeStep{*Engine().GetItem(name)}.Size());
    UserStep step{item};
    // The library works on a local copy here, which is not written back to the step.
    CPara parameters = step.Parameters();
    CData data;
    if (!DoUserMeasure(step.Function(), parameters, inputs, data))
        return std::nullopt;
    // The value is also stored as the step's size, the field that the loop above reads from a
    // source. When the library refuses, the earlier size stays.
    ShapeStep{item}.SetSize(data.value[0]);
    return Readings{data.value[0]};
}

bool CUserMeasurementFeature::CanSetup(const CItem& item) const {
    return IfUserMeasureSetup(UserStep{item}.Function());
}

bool CUserMeasurementFeature::Setup(CItem& item) {
    UserStep step{item};
    CPara parameters = step.Parameters();
    // The edited copy reaches the step only when the library reports success.
    if (!SetupUserMeasure(step.Function(), parameters))
        return false;
    step.SetParameters(parameters);
    return true;
}

bool CUserMeasurementFeature::GetSetup(CItem& item, int) {
    CEngine& engine = Engine();
    engine.ClearSetupArray();
    if (engine.GetMode() == WorkMode::Modify) {
        DescribeReplacement(item);
        return true;
    }
    engine.AddSetupString(
        UserStep{item}.UnitWord() == kUnitless
            ? GetItemName()
            : fmt::format("{} ({})", GetItemName(), UnitText(engine.GetControl().unit)));
    // Without a result the list ends after its title line, as the lines below need a first result
    // to format.
    if (item.m_arrResult.empty())
        return true;
    using enum ResultLine;
    for (const ResultLine line : {Actual, Nominal, Tolerances, DeviationAndVerdict})
        engine.AddSetupString(engine.GetResultString(line, item.m_arrResult.front()));
    return true;
}

}  // namespace kep
