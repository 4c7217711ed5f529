// Running a Tool step that drives the stage itself.

#include <span>

#include "devbase/motion/motion.h"
#include "devbase/util/text_helpers.h"
#include "engine/core/control.h"
#include "engine/core/machine/second_z.h"
#include "engine/core/machine/travel_check.h"
#include "engine/devices/laser_settings.h"
#include "engine/devices/step_lights.h"
#include "engine/engine.h"
#include "engine/toolkinds/steps/tool_machine.h"
#include "engine/toolkinds/steps/tool_run.h"
#include "engine/tools/base/image_tool.h"

namespace kep {
namespace {

constexpr std::size_t kAxesXY = 2;

std::span<const double> AxesToMove(const StagePosition& target, bool withZ) {
    return std::span{target}.first(withZ ? target.size() : kAxesXY);
}

}  // namespace

ToolOutcome ToolRun::RunDirect() {
    if (const auto resumed = ResumeAfterMove())
        return *resumed;
    SetZoom();
    if (m_engine.GetMoveType() == MoveType::Manual)
        return RunManualStage();

    if (!m_run.m_bToolLoaded)
        RestoreLights(m_engine, m_item);
    ForgetNegligiblePartAngle(LineOfStep());
    LoadTool();
    if (SkipsCrosshair())
        return ToolOutcome::Done;

    if (IsInPlace()) {
        MeasureInPlace(Focusing::ByHardwareIfFitted);
        return FinishWithHeights();
    }
    const CDPoint target = DirectTarget();
    if (IsPauseTool())
        return RunPauseTool(target);

    if (MayMove() && !m_tool.IfInView() && !IsReachable(target))
        return ToolOutcome::Failed;
    if (MayMove() && !m_tool.IfInView() && !DriveOnSecondZ(target)) {
        if (CanLeaveMoveRunning()) {
            m_engine.Motion()->SetAbsPos(AxesToMove(ToStagePosition(target), m_control.moveZ));
            m_engine.EnableWaitMove(true);
            m_engine.SetMoveMode(MoveMode::Tool);
            return ToolOutcome::Pending;
        }
        DriveTo(target, m_control.moveZ);
    }
    return MeasureOnArrival();
}

/// Nothing when no move was left running.
std::optional<ToolOutcome> ToolRun::ResumeAfterMove() {
    const MoveMode mode = m_engine.GetMoveMode();
    if (mode == MoveMode::None)
        return std::nullopt;
    if (CMotion* motion = m_engine.Motion())
        motion->WaitMoveDone();
    m_engine.EnableWaitMove(false);
    m_engine.SetMoveMode(MoveMode::None);
    if (mode == MoveMode::Tool)
        return MeasureOnArrival();

    const ToolOutcome paused = ShowAndPause();
    if (mode == MoveMode::ScanTo)
        TakeOperatorsPlace();
    return paused;
}

/// A crosshair with the convolution switch serves only when the program is stepped through.
bool ToolRun::SkipsCrosshair() const {
    return Is(ToolType::Crosshair) &&
           (m_control.skipCrosshair || (m_tool.IfConvolution() && m_engine.GetRunFlag()));
}

bool ToolRun::ReadsLaser() const {
    return Is(ToolType::Crosshair) && m_tool.IfOutlier();
}

/// The laser spot, not the camera, goes to a point whose height is read.
CDPoint ToolRun::DirectTarget() const {
    CDPoint target = Target();
    if (const LASER_STRUCT& laser = m_engine.GetLaser(); ReadsLaser() && laser.useOffset)
        target.Offset(laser.offsetX, laser.offsetY, laser.offsetZ + laser.extraOffsetZ);
    return HoldingFocus(target);
}

bool ToolRun::IsReachable(const CDPoint& target) const {
    CMotion* motion = m_engine.Motion();
    const StagePosition position = ToStagePosition(target);
    return !motion || CheckTravel(*motion, std::span{position}.first(3));
}

/// The driver of a run can only come back to a line, not to a hit within one.
bool ToolRun::CanLeaveMoveRunning() const {
    return m_engine.Motion() && !m_control.turboRun && InRunMode() && m_engine.GetRunFlag() &&
           m_step.ToolNumber() != ToolStep::kFirstTool && !is_internal_item(m_item.m_strName);
}

/// False, and no move, unless the step was taught on a second Z axis that the machine has.
bool ToolRun::DriveOnSecondZ(const CDPoint& target) {
    CMotion* motion = m_engine.Motion();
    if (!motion || !m_step.UsesSecondZ() ||
        motion->GetSetting(MotionSetting::HasExtraChannels) <= 0 ||
        motion->GetSetting(MotionSetting::HasSecondZ) <= 0)
        return false;
    WaitOnSecondZ(*motion, ToStagePosition(target));
    return true;
}

/// In a run, the operator may be the one who brings the part under the program's first tool.
void ToolRun::DriveTo(const CDPoint& target, bool withZ) {
    const bool isLeftToOperator = m_step.ToolNumber() == ToolStep::kFirstTool &&
                                  !m_control.moveTool && m_engine.GetRunType() != RunType::Matrix &&
                                  (InRunMode() || !IsPauseTool());
    if (CMotion* motion = m_engine.Motion(); motion && !isLeftToOperator)
        motion->WaitAbsPos(AxesToMove(ToStagePosition(target), withZ));
    m_engine.UpdateDisplay();
}

ToolOutcome ToolRun::RunPauseTool(const CDPoint& target) {
    if (InRunMode() && m_engine.GetPauseType() != PauseType::None) {
        EndPause();
        TakeOperatorsPlace();
        return FinishWithHeights();
    }

    if (!m_tool.IfInView() && !DriveOnSecondZ(target)) {
        const bool startsRun = InRunMode() && m_step.ToolNumber() == ToolStep::kFirstTool;
        DriveTo(target, m_control.moveZ || startsRun);
    }
    if (InRunMode()) {
        const ToolOutcome paused = ShowAndPause();
        TakeOperatorsPlace();
        return paused;
    }
    // Outside a run nobody aligns the tool, so the step keeps the point that the operator gave it.
    ShowTool(Placing::AsStored);
    Measure();
    return FinishWithHeights();
}

ToolOutcome ToolRun::ShowAndPause() {
    ShowTool(Placing::AtTarget);
    if (m_run.m_bProcess && !Is(ToolType::Focus))
        Measure();
    ReleaseJoystick(m_engine);
    return Pause();
}

void ToolRun::TakeOperatorsPlace() {
    if (m_control.keepOperatorPosition)
        KeepStagePosition();
    TakePoint();
}

ToolOutcome ToolRun::MeasureOnArrival() {
    Settle();
    if (!m_tool.IfInView())
        m_engine.UpdateDisplay();
    ShowTool(Placing::AtTarget);
    if (!m_run.m_bProcess)
        return ToolOutcome::Done;
    return MeasureOrPause(Focusing::ByHardwareIfFitted) ? FinishWithHeights() : ToolOutcome::Failed;
}

ToolOutcome ToolRun::FinishWithHeights() {
    if (ReadsLaser() && m_hasPoint) {
        const auto height = ApplyLaserHeight(m_engine, m_item);
        if (!height)
            return Fail();
        m_step.SetLaserHeight(*height);
        const int index = m_engine.GetLaser().pointCounter++;
        if (m_control.mapLaser)
            m_engine.MapLaserData(index, m_item.m_dPoint);
    }
    TakeFocusHeight();
    return Finish();
}

}  // namespace kep
