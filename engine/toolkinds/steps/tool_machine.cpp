/*
 * Wraps the engine, motion, laser and pause calls that tool steps share in teaching and running.
 * The capture functions decide at which stage position edge points are converted, and the pause
 * functions leave a pause type behind that ToolRun reads on its next pass to tell a resumed step
 * from a retry. Motion may be absent, which the functions here tolerate except for
 * FocusByHardware.
 */
#include "engine/toolkinds/steps/tool_machine.h"

#include <cmath>

#include "devbase/laser/laser.h"
#include "devbase/motion/motion.h"
#include "engine/core/engine_text.h"
#include "engine/devices/laser_settings.h"
#include "engine/engine.h"
#include "engine/toolkinds/steps/tool_step.h"
#include "engine/tools/finders/tool.h"
#include "platform/scope_exit.h"

namespace kep {

CDPoint FoundPoint(CEngine& engine) {
    CDPoint found;
    engine.GetEdgePos(found);
    return found;
}

namespace {

/// No stage travels this far, in inches; such a reading is a glitch.
constexpr double kBeyondAnyTravel = 100.0;

}  // namespace

CDPoint CaptureSteadyPosition(CEngine& engine) {
    // With a move thread the readings are its last sample, which may be older than the stage's
    // last move by hand.
    engine.UpdateFlyMoveThreadPos();
    engine.ReadCurrentFlyPos(true);
    engine.EnableReadCurrentPos(false);
    for (const int axis : {kAxisX, kAxisY, kAxisZ}) {
        // Only the glitching axis is replaced: a reading of 250 in x gives way to GetFlyPos, while
        // a y of 3 stays. The rotary axis is left out, as the limit is a length.
        if (std::abs(engine.GetCurrentFlyPos(axis)) > kBeyondAnyTravel)
            engine.SetCurrentFlyPos(axis, engine.GetFlyPos(axis));
    }
    return ByAxis([&](int axis) { return engine.GetCurrentFlyPos(axis); });
}

// The conversion stays switched on afterwards, so the caller has to end it; ToolRun::Take does so
// on every way out.
void CapturePosition(CEngine& engine) {
    engine.ReadCurrentFlyPos(false);
    engine.EnableReadCurrentPos(true);
}

bool StoreActiveTool(CEngine& engine, const CItem& item) {
    if (!engine.UpdateTool(item.m_dwTool))
        return false;
    CTool& record = *engine.GetTool(item.m_dwTool);
    engine.TransformTool({}, record, ToolTransform::ToPart);
    // The offsets follow from the tool's place in the image, so they are renewed after the
    // transformation.
    record.UpdateOffsets(engine.GetCameraImageSize());
    return true;
}

bool FocusesByHardware(CEngine& engine) {
    return engine.GetToolID() == ToolType::Focus && engine.Motion() &&
           engine.Motion()->GetSetting(MotionSetting::HardwareFocus) > 0;
}

// Call this only after FocusesByHardware has returned true, since Motion() is not checked here.
void FocusByHardware(CEngine& engine) {
    constexpr int kStartFocusLine = 4;
    engine.Motion()->Outport(kFocusDrivePort, kStartFocusLine, 1);
    // The drive gets time to move before its height is read.
    Sleep(250ms);
    engine.SetToolFocusPos(engine.GetFlyPos(kAxisZ));
}

std::optional<double> ApplyLaserHeight(CEngine& engine, CItem& item) {
    // With nothing in range the distance reads 0, which is no height; the checked form tells.
    if (double seen = 0; !engine.ReadLaser(1, seen))
        return std::nullopt;
    const LASER_STRUCT& settings = engine.GetLaser();
    const double unitsPerInch = engine.Laser() ? UnitsPerInch(engine.Laser()->GetUnit()) : 1.0;
    const double height = engine.ReadLaser(settings.averageCount) / unitsPerInch;
    double& z = item.m_dPoint[kAxisZ];
    // With a divisor of 25.4, a reading of 12.7 is 0.5 inches. A z of 2.0 then becomes 2.5 if
    // zDataType is 0, and 0.5 otherwise.
    z = settings.zDataType == 0 ? z + height : height;
    item.m_wMark = 1;
    return height;
}

void MoveBesideThread(CEngine& engine, const CDPoint& target, Milliseconds yield) {
    engine.PauseMoveThread(true);
    // Resumes the thread on every way out, but not before its position has been refreshed below.
    const ScopeExit resume{[&] { engine.PauseMoveThread(false); }};
    Sleep(yield);
    if (CMotion* motion = engine.Motion())
        motion->WaitAbsPos(ToStagePosition(target));
    engine.UpdateFlyMoveThreadPos();
}

void ReleaseJoystick(CEngine& engine) {
    if (CMotion* motion = engine.Motion())
        motion->StickOn();
}

void PauseForOperator(CEngine& engine, const CItem& item) {
    const ToolStep step{item};
    engine.SetPauseType(PauseType::Operator);
    engine.SetRunStatus(RunStatus::Stopped);
    engine.SetFeatureString(engine.GetToolString(step.ToolNumber()), FeatureString::Title);
    engine.SetFeatureString(step.Prompt(), FeatureString::Picks);
    engine.SetPauseString(step.Prompt());
}

// The run status is left as it is; only the pause type and the prompt are cleared.
void EndOperatorPause(CEngine& engine) {
    engine.SetPauseType(PauseType::None);
    engine.SetFeatureString("", FeatureString::Picks);
}

void PauseForToolFailure(CEngine& engine) {
    ReleaseJoystick(engine);
    engine.SetFeatureString(GetTextEntry(EngineText::ToolFailed), FeatureString::Title);
    // On the retry this type keeps ToolRun from moving the stage and grants a second attempt.
    engine.SetPauseType(PauseType::ToolFailed);
    engine.SetRunStatus(RunStatus::Stopped);
}

}  // namespace kep
