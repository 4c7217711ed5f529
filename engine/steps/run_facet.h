// Running a program, and the state through which its driver and its steps speak to each other.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/facet.h"
#include "engine/core/modes.h"

namespace kep {

struct RUN_STRUCT;

class RunFacet : public Facet<RunFacet> {
public:
    RunFacet();

    /// Runs the line of the position, its internal items first. False stops the run.
    virtual bool Run(RUN_STRUCT& position);
    /// Runs a line from a fresh position.
    virtual bool Run(int line);
    /// For the host, which runs the section of that number. The engine itself has nothing to do.
    virtual bool Run(std::string_view section);
    virtual bool RunProduction(RUN_STRUCT& position);

    virtual void StartRunThread();
    /// Waits for the line in progress. Does nothing when there is no run thread.
    virtual void StopRunThread();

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

private:
    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
