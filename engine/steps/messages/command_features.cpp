#include "engine/steps/messages/command_features.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/engine_text.h"
#include "engine/core/item_bits.h"
#include "engine/engine.h"

namespace kep {
namespace {

constexpr std::size_t kListedLines = 5;

}  // namespace

std::vector<std::string> CommandStep::Lines() const {
    std::vector<std::string> lines;
    CEngine::CommandParse(Text(), lines);
    return lines;
}

CCommandFeature::CCommandFeature(CEngine& engine) : CFunctionFeature{engine, StepKind::Command} {}

std::string CCommandFeature::GetString(int, const CItem&) const {
    return GetItemName();
}

std::vector<std::string> CCommandFeature::Describe(const CItem& item) const {
    const std::vector<std::string> lines = CommandStep{item}.Lines();
    std::vector<std::string> described{GetItemName(), ""};
    const std::size_t listed = std::min(lines.size(), kListedLines);
    described.insert(described.end(), lines.begin(), lines.begin() + listed);
    if (lines.size() > kListedLines)
        described.emplace_back("...");
    return described;
}

bool CCommandFeature::Run(CItem& item, RUN_STRUCT&) {
    const std::vector<std::string> lines = CommandStep{item}.Lines();
    for (std::size_t i = 0; i < lines.size(); ++i)
        Engine().CommandExec(lines[i], static_cast<int>(i));
    return true;
}

CSendCommandFeature::CSendCommandFeature(CEngine& engine)
    : CFunctionFeature{engine, StepKind::SendCommand} {}

std::string CSendCommandFeature::GetString(int, const CItem& item) const {
    return fmt::format("{}({})", GetItemName(), CommandStep{item}.Text());
}

std::vector<std::string> CSendCommandFeature::Describe(const CItem& item) const {
    return {GetItemName(), CommandStep{item}.Text()};
}

bool CSendCommandFeature::Run(CItem& item, RUN_STRUCT&) {
    Engine().OutPrintString(false, CommandStep{item}.Text());
    return true;
}

CGetCommandFeature::CGetCommandFeature(CEngine& engine)
    : CFunctionFeature{engine, StepKind::GetCommand, {.slot = NameSlot::GetCommand}} {}

bool CGetCommandFeature::Prepare(CItem& item, Origin) {
    item.Set(KindBit::TrueFalse);
    return true;
}

std::string CGetCommandFeature::GetString(int, const CItem& item) const {
    return fmt::format("{} ({}, {})", item.m_strName, GetItemName(), CommandStep{item}.Text());
}

std::vector<std::string> CGetCommandFeature::Describe(const CItem& item) const {
    const EngineText verdict = item.Succeeded() ? EngineText::True : EngineText::False;
    return {GetItemName(), GetString(kWithoutName, item),
            fmt::format("{}:     {}", GetTextEntry(EngineText::Result), GetTextEntry(verdict))};
}

bool CGetCommandFeature::Run(CItem& item, RUN_STRUCT&) {
    CEngine& engine = Engine();
    if (engine.GetPauseType() != PauseType::None) {
        engine.SetPauseType(PauseType::None);
        engine.SetFeatureString("", FeatureString::Title);
        return true;
    }
    engine.SetPauseType(PauseType::Message);
    engine.SetFeatureString(CommandStep{item}.Text(), FeatureString::Title);
    return false;
}

}  // namespace kep
