/*
 * Stands between the engine and an optional move thread, and keeps a few values that the move
 * steps leave for one another. Calls for the thread are passed on when it exists; without it they
 * do nothing, and the questions answer done, idle and paused. A task is compared with the stage's
 * travel here before it joins the thread's queue. Positions, speeds, the wait flag and the mode
 * are only stored, and outlast a stop and restart of the thread. StartMoveThread has to succeed
 * before a task can be queued.
 */
#include "engine/steps/move_thread_facet.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <array>
#include <memory>
#include <ranges>
#include <system_error>
#include <utility>

#include "devbase/motion/motion.h"
#include "devbase/motion/stage_travel.h"
#include "engine/core/engine_text.h"
#include "engine/core/lists/indexing.h"
#include "engine/core/message_box.h"
#include "engine/core/program/step.h"
#include "engine/engine.h"
#include "engine/steps/flow/while_step.h"
#include "engine/steps/move/move_thread.h"
#include "platform/log.h"

namespace kep {
namespace {

constexpr int kFirstAdjustingModel = 1000;
// Indexed by priorities 0 to 3. Priority 4 has no entry and gets Highest, the fallback that
// StartMoveThread passes.
constexpr std::array kPriorities{ThreadPriority::Lowest, ThreadPriority::Low,
                                 ThreadPriority::Normal, ThreadPriority::High};

/// The last guard: whoever queues it, no move leaves for a target that the stage cannot reach.
bool IsReachable(CMotion* motion, const CTask& task) {
    if (!motion)
        return true;
    switch (task.type) {
    case TaskType::Move:
    case TaskType::MoveToTool: return IsWithinTravel(*motion, task.position);
    // Both ends are tested before the task is queued, so a bad second position also keeps the
    // first leg from starting.
    case TaskType::TwoLegMove:
        return IsWithinTravel(*motion, task.position) &&
               IsWithinTravel(*motion, task.secondPosition);
    // Jog, Stop, Home and Probe are not judged by a target, so what their position holds must not
    // refuse them.
    default: return true;
    }
}

// Copies as many entries as the shortest of the two spans and the axis count allow. With 3 axes
// and a caller's span of 2, 2 values are copied; entries of the target beyond that keep their old
// values.
void CopyAxes(std::span<const double> from, std::span<double> to, int axes) {
    std::copy_n(from.begin(), std::min({CountOf(from), CountOf(to), axes}), to.begin());
}

}  // namespace

// A null thread is what the methods below take as the sign that there is no move thread.
struct MoveThreadFacet::State {
    std::unique_ptr<CMoveThread> thread;
    StagePosition firstPosition{};
    StagePosition speeds{};
    bool waitMove = false;
    MoveMode mode = MoveMode::None;
    std::string adjustingStep;
};

MoveThreadFacet::MoveThreadFacet() = default;

void MoveThreadFacet::StartMoveThread(int priority) {
    // A second start leaves the running thread and its queue alone. CMoveThread holds a reference
    // to the motion controller, so it cannot be made without one.
    if (m_state->thread || !Engine().Motion())
        return;
    // If the system refuses a thread, the assignment never happens and the pointer stays null, so
    // the engine carries on as without a move thread.
    try {
        m_state->thread = std::make_unique<CMoveThread>(
            Engine(), ValueAt(kPriorities, priority, ThreadPriority::Highest));
    } catch (const std::system_error&) {
        EngineMessageBox(GetTextEntry(EngineText::CreateThreadFailed));
    }
}

void MoveThreadFacet::StopMoveThread() {
    // Taken out first, because other threads have the engine while this one is joined.
    const std::unique_ptr<CMoveThread> ending = std::move(m_state->thread);
}

bool MoveThreadFacet::IfInMoveThread() const {
    return m_state->thread != nullptr;
}

bool MoveThreadFacet::IfRunMoveThread() const {
    return IfInMoveThread();
}

int MoveThreadFacet::AddMoveThreadTask(CTask task) {
    if (!m_state->thread)
        return CTask::kNoId;
    // A refused task returns the same id as a missing thread, so the caller cannot tell the two
    // apart by it.
    if (!IsReachable(Engine().Motion(), task)) {
        Log(fmt::format("A move to ({:g}) is outside the stage's travel, and is not made.",
                        fmt::join(task.position, ", ")));
        return CTask::kNoId;
    }
    return m_state->thread->Add(std::move(task));
}

void MoveThreadFacet::RemoveMoveThreadTask() {
    if (m_state->thread)
        m_state->thread->RemoveAll();
}

void MoveThreadFacet::AbortTask() {
    if (m_state->thread)
        m_state->thread->Abort();
}

bool MoveThreadFacet::IfRunMoveTask() const {
    return m_state->thread && !m_state->thread->IsAborted();
}

bool MoveThreadFacet::IfMoveThreadDone() const {
    return !m_state->thread || m_state->thread->IsDone();
}

bool MoveThreadFacet::IfMoveThreadIdle() const {
    return !m_state->thread || !m_state->thread->HasMoved();
}

TaskType MoveThreadFacet::GetMoveThreadType() const {
    return m_state->thread ? m_state->thread->CurrentType() : TaskType::Idle;
}

std::string MoveThreadFacet::GetMoveTaskName() const {
    return m_state->thread ? m_state->thread->CurrentName() : "";
}

void MoveThreadFacet::PauseMoveThread(bool paused) {
    if (m_state->thread)
        m_state->thread->Pause(paused);
}

bool MoveThreadFacet::IfMoveThreadPaused() const {
    return !m_state->thread || m_state->thread->IsPaused();
}

void MoveThreadFacet::EnableMoveDelay(bool on) {
    if (m_state->thread)
        m_state->thread->EnableDelay(on);
}

void MoveThreadFacet::SetMoveDelay(Milliseconds delay) {
    if (m_state->thread)
        m_state->thread->SetDelay(delay);
}

double MoveThreadFacet::FlyMoveThreadPos(int axis) const {
    return m_state->thread ? m_state->thread->FlyPos(axis) : 0.0;
}

void MoveThreadFacet::UpdateFlyMoveThreadPos() {
    if (m_state->thread)
        m_state->thread->ReadPosition();
}

void MoveThreadFacet::GetMovePos1(std::span<double> position) const {
    CopyAxes(m_state->firstPosition, position, Engine().GetAxes());
}

void MoveThreadFacet::SetMovePos1(std::span<const double> position) {
    CopyAxes(position, m_state->firstPosition, Engine().GetAxes());
}

void MoveThreadFacet::GetMoveSpeed(std::span<double> speeds) const {
    CopyAxes(m_state->speeds, speeds, Engine().GetAxes());
}

void MoveThreadFacet::SetMoveSpeed(std::span<const double> speeds) {
    CopyAxes(speeds, m_state->speeds, Engine().GetAxes());
}

void MoveThreadFacet::EnableWaitMove(bool on) {
    m_state->waitMove = on;
}

bool MoveThreadFacet::IfWaitMove() const {
    return m_state->waitMove;
}

void MoveThreadFacet::SetMoveMode(MoveMode mode) {
    m_state->mode = mode;
}

MoveMode MoveThreadFacet::GetMoveMode() const {
    return m_state->mode;
}

/// It is the last circle or point that is measured before the end of a loop over positions.
void MoveThreadFacet::CheckAdjustDataZero() {
    const CEngine& engine = Engine();
    if (engine.GetSystem() < kFirstAdjustingModel)
        return;
    // Cleared before the search, so a program without such a loop or measurement leaves the name
    // empty and not that of an earlier search.
    m_state->adjustingStep.clear();
    bool inLoop = false;
    // Going upwards, the While that closes a loop comes before its body, and the first measurement
    // met is the last one in program order. For Do, MeasureCircle, MeasurePoint, While, the name
    // is that of MeasurePoint.
    for (const int line : LinesFrom(engine, 0) | std::views::reverse) {
        const CItem* item = engine.GetItem(line);
        const StepKind kind = item ? item->m_wKind : StepKind::None;
        // Loops that merely count do not start the search.
        if (kind == StepKind::While && WhileStep{*item}.Type() != LoopType::Counted)
            inLoop = true;
        if (inLoop && (kind == StepKind::MeasureCircle || kind == StepKind::MeasurePoint)) {
            m_state->adjustingStep = item->m_strName;
            return;
        }
    }
}

const std::string& MoveThreadFacet::GetAdjustDataZero() const {
    return m_state->adjustingStep;
}

}  // namespace kep
