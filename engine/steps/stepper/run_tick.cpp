// What the timer does: it runs lines until one has to wait, or looks after the run thread.
#include <algorithm>
#include <array>
#include <chrono>
#include <utility>

#include "devbase/motion/motion.h"
#include "devbase/util/text_helpers.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/core/records/item.h"
#include "engine/engine.h"
#include "engine/steps/run/line_progress.h"
#include "engine/steps/stepper/run_stepper.h"
#include "engine/tools/base/image_tool.h"
#include "engine/tools/finders/tool.h"
#include "platform/text/numbers.h"

namespace kep {
namespace {

constexpr Milliseconds kNetworkPeriod = 1s;
constexpr Milliseconds kThreadStartPeriod = 200ms;
constexpr Milliseconds kThreadPollPeriod = 100ms;
/// The longest that the window goes without its events. This is time spent computing, so it is
/// read from the real clock.
constexpr Milliseconds kTimeSlice = 20ms;

constexpr int kFirstLargeModel = 1000;
/// A controller whose tool steps follow each other without a tick between them.
constexpr int kUnbrokenMovesController = 21;

bool IsEmergencyStop(const CEngine& engine) {
    return engine.Motion() && engine.Motion()->GetSetting(MotionSetting::EmergencyStop) > 0;
}

bool IsMoveStep(StepKind kind) {
    return kind == StepKind::MoveTo || kind == StepKind::ScanTo || kind == StepKind::Capture;
}

/// Whether a step other than a Tool step may move the stage and look.
bool HasOwnTools(const CItem& item) {
    return item.m_wKind == StepKind::RelativeTool || item.m_wKind == StepKind::Group ||
           std::ranges::any_of(item.m_arrName, is_internal_item);
}

}  // namespace

void RunStepper::OnTimer() {
    const Operation operation{*this};
    if (!operation)
        return;
    m_engine.ShowTool();
    if (m_imageShownUntil) {
        if (Now() > *m_imageShownUntil && m_engine.IfMoveThreadDone())
            Resume();
        return;
    }
    const bool emergency = m_engine.GetSystem() >= kFirstLargeModel && IsEmergencyStop(m_engine);
    if (std::exchange(m_emergencyShown, emergency))
        m_listener.Request(WindowRequest::RepaintStatus);
    SetTimer({});
    if (m_engine.GetMode() != WorkMode::Run || m_interruption != Interruption::None)
        return;

    if (m_onThread || UsesThread()) {
        PollThread();
    } else {
        m_engine.EnableShowToolDots(false);
        Tick();
        m_listener.Request(WindowRequest::SyncLens);
    }
}

void RunStepper::Tick() {
    if (m_engine.TCPIPIfWaitData()) {
        m_engine.Run(m_position);
        m_listener.Request(WindowRequest::RepaintStatus);
        if (!IsPaused())
            return SetTimer(kNetworkPeriod);
        NoteStop(m_engine, m_position);
        return EnterPause();
    }
    if (IsPaused() || IsEmergencyStop(m_engine))
        return EnterPause();
    if (IsWaiting() || !TakeOverMove())
        return Rearm();

    m_position.m_nLine = m_engine.GetRunLine();
    if (m_position.m_nLine >= m_engine.GetTotal())
        return EndProgram();
    ShowLivePicture();
    Update(RunUpdate::Line);
    m_listener.Request(WindowRequest::RepaintStatus);
    RunLines();
    m_engine.EnableShowTool(true);
}

bool RunStepper::IsWaiting() {
    if (m_dwellStart && Since(*m_dwellStart) >= m_listener.Options().dwell)
        m_dwellStart.reset();
    return m_dwellStart || !m_engine.IfWaitTimeDone() || IsStageBusy(m_engine);
}

/// The stage stands. If it was the run line's last act to move it, that line is over now.
/// False when no further line is to run at this tick.
bool RunStepper::TakeOverMove() {
    const bool awaited = std::exchange(m_lineAwaitsMove, false);
    if (!m_engine.IfWaitMove())
        return true;
    if (m_listener.Options().inspection) {
        m_engine.EnableWaitMove(false);
        if (m_engine.GetMoveMode() == MoveMode::MoveTo)
            m_dwellStart = Now();
    } else if (!EndStepMove(m_engine)) {
        return true;
    }
    return (!awaited || AdvanceLine()) && !IsWaiting();
}

/// Tools that are all in view run as one batch on one picture, and the window is brought up to date
/// only before it.
void RunStepper::RunLines() {
    const auto sliceEnd = std::chrono::steady_clock::now() + kTimeSlice;
    bool firstOfBatch = true;
    do {
        if (m_position.m_nLine == m_engine.GetBreakLine())
            return RunBreakLine();
        if (!RunLine(firstOfBatch))
            return;
    } while (std::chrono::steady_clock::now() < sliceEnd && m_engine.IfWaitTimeDone() &&
             PrepareNextLine(firstOfBatch));
    Rearm();
}

/// True when the position is on the next line and the run goes on. Otherwise the timer and the
/// buttons have been seen to.
bool RunStepper::RunLine(bool firstOfBatch) {
    const int line = m_position.m_nLine;
    m_stepStart = Now();
    const bool passed = m_engine.Run(m_position);
    if (firstOfBatch || !passed)
        m_listener.Request(WindowRequest::RefreshLights);
    if (!passed && !PassesOverFailure())
        return false;

    if (!IsLineOver(m_engine, m_position)) {
        m_lineAwaitsMove = m_engine.IfWaitMove();
        if (IsPaused())
            EnterPause();
        Rearm();
        return false;
    }
    if (!AdvanceLine())
        return false;
    if (firstOfBatch)
        ShowProgress(line);
    return true;
}

bool RunStepper::PassesOverFailure() {
    if (!IsPaused() && (m_engine.TCPIPIfWaitData() || m_engine.IfWaitMessage())) {
        Rearm();
        return false;
    }
    if (m_engine.IfWaitManualMove()) {
        ShowManualPositioning();
        return false;
    }
    const bool showsImage = IsAt(StepKind::Imaging);
    const bool needsOperator = showsImage || IsAt(StepKind::Prompt) ||
                               (IsAt(StepKind::Tool) && m_engine.GetToolID() == ToolType::Focus);
    if (m_engine.GetControl().skipOnFail && !needsOperator && !IsPaused())
        return true;

    NoteStop(m_engine, m_position);
    EnterPause();
    if (showsImage) {
        m_listener.ShowStepImage(m_position.m_nLine);
        if (const double seconds = m_engine.GetItem(m_position.m_nLine)->m_dPoint[0];
            seconds >= 0) {
            m_imageShownUntil = Now() + Milliseconds{Truncate(seconds * 1000)};
            SetTimer(kTickPeriod);
        }
    }
    return false;
}

void RunStepper::RunBreakLine() {
    if (m_engine.Run(m_position))
        NoteBreak(m_engine, m_position);
    else
        NoteStop(m_engine, m_position);
    m_lineAwaitsMove = m_engine.IfWaitMove();
    m_listener.Request(WindowRequest::RefreshLights);
    m_engine.SetBreakLine(kNoLine);
    EnterPause();
}

/// False when the run pauses between the two lines.
bool RunStepper::AdvanceLine() {
    GoToLine(m_position.m_nLine + 1);
    if (!IsPaused() && !m_oneLineOnly)
        return true;
    EnterPause();
    return false;
}

void RunStepper::ShowProgress(int line) {
    if (m_listener.RedrawOverlay())
        return;
    const int beforeFirst = m_engine.GetRepeatCur() > 1 ? m_engine.GetTotal() - 1 : 0;
    Update(RunUpdate::Display, LineChange{line > 0 ? line - 1 : beforeFirst, line});
    m_listener.Request(WindowRequest::RepaintStatus);
}

/// False when the line is left to the next tick, so that the window shows where the stage goes.
bool RunStepper::PrepareNextLine(bool& firstOfBatch) {
    const CItem* item = m_engine.GetItem(m_position.m_nLine);
    if (!item || IsMoveStep(item->m_wKind))
        return false;
    const bool isTool = item->m_wKind == StepKind::Tool;
    if (!isTool && !HasOwnTools(*item))
        return true;

    const CONTROL_STRUCT& control = m_engine.GetControl();
    if (!isTool || ToolNeedsMove(*item) || !(control.turboRun || control.singleSnap)) {
        ShowLivePicture();
        firstOfBatch = true;
        const CMotion* motion = m_engine.Motion();
        return !isTool || (motion && motion->GetType() == kUnbrokenMovesController);
    }

    const bool snaps = !m_engine.IfStageModel() || m_engine.GetSystem() >= kFirstLargeModel;
    if (std::exchange(firstOfBatch, false) && snaps && m_engine.Vision()) {
        m_engine.ReadCurrentFlyPos(false);
        m_engine.Vision()->StartSingleSnap();
        if (control.turboRun)
            m_engine.EnableShowTool(false);
        else
            m_listener.RedrawOverlay();
    }
    return true;
}

bool RunStepper::ToolNeedsMove(const CItem& item) {
    const CTool* record = m_engine.GetTool(item.m_dwTool);
    CImageToolFeature* tool = record ? m_engine.GetToolFeature(record->m_wType) : nullptr;
    if (!tool)
        return true;
    tool->SetTool(*record);
    if (tool->IfInView())
        return false;

    const auto& offset = m_position.m_dOffset;
    CDPoint target{item.m_dScale[0] + offset[0], item.m_dScale[1] + offset[1],
                   item.m_dScale[2] + offset[2]};
    m_engine.GetReverseFrame(target, m_engine.FindFrameBefore(m_position.m_nLine));
    return !m_engine.IfInDeadbank(std::array{target.x, target.y, target.z, 0.0});
}

bool RunStepper::UsesThread() const {
    return m_engine.GetControl().turboRun && !m_engine.IfStageModel() && !m_oneLineOnly &&
           m_listener.Options().allowRunThread;
}

void RunStepper::PollThread() {
    if (!m_onThread && !IsPaused()) {
        m_engine.SetRunStatus(RunStatus::Running);
        m_engine.SetRunStruct(m_position);
        m_onThread = true;
        m_engine.StartRunThread();
        return SetTimer(kThreadStartPeriod);
    }
    if (m_engine.IfRunThreadBusy()) {
        Update(RunUpdate::Display);
        return SetTimer(kThreadPollPeriod);
    }
    if (m_engine.GetRunStatus() != RunStatus::Finished) {
        EnterPause();
        return m_listener.Request(WindowRequest::RepaintProgramList);
    }
    CollectThread();
    m_engine.EnableShowToolDots(true);
    ShowLivePicture();
    m_engine.SetRunStatus(RunStatus::Requested);
    EndProgram();
    m_listener.Request(WindowRequest::SyncLens);
}

/// Takes the position back from a thread that has been told to stop, or has stopped.
void RunStepper::CollectThread() {
    if (!std::exchange(m_onThread, false))
        return;
    // Stopping it outright would cut its moves short, and its tools would measure on the way.
    WaitUntil([this] { return !m_engine.IfRunThreadBusy(); }, kForever);
    m_engine.StopRunThread();
    m_position = m_engine.GetRunStruct();
    if (m_engine.GetRunLine() >= m_engine.GetTotal())
        GoToLine(m_engine.GetTotal());
}

}  // namespace kep
