// Running a program, and the state through which its driver and its steps speak to each other.
#pragma once

#include <chrono>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/facet.h"
#include "engine/core/modes.h"

namespace kep {

class CItem;
struct RUN_STRUCT;

/// How far the run line had got when the run stopped, and so what going on means.
enum class LineProgress {
    Ahead,  ///< It is still to run, or to run on, in the ordinary way.
    Shown,  ///< It has stopped the run, or is on show: it is finished where the stage now stands.
    Done,
};

class RunFacet : public Facet<RunFacet> {
public:
    RunFacet();

    // The frame of a run

    /// Resets what the last run left and enters the run mode. False when the program may not run;
    /// the operator has been told why.
    virtual bool InitRun();
    /// Closes one pass through the program. This is when its results are output.
    void InitRepeat();
    virtual void EndRun();
    /// Refuses a loop that closes before it opens, and loads the programs that this one calls.
    virtual bool CheckValidStruct();

    // Running a line. False stops the run.

    /// The line's internal items first, then its own step. While a move is under way it returns
    /// early with the sub-index on an internal item, to be called again when the stage stands.
    virtual bool Run(RUN_STRUCT& position);
    /// The same for a stage that is moved by hand.
    virtual bool RunManual(RUN_STRUCT& position);
    /// Runs a whole line from a fresh position.
    virtual bool Run(int line);
    /// For the host, which runs the section of that number. The engine itself has nothing to do.
    virtual bool Run(std::string_view section);
    virtual bool RunProduction(RUN_STRUCT& position);
    /// Runs only the part of the line that the sub-index names.
    virtual bool StepRun(RUN_STRUCT& position);
    virtual bool StepRunManual(RUN_STRUCT& position);

    /// Moves the position one internal item or one line in its direction; false without a step.
    bool IndexStep(RUN_STRUCT& position);
    /// The line's next internal item, else the number of its sources; -1 when it has no sources.
    int NextIndex(const RUN_STRUCT& position) const;
    /// At the end of a called program or section, goes to the line after the call; else false.
    bool ReturnToCaller(RUN_STRUCT& position);
    /// Whether the stage is within ten pixels of `target` on every axis.
    bool IfInDeadbank(std::span<const double> target);

    /// How a step waits. False when the time is up, or when the operator pauses or cancels the run;
    /// a step that then returns false is run again on Go.
    bool WaitInStep(const std::function<bool()>& condition, std::chrono::milliseconds timeout);
    /// True when the whole time has passed.
    bool SleepInStep(std::chrono::milliseconds duration);
    /// Ends those waits, and any that begin until it is lifted.
    void InterruptStep(bool interrupted);
    bool IfStepInterrupted() const;

    /// The thread runs lines from the run line for as long as the status is Running.
    virtual void StartRunThread();
    /// Ends the thread's waits and lets its line return. Does nothing when there is no thread.
    virtual void StopRunThread();
    bool IfRunThreadBusy() const;

    // The state of the run

    RUN_STRUCT& GetRunStruct();
    void SetRunStruct(const RUN_STRUCT& position);

    RunStatus GetRunStatus() const;
    void SetRunStatus(RunStatus status);
    RunType GetRunType() const;
    void SetRunType(RunType type);
    PauseType GetPauseType() const;
    void SetPauseType(PauseType type);
    std::string GetPauseString() const;
    void SetPauseString(std::string text);
    /// Whether the operator has a run going, be it paused or between two steps.
    bool GetRunFlag() const;
    void SetRunFlag(bool running);

    /// In a run, the line being run; while teaching, the last line; otherwise the active line.
    int GetRunLine() const;
    /// The active line follows.
    void SetRunLine(int line);

    /// The number of the part being measured.
    int GetRunCounter() const;
    void SetRunCounter(int count);
    /// Raised when the run counter changes; the statistics output lowers it.
    bool IfHeaderNeeded() const;
    void SetHeaderNeeded(bool needed);
    /// Below 0: without end.
    int GetRepeatTotal() const;
    void SetRepeatTotal(int total);
    /// From 1.
    int GetRepeatCur() const;
    void SetRepeatCur(int repeat);
    /// The name under which a result is filed in this repeat, such as Circle1-3.
    std::string GetRunTimeName(std::string_view name) const;

    bool CanStepNext() const;
    bool CanStepPrevious() const;
    void CheckStepFlag(const RUN_STRUCT& position);
    /// Set while a tool step waits for its move to end before it measures.
    bool IfInToolProcess() const;
    void SetToolProcessFlag(bool pending);
    /// A step that this run has not yet run still holds the figures of the part before; they are
    /// not to be shown as this part's. True outside a run.
    bool IfRunInThisRun(const CItem& item) const;
    void NoteRunInThisRun(const CItem& item);
    LineProgress GetLineProgress() const;
    void SetLineProgress(LineProgress progress);
    /// While this is set the run stays on its line, and runs it again at every tick.
    void EnableWaitMessage(bool on);
    bool IfWaitMessage() const;
    /// Kept for whoever set the wait; the run itself reads neither.
    void SetWaitMessageMessageType(int type);
    int GetWaitMessageMessageType() const;
    void SetWaitMessageMessage(std::string message);
    std::string GetWaitMessageMessage() const;

private:
    void ForgetWhatWasRun();

    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
