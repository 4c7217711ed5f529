// Running a Tool step on a stage that is moved by hand. The step says where to go and stops the
// run, and measures when the operator goes on. A tool that finds nothing does not stop it.

#include <fmt/format.h>

#include <algorithm>
#include <span>
#include <string>

#include "devbase/motion/motion.h"
#include "devbase/util/text_helpers.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/engine.h"
#include "engine/toolkinds/steps/tool_machine.h"
#include "engine/toolkinds/steps/tool_run.h"
#include "engine/tools/base/image_tool.h"

namespace kep {

// RunDirect hands over right after SetZoom, before it has loaded anything, so the part angle and
// the tool record are dealt with here.
ToolOutcome ToolRun::RunManualStage() {
    if (m_engine.GetMode() == WorkMode::Modify)
        ForgetNegligiblePartAngle(m_run.m_nLine);
    LoadTool();
    if (!IsInPlace())
        return MeasureByHand();
    MeasureInPlace();
    return Finish();
}

// Outside a run this takes two calls. The first finds the wait flag clear and asks for the move;
// the second finds it set, clears it and measures. RunMoveThread also comes here, with the tool
// already loaded.
ToolOutcome ToolRun::MeasureByHand() {
    if (InRunMode())
        return MeasureByHandInRun();
    if (!m_engine.IfWaitManualMove())
        return AskForMove();
    m_engine.EnableWaitManualMove(false);
    Measure();
    // A step that is only being shown for modifying keeps its point.
    if (m_engine.GetMode() != WorkMode::Modify)
        TakePoint();
    return Finish();
}

ToolOutcome ToolRun::MeasureByHandInRun() {
    const CDPoint target = m_engine.IfInMoveThread() ? QueuedTarget() : Target();
    const StagePosition position = ToStagePosition(target);

    // Tested before the distance to the target: once the operator has been asked, the next call
    // measures wherever the stage now stands, instead of asking again.
    if (m_engine.IfWaitManualMove()) {
        m_engine.EnableWaitManualMove(false);
        Measure();
    } else if (!IsResuming() &&
               m_engine.IfMoveStageRequired(std::span{position}.first(m_engine.GetAxes()))) {
        const ToolOutcome asked = AskForMove();
        m_engine.SetMovePoint(target);
        m_engine.SetTargetPoint({m_item.m_dPoint[0], m_item.m_dPoint[1], m_item.m_dPoint[2]});
        return asked;
    } else if (IsPauseTool()) {
        // With a pause already in force this falls through to EndPause and Finish. Nothing is
        // measured again, because PauseByHand did that before it paused.
        if (m_engine.GetPauseType() == PauseType::None)
            return PauseByHand(target);
    } else {
        ShowTool(Placing::AtTarget);
        Measure();
    }
    EndPause();
    return Finish();
}

// On the move thread, or without a motion object, the move goes through MoveBesideThread, and only
// if the tool is out of view.
ToolOutcome ToolRun::PauseByHand(const CDPoint& target) {
    if (!m_engine.IfInMoveThread() && m_engine.Motion())
        m_engine.Motion()->WaitAbsPos(ToStagePosition(target));
    else if (!m_tool.IfInView())
        MoveBesideThread(m_engine, target);
    ShowTool(Placing::AtTarget);
    if (m_run.m_bProcess)
        Measure();
    ReleaseJoystick(m_engine);
    return Pause();
}

ToolOutcome ToolRun::AskForMove() {
    const int hit =
        m_engine.GetMode() == WorkMode::Modify ? m_engine.GetModifyIndex() : m_run.m_nSubIndex;
    m_engine.SetFeatureString(
        is_internal_item(m_item.m_strName) ? std::to_string(hit + 1) : m_item.m_strName,
        FeatureString::Title);

    // The unit factor serves the text only; the target itself stays unscaled.
    const CDPoint shown = Target() * m_control.unitFactor;
    // Argument 4 is the number of decimals for all three coordinates. The clamp keeps it usable as
    // a precision: a setting of -1 prints none, 20 prints 15.
    m_engine.SetFeatureString(
        fmt::format("{0} ({1:.{4}f}, {2:.{4}f}, {3:.{4}f})", GetTextEntry(EngineText::MoveStageTo),
                    shown.x, shown.y, shown.z, std::clamp(m_control.displayDigits, 0, 15)),
        FeatureString::Picks);
    // This flag is what makes the next call measure. Without it the operator would be asked for
    // the same move over and over.
    m_engine.EnableWaitManualMove(true);
    ShowTool(Placing::AsStored);
    return ToolOutcome::Paused;
}

}  // namespace kep
