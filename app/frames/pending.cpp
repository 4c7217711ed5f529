/*
 * Defines WithdrawPendingCommands with an empty body, so a call changes nothing.
 */
#include "app/frames/frame_commands.h"

namespace kep {

void WithdrawPendingCommands(CMainFrame&) {}

}  // namespace kep
