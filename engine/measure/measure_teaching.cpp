// Making a measurement step, from the operator's picks or for a text program.
#include "engine/core/control.h"
#include "engine/engine.h"
#include "engine/measure/measure_outline.h"

#include <utility>

namespace kep {

bool Picks::Is(std::size_t index, KindMask bits) const {
    // The index and the pointer are tested first, so a kind can ask about a pick that has not been
    // made or whose item is gone, and gets false.
    return index < items.size() && items[index] && items[index]->m_dwKind.HasAny(bits);
}

Picks CMeasureOutline::GatherPicks(int variant) const {
    CEngine& engine = Engine();
    Picks picks;
    for (const std::string& name : engine.GetPickedNames())
        picks.items.push_back(engine.GetItem(name));
    for (int i = 0, total = engine.GetValidNameArraySize(); i < total; ++i)
        picks.features.push_back(engine.GetItem(engine.GetValidNameString(i)));
    picks.count = engine.GetTeachType() ? CountTeachPoints() : engine.GetNameArraySize();
    picks.variant = variant;
    return picks;
}

TeachResult CMeasureOutline::Teach(StepKind, int argument) {
    CEngine& engine = Engine();
    const MeasurePickRule rule = NextPick(GatherPicks(argument));
    engine.ClearMaskArray();
    for (const KindBit bit : rule.mask)
        engine.AddTeachMask(bit);
    // Pick allows only adding, Finish only finishing, and PickOrFinish both.
    engine.EnableAddTeachItem(rule.next != Next::Finish);
    engine.EnableFinishTeach(rule.next != Next::Pick);
    ShowTeachPrompt(rule.hint, rule.countsPoints && engine.GetTeachType() ? TeachCount::Points
                                                                          : TeachCount::Picks);
    return TeachResult::Continuing;
}

bool CMeasureOutline::EndTeach(bool confirmed) {
    CEngine& engine = Engine();
    // False only when a batching kind is finished without confirmation; the selection is then left
    // alone and the dialog skipped.
    const bool asked = confirmed || !m_kind.batches;
    const bool tolerancing = engine.GetControl().tolerancing;

    engine.ClearTeachArray();
    CItem item;
    item.m_arrName = engine.GetPickedNames();
    if (!Classify(item, Origin::Taught))
        return Discard(item);
    if (asked && m_kind.takesSelection)
        TakePicks(item);

    // The name and title must stand before Furnish, whose results copy the name and whose
    // ResultRows may read both.
    item.m_strName = engine.AssignItemName(m_kind.slot);
    item.m_strTitle = m_kind.title ? GetTextEntry(*m_kind.title) : item.m_strName;
    if (m_kind.inFrame)
        item.m_strRefName = engine.GetEditFrameName();
    if (m_kind.marksFitted)
        item.Set(KindBit::Fitted, item.m_arrName.size() > 1);
    MeasureStep{item}.SetToleranceMode(MeasureStep::kPlusMinus);
    Furnish(item, Origin::Taught);
    InheritSettings(item);

    if (!Calculation(item, true))
        return Discard(item);
    // Calculation returns true for an invalid step when the kind waits for its sources, so
    // validity needs a test of its own here.
    if (!item.IsValid()) {  // There is nothing to take the nominals from.
        Discard(item);
        return Fail(EngineText::InvalidSelection);
    }
    // Done before Setup, so that the dialog starts from nominals and verdicts that match the part.
    AdoptAsNominal(item, asked);

    if (tolerancing && asked) {
        if (!Setup(item))
            return Discard(item);
        // Reached only once Setup has returned true, so a cancelled set-up never locks the choice.
        item.Set(ItemFlag::ChoiceLocked, m_kind.locksChoice);
    }
    // The item is moved from here, so the listing below uses the step that was added.
    CItem* step = AddMeasurement(std::move(item));
    if (step && step->IsValid() && tolerancing && engine.GetControl().outputAtTeach)
        ShowResult(*step);
    return step != nullptr;
}

bool CMeasureOutline::Create(CItem item) {
    if (m_kind.creation == Creation::Bare)
        return CMeasureFeature::Create(std::move(item));

    if (!Classify(item, Origin::Created))
        return Discard(item);
    if (m_kind.creation == Creation::Renamed)
        item.m_strName = Engine().AssignItemName(m_kind.slot);
    Furnish(item, Origin::Created);
    // A step that waits for its sources passes here while still invalid and goes on to be added,
    // where EndTeach would discard it.
    if (!Calculation(item, true))
        return Discard(item);
    if (m_kind.nominalsWhenCreated && item.IsValid())
        AdoptAsNominal(item, false);
    return AddMeasurement(std::move(item)) != nullptr;
}

/// Takes the nominals from the part, and judges the step afresh.
void CMeasureOutline::AdoptAsNominal(CItem& item, bool asked) {
    // The order matters: the results are judged against the new nominals, the nominals are stored
    // as judging leaves them, since it puts a zone's back to 0, and the step's verdict is read
    // from the results last.
    TakeNominals(item, asked);
    JudgeResults(item);
    StoreNominals(item);
    JudgeStep(item);
}

void CMeasureOutline::JudgeResults(CItem& item) const {
    for (CResult& result : item.m_arrResult)
        JudgeResult(result);
}

void CMeasureOutline::Furnish(CItem& item, Origin origin) {
    Adopt(item, m_kind.slot);
    item.Set(m_kind.gives);
    item.Set(KindBit::Measurement);
    SetSysFlag(item);
    item.Set(ItemFlag::Enabled);
    item.Set(ItemFlag::Taught);
    item.Set(ItemFlag::OwnFit, m_kind.ownFit);
    item.Set(ItemFlag::Polar, Engine().GetControl().coordinate != CoordinateMode::Cartesian);
    MeasureStep{item}.SetPrint(PrintCondition::Never);

    for (const ResultRow& row : ResultRows(item, origin)) {
        const bool first = item.m_arrResult.empty();
        CResult& result = item.m_arrResult.emplace_back(MakeResult(item, row));
        // A first row with Defaults still starts from the template, while a later one with
        // Defaults does not. NoTemplate keeps even the first row away from it.
        if (row.start != ResultStart::NoTemplate && (first || row.start != ResultStart::Defaults))
            Engine().GetTempResult(result);
        // The first result is shown whatever the template says. A later Template row keeps the
        // template's choice, and a later HiddenTemplate row is hidden.
        if (first || row.start == ResultStart::HiddenTemplate)
            result.SetOutput(OutputFlag::Shown, first);
    }
    Prepare(item, origin);
}

CResult CMeasureOutline::MakeResult(const CItem& item, const ResultRow& row) const {
    const CONTROL_STRUCT& control = Engine().GetControl();
    CResult result;
    result.m_wType = row.type;
    result.m_wUnit = row.unit;
    result.m_strName = item.m_strName;
    result.m_strTitle = row.title;
    result.m_dPlus = control.defaultPlus;
    // A zone is given no minus tolerance, whatever the default.
    result.m_dMinus = row.type == ResultType::Zone ? 0 : control.defaultMinus;
    result.SetDigit(control.displayDigits);
    result.SetOutput(OutputFlag::Metric, GetFlag(item, ItemFlag::Metric));
    return result;
}

CResult CMeasureOutline::MakeNominalResult(const CItem& item, const ResultRow& row,
                                           double reading) const {
    CResult result = MakeResult(item, row);
    // Set before Record, which judges the result at once.
    result.m_dNominal = reading;
    Record(result, reading);
    result.m_dBaseNominal = result.m_dNominal;  // Judging has put a zone's back to 0.
    return result;
}

}  // namespace kep
