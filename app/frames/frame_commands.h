// The commands that concern the window and the machine rather than the part program.
#pragma once

namespace kep {

class CMainFrame;

void AddFrameCommands(CMainFrame& frame);

void AddScreenCommands(CMainFrame& frame);
void AddMachineCommands(CMainFrame& frame);
void AddLanguageCommands(CMainFrame& frame);

}  // namespace kep
