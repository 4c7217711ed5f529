// Beginning, pausing, repeating and ending a run.
#include "engine/steps/stepper/run_stepper.h"

#include <algorithm>
#include <utility>

#include "devbase/motion/motion.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/core/message_box.h"
#include "engine/core/records/item.h"
#include "engine/engine.h"
#include "engine/geometry/item_geometry.h"
#include "engine/output/statistics/history.h"
#include "engine/steps/run/line_progress.h"

namespace kep {
namespace {

/// An endless run begins its lists again after so many repeats.
constexpr int kEndlessRepeatsKept = 1000;
/// Cameras from this kind up draw the picture themselves.
constexpr int kFirstSelfDrawingCamera = 10;

// Lists one axis's error as a plus/minus result. It is added before EndPass takes the result
// count, so it counts with the part just ended.
void AddMapError(CEngine& engine, std::string axis, double error) {
    CResult result;
    result.m_strName = std::move(axis);
    result.m_wType = ResultType::PlusMinus;
    result.m_dActual = error;
    engine.AddResult(std::move(result));
}

}  // namespace

// The exchange returns the old flag, so the first operation in finds false and becomes the
// outermost. A Pause or Cancel called from within a waiting line finds true, and just leaves its
// request in m_interruption.
RunStepper::Operation::Operation(RunStepper& stepper)
    : m_stepper{stepper}, m_outermost{!std::exchange(stepper.m_busy, true)} {}

RunStepper::Operation::~Operation() {
    if (!m_outermost)
        return;
    // Settles while still marked busy, so that a call coming back in from the listener counts as
    // nested and does not settle a second time. The lock, a member, is released after this body.
    m_stepper.Settle();
    m_stepper.m_busy = false;
}

RunStepper::RunStepper(CEngine& engine, RunListener& listener)
    : m_engine{engine}, m_listener{listener} {}

void RunStepper::Start() {
    const Operation operation{*this};
    if (!operation)
        return;
    if (m_engine.GetTotal() == 0) {
        EngineMessageBox("No program available!");
        return;
    }
    // Set here and not in Begin, because EndMatrix calls Begin again for a repeat and must keep
    // its count.
    m_runIndex = 1;
    Begin();
}

void RunStepper::Begin() {
    m_position = {.m_bMove = !m_engine.GetControl().pauseFirstTool,
                  .m_bPause = true,
                  .m_nLine = m_engine.GetRunLine(),
                  .m_nSubIndex = RUN_STRUCT::kWholeLine};
    m_toolPreviewed = m_shownMeasured = m_lineAwaitsMove = m_oneLineOnly = false;
    m_dwellStart.reset();
    SetControls({.group = RunControls::Group::Run});
    switch (m_engine.GetRunType()) {
    case RunType::Production: return RunOn(RunStatus::Requested);
    case RunType::Step: return BeginStepping();
    case RunType::Matrix: return BeginMatrix();
    }
}

void RunStepper::BeginStepping() {
    m_engine.SetRunStatus(RunStatus::Stopped);
    m_engine.IndexStep(m_position);
    // A Tool or RelativeTool step is shown without measuring; other kinds are processed at once.
    m_position.m_bProcess = !IsAt(StepKind::Tool) && !IsAt(StepKind::RelativeTool);
    const bool runsWhole = m_position.m_bProcess && m_position.m_nSubIndex < 0;
    const bool showsImage = IsAt(StepKind::Imaging);
    ShowPausedControls();

    const bool passed = m_engine.StepRun(m_position);
    // Done is kept for a line that passed and was processed whole. A tool step, or a line standing
    // at one of its sources, is merely Shown.
    m_engine.SetLineProgress(passed && runsWhole ? LineProgress::Done : LineProgress::Shown);
    // A step's own tool has measured here already: the Next that leaves it does not measure again.
    m_shownMeasured = passed && m_position.m_bProcess && m_position.m_nSubIndex >= 0;
    m_restingLine = m_engine.GetRunLine();
    // A step measured by one tool of its own has just had it run where the step stands: its
    // figures follow what the tool found, not the run before. A step of more sources waits for
    // them, so that its figures never mix this part's with another's.
    const CItem* item = m_engine.GetItem(m_position.m_nLine);
    if (passed && item && item->m_wKind != StepKind::Group && m_position.m_nSubIndex == 0 &&
        item->m_arrName.size() == 1) {
        // Works on a copy, so that m_position still stands at the step's tool and not at the whole
        // line.
        RUN_STRUCT whole = m_position;
        whole.m_nSubIndex = RUN_STRUCT::kWholeLine;
        whole.m_bProcess = false;
        m_engine.StepRun(whole);
    }
    Update(RunUpdate::Display);
    if (!passed && showsImage)
        m_listener.ShowStepImage(m_position.m_nLine);
    else if (!passed && m_engine.IfWaitManualMove())
        return ShowManualPositioning();
    HandJoystickBack();
}

void RunStepper::BeginMatrix() {
    GoToLine(0);
    // Each repeat of the matrix comes through here, so each measures its nodes from its own first
    // part.
    m_stageMapOrigin.reset();
    if (m_engine.IfRunMatrixInitRunDone()) {
        m_engine.DoRunMatrixAlignment();
        m_engine.FirstRunMatrixPart();
        return RunOn(RunStatus::Requested);
    }
    m_engine.SetRunFlag(false);
    ShowLivePicture();
    m_listener.Request(WindowRequest::HoldToolRepaint);
    m_engine.RunFirstToolItemSetting({.lights = true, .fieldOfView = true});
    SetControls({.group = RunControls::Group::Run, .go = true});
    m_engine.SetRunStatus(RunStatus::Stopped);
    m_restingLine = 0;
    m_engine.RunMatrixInitRunStep();
    if (CMotion* motion = m_engine.Motion())
        motion->WaitMoveDone();
    HandJoystickBack();
}

// Runs no line itself: it sets the state and starts the timer, and OnTimer does the rest.
void RunStepper::RunOn(RunStatus status) {
    m_position.m_bMove = m_position.m_bPause = m_position.m_bProcess = true;
    m_position.m_bToolLoaded = false;
    // While this is set, OnTimer does nothing but wait for the picture's time to pass, and no line
    // would run.
    m_imageShownUntil.reset();
    m_engine.SetLineProgress(LineProgress::Ahead);
    m_engine.SetRunStatus(status);
    m_engine.SetRunFlag(true);
    ShowRunningControls();
    SetTimer(kTickPeriod);
}

void RunStepper::Pause() {
    const Operation operation{*this};
    if (m_engine.GetMode() == WorkMode::Run)
        Interrupt(Interruption::Pause);
}

// True means that the request is taken. The run ends in Settle, when the outermost operation
// closes, which may be the one whose line is still waiting.
bool RunStepper::Cancel() {
    const Operation operation{*this};
    const bool asks = m_engine.GetMode() == WorkMode::Run && !m_engine.IfWaitManualMove() &&
                      m_engine.Machine().AsksBeforeCancellingRun();
    if (asks) {
        // SetTimer overwrites m_timer, so the period is copied first and put back if the operator
        // refuses. An empty period, as during a pause, is restored as empty.
        const std::optional<Milliseconds> period = m_timer;
        SetTimer({});
        if (!m_listener.ConfirmCancel()) {
            SetTimer(period);
            return false;
        }
    }
    m_engine.AbortTask();
    Interrupt(Interruption::Cancel);
    return true;
}

void RunStepper::Interrupt(Interruption interruption) {
    // The values rise from None through Pause to Cancel, so a Pause that comes after a Cancel
    // cannot weaken it.
    m_interruption = std::max(m_interruption, interruption);
    m_engine.SetRunStatus(RunStatus::Stopped);
    m_engine.InterruptStep(true);
}

// While the run thread is busy the Pause stays pending: the next OnTimer sees it, runs nothing,
// and its closing Operation calls Settle again, every 10 ms until the thread is free.
void RunStepper::Settle() {
    if (m_interruption == Interruption::Pause) {
        if (m_engine.IfRunThreadBusy())
            return SetTimer(kTickPeriod);  // It may finish its line in peace.
        EnterPause();
    }
    // Tested afresh and not as an else, since a Cancel may have come in during EnterPause.
    if (m_interruption == Interruption::Cancel)
        End(RunEnd::Cancelled);
}

void RunStepper::EnterPause() {
    // The status must say Stopped before CollectThread, which waits for the thread without a time
    // limit.
    m_engine.SetRunStatus(RunStatus::Stopped);
    CollectThread();
    // Clears a Pause but leaves a Cancel, which Settle still has to carry out.
    if (m_interruption == Interruption::Pause)
        m_interruption = Interruption::None;
    m_engine.InterruptStep(false);
    // A caller that needs ticks during the pause, as for a picture shown for a set time, must set
    // the timer and m_imageShownUntil after this method returns.
    SetTimer({});
    m_toolPreviewed = m_oneLineOnly = false;
    m_imageShownUntil.reset();
    m_engine.SetRunFlag(false);
    m_engine.EnableShowToolDots(true);
    m_listener.Request(WindowRequest::ShowToolPanel);
    if (m_engine.GetControl().singleSnap) {
        m_listener.Request(WindowRequest::ResumeToolRepaint);
        Update(RunUpdate::Tool);
    }
    ShowLivePicture();

    // Read after CollectThread, which may have changed the run line.
    m_restingLine = m_engine.GetRunLine();
    m_position.m_nDirection = 0;
    if (m_controls.group == RunControls::Group::Run)
        ShowPausedControls();
    Update(RunUpdate::Display);
    m_listener.Request(WindowRequest::RepaintStatus);
    HandJoystickBack();
}

/// The run goes on as it was, running or paused, unless this was its last pass.
void RunStepper::EndProgram() {
    if (ReturnFromCall())
        return Rearm();
    EndPass();
}

// The sub-index and line progress are reset even when there is no caller to return to, so EndPass
// starts from a whole line too.
bool RunStepper::ReturnFromCall() {
    m_position.m_nSubIndex = RUN_STRUCT::kWholeLine;
    m_engine.SetLineProgress(LineProgress::Ahead);
    return m_engine.ReturnToCaller(m_position);
}

void RunStepper::EndPass() {
    m_engine.InitRepeat();
    m_engine.SetRunCounter(m_engine.GetRunCounter() + 1);
    // Reported before GoToLine(0), while the position still holds the line being left.
    Update(RunUpdate::Display, LineChange{m_position.m_nLine, 0});
    m_listener.Request(WindowRequest::RepaintStatus);
    m_position.m_nDirection = 0;
    m_position.m_dOffset = {};
    GoToLine(0);

    const bool matrix = m_engine.GetRunType() == RunType::Matrix;
    // The order matters: the next part is asked for when the repeats are used up, and not before.
    if (BeginNextPass() || (matrix && BeginNextPart())) {
        const CVision* camera = m_engine.Vision();
        if (!camera || camera->GetClearType() < kFirstSelfDrawingCamera)
            Update(RunUpdate::Program);
        Rearm();
    } else if (matrix) {
        EndMatrix();
    } else {
        End(RunEnd::Completed);
    }
    // Taken last, after BeginNextPass may have cleared the results and BeginNextPart may have
    // added map errors.
    m_engine.SetLastResultCount(m_engine.GetResultTotal());
}

// With a total of 3, m_runIndex goes 1, 2, 3 and the third call returns false, so three passes
// run. A total of 0 or 1 gives one pass, and a negative total never ends.
bool RunStepper::BeginNextPass() {
    const int total = m_engine.GetRepeatTotal();
    if (total >= 0) {
        if (m_runIndex >= total)
            return false;
        m_engine.SetRepeatCur(++m_runIndex);
        return true;
    }
    if (UsesThread())
        m_engine.SetRepeatCur(m_engine.GetRepeatCur() + 1);
    if (++m_runIndex > kEndlessRepeatsKept) {
        m_engine.ClearLaserLines();
        m_engine.ClearResults();
        m_engine.ClearStat();
        m_runIndex = 1;
    }
    // Between two passes, so that each is output whole.
    if (const int kept = m_listener.Options().clearAt; kept > 0 && m_runIndex > kept) {
        // With clearAt at 50, the clearing starts as m_runIndex reaches 51 and recurs at each pass
        // until the index falls back to 1 after 1000. A clearAt of 1000 or more is never exceeded.
        m_engine.ClearResults();
        m_engine.ClearStat();
    }
    return true;
}

// The node is taken before moving on, while the step still belongs to the part just run. The last
// part is therefore captured too.
bool RunStepper::BeginNextPart() {
    if (const std::optional<std::string> step = m_listener.Options().stageMapStep)
        CaptureStageMapNode(*step);
    return m_engine.NextRunMatrixPart();
}

// Zero repeats means the matrix runs once, and a negative number that it runs without end. With 3,
// it begins again at m_runIndex 1 and 2, and ends at 3.
void RunStepper::EndMatrix() {
    const int repeats = m_engine.IfRunMatrixRepeat() ? m_engine.GetRunMatrixRepeat() : 0;
    if (repeats < 0 || m_runIndex < repeats) {
        ++m_runIndex;
        m_engine.InitRepeatRunMatrix();
        return Begin();
    }
    End(RunEnd::Completed);
    m_listener.Request(WindowRequest::RefreshTitles);
    if (repeats == 0)
        m_listener.Request(WindowRequest::AlignStageMap);
}

/// Each part is a node of a reference grid, measured from the first. With the map off the nodes
/// are taken into it; with the map on, what error remains is listed.
void RunStepper::CaptureStageMapNode(const std::string& stepName) {
    const CItem* step = m_engine.GetItem(stepName);
    CMotion* motion = m_engine.Motion();
    if (!step || !motion)
        return;
    const bool first = !m_stageMapOrigin;
    if (first)
        m_stageMapOrigin = PointOf(*step);
    // With the first part at (10, 20) and this one at (30, 20), the node lies at (20, 0). The
    // first part itself gives (0, 0).
    const CDPoint at = PointOf(*step) - *m_stageMapOrigin;
    if (motion->GetSetting(MotionSetting::ErrorMap) == 0)
        return motion->SetNominal(-1, -1, at.x, at.y);

    const std::optional<MapIndex> index = first ? MapIndex{} : motion->FindNode(at.x, at.y);
    if (const auto node = index ? motion->GetMapNode(index->column, index->row) : std::nullopt) {
        // The error is nominal minus measured: a nominal X of 20.01 for a node measured at 20
        // lists 0.01. Where no node is found, nothing is listed.
        AddMapError(m_engine, "X", node->nominalX - at.x);
        AddMapError(m_engine, "Y", node->nominalY - at.y);
    }
}

// Also ends work outside a run, such as a manual step. The mode is read first because it is set to
// Idle further down, and the steps that belong to a run depend on it.
void RunStepper::End(RunEnd end) {
    const bool wasRun = m_engine.GetMode() == WorkMode::Run;
    SetTimer({});
    m_engine.StopRunThread();
    // The thread has been stopped outright and its position is not taken back, so CollectThread
    // must find nothing left to collect.
    m_onThread = false;
    m_interruption = Interruption::None;
    m_imageShownUntil.reset();
    m_engine.InterruptStep(false);
    DropWaits(m_engine);
    // Or a called program would stay in place of the operator's.
    if (wasRun && m_engine.GetCallLine() >= 0)
        m_engine.ReturnToCaller(m_position);
    if (end == RunEnd::Cancelled) {
        m_engine.ClearSelection();
        m_engine.SetPauseType(PauseType::None);
    }

    m_listener.Request(WindowRequest::RefreshCompareImage);
    const bool matrix = m_engine.GetRunType() == RunType::Matrix;
    // A cancelled run skips EndRun unless it is a matrix run.
    if (wasRun && (end == RunEnd::Completed || matrix))
        m_engine.EndRun();
    // Cancelled too, or the next run would start from the last part's frame.
    if (wasRun && matrix)
        m_engine.EndRunMatrix();
    m_engine.SetRunFlag(false);
    m_engine.SetMode(WorkMode::Idle);
    m_engine.SetFeatureString({}, FeatureString::Picks);
    m_engine.EnableShowToolDots(true);
    SetControls({});
    m_listener.Request(WindowRequest::ShowToolPanel);
    m_engine.ShowTool();
    Update(RunUpdate::Program);
    if (wasRun)
        m_listener.Request(WindowRequest::FinishRun);

    ShowLivePicture();
    m_listener.Request(WindowRequest::ResumeToolRepaint);
    RestoreSpeeds();
    m_listener.Request(WindowRequest::SyncLens);
    HandJoystickBack();
    if (wasRun && m_engine.Machine().KeepsRunHistory())
        m_engine.GetHistory().SetEnd(m_engine.GetResultTotal(), m_engine.GetFailResultCount());
}

void RunStepper::SetTimer(std::optional<Milliseconds> period) {
    m_timer = period;
    m_listener.SetTimer(period);
}

// OnTimer switches the timer off before it runs a line, so a path that wants another tick has to
// come through here or set the timer itself. Paused or outside a run, this leaves the timer as it
// is.
void RunStepper::Rearm() {
    if (m_engine.GetMode() == WorkMode::Run && !IsPaused())
        SetTimer(kTickPeriod);
}

void RunStepper::SetControls(const RunControls& controls) {
    m_controls = controls;
    m_listener.ShowControls(controls);
}

void RunStepper::ShowPausedControls() {
    m_engine.CheckStepFlag(m_position);
    // Beyond the last line there is still the end of the pass to step over.
    const bool atEnd = m_position.m_nLine >= m_engine.GetTotal();
    SetControls({.group = RunControls::Group::Run,
                 .go = true,
                 .previous = m_engine.CanStepPrevious(),
                 .next = m_engine.CanStepNext() || atEnd});
}

void RunStepper::ShowRunningControls() {
    SetControls({.group = RunControls::Group::Run, .pause = true});
}

void RunStepper::ShowRunButtons() {
    // Takes the lock alone and no Operation, so it also works within another operation and does
    // not carry out a pending Pause or Cancel.
    const EngineLock lock;
    if (IsPaused())
        return ShowPausedControls();
    ShowRunningControls();
    Rearm();
}

bool RunStepper::IsPaused() const {
    const RunStatus status = m_engine.GetRunStatus();
    // Finished does not count as paused: PollThread relies on it to tell a thread that reached the
    // end from one that was stopped.
    return status == RunStatus::Stopped || status == RunStatus::Halted;
}

bool RunStepper::IsAt(StepKind kind) const {
    // Past the last line there may be no item, and the answer is then false for any kind.
    const CItem* item = m_engine.GetItem(m_position.m_nLine);
    return item && item->m_wKind == kind;
}

void RunStepper::Update(RunUpdate update, std::optional<LineChange> lines) {
    m_listener.UpdateViews(update, lines);
}

// Keeps the position and the engine's run line together. Tick reads the line back from the engine,
// so a change to m_position alone would be lost. A line equal to the total is allowed, and means
// the end of the program.
void RunStepper::GoToLine(int line) {
    m_position.m_nLine = line;
    m_position.m_nSubIndex = RUN_STRUCT::kWholeLine;
    m_engine.SetRunLine(line);
}

// Undoes what PrepareNextLine does for a batch of tools on one picture: the single snap, and the
// tool display that a turbo run turns off.
void RunStepper::ShowLivePicture() {
    if (CVision* camera = m_engine.Vision(); camera && camera->IsSingleSnap())
        camera->StopSingleSnap();
    m_engine.EnableShowTool(true);
}

void RunStepper::HandJoystickBack() {
    if (CMotion* motion = m_engine.Motion())
        motion->StickOn();
}

void RunStepper::RestoreSpeeds() {
    CMotion* motion = m_engine.Motion();
    // The null test stands in the loop condition, so without a motion controller no axis is
    // touched.
    for (int axis = 0; motion && axis < m_engine.GetAxes(); ++axis)
        motion->RestoreSpeedAccel(axis);
}

}  // namespace kep
