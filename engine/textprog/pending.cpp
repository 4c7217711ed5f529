/*
 * Answers a request to start the spreadsheet program with whatever NotBuilt returns.
 */
#include "engine/textprog/commands/call_groups.h"
#include "platform/not_built.h"

namespace kep {

bool CExcelCommand::Start(CEngine&, const std::string&) {
    return NotBuilt("starting the spreadsheet program");
}

}  // namespace kep
