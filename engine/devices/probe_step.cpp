/*
 * Teaches a probe touch as an item and repeats it in a run. Edit stores the engine's latest
 * trigger position after GetFrame, and Run takes that back through GetReverseFrame to get the
 * place to drive to. Touch does the driving and leaves its results in the engine, as the trigger
 * position and the approach path; CalculateProbePos must succeed before Run copies the new point
 * into the item.
 */
#include "engine/devices/probe_step.h"

#include <array>
#include <cmath>

#include "devbase/motion/motion.h"
#include "engine/core/control.h"
#include "engine/core/handlers/setup_list.h"
#include "engine/core/message_box.h"
#include "engine/engine.h"
#include "engine/features/outline/figures.h"
#include "platform/scope_exit.h"
#include "platform/threads/clock.h"

namespace kep {
namespace {

// The approach is given up after 15 seconds, counted from when the polling begins.
constexpr Milliseconds kLongestApproach{15000};
constexpr Milliseconds kSettleAfterTouch{250};
constexpr Milliseconds kMoveThreadPatience{1000};
constexpr Milliseconds kPollInterval{1};
/// How far past the taught ball centre the probe searches, so that a surface that now lies a
/// little farther away is still found.
constexpr double kSearchBeyond = 0.04;
constexpr int kApproachMoveType = 2;
constexpr int kNormalMoveType = 0;

CDPoint TriggerOf(const CEngine& engine) {
    return {engine.GetTriggerPos(0), engine.GetTriggerPos(1), engine.GetTriggerPos(2)};
}

CDPoint ProbePosOf(const CEngine& engine) {
    return {engine.GetProbePos(0), engine.GetProbePos(1), engine.GetProbePos(2)};
}

void RestoreSpeeds(CMotion& motion) {
    for (int axis = 0; axis < 3; ++axis)
        motion.RestoreSpeedAccel(axis);
}

// NoPosition means that nothing was moved. NothingTouched means that the time ran out without a
// trigger, and NoApproach that the probe did trigger but no touched point could be worked out.
enum class TouchResult { Touched, NoPosition, NothingTouched, NoApproach };

/// Drives from where the stage stands towards `target` until the probe triggers, and back.
TouchResult Touch(CEngine& engine, CMotion& motion, const CDPoint& target) {
    // Read before any setting changes, so that giving up here leaves nothing to restore. It is
    // also the place to return to.
    const auto start = motion.FlyPos();
    if (!start)
        return TouchResult::NoPosition;
    const CDPoint from{(*start)[0], (*start)[1], (*start)[2]};
    const CDPoint way = target - from;
    // The target is extended along the line of travel: from z 0 to a target at z -1 the drive ends
    // at z -1.04. A stage already at the target has no direction to normalise, so the target is
    // then used as it is.
    const CDPoint end = way.Length() > 0 ? target + Normalized(way) * kSearchBeyond : target;

    motion.SetSetting(MotionSetting::AcknowledgeTrigger, 1);
    motion.SetMoveType(kApproachMoveType);
    RestoreSpeeds(motion);
    // Set up before the move starts, so that a timeout as well as a touch brings back the normal
    // move type and speeds and returns the stage to its start. It runs as Touch returns, before
    // the caller acts on the result.
    const ScopeExit back{[&] {
        Sleep(kSettleAfterTouch);
        motion.SetMoveType(kNormalMoveType);
        RestoreSpeeds(motion);
        motion.WaitAbsPos(std::array{from.x, from.y, from.z});
    }};
    // Each approach has a path of its own: from where the stage stood to where the probe latched,
    // with whatever places were sampled between. A look that comes late may sample none, and the
    // tip is still allowed for along the approach.
    engine.ClearProbePathList();
    engine.AddProbePathList(from);
    motion.SetAbsPos(std::array{end.x, end.y, end.z});
    bool touched = false;
    // Two answers come out of the polling: `looked` says that the trigger came in time, `touched`
    // that a point was worked out from it. The lambda returns true for a trigger even if the
    // calculation fails, because waiting longer would not help.
    const bool looked = WaitUntil(
        [&] {
            motion.SetSetting(MotionSetting::Trigger, 1);
            if (motion.GetSetting(MotionSetting::Trigger) != 1) {
                // A position that cannot be read just leaves a gap in the path; the polling goes
                // on.
                if (const auto now = motion.FlyPos())
                    engine.AddProbePathList({(*now)[0], (*now)[1], (*now)[2]});
                return false;
            }
            // Stopping comes first, so that the probe is not pressed on while the rest is done.
            motion.Stop(kAllAxes);
            motion.SetSetting(MotionSetting::AcknowledgeTrigger, 1);
            // The latched position is used because the stage travels on between the trigger, the
            // poll that notices it and the stop.
            const CDPoint latched{motion.GetParameter(MotionParameter::TriggerX),
                                  motion.GetParameter(MotionParameter::TriggerY),
                                  motion.GetParameter(MotionParameter::TriggerZ)};
            // The trigger position and the closing path point have to be in the engine before
            // CalculateProbePos, which is given no arguments.
            engine.SetTriggerPos(0, latched.x);
            engine.SetTriggerPos(1, latched.y);
            engine.SetTriggerPos(2, latched.z);
            engine.AddProbePathList(latched);
            // A touch whose approach cannot be told gives no point, rather than the ball's
            // centre taken for the surface.
            touched = engine.CalculateProbePos();
            return true;
        },
        kLongestApproach, kPollInterval);
    if (!looked)
        return TouchResult::NothingTouched;
    return touched ? TouchResult::Touched : TouchResult::NoApproach;
}

}  // namespace

std::string CProbeFeature::GetItemName() const {
    return GetTextEntry(EngineText::Probe);
}

std::string CProbeFeature::GetString(int, const CItem& item) const {
    return Engine().GetControl().lineDetail ? std::string{} : item.m_strName;
}

bool CProbeFeature::GetSetup(CItem& item, int) {
    return SetupList{Engine()}.GetPointSetup(GetItemName(), item);
}

// The flag is up just for the call of Edit, which reads it to choose between a pick and a step of
// its own.
TeachResult CProbeFeature::Teach(StepKind kind, int argument) {
    m_teaching = true;
    Edit(kind, argument);
    m_teaching = false;
    return TeachResult::Accepted;
}

bool CProbeFeature::Edit(StepKind kind, int) {
    if (kind != StepKind::Probe)
        return false;
    CEngine& engine = Engine();
    // A touch made while teaching still becomes a step of its own if the engine's total is 0 and
    // its mode is Pick. With a total of 2 it is a pick of the step being taught.
    const bool ownStep =
        !m_teaching || (engine.GetTotal() == 0 && engine.GetMode() == WorkMode::Pick);

    CItem item;
    item.m_pFeature = this;
    item.m_wKind = StepKind::Probe;
    item.m_strName = !ownStep ? engine.GetTeachName()
                              : engine.AssignItemName(NameSlot::None, !engine.IfOffline());
    SetSysFlag(item);
    item.Set(ItemFlag::Enabled);
    item.Set(ItemFlag::Taught);
    item.Set({KindBit::Point, KindBit::Probe});
    // Three positions are kept: the point is the probe position, the value is the raw trigger
    // position, and the scale is the trigger position after the frame of the edit line. Run starts
    // from the scale.
    ProbePosOf(engine).SetPoint(item);
    const CDPoint trigger = TriggerOf(engine);
    trigger.SetValue(item);
    CDPoint inFrame = trigger;
    engine.GetFrame(engine.GetEditLine(), inFrame);
    inFrame.SetScale(item);
    item.m_dData = 0.0;
    // Index and group record which probe and tip were active at the touch.
    item.m_wIndex = static_cast<std::uint16_t>(engine.GetActiveProbeIndex());
    item.m_wGroup = static_cast<std::uint16_t>(engine.GetActiveTipIndex());
    // This also adds a calibration point to the engine, so it must happen once per taught item.
    ProbeStep{item}.SetCalibrationPoint(engine.AddProbeCalPoint());
    item.SetValid(true);
    Draw(item);

    if (!ownStep) {
        // Copied first, because the item is moved away on the next line and its name is needed
        // after that.
        const std::string name = item.m_strName;
        engine.AddTeachItem(std::move(item));
        engine.AddNameString(name, true);
    } else {
        engine.AddItem(std::move(item));
    }
    return true;
}

bool CProbeFeature::Run(CItem& item, RUN_STRUCT& run) {
    CEngine& engine = Engine();
    CMotion* motion = engine.Motion();
    // Cleared at the start, so that any early return leaves the item invalid.
    item.SetValid(false);
    if (!motion)
        return false;
    CDPoint target;
    target.GetScale(item);
    // The offset is added before the frame is reversed and so counts in the frame's own axes: a
    // stored x of 1.0 with an offset of 0.5 goes into GetReverseFrame as 1.5.
    target.Offset(run.m_dOffset[0], run.m_dOffset[1], run.m_dOffset[2]);
    engine.GetReverseFrame(run.m_nLine, target);

    if (engine.IfInMoveThread())
        WaitUntil([&] { return engine.IfMoveThreadDone(); }, kMoveThreadPatience);
    // Asked again after the wait, which may have seen the move thread out, and remembered so that
    // the guard below resumes just what was paused here.
    const bool threaded = engine.IfInMoveThread();
    if (threaded)
        engine.PauseMoveThread(true);
    // The thread's position is brought up to date before it resumes, since the stage was driven
    // without it. The guard lasts until Run returns, so the thread stays paused through the
    // messages and the drawing.
    const ScopeExit resume{[&] {
        if (threaded) {
            engine.UpdateFlyMoveThreadPos();
            engine.PauseMoveThread(false);
        }
    }};
    // The stage is back where it started before the operator is told.
    switch (Touch(engine, *motion, target)) {
    case TouchResult::Touched: break;
    case TouchResult::NoPosition: return false;
    case TouchResult::NothingTouched:
        EngineMessageBox("The probe touched nothing: the run stops.");
        return false;
    case TouchResult::NoApproach:
        EngineMessageBox("Cannot tell where the probe touched from its approach: the run stops.");
        return false;
    }

    // The point and the value are renewed but the scale is not, so repeated runs aim at the taught
    // place and do not drift with the measured one.
    ProbePosOf(engine).SetPoint(item);
    TriggerOf(engine).SetValue(item);
    item.SetValid(true);
    Draw(item);
    return true;
}

void CProbeFeature::Draw(CItem& item) {
    DrawPoint(item);
}

}  // namespace kep
