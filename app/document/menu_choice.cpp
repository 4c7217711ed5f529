/*
 * Picks the menu bar for a document and decides, command by command, whether the machine has a use
 * for it. MachineOffers settles the lighting panel of the camera menu first, then lets some
 * set-ups keep everything, and leaves the remaining commands to IsUseless. The answers are read
 * afresh from settings, cameras, motion controller and engine, so they can change between calls.
 */
#include "app/document/menu_choice.h"

#include "app/document/document.h"
#include "app/shell/system_settings.h"
#include "devbase/laser/laser.h"
#include "devbase/motion/motion.h"
#include "devbase/vision/vision.h"
#include "engine/engine.h"

namespace kep {
namespace {

constexpr int kCameraKindWithOwnMenu = 30;
constexpr int kOverlayGrabberType = 2;

bool KeepsWholeMenu(const CSystemSettings& settings) {
    return settings.Machine().MeasuresWithoutImage() || settings.typeCode == Edition::LaserOnly ||
           settings.general.mode == OperationMode::Minimal;
}

bool ControllerHas(MotionSetting capability) {
    // A setting of zero or below counts as a missing capability.
    return App().Motion().GetSetting(capability) > 0;
}

/// Only the menus of the larger machines are trimmed to their controller.
bool ControllerLacks(MotionSetting capability) {
    return App().Settings().Machine().OffersControllerEntries() && !ControllerHas(capability);
}

// All three conditions must hold before a port entry goes. A controller with a device switch
// therefore keeps the entry even when it reports no lines.
bool LacksPorts(int lines) {
    return ControllerLacks(MotionSetting::HasDeviceSwitch) &&
           App().Settings().Machine().TrimsPortEntries() && lines < 1;
}

// Only advanced machines lose an empty group's entry; on the others it stays even with a count of
// zero.
bool LacksUserFunctions(UserGroup group) {
    const CSystemSettings& settings = App().Settings();
    return settings.Machine().IsAdvanced() && App().Engine().GetUserCount(group) == 0;
}

bool LacksLaserDialog() {
    const CLaser* laser = App().Engine().Laser();
    return App().Settings().Machine().OffersControllerEntries() && laser && !laser->IfDlgExist(0);
}

bool IsUseless(CommandId command, const CSystemSettings& settings) {
    using enum CommandId;
    switch (command) {
    case CadOverlay:
        return settings.IsSmallModel() && App().LiveCamera().GetType() != kOverlayGrabberType;
    case SaveVideo: return App().LiveCamera().GetAdjustment(CameraAdjustment::RecordsVideo) < 1;
    case Control: return ControllerLacks(MotionSetting::ControlCount);
    case EnableMotion:
    case DisableMotion: return ControllerLacks(MotionSetting::HasMotionSwitch);
    case DeviceOn:
    case DeviceOff: return ControllerLacks(MotionSetting::HasDeviceSwitch);
    case InPort: return LacksPorts(App().Motion().GetSetting(MotionSetting::DigitalInputs));
    case OutPort: return LacksPorts(App().Motion().GetSetting(MotionSetting::DigitalOutputs));
    case LaserSetup: return LacksLaserDialog();
    case UserFeature: return LacksUserFunctions(UserGroup::Features);
    case UserMeasure: return LacksUserFunctions(UserGroup::Measurements);
    case UserGetCommand: return LacksUserFunctions(UserGroup::GetCommands);
    case UserSendCommand: return LacksUserFunctions(UserGroup::SendCommands);
    case UserResult: return LacksUserFunctions(UserGroup::Outputs);
    // These three share one test: where there is a production screen they go unless the controller
    // reports a manual stage, and elsewhere they stay.
    case StoreImage:
    case LoadImage:
    case ProductionScreen:
        return settings.Machine().HasProductionScreen() &&
               !ControllerHas(MotionSetting::ManualStage);
    // A command without a case above is kept, so a new one that depends on a device needs its own
    // case.
    default: return false;
    }
}

}  // namespace

// The order sets the precedence: the camera's own menu, which also needs a live source, wins over
// collection mode, and that wins over the operation mode.
MenuBar GetDefaultMenu(const CKEDoc& document) {
    const CSystemSettings& settings = document.Settings();
    if (App().Camera().GetClearType() == kCameraKindWithOwnMenu && settings.IsLiveSource())
        return MenuBar::Camera;
    if (document.IsCollectionMode())
        return MenuBar::Collection;
    switch (settings.general.mode) {
    case OperationMode::Production: return MenuBar::Production;
    case OperationMode::Matrix: return MenuBar::Matrix;
    case OperationMode::Minimal: return MenuBar::Minimal;
    default: return MenuBar::Edit;
    }
}

bool MachineOffers(CommandId command) {
    // HasDocument is tested before Document is called. The whole condition comes before
    // KeepsWholeMenu, so under the camera menu the panel goes when there is no light, even on a
    // set-up that keeps its other entries.
    if (command == CommandId::LightingPanel && App().HasDocument() &&
        GetDefaultMenu(App().Document()) == MenuBar::Camera)
        return App().Motion().GetLightType() != kLightNone;
    return KeepsWholeMenu(App().Settings()) || !IsUseless(command, App().Settings());
}

}  // namespace kep
