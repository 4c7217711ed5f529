#include "engine/textprog/steps/call_features.h"

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/textprog/steps/call_step.h"

namespace kep {

CInitVariableFeature::CInitVariableFeature(CEngine& engine)
    : CFunctionFeature{engine, StepKind::InitVariable} {}

bool CInitVariableFeature::Prepare(CItem&, Origin) {
    SetRunFlag(true);
    return true;
}

bool CInitVariableFeature::Complete(CItem&, Origin) {
    SetRunFlag(false);
    return true;
}

bool CInitVariableFeature::Run(CItem& item, RUN_STRUCT&) {
    Setup(item);
    return true;
}

// The called program is named by the text program that makes the step; nothing is asked.
CCallFeature::CCallFeature(CEngine& engine)
    : CFunctionFeature{engine, StepKind::Call, {.hasSetup = false}} {}

std::string CCallFeature::GetString(int, const CItem& item) const {
    return fmt::format("{}({})", GetItemName(), CallStep{item}.Program());
}

bool CCallFeature::Run(CItem& item, RUN_STRUCT& run) {
    CEngine& engine = Engine();
    const std::optional<int> slot = engine.FindBackupProgram(CallStep{item}.Program());
    if (!slot)
        return false;
    engine.SetCallLine(run.m_nLine);
    if (!engine.RestoreProgram(*slot))
        return false;
    // The run goes on with the line after this one: the called program's first.
    run.m_nLine = -1;
    return true;
}

}  // namespace kep
