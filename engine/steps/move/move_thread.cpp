/*
 * Carries out queued motion tasks one at a time on a worker thread, and refreshes the stage
 * position during moves and while idle. Callers add tasks and poll the state; each cycle takes the
 * front task, carries it out and then marks the thread idle. m_mutex guards the queue and the
 * state, m_cycle is held for a whole cycle so that Pause can wait for its end, and m_reading keeps
 * position readings apart. Abort does not interrupt the worker: it sets a flag that the watching
 * loops poll.
 */
#include "engine/steps/move/move_thread.h"

#include <cmath>
#include <utility>

#include "engine/core/lists/indexing.h"
#include "engine/engine.h"

namespace kep {
namespace {

constexpr Milliseconds kIdleCycle = 10ms;
constexpr Milliseconds kWatchCycle = 2ms;
/// A controller may go on reporting "done" for a moment after a command.
constexpr Milliseconds kStartTime = 100ms;
constexpr Milliseconds kMoveTimeout = 40s;
constexpr Milliseconds kSlowLimitInterval = 200ms;

// Controller types
constexpr int kCorrectsByDistance = 11;
constexpr int kSlowLimitSwitches = 14;
constexpr int kFirstHoldingPosition = 20;

/// An axis that stops short is sent to its target again, unless it is too far off for that to be
/// a matter of settling.
constexpr int kMostCorrections = 2;
constexpr double kLargestCorrection = 0.1;

// True on the worker alone, so that a Pause called from within a task does not wait for the very
// cycle it is part of.
thread_local bool t_inMoveThread = false;

bool IsMove(TaskType type) {
    return type == TaskType::Move || type == TaskType::MoveToTool || type == TaskType::TwoLegMove;
}

}  // namespace

CMoveThread::CMoveThread(CEngine& engine, ThreadPriority priority)
    : m_engine{engine}, m_motion{*engine.Motion()}, m_axes{engine.GetAxes()} {
    // Read before the worker starts, so FlyPos has a position to give from the beginning if the
    // controller answers.
    ReadPosition();
    m_worker.emplace("move", [this, priority] {
        SetThreadPriority(priority);
        RunMoveThread();
    });
}

int CMoveThread::Add(CTask task) {
    const std::scoped_lock lock{m_mutex};
    m_aborted = false;
    // Numbers run from 1 to kHighestId and then start over: after the highest, the remainder is 0
    // and the next number is 1.
    m_lastId = m_lastId % CTask::kHighestId + 1;
    task.id = m_lastId;
    m_queue.push_back(std::move(task));
    return m_lastId;
}

void CMoveThread::RemoveAll() {
    const std::scoped_lock lock{m_mutex};
    m_queue.clear();
    m_hasMoved = false;
    m_idle = true;
}

void CMoveThread::Abort() {
    const std::scoped_lock lock{m_mutex};
    // A queued stop is kept, or the jog that it is to end would go on.
    std::erase_if(m_queue, [](const CTask& task) { return task.type != TaskType::Stop; });
    m_aborted = true;
    // Ends the watching of the task under way. TakeTask clears it, so a later task is not cut
    // short, while m_aborted lasts until the next Add.
    m_givenUp = true;
}

bool CMoveThread::IsAborted() const {
    const std::scoped_lock lock{m_mutex};
    return m_aborted;
}

bool CMoveThread::IsDone() const {
    const std::scoped_lock lock{m_mutex};
    // The queue is checked too, because a task just added leaves m_idle true until the worker
    // takes it.
    return m_idle && m_queue.empty();
}

bool CMoveThread::HasMoved() const {
    const std::scoped_lock lock{m_mutex};
    return m_hasMoved;
}

TaskType CMoveThread::CurrentType() const {
    const std::scoped_lock lock{m_mutex};
    return m_current.type;
}

std::string CMoveThread::CurrentName() const {
    const std::scoped_lock lock{m_mutex};
    return m_current.name;
}

double CMoveThread::FlyPos(int axis) const {
    const std::atomic<double>* position = ElementAt(m_position, axis);
    return position ? position->load() : 0.0;
}

void CMoveThread::ReadPosition() {
    const std::scoped_lock lock{m_reading};
    // When the controller gives no position, the last known one stays.
    if (const std::optional<StagePosition> position = m_motion.FlyPos()) {
        for (int axis = 0; axis < kMaxAxes; ++axis)
            m_position[axis] = (*position)[axis];
    }
}

void CMoveThread::Pause(bool paused) {
    m_paused = paused;
    // Taking m_cycle waits for the current cycle, with any task in it, to end. The caller can then
    // count on no task being under way until the pause is lifted.
    if (paused && !t_inMoveThread) {
        const std::scoped_lock finished{m_cycle};
    }
}

void CMoveThread::RunMoveThread() {
    t_inMoveThread = true;
    while (!StopRequested()) {
        if (const Milliseconds rest = RunCycle(); rest > 0ms)
            Sleep(rest);
    }
}

Milliseconds CMoveThread::RunCycle() {
    const std::scoped_lock cycle{m_cycle};
    m_motion.SetStick();
    // Queued tasks stay in the queue during a pause.
    if (m_paused)
        return kIdleCycle;
    if (const std::optional<CTask> task = TakeTask()) {
        CarryOut(*task);
        BecomeIdle();
        // The delay after a move is only returned here and slept by the loop, outside m_cycle, so
        // a Pause need not wait for it. By then the thread already counts as idle.
        return IsMove(task->type) && m_delayEnabled ? m_delay.load() : 0ms;
    }
    ReadPosition();
    return kIdleCycle;
}

std::optional<CTask> CMoveThread::TakeTask() {
    const std::scoped_lock lock{m_mutex};
    if (m_queue.empty())
        return std::nullopt;
    m_current = std::move(m_queue.front());
    m_queue.pop_front();
    m_idle = false;
    m_givenUp = false;
    // Stays set over later tasks that are not moves, until RemoveAll clears it.
    m_hasMoved |= IsMove(m_current.type);
    return m_current;
}

/// Whoever then finds the thread done also finds the position at which the task ended.
void CMoveThread::BecomeIdle() {
    ReadPosition();
    const std::scoped_lock lock{m_mutex};
    m_idle = true;
}

void CMoveThread::CarryOut(const CTask& task) {
    switch (task.type) {
    case TaskType::Move:
    case TaskType::MoveToTool: return MoveToPosition(task);
    case TaskType::TwoLegMove: return MoveTwoLegs(task);
    case TaskType::Jog: return m_motion.MoveConstant(task.axis, task.direction, task.speed);
    case TaskType::Stop: return m_motion.Stop(task.axis);
    case TaskType::Home: m_motion.Homing(); return m_motion.StickOn();
    default: return;
    }
}

void CMoveThread::Command(const StagePosition& target, MoveHint hint) {
    m_motion.SetAbsPos(std::span{target}.first(m_axes), hint);
    Sleep(kStartTime);
}

void CMoveThread::MoveToPosition(const CTask& task) {
    m_motion.StickOff();
    m_engine.EnableRepaintTool(true);
    Command(task.position, MoveHint::Ordinary);
    WatchMove(task.position);
    m_motion.WaitMoveDone();

    const RunStatus status = m_engine.GetRunStatus();
    const bool running = m_engine.GetRunFlag() && status != RunStatus::Stopped &&
                         m_engine.GetPauseType() == PauseType::None;
    // StickOn is left out while a program runs on without a pause, except for the controller type
    // with slow limit switches, which gets it after each move.
    if (!running || m_motion.GetType() == kSlowLimitSwitches)
        m_motion.StickOn();
    if (task.type == TaskType::MoveToTool && task.toolNumber > 0 && status != RunStatus::Running)
        m_engine.EnableRepaintTool(true);
}

void CMoveThread::WatchMove(const StagePosition& target) {
    const int controller = m_motion.GetType();
    const TimePoint start = Now();
    TimePoint limitRead = start;
    const auto isOnLimit = [&](int axis) {
        if (controller == kSlowLimitSwitches && Since(limitRead) <= kSlowLimitInterval)
            return false;
        if (m_motion.IfLimitHit(axis))
            return true;
        limitRead = Now();
        return false;
    };

    std::array<AxisWatch, kMaxAxes> watches;
    const auto isOver = [&] {
        ReadPosition();
        bool done = true;
        // Giving up is checked before each axis, since IsInPosition may itself send a new command.
        for (int axis = 0; axis < m_axes && !IsGivenUp(); ++axis) {
            // On these types an axis that has once arrived is not asked again. On the others it
            // is, because a correction can set it moving anew.
            const bool holds = controller >= kFirstHoldingPosition && watches[axis].arrived;
            if (!holds && !isOnLimit(axis))
                done &= IsInPosition(axis, target[axis], watches[axis]);
        }
        return done || IsGivenUp() || m_motion.IfLimitHit();
    };
    WaitUntil(isOver, kMoveTimeout, kWatchCycle);
}

bool CMoveThread::IsInPosition(int axis, double target, AxisWatch& watch) {
    watch.arrived = m_motion.IfMoveDone(axis);
    const int controller = m_motion.GetType();
    const bool corrects = controller != kSlowLimitSwitches && controller < kFirstHoldingPosition;
    // Without corrections, or once they are used up, the controller's own report decides.
    if (!watch.arrived || !corrects || watch.corrections >= kMostCorrections)
        return watch.arrived;

    // Read now: the axis may have been moving still at the last reading.
    const double error = target - m_motion.FlyPos(axis).value_or(FlyPos(axis));
    // An error of 0.05 is corrected, one of 0.3 is not. Setting the count to its limit then keeps
    // later polls from trying, and the axis passes as arrived.
    if (std::abs(error) > kLargestCorrection) {
        watch.corrections = kMostCorrections;
        return true;
    }
    // One type takes the distance left, the others the target itself: for target 10 read at 9.95,
    // SetPos gets 0.05 and SetAbsPos gets 10.
    if (controller == kCorrectsByDistance)
        m_motion.SetPos(axis, error);
    else
        m_motion.SetAbsPos(axis, target);
    // The first correction returns false, so the watch goes on until the axis reports done again.
    // The second returns true with its command just sent; WaitMoveDone in MoveToPosition then
    // waits for that.
    return ++watch.corrections >= kMostCorrections;
}

void CMoveThread::MoveTwoLegs(const CTask& task) {
    Command(task.position, MoveHint::Ordinary);
    const TimePoint start = Now();
    WatchLeg(start);
    // After an Abort the second leg is skipped, but Stop and StickOn below still follow, so the
    // axes are halted in either case.
    if (!IsGivenUp()) {
        Command(task.secondPosition, MoveHint::SecondLeg);
        WatchLeg(start);
    }
    m_motion.Stop();
    m_motion.StickOn();
}

/// One time limit covers both legs.
void CMoveThread::WatchLeg(TimePoint start) {
    const auto isOver = [this] {
        ReadPosition();
        bool done = true;
        // An axis on its limit counts as done, as it can get no further. No corrections are sent
        // here, unlike in WatchMove.
        for (int axis = 0; axis < m_axes; ++axis)
            done &= m_motion.IfLimitHit(axis) || m_motion.IfMoveDone(axis);
        return done || IsGivenUp();
    };
    // The second leg gets what the first has left: after 15 s, 25 s of the 40 s remain.
    WaitUntil(isOver, kMoveTimeout - Since(start), kWatchCycle);
}

}  // namespace kep
