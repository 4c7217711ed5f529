// The move thread, which works through a queue of stage moves and samples the position meanwhile,
// and the flags by which a step leaves a move of its own for the run to wait for.
#pragma once

#include <chrono>
#include <span>
#include <string>

#include "engine/core/facet.h"

namespace kep {

class CTask;
enum class TaskType;

/// Which step has left the stage moving, and so what happens when it stops.
enum class MoveMode {
    None = 0,
    MoveTo = 1,  ///< The run goes on with the next line.
    ScanTo = 2,  ///< Likewise.
    Tool = 3,    ///< The line runs again, and its tool measures.
};

class MoveThreadFacet : public Facet<MoveThreadFacet> {
public:
    MoveThreadFacet();

    /// `priority` runs from 0, the lowest, to 4. Needs a started engine with a motion controller.
    virtual void StartMoveThread(int priority);
    virtual void StopMoveThread();
    /// Whether there is a move thread. Without one, all below does nothing and answers "done".
    bool IfInMoveThread() const;
    bool IfRunMoveThread() const;

    /// Returns the task's id, from 1 to 30000 and round again; -1 without a thread.
    int AddMoveThreadTask(CTask task);
    /// Drops the queued tasks. A move under way goes on, but is no longer waited for.
    void RemoveMoveThreadTask();
    /// Drops the queued tasks and gives up the move being watched.
    void AbortTask();
    /// False from AbortTask until the next task is queued.
    bool IfRunMoveTask() const;
    /// Idle, with nothing queued.
    bool IfMoveThreadDone() const;
    /// No move has been started since the queue was last removed.
    bool IfMoveThreadIdle() const;
    /// Of the task taken last.
    TaskType GetMoveThreadType() const;
    std::string GetMoveTaskName() const;

    /// A paused thread takes no task and reads no position.
    void PauseMoveThread(bool paused);
    bool IfMoveThreadPaused() const;
    /// A rest after each move, during which the thread counts as done.
    void EnableMoveDelay(bool on);
    void SetMoveDelay(std::chrono::milliseconds delay);

    /// The position of an axis as the thread last read it.
    double FlyMoveThreadPos(int axis) const;
    /// Reads it now, for one who has moved the stage past the thread.
    void UpdateFlyMoveThreadPos();

    // Kept for the move steps, with or without a thread. The spans hold an entry an axis.
    void GetMovePos1(std::span<double> position) const;
    void SetMovePos1(std::span<const double> position);
    void GetMoveSpeed(std::span<double> speeds) const;
    void SetMoveSpeed(std::span<const double> speeds);
    void EnableWaitMove(bool on);
    bool IfWaitMove() const;
    void SetMoveMode(MoveMode mode);
    MoveMode GetMoveMode() const;

    /// On models from 1000, finds the measurement by which a repeated part is adjusted.
    void CheckAdjustDataZero();
    /// Its name, or empty.
    const std::string& GetAdjustDataZero() const;

private:
    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
