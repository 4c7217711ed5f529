// Drives a run as the operator sees it: a timer runs the lines, as many at a time as need no
// waiting, and the buttons of the control strip pause it, step it and end it.
//
// The caller has called CEngine::InitRun and set the run line before Start. Every operation takes
// the engine lock. While a line waits, Pause and Cancel may be called from within that wait; they
// take effect as the line returns, and the other operations are ignored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/records/line.h"
#include "engine/core/run_struct.h"
#include "engine/geometry/point.h"
#include "engine/steps/stepper/run_listener.h"
#include "platform/threads/clock.h"
#include "platform/threads/engine_lock.h"

namespace kep {

class CEngine;
class CItem;
enum class RunStatus;
enum class StepKind : std::uint16_t;

class RunStepper {
public:
    RunStepper(CEngine& engine, RunListener& listener);
    RunStepper(const RunStepper&) = delete;
    RunStepper& operator=(const RunStepper&) = delete;

    /// Begins a run of the engine's run type at its run line.
    void Start();
    void OnTimer();

    // The buttons. Next and Previous also walk through the sources of a step being modified.
    void Go();
    void Pause();
    void Next();
    void Previous();
    /// The operator has moved a manual stage to where the step asked.
    void FinishMove();
    /// Gives up the run or the manual step. False when the operator thought better of it.
    bool Cancel();

    // The keys
    void ToggleRun();
    void SkipDwell();
    void OnEnterKey();
    void OnSpaceKey();

    /// Runs the current step outside a run, asking for each move that it needs.
    void ManualStep();
    /// Show a group of buttons again, after the strip has shown another.
    void ShowRunButtons();
    void ShowManualPositioning();

    const RunControls& Controls() const { return m_controls; }
    /// The period at which OnTimer is due; none while paused and outside a run.
    std::optional<Milliseconds> Timer() const { return m_timer; }
    const RUN_STRUCT& Position() const { return m_position; }
    /// The repeat of the program, or of the matrix, from 1.
    int RunIndex() const { return m_runIndex; }
    TimePoint StepStartTime() const { return m_stepStart; }
    /// Whether a line is in progress on the caller's thread.
    bool IsBusy() const { return m_busy; }

private:
    static constexpr Milliseconds kTickPeriod = 10ms;

    /// Marks the stepper busy, and on the way out carries out a Pause or Cancel that came
    /// meanwhile.
    class Operation {
    public:
        explicit Operation(RunStepper& stepper);
        ~Operation();
        /// False within another operation.
        explicit operator bool() const { return m_outermost; }

    private:
        EngineLock m_lock;
        RunStepper& m_stepper;
        bool m_outermost;
    };

    enum class Interruption { None, Pause, Cancel };
    enum class RunEnd { Completed, Cancelled };

    // run_stepper.cpp: beginning, pausing and ending
    void Begin();
    void BeginStepping();
    void BeginMatrix();
    void RunOn(RunStatus status);
    void Interrupt(Interruption interruption);
    void Settle();
    void EnterPause();
    void EndProgram();
    /// A called program or section goes back to the line after its call; false when none was.
    bool ReturnFromCall();
    void EndPass();
    bool BeginNextPass();
    bool BeginNextPart();
    void EndMatrix();
    void CaptureStageMapNode(const std::string& stepName);
    void End(RunEnd end);

    // run_tick.cpp: what the timer does
    void Tick();
    bool IsWaiting();
    bool TakeOverMove();
    void RunLines();
    bool RunLine(bool firstOfBatch);
    bool PassesOverFailure();
    void RunBreakLine();
    bool AdvanceLine();
    void ShowProgress(int line);
    bool PrepareNextLine(bool& firstOfBatch);
    bool ToolNeedsMove(const CItem& item);
    void PollThread();
    void CollectThread();
    bool UsesThread() const;

    // run_buttons.cpp: going on from a pause
    bool IsReadyToStep();
    void FollowRunLine();
    bool AdvanceMatrixInitRun();
    void Resume();
    void Step(int direction);
    void StepModify(int direction);
    void StepForward();
    void StepPastEnd();
    void StepBack();
    void PreviewTool();
    bool FinishShownStep();
    void MoveOn(int direction);
    void EnterLine();
    void ShowStep();
    bool StepRunOrAsk();

    // manual_moves.cpp: a stage that the operator moves
    void FinishManualStep();
    void FinishModifyMove();
    void FinishRunMove();
    bool StepThroughHits();
    void StandAtCurrentStep(int subIndex);

    void SetTimer(std::optional<Milliseconds> period);
    void Rearm();
    void SetControls(const RunControls& controls);
    void ShowPausedControls();
    void ShowRunningControls();
    bool IsPaused() const;
    bool IsAt(StepKind kind) const;
    void Update(RunUpdate update, std::optional<LineChange> lines = {});
    void GoToLine(int line);
    void ShowLivePicture();
    void HandJoystickBack();
    void RestoreSpeeds();

    CEngine& m_engine;
    RunListener& m_listener;
    RunControls m_controls;
    std::optional<Milliseconds> m_timer;

    RUN_STRUCT m_position;
    int m_runIndex = 1;
    TimePoint m_stepStart;
    bool m_busy = false;
    bool m_onThread = false;  ///< The run thread has the position.
    Interruption m_interruption = Interruption::None;
    int m_restingLine = kNoLine;    ///< The run line as it was left to the operator.
    bool m_lineAwaitsMove = false;  ///< The run line has started a move, and ends with it.
    bool m_toolPreviewed = false;   ///< Next has shown what the line's tool finds.
    bool m_shownMeasured = false;   ///< The tool on show has measured already, where it stands.
    bool m_oneLineOnly = false;
    bool m_emergencyShown = false;
    std::optional<TimePoint> m_dwellStart;
    std::optional<TimePoint> m_imageShownUntil;
    std::optional<CDPoint> m_stageMapOrigin;
};

}  // namespace kep
