#include "engine/steps/function_feature.h"

#include <utility>

#include "engine/engine.h"

namespace kep {

CFunctionFeature::CFunctionFeature(CEngine& engine, StepKind kind, FunctionTraits traits)
    : CFeature{engine, kind}, m_traits{std::move(traits)} {}

bool CFunctionFeature::Edit(StepKind kind, int argument) {
    if (!m_traits.inserted)
        return CFeature::Edit(kind, argument);
    m_nSubKind = argument;
    return Make({}, Origin::Inserted);
}

TeachResult CFunctionFeature::Teach(StepKind kind, int argument) {
    if (!m_traits.picks)
        return TeachResult::Refused;
    if (kind == IsA())
        m_nSubKind = argument;

    CEngine& engine = Engine();
    const PickRule& rule = Picks();
    engine.ClearMaskArray();
    for (const KindBit bit : rule.mask)
        engine.AddTeachMask(bit);
    engine.EnableAddTeachItem(engine.GetNameArraySize() < rule.most);
    engine.EnableFinishTeach(engine.GetNameArraySize() >= rule.least);
    ShowTeachPrompt(rule.hint, TeachCount::Picks);
    return TeachResult::Continuing;
}

bool CFunctionFeature::EndTeach(bool confirmed) {
    if (!m_traits.picks)
        return CFeature::EndTeach(confirmed);
    CItem item;
    item.m_arrName = Engine().GetPickedNames();
    return Make(std::move(item), Origin::Taught);
}

bool CFunctionFeature::Create(CItem item) {
    return Make(std::move(item), Origin::Given);
}

bool CFunctionFeature::Make(CItem item, Origin origin) {
    Adopt(item, m_traits.slot);
    do {
        item.m_strName = std::string{m_traits.namePrefix} + Engine().AssignItemName(m_traits.slot);
    } while (!m_traits.namePrefix.empty() && Engine().IfItemExist(item.m_strName));
    if (m_traits.notesUnit) {
        Engine().ClearTeachArray();
        SetSysFlag(item);
    }

    const bool asks = m_traits.hasSetup && origin != Origin::Given;
    if (!Prepare(item, origin) || (asks && !Setup(item)) || !Complete(item, origin))
        return Discard(item);
    CItem* added = AddToProgram(std::move(item));
    if (added)
        OnAdded(*added);
    return added != nullptr;
}

bool CFunctionFeature::Setup(CItem& item) {
    return m_traits.hasSetup && AskSetup(item);
}

bool CFunctionFeature::GetSetup(CItem& item, int) {
    Engine().ClearSetupArray();
    for (std::string& line : Describe(item))
        Engine().AddSetupString(std::move(line));
    return true;
}

std::vector<std::string> CFunctionFeature::Describe(const CItem& item) const {
    return {GetString(kWithoutName, item)};
}

void CFunctionFeature::ClearPause() {
    Engine().SetPauseType(PauseType::None);
    Engine().SetPauseString({});
}

bool CFunctionFeature::Pause(PauseType reason, std::string text) {
    Engine().SetPauseType(reason);
    Engine().SetPauseString(std::move(text));
    Engine().SetRunStatus(RunStatus::Stopped);
    return false;
}

}  // namespace kep
