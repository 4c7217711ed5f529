// Running a Tool step while the move thread has the stage. The step queues its move and returns;
// `EndRun` measures when the line is run again.

#include "engine/core/control.h"
#include "engine/devices/step_lights.h"
#include "engine/engine.h"
#include "engine/steps/move_task.h"
#include "engine/toolkinds/steps/tool_machine.h"
#include "engine/toolkinds/steps/tool_run.h"
#include "engine/tools/base/image_tool.h"

namespace kep {

ToolOutcome ToolRun::RunMoveThread() {
    SetZoom();
    RestoreLights(m_engine, m_item);
    ForgetNegligiblePartAngle(LineOfStep());
    LoadTool();

    if (IsInPlace()) {
        MeasureInPlace();
        return Finish();
    }
    if (!NeedsOperator())
        return QueueOrMeasure();
    return m_engine.GetMoveType() == MoveType::Manual ? MeasureByHand() : RunAttended();
}

/// What the operator has aligned in the first repeat serves for the others.
bool ToolRun::NeedsOperator() const {
    if (m_control.pauseFirstRepeat && m_engine.GetRepeatCur() > 1 && m_engine.GetRepeatTotal() > 1)
        return false;
    return m_engine.GetMoveType() == MoveType::Manual || IsPauseTool() ||
           (m_control.pauseFirstTool && m_step.ToolNumber() == ToolStep::kFirstTool);
}

CDPoint ToolRun::QueuedTarget() const {
    return Is(ToolType::Crosshair) ? Target() : HoldingFocus(Target());
}

ToolOutcome ToolRun::QueueOrMeasure() {
    if (!MayMove())
        return MeasureWithoutQueuing();
    const CDPoint target = QueuedTarget();
    if (Is(ToolType::Focus)) {
        MoveBesideThread(m_engine, target, 200ms);
        return MeasureWithoutQueuing();
    }
    if (m_engine.IfInDeadbank(ToStagePosition(target)))
        return MeasureWithoutQueuing();
    if (!IsReachable(target))
        return ToolOutcome::Failed;

    if (!m_tool.IfInView())
        m_engine.AddMoveThreadTask({.type = TaskType::MoveToTool,
                                    .toolNumber = static_cast<int>(m_step.ToolNumber()),
                                    .position = ToStagePosition(target)});
    ActivateTool();
    return ToolOutcome::Pending;
}

/// A focus sweep is left to `EndRun`, so that it is made only once.
ToolOutcome ToolRun::MeasureWithoutQueuing() {
    Settle();
    m_engine.UpdateDisplay();
    ShowTool(Placing::AtTarget);
    if (Is(ToolType::Focus))
        return Finish();
    if (!m_run.m_bProcess)
        return ToolOutcome::Done;
    return MeasureOrPause(Focusing::ByImage) ? Finish() : ToolOutcome::Failed;
}

ToolOutcome ToolRun::RunAttended() {
    if (!InRunMode()) {
        if (!m_tool.IfInView())
            MoveBesideThread(m_engine, QueuedTarget());
        ShowTool(Placing::AsStored);
        Measure();
        return Finish();
    }
    if (m_engine.GetPauseType() != PauseType::None) {
        // The run paused while the stage was still on its way, so nothing has been measured yet.
        if (m_run.m_bProcess)
            Measure();
        EndPause();
        return Finish();
    }
    ShowTool(Placing::AsStored);
    if (!IsReachable(QueuedTarget()))
        return ToolOutcome::Failed;
    m_engine.AddMoveThreadTask(
        {.type = TaskType::MoveToTool, .position = ToStagePosition(QueuedTarget())});
    const ToolOutcome paused = Pause();
    ActivateTool();
    return paused;
}

ToolOutcome ToolRun::EndRun() {
    Settle();
    m_engine.UpdateDisplay();
    m_engine.EnableWaitManualMove(false);
    if (m_engine.GetPauseType() == PauseType::Operator)
        EndOperatorPause(m_engine);
    if (!m_run.m_bProcess)
        return ToolOutcome::Done;
    if (!MeasureOrPause(Focusing::ByImage))
        return ToolOutcome::Failed;

    TakeFocusHeight();
    if (m_control.pauseFirstRepeat && m_engine.GetRepeatCur() == 1 &&
        m_engine.GetRepeatTotal() > 1) {
        KeepStagePosition();
        StoreActiveTool(m_engine, m_item);
    }
    return Finish();
}

}  // namespace kep
