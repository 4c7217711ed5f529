/*
 * Carries out the operator's moves by one of two routes, chosen anew at each call by the
 * move-thread setting: a task queued on the engine, or a direct call to the motion object.
 * MoveStageTo and MoveStageToPlace check the travel before anything moves. Stored positions come
 * from GetAxisFlyPos, which gives the commanded place during a run on the thread. Axes jogged by a
 * key are remembered in `m_keyJogs`, so that a press starts an axis once and StopKeyJogs knows
 * what to stop.
 */
#include "app/frames/machine/stage_control.h"

#include <QKeyEvent>
#include <algorithm>
#include <span>
#include <utility>

#include "app/document/document.h"
#include "app/frames/machine/machine_dialogs.h"
#include "app/frames/machine/stage_map_file.h"
#include "app/shell/system_settings.h"
#include "app/ui/dialogs/input_dialogs.h"
#include "devbase/motion/motion.h"
#include "engine/core/control.h"
#include "engine/core/machine/second_z.h"
#include "engine/core/machine/travel_check.h"
#include "engine/core/modes.h"
#include "engine/engine.h"
#include "engine/steps/move_task.h"
#include "platform/files/files.h"
#include "platform/files/installation.h"
#include "platform/threads/clock.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

/// Controllers whose motors the keys may drive.
constexpr int kFirstJoggedType = 11;
constexpr int kLastJoggedType = 29;
/// This controller's device may only be switched on at its own place.
constexpr int kDevicePlaceType = 21;
/// This controller finishes a move to a named place on its own, joystick and all.
constexpr int kSelfFinishingType = 11;
constexpr auto kDeviceSettleTime = 1500ms;
constexpr auto kDeviceMoveTimeout = 15s;
constexpr int kLinearAxes = 3;

struct JogKey {
    Qt::Key key;
    int axis;
    int direction;
};

constexpr JogKey kJogKeys[] = {
    {Qt::Key_Left, kAxisX, +1}, {Qt::Key_Right, kAxisX, -1},  {Qt::Key_Up, kAxisY, -1},
    {Qt::Key_Down, kAxisY, +1}, {Qt::Key_PageUp, kAxisZ, +1}, {Qt::Key_PageDown, kAxisZ, -1},
    {Qt::Key_Home, kAxisR, +1}, {Qt::Key_End, kAxisR, -1},
};

bool UsesMoveThread() {
    return App().Settings().moveThread;
}

// Z reads from the second Z axis then (GetFlyPos), so that is the Z that a move drives.
bool FocusesOnSecondZ() {
    return App().Engine().IfTwainZ();
}

// The joystick is switched on only after the wait; StartMove neither waits nor touches it.
void MoveAndWait(std::span<const double> target) {
    CMotion& motion = App().Motion();
    if (FocusesOnSecondZ())
        WaitOnSecondZ(motion, target);
    else
        motion.WaitAbsPos(target);
    motion.StickOn();
}

void StartMove(std::span<const double> target) {
    CMotion& motion = App().Motion();
    if (FocusesOnSecondZ())
        StartOnSecondZ(motion, target);
    else
        motion.SetAbsPos(target);
}

void QueueMove(const StagePosition& target) {
    App().Engine().AddMoveThreadTask({.type = TaskType::Move, .position = target});
}

// Null when the dialog is cancelled or its index lies outside the table. Otherwise the pointer
// leads into the settings themselves, so storing through it changes the table directly.
StagePosition* ChooseStoredPosition(const char* caption) {
    auto& positions = App().Settings().motion.positions;
    CInputSelectDlg dialog{caption, CInputSelectDlg::ListKind::StoredPosition};
    if (!dialog.DoModal() || dialog.m_index < 0 || dialog.m_index >= std::ssize(positions))
        return nullptr;
    return &positions[dialog.m_index];
}

