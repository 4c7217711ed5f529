/*
 * Records where the stage stands, as a program line or as a source for the step being taught, and
 * on a run turns that record back into a machine position and goes there. The record is kept
 * relative to the frame before its line: Record and Modify convert with GetFrame, and Target
 * undoes it with GetReverseFrame. Run checks the travel first, then queues a task when
 * IfInMoveThread holds, or commands the motion itself. m_queued carries the last queued move from
 * one run of a line to the next.
 */
#include "engine/steps/motion/move_to_feature.h"

#include <span>

#include "devbase/motion/motion.h"
#include "devbase/util/text_helpers.h"
#include "engine/core/control.h"
#include "engine/core/handlers/setup_list.h"
#include "engine/core/machine/travel_check.h"
#include "engine/core/run_struct.h"
#include "engine/devices/step_lights.h"
#include "engine/engine.h"
#include "engine/steps/move_task.h"
#include "engine/toolkinds/steps/tool_machine.h"
#include "engine/toolkinds/steps/tool_step.h"

namespace kep {

namespace {

constexpr std::size_t kAxesXY = 2;

}  // namespace

CMoveToFeature::CMoveToFeature(CEngine& engine) : CToolFeature{engine, StepKind::MoveTo} {}

bool CMoveToFeature::Edit(StepKind, int) {
    return Record(Use::Line);
}

TeachResult CMoveToFeature::Teach(StepKind, int) {
    return Record(Use::Source) ? TeachResult::Accepted : TeachResult::Refused;
}

bool CMoveToFeature::Record(Use use) {
    CEngine& engine = Engine();
    CDPoint stage = CaptureSteadyPosition(engine);
    engine.GetFrame(stage, engine.FindFrameBefore(engine.GetEditLine()));
    engine.ClearTeachArray();

    // Named once: a name of the step's own counter, or a teach name for a source.
    CItem item;
    Adopt(item, NameSlot::MoveTo);
    // The measuring wizard's first position also becomes the program's first line.
    const bool isSource =
        use == Use::Source && !(engine.GetTotal() == 0 && engine.GetMode() == WorkMode::Pick);
    item.m_strName = isSource ? engine.GetTeachName() : engine.AssignItemName(NameSlot::MoveTo);
    ToolStep step{item};
    step.SetStagePosition(stage);
    step.SetPosition(ByAxis([&](int axis) { return engine.GetPos(axis); }));
    item.m_dData = 0.0;
    SetSysFlag(item);
    item.Set(ItemFlag::Enabled, true);
    item.Set(ItemFlag::Taught, true);
    item.Set(KindBit::Point, true);
    item.Set(KindBit::MoveTo, true);
    StoreLights(engine, item);
    step.SetFieldOfView(engine.GetFOV());
    item.SetValid(item.Succeeded());
    Draw(item);

    if (!isSource)
        return AddToProgram(std::move(item)) != nullptr;
    // The name is copied before the item is moved away, because AddNameString needs it afterwards.
    // It is added only once the list has accepted the item.
    const std::string name = item.m_strName;
    if (engine.AddTeachItem(std::move(item)) == kNoLine)
        return false;
    engine.AddNameString(name, true);
    return true;
}

// Name and flags stay as they are; only the position, the lights and the field of view are taken
// anew.
bool CMoveToFeature::Modify(int, CItem& item) {
    CEngine& engine = Engine();
    CDPoint stage = CaptureSteadyPosition(engine);
    engine.GetFrame(stage, engine.FindFrameBefore(engine.GetActiveLine()));
    ToolStep step{item};
    step.SetStagePosition(stage);
    step.SetPosition(ByAxis([&](int axis) { return engine.GetPos(axis); }));
    item.m_dData = 0.0;
    StoreLights(engine, item);
    step.SetFieldOfView(engine.GetFOV());
    return true;
}

bool CMoveToFeature::Calculation(CItem& item, bool) {
    item.SetValid(true);
    Draw(item);
    return true;
}

bool CMoveToFeature::GetSetup(CItem& item, int) {
    return SetupList{Engine()}.GetPointSetup(GetItemName(), item);
}

StagePosition CMoveToFeature::Target(const CItem& item, const RUN_STRUCT& run) const {
    CEngine& engine = Engine();
    CDPoint target = ToolStep{item}.StagePosition();
    // The run offset is added while the point is still in frame coordinates, so it is carried
    // through the frame together with the point.
    target.Offset(run.m_dOffset[0], run.m_dOffset[1], run.m_dOffset[2]);
    engine.GetReverseFrame(target, engine.FindFrameBefore(engine.GetRunLine()));
    return ToStagePosition(target);
}

bool CMoveToFeature::Run(CItem& item, RUN_STRUCT& run) {
    CEngine& engine = Engine();
    const bool probing = engine.GetControl().probeRack;
    // Probing also visits internal items and leaves the lights alone; an ordinary run passes
    // internal items by without moving.
    if (!probing) {
        if (is_internal_item(item.m_strName))
            return true;
        RestoreLights(engine, item);
    }
    const StagePosition target = Target(item, run);
    CMotion* motion = engine.Motion();
    const std::span<const double> axes = std::span{target}.first(engine.GetAxes());
    // Checked ahead of both paths, so a target out of travel fails the line before anything is
    // queued or commanded.
    if (motion && !CheckTravel(*motion, axes))
        return false;
    if (engine.IfInMoveThread())
        return QueueMove(item, target);
    if (!motion)
        return true;
    // A probing run returns only after WaitAbsPos, while StartMove returns with the stage still
    // under way.
    if (probing) {
        for (int axis = 0; axis < engine.GetAxes(); ++axis)
            motion->RestoreSpeed(axis);
        motion->WaitAbsPos(axes);
        return true;
    }
    StartMove(target);
    return true;
}

/// A line that is run again while its move is under way, or once it is done, queues nothing more.
/// Any other run, such as the next pass of a loop or a run after a cancelled one, queues its own.
bool CMoveToFeature::QueueMove(const CItem& item, const StagePosition& target) {
    CEngine& engine = Engine();
    // Name and target must both match. The first run queues; runs while the thread is busy change
    // nothing; the first run after it is done clears m_queued; the one after that queues again.
    const bool same = m_queued && engine.IfRunMoveTask() && m_queued->name == item.m_strName &&
                      m_queued->target == target;
    if (same && !engine.IfMoveThreadDone())
        return true;
    if (same) {
        m_queued.reset();
        return true;
    }
    CTask task{.name = item.m_strName, .type = TaskType::Move, .position = target};
    const int id = engine.AddMoveThreadTask(std::move(task));
    m_queued = Queued{id, item.m_strName, target};
    return true;
}

void CMoveToFeature::StartMove(const StagePosition& target) {
    CEngine& engine = Engine();
    CMotion& motion = *engine.Motion();
    const int axes = engine.GetAxes();
    StagePosition speeds{};
    for (int axis = 0; axis < axes; ++axis) {
        motion.RestoreSpeed(axis);
        speeds[axis] = motion.GetAxisConfig(axis).speed;
    }
    engine.SetMovePos1(target);
    engine.SetMoveSpeed(speeds);
    engine.SetMoveMode(MoveMode::MoveTo);
    engine.EnableWaitMove(true);
    // With three or more axes and moveZ off, only X and Y are sent, so a fourth axis stays put as
    // well. With fewer than three axes there is no Z to leave out and all of them are sent.
    const bool withZ = axes < 3 || engine.GetControl().moveZ;
    motion.SetAbsPos(std::span{target}.first(withZ ? static_cast<std::size_t>(axes) : kAxesXY));
}

}  // namespace kep
