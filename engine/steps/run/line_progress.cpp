#include "engine/steps/run/line_progress.h"

#include "devbase/motion/motion.h"
#include "engine/core/run_struct.h"
#include "engine/core/step_kind.h"
#include "engine/engine.h"

namespace kep {

bool IsStageBusy(CEngine& engine) {
    return !engine.IfMoveThreadDone() ||
           (engine.IfWaitMove() && engine.Motion() && !engine.Motion()->IfMoveDone());
}

bool IsLineOver(CEngine& engine, const RUN_STRUCT& position) {
    return position.m_nSubIndex < 0 && engine.IfMoveThreadDone() && !engine.IfInToolProcess() &&
           !engine.IfWaitMove() && !engine.IfWaitMessage();
}

bool EndStepMove(CEngine& engine) {
    if (!engine.IfWaitMove() || engine.GetMoveMode() == MoveMode::Tool)
        return false;
    engine.EnableWaitMove(false);
    engine.SetMoveMode(MoveMode::None);
    return true;
}

void DropWaits(CEngine& engine) {
    engine.EnableWaitMove(false);
    engine.SetMoveMode(MoveMode::None);
    engine.SetToolProcessFlag(false);
    engine.EnableWaitManualMove(false);
    engine.EnableWaitTime(false);
    engine.EnableWaitMessage(false);
}

void NoteStop(CEngine& engine, RUN_STRUCT& position) {
    // A measurement out of tolerance has filed its results, and must not file them again.
    if (engine.GetPauseType() == PauseType::OutOfTolerance && position.m_nSubIndex < 0)
        return engine.SetLineProgress(LineProgress::Done);
    const bool interrupted = engine.IfStepInterrupted() && engine.GetPauseType() == PauseType::None;
    if (interrupted && position.m_nSubIndex >= 0)
        --position.m_nSubIndex;
    engine.SetLineProgress(interrupted ? LineProgress::Ahead : LineProgress::Shown);
}

void NoteBreak(CEngine& engine, const RUN_STRUCT& position) {
    if (!IsLineOver(engine, position))
        return engine.SetLineProgress(LineProgress::Ahead);
    // A tool measures once more on Go, as the operator may have adjusted it. Any other step would
    // file its results or count its loop twice.
    const bool isTool = engine.IsKindofFeature(engine.GetRunLine()) == StepCategory::Tool;
    engine.SetLineProgress(isTool ? LineProgress::Shown : LineProgress::Done);
}

}  // namespace kep
