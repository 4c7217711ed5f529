// The thread that carries out move tasks, one after another. It never takes the engine lock, and
// of the engine it touches only what is atomic. Any thread may call it.
#pragma once

#include <array>
#include <atomic>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "engine/steps/move_task.h"
#include "platform/threads/clock.h"
#include "platform/threads/thread_priority.h"
#include "platform/threads/worker.h"

namespace kep {

class CEngine;

class CMoveThread {
public:
    /// Starts at once, knowing where the stage is. The engine has a motion controller.
    CMoveThread(CEngine& engine, ThreadPriority priority);

    int Add(CTask task);
    void RemoveAll();
    void Abort();
    bool IsAborted() const;
    bool IsDone() const;
    bool HasMoved() const;
    TaskType CurrentType() const;
    std::string CurrentName() const;

    /// A pause returns once the thread has finished the task or reading it was at, so that the
    /// caller may have the stage and its configuration to itself.
    void Pause(bool paused);
    bool IsPaused() const { return m_paused; }
    void EnableDelay(bool on) { m_delayEnabled = on; }
    void SetDelay(Milliseconds delay) { m_delay = delay; }

    double FlyPos(int axis) const;
    void ReadPosition();

private:
    struct AxisWatch {
        bool arrived = false;
        int corrections = 0;
    };

    void RunMoveThread();
    /// How long to rest before the next cycle.
    Milliseconds RunCycle();
    std::optional<CTask> TakeTask();
    void CarryOut(const CTask& task);
    void MoveToPosition(const CTask& task);
    void WatchMove(const StagePosition& target);
    bool IsInPosition(int axis, double target, AxisWatch& watch);
    void MoveTwoLegs(const CTask& task);
    void WatchLeg(TimePoint start);
    void Command(const StagePosition& target, MoveHint hint);
    bool IsGivenUp() const { return m_givenUp || StopRequested(); }
    void BecomeIdle();

    CEngine& m_engine;
    CMotion& m_motion;
    const int m_axes;

    mutable std::mutex m_mutex;  ///< Over the members down to the blank line.
    std::deque<CTask> m_queue;
    CTask m_current{.type = TaskType::Idle};
    int m_lastId = 0;
    bool m_idle = true;
    bool m_hasMoved = false;
    bool m_aborted = false;

    std::mutex m_cycle;  ///< Held through each cycle of the thread, but not through its rests.
    std::atomic<bool> m_givenUp = false;  ///< Holds for the current task alone.
    std::atomic<bool> m_paused = false;
    std::atomic<bool> m_delayEnabled = false;
    std::atomic<Milliseconds> m_delay{0ms};
    std::mutex m_reading;  ///< Keeps an older reading from being stored over a newer one.
    std::array<std::atomic<double>, kMaxAxes> m_position{};

    std::optional<Worker> m_worker;  ///< Last, so that it ends first.
};

}  // namespace kep
