#include "engine/textprog/text_program_facet.h"
#include "platform/not_built.h"

namespace kep {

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