void MoveToDevicePlace(StageControl& stage) {
    CEngine& engine = App().Engine();
    StagePosition place{};
    // The rotary entry of `place` stays 0, but neither route turns the axis there:
    // MoveToStoredPosition puts in the current angle, and the direct move passes at most three
    // axes.
    for (int axis = 0; axis < kLinearAxes; ++axis)
        place[axis] = App().Motion().GetAxisConfig(axis).devicePosition;

    if (UsesMoveThread()) {
        stage.MoveToStoredPosition(place);
        Sleep(kDeviceSettleTime);
        WaitUntil([&] { return !engine.IfInMoveThread() || engine.IfMoveThreadDone(); },
                  kDeviceMoveTimeout);
    } else {
        MoveAndWait(std::span{place}.first(std::min(engine.GetAxes(), kLinearAxes)));
    }
    Sleep(kDeviceSettleTime);
}

}  // namespace

bool ShowsCommandedPosition() {
    const CEngine& engine = App().Engine();
    return engine.GetRunFlag() && UsesMoveThread() && engine.GetMoveType() != MoveType::Manual;
}

double GetAxisFlyPos(int axis) {
    CEngine& engine = App().Engine();
    return ShowsCommandedPosition() ? engine.GetCommandFlyPos(axis) : engine.GetFlyPos(axis);
}

void StageControl::StartJog(int axis, int direction, JogSpeed speed) {
    const StageSettings& stage = App().Settings().motion;
    // The flip comes before the routes part, so it holds for both. Other axes are not reversed.
    if ((axis == kAxisX && stage.reverseMoveX) || (axis == kAxisY && stage.reverseMoveY))
        direction = -direction;
    if (UsesMoveThread()) {
        App().Engine().AddMoveThreadTask(
            {.type = TaskType::Jog, .axis = axis, .direction = direction, .speed = speed});
    } else {
        App().Motion().MoveConstant(axis, direction, speed);
    }
}

void StageControl::StopJog(int axis) {
    if (UsesMoveThread())
        App().Engine().AddMoveThreadTask({.type = TaskType::Stop, .axis = axis});
    else
        App().Motion().Stop(axis);
}

bool StageControl::OffersJogKeys() const {
    // Both ends of the range count, and a controller with jog control of its own is left out.
    const CMotion& motion = App().Motion();
    return motion.GetType() >= kFirstJoggedType && motion.GetType() <= kLastJoggedType &&
           motion.GetSetting(MotionSetting::OwnJogControl) == 0;
}

void StageControl::HandleJogKey(const QKeyEvent& key) {
    const JogKey* jog = std::ranges::find(kJogKeys, key.key(), &JogKey::key);
    // A key that is held repeats as releases and presses.
    if (jog == std::end(kJogKeys) || key.isAutoRepeat())
        return;
    const int axis = jog->axis;
    if (axis == kAxisR && App().Engine().GetAxes() < kMaxAxes)
        return;
    // Handled before the modifiers are looked at, so an axis still stops when Ctrl or Shift was
    // let go before its key.
    if (key.type() == QEvent::KeyRelease) {
        StopJog(axis);
        m_keyJogs[axis] = false;
        return;
    }

    // The flags are kept by axis, not by key: while Left drives X, a press of Right is ignored,
    // and the release of either key stops X.
    if (!key.modifiers().testAnyFlags(Qt::ControlModifier | Qt::ShiftModifier) || m_keyJogs[axis])
        return;
    if (axis == kAxisZ && !App().Settings().motion.keyMoveZ)
        return;
    const bool slow = key.modifiers().testFlag(Qt::ControlModifier) && !m_keyJogs[kAxisX];
    const JogSpeed speed = slow ? JogSpeed::Low : JogSpeed::High;
    if (axis < kAxisZ)
        StartJog(axis, jog->direction, speed);
    else
        App().Motion().MoveConstant(axis, jog->direction, speed);
    m_keyJogs[axis] = true;
}

