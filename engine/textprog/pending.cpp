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

}  // namespace kep
