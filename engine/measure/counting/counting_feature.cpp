/*
 * Carries a counting step from its picks to its place in the program, with the kind's settings
 * deciding what differs. Teach asks NextPick what may follow and sets the picking mask from it;
 * EndTeach then builds the item, gives it results, lets Prepare fill in defaults, and runs set-up
 * and calculation in the kind's order. Until AddToProgram takes the item it is a local value, so a
 * cancelled set-up can be discarded.
 */
#include "engine/measure/counting/counting_feature.h"

#include "engine/core/control.h"
#include "engine/engine.h"

#include <fmt/format.h>

#include <utility>

namespace kep {
namespace {

/// The caption a new step carries until its first calculation gives it its own.
constexpr auto kNewCaption = static_cast<EngineText>(2);

}  // namespace

CCountingFeature::CCountingFeature(CEngine& engine, const CountingKind& kind)
    : CMeasureFeature(engine, kind.kind), m_kind(kind) {}

TeachResult CCountingFeature::Teach(StepKind, int) {
    CEngine& engine = Engine();
    const MeasurePickRule rule = NextPick(engine.GetNameArraySize());
    engine.ClearMaskArray();
    for (const KindBit bit : rule.mask)
        engine.AddTeachMask(bit);
    // PickOrFinish passes both tests, so either is possible; Pick leaves only adding enabled, and
    // Finish only finishing.
    engine.EnableAddTeachItem(rule.next != Next::Finish);
    engine.EnableFinishTeach(rule.next != Next::Pick);
    ShowTeachPrompt(rule.hint, TeachCount::Picks);
    return TeachResult::Continuing;
}

void CCountingFeature::AddResults(CItem& item) const {
    const CONTROL_STRUCT& control = Engine().GetControl();
    for (int i = 0; i < m_kind.results; ++i) {
        CResult& result = item.m_arrResult.emplace_back();
        result.m_wType = ResultType::PlusMinus;
        result.m_dPlus = control.defaultPlus;
        result.m_dMinus = i < 2 ? control.defaultMinus : 0.0;
    }
    if (!m_kind.reports || item.m_arrResult.empty())
        return;
    CResult& first = item.m_arrResult.front();
    first.m_strName = item.m_strName;
    first.m_strTitle = item.m_strTitle;
    first.SetDigit(control.displayDigits);
    first.SetOutput(OutputFlag::Metric, GetFlag(item, ItemFlag::Metric));
    Engine().GetTempResult(first);
    first.SetOutput(OutputFlag::Shown);
}

bool CCountingFeature::EndTeach(bool) {
    CEngine& engine = Engine();
    engine.ClearTeachArray();
    CItem item = NewItem(m_kind.slot);
    item.m_strTitle = GetTextEntry(kNewCaption);
    item.m_strRefName = engine.GetFrameName(engine.GetEditLine());
    item.m_arrName = engine.GetPickedNames();
    item.Set(m_kind.marks);
    if (m_kind.reports)  // A Count step keeps its border switches in the flags.
        SetSysFlag(item);
    AddResults(item);
    Prepare(item);

    if (!m_kind.setUpFirst)
        Calculation(item, true);
    if (!Setup(item))
        return Discard(item);
    // An override of Setup may leave out the calculation, as the detecting step's does, so a kind
    // that is set up first is calculated here, with the confirmed settings.
    if (m_kind.setUpFirst)
        Calculation(item, true);
    // The local item is moved from here on, so the result is shown through the returned pointer,
    // which is null when no step was added.
    CItem* step = AddToProgram(std::move(item));
    if (step && engine.GetControl().outputAtTeach)
        ShowResult(*step);
    return step != nullptr;
}

bool CCountingFeature::Setup(CItem& item) {
    // The copy has to be taken before AskSetup, which works on the item itself.
    const CItem before = item;
    if (!AskSetup(item)) {
        item = before;
        return false;
    }
    Calculation(item, true);
    return true;
}

std::string CCountingFeature::GetString(int, const CItem& item) const {
    return fmt::format("{} = {}()", item.m_strName, GetItemName());
}

}  // namespace kep
