#include "engine/steps/messages/command_features.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "engine/core/engine_text.h"
#include "engine/core/item_bits.h"
#include "engine/core/lists/indexing.h"
#include "engine/core/message_box.h"
#include "engine/engine.h"
#include "engine/textprog/commands/command_process.h"
#include "platform/text/text.h"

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

std::optional<int> FirstUnknownCommandLine(CEngine& engine, std::string_view text) {
    std::vector<std::string> lines;
    CEngine::CommandParse(text, lines);
    const CCommandProcess& process = engine.GetCommandProcess();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].empty() && !process.CheckValid(lines[i]))
            return static_cast<int>(i);
    }
    return std::nullopt;
}

std::string CommandLineError(std::string_view text, int line) {
    std::vector<std::string> lines;
    CEngine::CommandParse(text, lines);
    const std::string* shown = ElementAt(lines, line);
    return fmt::format("Error at line {}: {}", line + 1, shown ? Trim(*shown) : std::string{});
}

// A line that cannot be carried out fails the step, which stops the run there, and is named to
// the operator; a line that waits for a shared value holds the run, which asks again next tick.
bool CCommandFeature::Run(CItem& item, RUN_STRUCT&) {
    CEngine& engine = Engine();
    const std::vector<std::string> lines = CommandStep{item}.Lines();
    const CCommandProcess& process = engine.GetCommandProcess();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int line = static_cast<int>(i);
        // An empty text is one empty line.
        if (lines[i].empty())
            continue;
        if (process.CheckValid(lines[i]) && engine.CommandExec(lines[i], line))
            continue;
        if (!engine.IfWaitMessage())
            EngineMessageBox(CommandLineError(CommandStep{item}.Text(), line));
        return false;
    }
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
