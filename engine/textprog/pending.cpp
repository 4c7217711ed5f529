#include "engine/textprog/text_program_facet.h"
#include "platform/not_built.h"

namespace kep {

bool TextProgramFacet::OpenTextProgram(const std::filesystem::path&) {
    return NotBuilt("text programs");
}

bool TextProgramFacet::SaveTextProgram(const std::filesystem::path&) {
    return NotBuilt("text programs");
}

void TextProgramFacet::EnableShowInstruction(bool) {
    NotBuilt("text programs");
}

int TextProgramFacet::GetModifierArraySize() const {
    NotBuilt("modifier values");
    return 0;
}

bool TextProgramFacet::AutomationInit(int) {
    return NotBuilt("automation link");
}

void TextProgramFacet::ClearModifierArray() {
    NotBuilt("modifier values");
}

void TextProgramFacet::CommandInit() {
    NotBuilt("command interpreter");
}

bool TextProgramFacet::AutomationTerminate() {
    return NotBuilt("automation link");
}

bool TextProgramFacet::UpdateTextProgram() {
    return NotBuilt("updating a text program");
}

// The link cannot be connected yet.
bool TextProgramFacet::AutomationIfActive() {
    return false;
}

}  // namespace kep
