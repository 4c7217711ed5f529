// The commands that concern the window and the machine rather than the part program.
#pragma once

namespace kep {

class CMainFrame;

void AddFrameCommands(CMainFrame& frame);

void AddScreenCommands(CMainFrame& frame);
void AddMachineCommands(CMainFrame& frame);
void AddLanguageCommands(CMainFrame& frame);
/// Takes back those whose dialog kep does not have yet, which leaves them disabled.
void WithdrawPendingCommands(CMainFrame& frame);

}  // namespace kep
