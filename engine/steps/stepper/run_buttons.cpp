// Going on from a pause: Go, Next, Previous and the keys.
//
// A step on show is finished where the stage stands, with the tool as the operator has left it.
// That is right only for a step that has brought its tool there, which LineProgress tells.
#include <algorithm>
#include <utility>

#include "devbase/motion/motion.h"
#include "engine/core/engine_text.h"
#include "engine/core/lists/indexing.h"
#include "engine/core/message_box.h"
#include "engine/core/records/item.h"
#include "engine/engine.h"
#include "engine/steps/run/line_progress.h"
#include "engine/steps/stepper/run_stepper.h"

namespace kep {
namespace {

constexpr int kForward = 1;
constexpr int kBack = -1;

}  // namespace

void RunStepper::Go() {
    const Operation operation{*this};
    if (!operation || m_engine.GetMode() != WorkMode::Run || !IsPaused())
        return;
    if (AdvanceMatrixInitRun() && IsReadyToStep())
        Resume();
}

/// True when there is no initial run, or no more of it.
bool RunStepper::AdvanceMatrixInitRun() {
    if (m_engine.GetRunType() != RunType::Matrix || m_engine.IfRunMatrixInitRunDone())
        return true;
    if (!m_engine.IfRunMatrixInitRunStepDone())
        return false;
    m_engine.NextRunMatrixInitRunStep();
    if (CMotion* motion = m_engine.Motion())
        motion->WaitMoveDone();
    HandJoystickBack();
    if (!m_engine.IfRunMatrixInitRunDone())
        return false;
    m_engine.FirstRunMatrixPart();
    m_engine.SetLineProgress(LineProgress::Ahead);
    return true;
}

bool RunStepper::IsReadyToStep() {
    if (m_onThread)
        EnterPause();
    if (!m_engine.IfMoveThreadDone()) {
        EngineMessageBox("Motion does not complete yet.");
        return false;
    }
    m_listener.Request(WindowRequest::RefreshCompareImage);
    return m_interruption == Interruption::None;
}

/// The operator may have chosen another line during the pause.
void RunStepper::FollowRunLine() {
    RestoreSpeeds();
    if (m_engine.GetRunLine() == m_restingLine)
        return;
    GoToLine(m_engine.GetRunLine());
    m_engine.SetLineProgress(LineProgress::Ahead);
    m_lineAwaitsMove = false;
    DropWaits(m_engine);
}

void RunStepper::Resume() {
    SetTimer({});
    FollowRunLine();
    m_toolPreviewed = false;
    ShowRunningControls();
    const int from = m_position.m_nLine;

    const LineProgress progress = m_engine.GetLineProgress();
    const bool finishes = progress == LineProgress::Shown && !m_listener.Options().inspection;
    if (finishes && !FinishShownStep())
        return;
    if (progress != LineProgress::Ahead) {
        m_lineAwaitsMove = false;
        if (!finishes || m_position.m_nSubIndex < 0)
            GoToLine(m_position.m_nLine + 1);
    }
    m_listener.Request(WindowRequest::RefreshLights);
    Update(RunUpdate::Everything, LineChange{from, m_position.m_nLine});

    m_position.m_nDirection = kForward;
    m_engine.SetPauseType(PauseType::None);
    m_engine.SetPauseString({});
    m_listener.Request(WindowRequest::HoldToolRepaint);
    m_listener.Request(WindowRequest::RepaintStatus);
    RunOn(RunStatus::Running);
}

/// Whatever the step answers, the operator has chosen to go on. False when it is not over.
bool RunStepper::FinishShownStep() {
    m_position.m_bMove = false;
    m_position.m_bProcess = m_position.m_bToolLoaded = true;
    if (m_engine.StepRun(m_position))
        return true;
    if (m_engine.IfWaitManualMove()) {
        ShowManualPositioning();
        return false;
    }
    return m_interruption == Interruption::None;
}

void RunStepper::Next() {
    Step(kForward);
}

void RunStepper::Previous() {
    Step(kBack);
}

void RunStepper::Step(int direction) {
    const Operation operation{*this};
    const bool modifying = m_engine.GetMode() == WorkMode::Modify;
    const bool paused = m_engine.GetMode() == WorkMode::Run && IsPaused();
    if (!operation || !(modifying || paused) || !IsReadyToStep())
        return;

    const int from = m_engine.GetRunLine();
    if (modifying) {
        StepModify(direction);
    } else {
        SetTimer({});
        m_imageShownUntil.reset();
        FollowRunLine();
        direction == kForward ? StepForward() : StepBack();
        m_restingLine = m_engine.GetRunLine();
        if (m_controls.group == RunControls::Group::Run && IsPaused())
            ShowPausedControls();
    }
    m_listener.Request(WindowRequest::RefreshLights);
    m_listener.Request(WindowRequest::ShowToolPanel);
    Update(RunUpdate::Everything, LineChange{from, m_engine.GetRunLine()});
    m_listener.Request(WindowRequest::SyncLens);
    m_listener.Request(WindowRequest::RepaintStatus);
    HandJoystickBack();
}

void RunStepper::StepModify(int direction) {
    const bool forward = direction == kForward;
    const bool more = forward ? m_engine.ModifyNext() : m_engine.ModifyPrevious();
    SetControls({.group = RunControls::Group::Modify,
                 .previous = forward || more,
                 .next = !forward || more});
    Update(RunUpdate::Line);
    if (m_engine.IfWaitManualMove() && m_engine.GetMoveType() == MoveType::Manual)
        ShowManualPositioning();
}

void RunStepper::StepForward() {
    const LineProgress progress = m_engine.GetLineProgress();
    if (progress != LineProgress::Done && m_position.m_nLine >= m_engine.GetTotal())
        return StepPastEnd();

    const int line = m_position.m_nLine;
    const bool isTool = m_engine.IsKindofFeature(line) == StepCategory::Tool;
    if (progress == LineProgress::Ahead) {
        m_lineAwaitsMove = false;
        DropWaits(m_engine);
        EnterLine();
        if (isTool || m_position.m_nSubIndex >= 0)
            return ShowStep();
    }
    const bool wholeLine = m_position.m_nSubIndex < 0;
    if (progress == LineProgress::Shown && isTool && wholeLine && !m_toolPreviewed)
        return PreviewTool();

    m_engine.SetPauseType(PauseType::None);
    // A group measures as it moves on.
    const bool measured = progress == LineProgress::Shown && std::exchange(m_shownMeasured, false);
    if (progress != LineProgress::Done && !measured && (wholeLine || !IsAt(StepKind::Group))) {
        const bool showsImage = IsAt(StepKind::Imaging);
        if (!FinishShownStep())
            return;
        if (showsImage)
            m_listener.ShowStepImage(line);
    }
    // After a jump the position is on a line that is not to run, the one before the next.
    if (progress == LineProgress::Done || m_position.m_nLine != line)
        GoToLine(m_position.m_nLine + 1);
    else
        MoveOn(kForward);
    // Leaving the last step ends the pass with the same press.
    if (m_position.m_nLine >= m_engine.GetTotal())
        return StepPastEnd();
    EnterLine();
    ShowStep();
}

/// A called program or section that ends goes back to the step after its call, which is shown as
/// any next step is; the main program's end ends the pass.
void RunStepper::StepPastEnd() {
    if (!ReturnFromCall())
        return EndPass();
    if (m_position.m_nLine < m_engine.GetTotal()) {
        EnterLine();
        ShowStep();
    }
}

void RunStepper::StepBack() {
    m_engine.SetPauseType(PauseType::None);
    const int line = m_engine.GetRunLine();
    if (m_engine.GetLineProgress() == LineProgress::Shown) {
        if (!FinishShownStep())
            return;
    } else {
        m_lineAwaitsMove = false;
        DropWaits(m_engine);
    }
    m_position.m_nLine = line;
    if (line >= m_engine.GetTotal())
        GoToLine(m_engine.GetTotal() - 1);
    else
        MoveOn(kBack);
    ShowStep();
}

void RunStepper::PreviewTool() {
    if (!m_engine.ProcessTool())
        EngineMessageBox(GetTextEntry(EngineText::ToolFailed));
    Update(RunUpdate::Tool);
    m_toolPreviewed = true;
}

void RunStepper::MoveOn(int direction) {
    m_position.m_nDirection = direction;
    m_engine.IndexStep(m_position);
    m_position.m_nLine = std::max(m_position.m_nLine, 0);
    m_engine.SetRunLine(m_position.m_nLine);
}

/// Goes to the first of the line's own tools, if it has any.
void RunStepper::EnterLine() {
    if (m_position.m_nSubIndex < 0 && m_position.m_nLine < m_engine.GetTotal())
        MoveOn(0);
}

/// Brings a tool to its place without measuring. A step that comes after its own tools runs.
void RunStepper::ShowStep() {
    m_toolPreviewed = m_shownMeasured = false;
    m_engine.SetPauseType(PauseType::None);
    const CItem* item = m_engine.GetItem(m_position.m_nLine);
    if (!item)
        return m_engine.SetLineProgress(LineProgress::Ahead);

    const int index = m_position.m_nSubIndex;
    const bool isGroup = item->m_wKind == StepKind::Group;
    const bool afterTools = index == CountOf(item->m_arrName);
    m_position.m_bMove = true;
    m_position.m_bPause = m_position.m_bProcess = m_position.m_bToolLoaded = false;
    // Its own tools have measured one by one as the stepping left them: the step itself runs on
    // what they found, as in a plain run, and none of them measures again.
    if (afterTools && !isGroup) {
        m_position.m_nSubIndex = RUN_STRUCT::kWholeLine;
        m_position.m_bProcess = true;
    }
    StepRunOrAsk();
    if (afterTools && !isGroup)
        m_position.m_nSubIndex = index;
    const bool done = isGroup ? index >= 0 && m_position.m_nSubIndex < 0 : afterTools;
    m_engine.SetLineProgress(done ? LineProgress::Done : LineProgress::Shown);
}

void RunStepper::ToggleRun() {
    IsPaused() ? Go() : Pause();
}

void RunStepper::SkipDwell() {
    m_dwellStart.reset();
}

void RunStepper::OnEnterKey() {
    const EngineLock lock;
    if (m_engine.IfWaitManualMove() && m_engine.GetMoveType() == MoveType::Manual)
        FinishMove();
    else if (!IsPaused())
        Pause();
    else if (m_listener.Options().enterGoes)
        Go();
    else
        Next();
}

/// While paused, runs one step and pauses again.
void RunStepper::OnSpaceKey() {
    const EngineLock lock;
    if (m_listener.Options().inspection) {
        HandJoystickBack();
        m_listener.Request(WindowRequest::SaveAxisPositions);
    } else if (IsPaused()) {
        const bool goRunsIt = m_engine.GetLineProgress() == LineProgress::Shown;
        Go();
        m_oneLineOnly = !goRunsIt && !IsPaused();
    }
    if (!IsPaused() && !m_oneLineOnly)
        Pause();
}

}  // namespace kep