void StageControl::StopKeyJogs() {
    for (int axis = 0; axis < kMaxAxes; ++axis) {
        // Clearing the flag as it is read lets a later press start the axis again, even if the
        // release never arrives.
        if (std::exchange(m_keyJogs[axis], false))
            StopJog(axis);
    }
}

void StageControl::OnStop() {
    App().Engine().AbortTask();
    StopJog(kAllAxes);
}

void StageControl::MoveStageTo(const StagePosition& target) {
    // The places of a step's position group and of a kept result come from the program.
    const std::span axes = std::span{target}.first(App().Engine().GetAxes());
    // A refused target moves no axis. The check sees only the axes the machine has, while the
    // queued task is given the whole position.
    if (!CheckTravel(App().Motion(), axes))
        return;
    if (UsesMoveThread())
        QueueMove(target);
    else
        MoveAndWait(axes);
}

void StageControl::MoveStageToPlace(const StagePosition& target) {
    // Only this one controller type, without the move thread, takes the short way below. That way
    // bypasses MoveStageTo, so it has to check the travel itself.
    if (UsesMoveThread() || App().Motion().GetType() != kSelfFinishingType)
        return MoveStageTo(target);
    const std::span axes = std::span{target}.first(App().Engine().GetAxes());
    if (CheckTravel(App().Motion(), axes))
        StartMove(axes);
}

// `target` is a copy, so the current angle replaces the stored one here and the position table
// keeps its own. The entry is replaced only on a machine with all kMaxAxes axes.
void StageControl::MoveToStoredPosition(StagePosition target) {
    if (UsesMoveThread() && App().Engine().GetAxes() == kMaxAxes)
        target[kAxisR] = GetAxisFlyPos(kAxisR);
    MoveStageTo(target);
}

// Entries of axes that the machine lacks keep their old values.
void StageControl::StorePosition(StagePosition& stored) {
    for (int axis = 0; axis < App().Engine().GetAxes(); ++axis)
        stored[axis] = GetAxisFlyPos(axis);
}

void StageControl::OnMoveToPosition() {
    if (const StagePosition* stored = ChooseStoredPosition("Move To"))
        MoveToStoredPosition(*stored);
}

void StageControl::OnSetPosition() {
    if (StagePosition* stored = ChooseStoredPosition("Set Pos"))
        StorePosition(*stored);
}

void StageControl::HomeStage() {
    RunHomingDialog(App().Settings().motion.useIndex > 0);
    if (App().HasDocument())
        App().Document().UpdateAllViews(Hint::Overlay);
}

void StageControl::OnDeviceOn() {
    if (App().Motion().GetType() == kDevicePlaceType)
        MoveToDevicePlace(*this);
    App().Motion().SetSetting(MotionSetting::DeviceOn, 1);
}

namespace {

std::filesystem::path StageMapFile(const std::filesystem::path& file) {
    return file.empty() ? Installation::Current().SettingsFolder() / "stagemap.pst" : file;
}

}  // namespace

// Also true when the map has no nodes in the plane; no file is written then.
bool StageControl::SaveStageMap(const std::filesystem::path& file) {
    const LengthUnit unit = App().Engine().GetControl().unit;
    if (WriteStageMapFile(StageMapFile(file), App().Motion(), unit))
        return true;
    // `errno` is read at once, before building the message or showing it can overwrite it.
    const std::string cause = FileErrorText(errno);
    ShowMessage("Fail to save mapping data!: " + StageMapFile(file).string() + ": " + cause,
                Buttons::Ok, Severity::Warning);
    return false;
}

// A missing file gives false without a message; one that exists but cannot be used is reported.
bool StageControl::LoadStageMap(const std::filesystem::path& file) {
    const std::filesystem::path map = StageMapFile(file);
    if (ReadStageMapFile(map, App().Motion()))
        return true;
    // The stage would otherwise measure uncorrected, and nobody know.
    if (FileExists(map))
        ShowMessage("Fail to load mapping data! " + map.string(), Buttons::Ok, Severity::Warning);
    return false;
}

}  // namespace kep
