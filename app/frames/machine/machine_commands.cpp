// Cameras, stage, lights and the network link.
#include "app/document/document.h"
#include "app/frames/cameras.h"
#include "app/frames/frame_commands.h"
#include "app/frames/machine/camera_dialogs.h"
#include "app/frames/machine/machine_dialogs.h"
#include "app/frames/machine/stage_control.h"
#include "app/frames/main_frame.h"
#include "app/shell/system_settings.h"
#include "devbase/laser/laser.h"
#include "devbase/motion/motion.h"
#include "engine/engine.h"
#include "platform/files/installation.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

constexpr int kIncrementalReadOut = 1;

bool IsIdle() {
    return App().Engine().GetMode() == WorkMode::Idle;
}

bool IsNotRunning() {
    return App().Engine().GetMode() != WorkMode::Run;
}

/// The moves that a dialog asks for: while idle or teaching, on a machine that has a stage.
bool MayMoveTo() {
    const WorkMode mode = App().Engine().GetMode();
    return (mode == WorkMode::Idle || mode == WorkMode::Teach) &&
           Installation::Current().Machine().stage != Fitted::None;
}

CommandRow InputCommand(CommandId id, int input) {
    return {id,
            [input] { App().Camera().ChangeInput(input); },
            {},
            [input] { return App().Camera().GetInput() == input; }};
}

/// For the two cameras whose inputs the settings name.
CommandRow CameraCommand(CommandId id, int (*input)()) {
    return {id,
            [input] { App().Camera().ChangeInput(input()); },
            {},
            [input] {
                return App().Settings().IsLiveSource() && App().Camera().GetInput() == input();
            }};
}

void OnCameraSetting() {
    CVision& camera = App().Camera();
    if (camera.GetAdjustment(CameraAdjustment::SetupKind) > 0)
        ShowDeviceProperties(camera, PropertyPage::Device);
    else if (IsDigital(camera))
        RunCameraAdjustDialog();
    else
        RunCameraSettingDialog();
}

bool ReadsIncrements() {
    return App().Settings().display.droType == kIncrementalReadOut;
}

void OnZeroAxis(int axis) {
    if (ReadsIncrements())
        return App().Document().SendViewMessage(&ReadOutRole::ZeroRow, axis);
    if (axis == kAxisZ)
        return App().Motion().ZeroScale(axis);

    // The read-out is that of the tool, which must therefore lie on the camera's axis.
    Point tool = App().Engine().GetToolPos0();
    (axis == kAxisX ? tool.x : tool.y) = 0;
    App().Engine().MoveTool0(tool);
    App().Motion().ZeroScale(axis);
    App().Document().UpdateAllViews(Hint::Overlay);
}

/// A new zero would shift every position already taken: the program's, and those of the hits
/// held for a step that is being taught, which would no longer agree with the hits after them.
bool HoldsNoPosition() {
    return App().Engine().GetTotal() == 0 && App().Engine().GetTeachTotal() == 0;
}

CommandRow ZeroCommand(CommandId id, int axis) {
    return {id, [axis] { OnZeroAxis(axis); },
            [] { return ReadsIncrements() || HoldsNoPosition(); }};
}

/// Only a Z that has no scale of its own counts from where it stands.
bool MayZeroZAxis() {
    return App().Motion().GetAxisConfig(kAxisZ).hasScale == 0;
}

void OnEnableMotion() {
    CMotion& motion = App().Motion();
    motion.SetSetting(MotionSetting::MotionEnabled, 1);
    if (!motion.Initialization(true)) {
        ShowMessage("Fail to init motion controller");
        motion.Initialization(false);
    }
}

void OnDisableMotion() {
    App().Motion().Close();
    App().Motion().Initialization(false);
}

Rule IsSet(MotionSetting setting) {
    return [setting] { return App().Motion().GetSetting(setting) == 1; };
}

void OnLaserSetup() {
    if (CLaser* laser = App().Engine().Laser())
        laser->Setup(0);
    else
        SayNoLaserIsFitted();
}

void OnNetwork() {
    CEngine& engine = App().Engine();
    if (engine.ICPIPWaitData())
        engine.TCPIPEnableWaitData(false);
    else if (engine.ICPIPIfConnected() || (RunNetworkSheet() && engine.ICPIPIfConnected()))
        engine.TCPIPEnableWaitData(true);
}

