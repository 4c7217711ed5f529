#include "engine/steps/flow/jump_features.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/program/step.h"
#include "engine/engine.h"

namespace kep {

CMarkFeature::CMarkFeature(CEngine& engine, StepKind kind, NameSlot slot)
    : CFunctionFeature{engine, kind, {.slot = slot, .hasSetup = false}} {}

CLabelFeature::CLabelFeature(CEngine& engine)
    : CMarkFeature{engine, StepKind::Label, NameSlot::Label} {}

CSectionFeature::CSectionFeature(CEngine& engine)
    : CMarkFeature{engine, StepKind::Section, NameSlot::Section} {}

/// Running into a Section step ends what came before it: a called section, or the main program,
/// which the section that the operator has chosen may follow.
bool CSectionFeature::Run(CItem&, RUN_STRUCT& run) {
    CEngine& engine = Engine();
    if (engine.GetSectionArraySize() > 0 && run.m_bProcess) {
        run.m_nLine = engine.PopSection();
    } else if (engine.GetActiveSection() >= 0) {
        run.m_nLine = engine.GetActiveSection();
        engine.SetActiveSection(kNoLine);
    } else {
        run.m_nLine = engine.GetTotal();
    }
    return true;
}

CGotoFeature::CGotoFeature(CEngine& engine) : CFunctionFeature{engine, StepKind::Goto} {}

bool CGotoFeature::Edit(StepKind kind, int argument) {
    const auto isLabel = [this](int line) {
        const CItem* item = Engine().GetItem(line);
        return item && item->m_wKind == StepKind::Label;
    };
    if (Engine().GetTotal() == 0)
        return Fail(EngineText::NoWayToGo);
    if (std::ranges::none_of(LinesFrom(Engine(), 0), isLabel))
        return Fail(EngineText::SetLabelFirst);
    return CFunctionFeature::Edit(kind, argument);
}

std::string CGotoFeature::GetString(int, const CItem& item) const {
    return fmt::format("{} ({})", GetItemName(), JumpStep{item}.Target());
}

bool CGotoFeature::Run(CItem& item, RUN_STRUCT& run) {
    const int target = Engine().FindItem(JumpStep{item}.Target());
    if (target == kNoLine)
        return false;
    run.m_nLine = target;
    return true;
}

CExecuteFeature::CExecuteFeature(CEngine& engine) : CFunctionFeature{engine, StepKind::Execute} {}

std::string CExecuteFeature::GetString(int, const CItem& item) const {
    return fmt::format("{}({})", GetItemName(), JumpStep{item}.Target());
}

bool CExecuteFeature::Run(CItem& item, RUN_STRUCT& run) {
    if (!run.m_bProcess)
        return true;
    const int section = Engine().FindItem(JumpStep{item}.Target());
    if (section == kNoLine)
        return false;
    Engine().PushSection(std::exchange(run.m_nLine, section));
    return true;
}

}  // namespace kep
