#include "engine/textprog/commands/call_groups.h"
#include "engine/textprog/text_program_facet.h"
#include "platform/not_built.h"

namespace kep {

bool TextProgramFacet::AutomationInit(int) {
    return NotBuilt("automation link");
}

bool TextProgramFacet::AutomationTerminate() {
    return NotBuilt("automation link");
}

// The link cannot be connected yet.
bool TextProgramFacet::AutomationIfActive() {
    return false;
}

bool CExcelCommand::Start(CEngine&, const std::string&) {
    return NotBuilt("starting the spreadsheet program");
}

}  // namespace kep