void OnHome(CMainFrame& frame) {
    // The machines that home by themselves at start-up hand a stage that needs it to that routine.
    if (App().Settings().Machine().HomesFromMainWindow() && App().Motion().NeedHoming())
        return frame.HomeStage();
    // An incremental read-out is homed by counting from where the stage stands.
    if (ReadsIncrements())
        return App().Document().SendViewMessage(&ReadOutRole::ZeroAllRows);
    RunHomingDialog(false);
    App().Engine().MoveTool0({0, 0});
    App().Document().UpdateAllViews(Hint::Overlay);
}

/// Except where an incremental read-out of a smaller machine only counts from here.
bool MayHome() {
    return (ReadsIncrements() && !App().Settings().Machine().IsLarge()) || HoldsNoPosition();
}

}  // namespace

void AddMachineCommands(CMainFrame& frame) {
    using enum CommandId;
    StageSettings& stage = App().Settings().motion;
    frame.AddCommands({
        InputCommand(Camera1, 0),
        InputCommand(Camera2, 1),
        InputCommand(Camera3, 2),
        InputCommand(Camera4, 3),
        CameraCommand(MainCamera, []() -> int { return App().Engine().GetVideo().input; }),
        CameraCommand(SecondCamera, [] { return App().Settings().vision.camera2Input; }),
        {CameraSetting, OnCameraSetting, [] { return App().Camera().GetType() > 0; }},

        ZeroCommand(ZeroX, kAxisX),
        ZeroCommand(ZeroY, kAxisY),
        ZeroCommand(ZeroZ, kAxisZ),
        {KeySendDro, [] { App().SendCommand(SendDro); }},

        {.id = StopStage, .run = [&] { frame.OnStop(); }, .whileWaiting = true},
        {MoveToPosition, [&] { frame.OnMoveToPosition(); }},
        {MoveToPosition1, [&] { frame.MoveToStoredPosition(stage.position1); }},
        {MoveToPosition2, [&] { frame.MoveToStoredPosition(stage.position2); }},
        {SetPosition, [&] { frame.OnSetPosition(); }},
        {MoveToOrigin, [&] { frame.OnMoveToOrigin(); }, IsNotRunning},
        {MoveToLaser, [&] { frame.OnMoveToLaser(); }, IsNotRunning},
        {MoveToVideo, [&] { frame.OnMoveToVideo(); }, IsNotRunning},
        {MoveRelative, [&] { frame.OnMoveRelative(); }, MayMoveTo},
        {MoveAbsolute, [&] { frame.OnMoveAbsolute(); }, MayMoveTo},
        {SetPosition1, [&] { frame.StorePosition(stage.position1); }},
        {SetPosition2, [&] { frame.StorePosition(stage.position2); }},

        {HomeStage, [&] { OnHome(frame); }, MayHome},
        {StageMapping, [&] { frame.OnStageMapping(); }, IsIdle},
        {EnableMotion, OnEnableMotion, [] { return !App().Motion().IfEnabled(); }},
        {DisableMotion, OnDisableMotion, [] { return App().Motion().IfEnabled(); }},
        {DeviceOn, [&] { frame.OnDeviceOn(); }, IsIdle, IsSet(MotionSetting::DeviceOn)},
        {DeviceOff, [] { App().Motion().SetSetting(MotionSetting::DeviceOff, 1); }, IsIdle,
         IsSet(MotionSetting::DeviceOff)},
        {DeviceAdjustment, [] { App().Motion().SetSetting(MotionSetting::DeviceAdjustment, 1); },
         IsIdle},
        {LaserSetup, OnLaserSetup},
        {ZeroZAxis, [] { App().Motion().ZeroScale(kAxisZ); }, MayZeroZAxis},
        {Network, OnNetwork, {}, [] { return App().Engine().ICPIPWaitData(); }},

        {LightingPanel, [&] { frame.OnLighting(); }, [&] { return frame.HasLightDialog(); },
         [&] { return frame.IsLightDialogVisible(); }},
        {MovingPanel, [&] { frame.OnMoving(); },
         [] { return HasToolWindow(ToolWindowKind::Moving); },
         [&] { return frame.IsToolWindowVisible(ToolWindowKind::Moving); }},
        {Review, [&] { frame.ShowReviewDialog(true); },
         [] { return HasToolWindow(ToolWindowKind::Review); },
         [&] { return frame.IsReviewVisible(); }},
    });
}

}  // namespace kep
