/*
 * Drives a program on a worker thread, line after line, and at its end asks ReturnToCaller whether
 * a calling program or section goes on. A line is run again and again until IsLineOver accepts it,
 * and before each try WaitForTurn gives way to other threads and waits for the stage. Other
 * threads end the run through the run status, which is looked at after every wait. When a line
 * stops the run, the position goes back to the engine, where the next thread picks it up.
 */
#include "engine/steps/run/run_thread.h"

#include "engine/engine.h"
#include "engine/steps/run/line_progress.h"
#include "platform/threads/clock.h"
#include "platform/threads/engine_lock.h"
#include "platform/threads/thread_priority.h"

namespace kep {
namespace {

constexpr Milliseconds kMessagePolling = 10ms;

}  // namespace

// The worker starts inside this initializer, so it has to be declared after the members that its
// function uses.
CRunThread::CRunThread(CEngine& engine) : m_engine{engine}, m_worker{"run", [this] { Run(); }} {}

void CRunThread::Run() {
    SetThreadPriority(ThreadPriority::High);
    const EngineLock lock;
    // Tested under the lock, since the status may have changed while the thread waited for it.
    if (m_engine.GetRunStatus() != RunStatus::Running)
        return;
    m_engine.SetRunFlag(true);
    m_position = m_engine.GetRunStruct();
    // The run line overrides the stored line, while the stored sub-index is kept.
    m_position.m_nLine = m_engine.GetRunLine();

    do {
        for (; m_position.m_nLine < m_engine.GetTotal(); ++m_position.m_nLine) {
            if (!RunLine())
                return m_engine.SetRunStruct(m_position);
        }
    } while (m_engine.ReturnToCaller(m_position));
    // A run line equal to the total makes SetRunLine put the active line back to 0.
    m_engine.SetRunLine(m_engine.GetTotal());
    m_engine.SetRunStatus(RunStatus::Finished);
}

bool CRunThread::RunLine() {
    const int line = m_position.m_nLine;
    m_engine.SetRunLine(line);
    m_engine.SetLineProgress(LineProgress::Ahead);
    // A move that is pending already is that of a line which Go has finished.
    for (bool begun = false; !begun || !IsLineOver(m_engine, m_position); begun = true) {
        if (!WaitForTurn())
            return false;
        // EndStepMove is called on every pass, but its answer can end the line only once the line
        // has been run here.
        if (EndStepMove(m_engine) && begun)
            break;
        if (!m_engine.Run(m_position)) {
            NoteStop(m_engine, m_position);
            m_engine.SetRunStatus(RunStatus::Stopped);
            return false;
        }
    }
    // The break is compared with the line as it was on entry, because running a step may change
    // the position. The run stops after the break line has run, not before it.
    if (line != m_engine.GetBreakLine())
        return true;
    NoteBreak(m_engine, m_position);
    m_engine.SetRunStatus(RunStatus::Stopped);
    return false;
}

/// Lets the other threads have the engine, and waits for the stage and for a step's timer.
bool CRunThread::WaitForTurn() {
    EngineLock::Yield();
    if (m_engine.IfWaitMessage())
        Sleep(kMessagePolling);
    // A stop also ends this wait, so the status has to be asked again to tell the two apart.
    WaitUntil(
        [this] { return IsStopped() || (m_engine.IfWaitTimeDone() && !IsStageBusy(m_engine)); },
        kForever);
    return !IsStopped();
}

bool CRunThread::IsStopped() const {
    const RunStatus status = m_engine.GetRunStatus();
    return status == RunStatus::Stopped || status == RunStatus::Halted || StopRequested();
}

}  // namespace kep
