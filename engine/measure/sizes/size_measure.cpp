/*
 * Takes the number held by one Math step and treats it as a measured size. Measure copies it into
 * the step, while ResultRows takes the unit from the same source. Setup lets the operator edit the
 * step and recalculates it afterwards, and GetSetup composes the lines that describe it.
 */
#include "engine/measure/sizes/size_measure.h"
#include "engine/textprog/steps/math_step.h"

#include "engine/core/control.h"
#include "engine/engine.h"
#include "engine/measure/sizes/value_step.h"

#include <fmt/format.h>

namespace kep {
namespace {

// The title must stay set, as ResultRows and Prepare dereference it without a check.
constexpr MeasureKind kSize{
    .kind = StepKind::MeasureSize,
    .slot = NameSlot::Size,
    .title = EngineText::Math,
    .creation = Creation::Named,
    .takesSelection = false,
    .listsOneResult = true,
};

}  // namespace

CSizeMeasureFeature::CSizeMeasureFeature(CEngine& engine) : CMeasureOutline(engine, kSize) {}

MeasurePickRule CSizeMeasureFeature::NextPick(const Picks& picks) const {
    return {{KindBit::Math}, picks.Size() == 0 ? Next::Pick : Next::Finish, " (= 1"};
}

std::vector<ResultRow> CSizeMeasureFeature::ResultRows(const CItem& item, Origin) const {
    const CItem* math = Source(item, 0);
    // Without a source the unit falls back to length.
    return {{GetTextEntry(*kSize.title), math ? MathStep{*math}.ValueType() : ResultUnit::Length}};
}

void CSizeMeasureFeature::Prepare(CItem& item, Origin) {
    item.m_strTitle = GetTextEntry(*kSize.title);
}

std::optional<Readings> CSizeMeasureFeature::Measure(CItem& item, bool) {
    const CItem* math = Source(item, 0);
    if (!math)
        return std::nullopt;
    ValueStep{item}.SetValue(math->m_dData1);
    return Readings{math->m_dData1};
}

bool CSizeMeasureFeature::Setup(CItem& item) {
    // The dialog edits the item itself, so a copy is needed to undo a cancelled set-up.
    // Recalculation follows in both cases.
    const CItem before = item;
    const bool confirmed = AskSetup(item);
    if (confirmed)
        SetSysFlag(item);
    else
        item = before;
    Recalculate(item);
    return confirmed;
}

std::string CSizeMeasureFeature::GetString(int form, const CItem& item) const {
    return GetString(form, GetItemName(), "", item);
}

bool CSizeMeasureFeature::GetSetup(CItem& item, int) {
    CEngine& engine = Engine();
    engine.ClearSetupArray();
    // While a step is being modified, the description of the replacement takes the place of the
    // value lines.
    if (engine.GetMode() == WorkMode::Modify) {
        DescribeReplacement(item);
        return true;
    }

    const ValueStep step{item};
    // The control's unit is a length unit, so an angle is headed by the name alone.
    engine.AddSetupString(
        step.Unit() == ResultUnit::Angle
            ? GetItemName()
            : fmt::format("{} ({})", GetItemName(), UnitText(engine.GetControl().unit)));
    if (item.m_arrResult.empty())
        return true;
    using enum ResultLine;
    // An untoleranced size shows just its actual value; a toleranced one shows all four lines.
    for (const ResultLine line : {Actual, Nominal, Tolerances, DeviationAndVerdict})
        if (line == Actual || step.IsToleranced())
            engine.AddSetupString(engine.GetResultString(line, item.m_arrResult.front()));
    return true;
}

}  // namespace kep
