/*
 * Owns the watch thread and turns what the machine reports into positions, steps and commands.
 * While the thread exists, positions and probe watching go through it; without it, they fall back
 * on the engine and the read-out view, and the other switches do nothing. A probe hit becomes a
 * program step or a calibration point depending on the work mode, and a button press becomes a
 * command handed to the UI.
 */
#include "app/frames/machine/machine_watch.h"

#include "app/document/document.h"
#include "app/frames/machine/stage_control.h"
#include "app/imageview/watch/watch_thread.h"
#include "app/shell/system_settings.h"
#include "app/ui/desktop/ui_thread.h"
#include "app/ui/language/phrase.h"
#include "devbase/motion/motion.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/item_bits.h"
#include "engine/core/step_kind.h"
#include "engine/engine.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {
constexpr int kSoundOnProbeHit = 0x01;
/// Tells the probe step that the touch has already happened.
constexpr int kFromTrigger = 1;

// The settings store positions in this table, so inserting or reordering rows would change what
// the assigned buttons do.
constexpr CIOObj kIOCommands[] = {
    {"Live Video", CommandId::LiveImage},
    {"Capture Image", CommandId::CaptureImage},
    {"Quick Save Image", CommandId::QuickSaveImage},
    {"Run Program", CommandId::Run},
    {"Zoom In", CommandId::ImageZoomIn},
    {"Zoom Out", CommandId::ImageZoomOut},
    {"Zoom to Fit", CommandId::ImageZoomFit},
    {"Save Image", CommandId::SaveImage},
};

bool HasTouchProbe() {
    return App().Engine().GetControl().probeRack;
}

/// Buttons count from 1.
const CIOObj* CommandOfButton(int button) {
    // Button 1 reads the first entry, so callers must pass 1 or more. A button without an entry,
    // or an entry outside the command table, gives null.
    const auto& assigned = App().Settings().program.ioCommandIndex;
    if (button > std::ssize(assigned))
        return nullptr;
    const int index = assigned[button - 1];
    return index >= 0 && index < std::ssize(kIOCommands) ? &kIOCommands[index] : nullptr;
}

}  // namespace

std::span<const CIOObj> IOCommands() {
    return kIOCommands;
}

// Defaulted here, where CWatchThread is a complete type, as destroying it through a unique_ptr
// requires.
MachineWatch::MachineWatch() = default;
MachineWatch::~MachineWatch() = default;

bool MachineWatch::StartWatchThread() {
    m_thread = std::make_unique<CWatchThread>();
    if (m_thread->Start())
        return true;
    // A thread that did not start is dropped, so that the null tests elsewhere choose their
    // fallback.
    m_thread.reset();
    ShowMessage(Tr(EngineText::CreateThreadFailed));
    return false;
}

void MachineWatch::StopWatchThread() {
    if (m_thread)
        m_thread->Stop();
    m_thread.reset();
}

void MachineWatch::EnableLiveImage(bool on) {
    if (m_thread)
        m_thread->EnableLiveImage(on);
}

void MachineWatch::EnableToolRepaint(bool on) {
    if (m_thread && App().Settings().Machine().RepaintsToolsFromWatch())
        m_thread->EnableToolRepaint(on);
}

void MachineWatch::PauseWatchThread(bool paused) {
    if (m_thread)
        m_thread->SetPause(paused);
}

double MachineWatch::GetAxisPos(int axis) const {
    CEngine& engine = App().Engine();
    // The commanded position takes precedence; next comes the thread's last reading, and only
    // without a thread is the engine asked for the position.
    if (ShowsCommandedPosition())
        return engine.GetCommandPos(axis);
    return m_thread ? m_thread->GetLastPos(axis) : engine.GetPos(axis);
}

// Returns how many entries of m_savedPositions were filled.
int MachineWatch::SaveAxisPositions() {
    const int axes = App().Engine().GetAxes();
    for (int axis = 0; axis < axes; ++axis)
        m_savedPositions[axis] = GetAxisPos(axis);
    return axes;
}

void MachineWatch::WatchProbe(bool on) {
    if (!HasTouchProbe())
        return;
    if (m_thread)
        m_thread->EnableProbeWatch(on);
    else
        App().Document().SendViewMessage(&ReadOutRole::WatchProbe, on);
}

// Teaching inserts a step. Outside teaching and running, a hit counts only while a probe
// calibration is chosen; during a run it is ignored here.
void MachineWatch::OnProbeHit() {
    CEngine& engine = App().Engine();
    if (!HasTouchProbe() || !engine.IsInTeachMask(KindBit::Probe))
        return;
    if (engine.GetMode() == WorkMode::Teach) {
        App().Document().InsertStep(StepKind::Probe, kFromTrigger);
        App().Document().UpdateAllViews(Hint::ToolTested);
        // Tests a single bit, so other sound flags may be set beside it.
        if (App().Settings().program.sound & kSoundOnProbeHit)
            Desktop::Current().Beep();
    } else if (engine.GetMode() != WorkMode::Run && engine.GetProbeCalType() > 0) {
        engine.AddProbeCalPoint();
    }
}

void MachineWatch::DispatchIOCommand() {
    CMotion& motion = App().Motion();
    if (motion.GetSetting(MotionSetting::ManualStage) != kManualWithButtons)
        return;
    const int button = motion.GetSetting(MotionSetting::Trigger);
    if (button < 1)
        return;
    // The captured pointer refers to a static table, so it remains valid whenever the UI gets to
    // the call.
    if (const CIOObj* entry = CommandOfButton(button))
        CallOnUi([entry] { App().SendCommand(entry->command); });
    // Clears the press even when no command is assigned, so that the same press is not dispatched
    // again at the next call.
    motion.SetSetting(MotionSetting::Trigger, 0);
}

}  // namespace kep
