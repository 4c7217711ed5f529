#include "app/frames/frame_commands.h"
#include "app/frames/machine/machine_dialogs.h"
#include "app/frames/main_frame.h"
#include "platform/not_built.h"

namespace kep {

void WithdrawPendingCommands(CMainFrame& frame) {
    frame.AddCommands({{CommandId::CameraSetting}});
}

void RunCameraSettingDialog() {
    NotBuilt("the camera setting dialog");
}

void RunCameraAdjustDialog() {
    NotBuilt("the camera adjustment dialog");
}

}  // namespace kep
