/*
 * Gives a frame its screen, machine and language commands, in that order.
 */
#include "app/frames/frame_commands.h"

namespace kep {

void AddFrameCommands(CMainFrame& frame) {
    AddScreenCommands(frame);
    AddMachineCommands(frame);
    AddLanguageCommands(frame);
}

}  // namespace kep
