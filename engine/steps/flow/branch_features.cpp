/*
 * Runs If, Elseif, Else and Endif by moving the run's current line past the branches that do not
 * apply. An If opens a block on the engine's condition stack and records its outcome there; later
 * branches read those flags to learn whether one was already taken. SkipTo does the jumps and
 * closes the block itself when it lands on the Endif.
 */
#include "engine/steps/flow/branch_features.h"

#include <fmt/format.h>

#include <algorithm>
#include <initializer_list>

#include "engine/core/program/step.h"
#include "engine/core/records/run_records.h"
#include "engine/engine.h"

namespace kep {
namespace {

/// Skips to the next step of this block that is one of `stops`, or else to its Endif. An Elseif
/// then runs; an Else and the Endif are jumped over. Without an Endif nothing is skipped.
/// Returns the kind that was reached.
StepKind SkipTo(CEngine& engine, RUN_STRUCT& run, std::initializer_list<StepKind> stops) {
    int depth = 0;
    for (const int line : LinesFrom(engine, run.m_nLine + 1)) {
        const CItem* item = engine.GetItem(line);
        const StepKind kind = item ? item->m_wKind : StepKind::None;
        if (depth == 0 && (kind == StepKind::Endif || std::ranges::count(stops, kind) > 0)) {
            run.m_nLine = kind == StepKind::Elseif ? line - 1 : line;
            engine.SetRunLine(run.m_nLine);
            // The jump passes over the Endif step, so its Run will not close the block.
            if (kind == StepKind::Endif)
                engine.RemoveLastCondition();
            return kind;
        }
        depth += (kind == StepKind::If) - (kind == StepKind::Endif);
    }
    return StepKind::None;
}

void SkipToNextBranch(CEngine& engine, RUN_STRUCT& run) {
    SkipTo(engine, run, {StepKind::Elseif, StepKind::Else});
}

}  // namespace

CBranchFeature::CBranchFeature(CEngine& engine, StepKind kind)
    : CConditionFeature{engine, kind, {.inserted = false, .picks = OperandRule(" (= 1", 1)}} {}

std::string CBranchFeature::GetString(int, const CItem& item) const {
    return GetItemName() + GetConditionText(item);
}

// Copies the operand's flags and starts from a fresh condition; without an operand the step cannot
// be prepared.
bool CBranchFeature::Prepare(CItem& item, Origin) {
    const CItem* operand = Source(item, 0);
    if (!operand)
        return false;
    item.m_dwFlag = operand->m_dwFlag;
    TakeOperand(item);
    return true;
}

std::vector<std::string> CBranchFeature::Describe(const CItem& item) const {
    return {GetString(kWithoutName, item),
            fmt::format("{}:     {}", GetTextEntry(EngineText::Result),
                        GetTextEntry(item.Succeeded() ? EngineText::True : EngineText::False))};
}

bool CIfFeature::Prepare(CItem& item, Origin origin) {
    if (!CBranchFeature::Prepare(item, origin))
        return false;
    if (origin == Origin::Taught)
        FollowOperandUnit(item);
    return true;
}

// Repeated on each run, so a changed operand unit reaches the condition text. The comparison
// itself does not use the unit.
void CIfFeature::FollowOperandUnit(CItem& item) const {
    const CItem* operand = Source(item, 0);
    ConditionStep{item}.SetUnit(operand ? OperandUnit(*operand) : ResultUnit::Length);
}

bool CIfFeature::Run(CItem& item, RUN_STRUCT& run) {
    FollowOperandUnit(item);
    const bool taken = Decide(item);
    // The block must be open before the skip, because reaching the Endif removes the last block.
    // The skip also changes m_nLine, which here is still the line of the If.
    Engine().AddCondition({.m_bIf = taken, .m_nIfLine = run.m_nLine});
    if (!taken)
        SkipToNextBranch(Engine(), run);
    return true;
}

bool CElseifFeature::Run(CItem& item, RUN_STRUCT& run) {
    CEngine& engine = Engine();
    // An Elseif is reached either from the end of a taken branch or by a skip from one that
    // failed; the flags tell which. With no stops given, the skip goes to the Endif.
    if (engine.GetConditionIfFlag() || engine.GetConditionElseifFlag()) {
        SkipTo(engine, run, {});
        return true;
    }
    engine.SetConditionElseif(run.m_nLine);
    if (Decide(item))
        engine.SetConditionElseifFlag(true);
    else
        SkipToNextBranch(engine, run);
    return true;
}

/// Runs only at the end of a branch that was taken; the way into its own branch jumps over it.
bool CElseFeature::Run(CItem&, RUN_STRUCT& run) {
    CEngine& engine = Engine();
    engine.SetConditionElse(run.m_nLine);
    if (engine.GetConditionElseifFlag())
        SkipTo(engine, run, {});
    else if (SkipTo(engine, run, {StepKind::Elseif}) == StepKind::Elseif)
        engine.RemoveLastCondition();
    return true;
}

bool CEndifFeature::Run(CItem&, RUN_STRUCT&) {
    // Reached only by running into it, since a skip to the Endif has already closed the block.
    Engine().RemoveLastCondition();
    return true;
}

}  // namespace kep
