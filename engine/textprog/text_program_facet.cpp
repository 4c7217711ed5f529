#include "engine/textprog/text_program_facet.h"

#include <vector>

#include "engine/core/engine_text.h"
#include "engine/core/lists/indexing.h"
#include "engine/engine.h"

namespace kep {

struct TextProgramFacet::State {
    std::vector<std::string> lines;
    bool needsUpdate = false;
    std::vector<std::string> automationCommands;
};

TextProgramFacet::TextProgramFacet() = default;

int TextProgramFacet::GetTextProgramTotal() const {
    return static_cast<int>(m_state->lines.size());
}

std::string TextProgramFacet::GetTextProgramLine(int line) const {
    return ValueAt(m_state->lines, line);
}

void TextProgramFacet::ClearTextProgram() {
    ClearModifierArray();
    m_state->lines.clear();
    Engine().UseProgramType(ProgramType::Steps);
}

void TextProgramFacet::EnableUpdateTextProgram(bool on) {
    m_state->needsUpdate = on;
}

bool TextProgramFacet::IfNeedUpdateTextProgram() const {
    return m_state->needsUpdate;
}

void TextProgramFacet::InitAutomationCommands() {
    constexpr int kFirst = static_cast<int>(EngineText::NewDocument);
    constexpr int kLast = static_cast<int>(EngineText::UpdateAll);
    for (int text = kFirst; text <= kLast; ++text)
        m_state->automationCommands.push_back(GetTextEntry(EngineText{text}));
}

std::string TextProgramFacet::AutomationCommandSring(int index) const {
    return ValueAt(m_state->automationCommands, index);
}

}  // namespace kep
