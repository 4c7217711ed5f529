// A stage that the operator moves: a tool step asks for its move and stops, and measures when the
// operator says that the stage is there.
#include "engine/core/lists/indexing.h"
#include "engine/core/records/item.h"
#include "engine/engine.h"
#include "engine/steps/stepper/run_stepper.h"

namespace kep {

void RunStepper::ShowManualPositioning() {
    const EngineLock lock;
    SetTimer({});
    SetControls({.group = RunControls::Group::ManualMove});
    m_listener.Request(WindowRequest::ShowToolPanel);
    m_listener.Request(WindowRequest::RepaintStatus);
}

/// False when the step asks for a move.
bool RunStepper::StepRunOrAsk() {
    if (m_engine.StepRun(m_position) || !m_engine.IfWaitManualMove())
        return true;
    ShowManualPositioning();
    Update(RunUpdate::Display);
    return false;
}

/// Runs the line's remaining tools, and leaves the position on the step itself. False when one of
/// them asks for a move.
bool RunStepper::StepThroughHits() {
    const CItem* item = m_engine.GetItem(m_position.m_nLine);
    for (;;) {
        m_position.m_nSubIndex = m_engine.NextIndex(m_position);
        if (m_position.m_nSubIndex < 0 || m_position.m_nSubIndex == CountOf(item->m_arrName))
            return true;
        if (!StepRunOrAsk())
            return false;
    }
}

void RunStepper::StandAtCurrentStep(int subIndex) {
    m_position = {.m_bMove = true,
                  .m_bProcess = true,
                  .m_nLine = m_engine.GetItemLine(),
                  .m_nSubIndex = subIndex};
}

/// The run status tells FinishMove whether the step has tools of its own to go through.
void RunStepper::ManualStep() {
    const Operation operation{*this};
    if (!operation)
        return;
    StandAtCurrentStep(RUN_STRUCT::kWholeLine);
    const bool hasSources = m_engine.IsKindofFeature(m_position.m_nLine) != StepCategory::Tool &&
                            m_engine.NextIndex(m_position) >= 0;
    const bool asked =
        hasSources ? !StepThroughHits() : !m_engine.Run(m_position) && m_engine.IfWaitManualMove();
    if (!asked)
        return;
    m_engine.SetMode(WorkMode::ManualRun);
    m_engine.SetRunStatus(hasSources ? RunStatus::Running : RunStatus::Finished);
    ShowManualPositioning();
}

void RunStepper::FinishMove() {
    const Operation operation{*this};
    if (!operation)
        return;
    m_engine.SetFeatureString({}, FeatureString::Picks);
    const WorkMode mode = m_engine.GetMode();
    if (mode == WorkMode::ManualRun)
        FinishManualStep();
    else if (mode == WorkMode::Modify)
        FinishModifyMove();
    else if (mode == WorkMode::Run && m_engine.IfWaitManualMove())
        FinishRunMove();
}

void RunStepper::FinishManualStep() {
    if (m_engine.GetRunStatus() == RunStatus::Finished) {
        m_engine.Run(m_position);
    } else {
        m_engine.StepRun(m_position);
        if (!StepThroughHits())
            return;
        m_engine.StepRun(m_position);
    }
    m_engine.SetMode(WorkMode::Idle);
    m_engine.EnableWaitManualMove(false);
    m_engine.SetPauseType(PauseType::None);
    SetControls({});
    m_listener.Request(WindowRequest::RepaintStatus);
    Update(RunUpdate::Tool);
}

void RunStepper::FinishModifyMove() {
    StandAtCurrentStep(m_engine.GetModifyIndex());
    m_engine.StepRun(m_position);
    Update(RunUpdate::Tool);
    SetControls({});
    m_listener.Request(WindowRequest::ResumeModify);
}

void RunStepper::FinishRunMove() {
    m_engine.StepRun(m_position);
    if (!StepThroughHits())
        return;
    // A step whose tools have measured has yet to run itself, at the next tick or on Next.
    const bool stepIsAhead = m_position.m_nSubIndex >= 0;
    LineProgress progress = stepIsAhead || !IsPaused() ? LineProgress::Ahead : LineProgress::Shown;
    if (m_position.m_nLine == 0 && IsPaused()) {
        m_engine.StepRun(m_position);
        progress = stepIsAhead ? LineProgress::Done : LineProgress::Shown;
    }
    m_engine.SetLineProgress(progress);
    m_restingLine = m_engine.GetRunLine();
    ShowRunButtons();
    Update(RunUpdate::Everything, LineChange{m_position.m_nLine, m_position.m_nLine});
}

}  // namespace kep
