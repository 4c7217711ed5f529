// The modal dialogs that the main window's machine commands open.
#pragma once

namespace kep {

/// Homes the stage, onto the index marks of its scales if asked.
void RunHomingDialog(bool useIndex);
/// For a frame grabber.
void RunCameraSettingDialog();
/// For a digital camera.
void RunCameraAdjustDialog();
/// The link sheet with its network page alone. True after OK.
bool RunNetworkSheet();

}  // namespace kep
