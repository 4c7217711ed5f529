/*
 * Leads the stage through the positions of a group and repeats the active tool at each, a little
 * further with each call. Run works from two pieces of engine state: the tool-process flag says
 * that the stage was sent somewhere and a measurement is due, and the group's index says for which
 * position. A call returns early while a queued move is under way; otherwise it measures into the
 * current position, advances the index, sends the stage on and raises the flag again. Settle
 * claims a group and stores its number in the step, where the other methods read it, and Delete
 * frees the group.
 */
#include "engine/features/collecting/group_feature.h"

#include <fmt/format.h>

#include <array>
#include <utility>

#include "devbase/motion/motion.h"
#include "engine/core/control.h"
#include "engine/core/handlers/setup_list.h"
#include "engine/core/lists/position_groups.h"
#include "engine/engine.h"
#include "engine/features/collecting/group_step.h"
#include "engine/features/outline/figures.h"
#include "engine/steps/move_task.h"
#include "engine/tools/finders/tool.h"
#include "engine/tools/finders/tool_results.h"
#include "platform/scope_exit.h"

namespace kep {
namespace {

constexpr int kTaughtGroup = 1;

// With `skipOnFail` nothing is paused or stopped here, but Run has already marked the step as not
// valid and still returns false.
void StopForFailedTool(CEngine& engine) {
    if (engine.GetControl().skipOnFail)
        return;
    if (CMotion* stage = engine.Motion())
        stage->StickOn();  // So that the operator can bring the edge into view.
    engine.SetFeatureString(GetTextEntry(EngineText::ToolFailed), FeatureString::Title);
    engine.SetPauseType(PauseType::ToolFailed);
    engine.SetRunStatus(RunStatus::Stopped);
}

/// A fourth axis stays where it is.
void SendStageTo(CEngine& engine, const CDPoint& target, const std::string& stepName) {
    if (engine.IfInMoveThread()) {
        // The task carries a whole position, so the current one is read first and only X, Y and Z
        // are replaced.
        StagePosition position{};
        engine.GetFlyPos(position);
        position[kAxisX] = target.x;
        position[kAxisY] = target.y;
        position[kAxisZ] = target.z;
        engine.AddMoveThreadTask({.name = stepName, .type = TaskType::Move, .position = position});
    } else if (CMotion* stage = engine.Motion()) {
        stage->WaitAbsPos(std::array{target.x, target.y, target.z});
    }
}

}  // namespace

bool CRovingFeature::Create(CItem item) {
    item.Set(KindBit::Point);
    return Prepare(item) && AddToProgram(std::move(item));
}

bool CRovingFeature::Settle(CItem& item) {
    item.Set(KindBit::Group);
    return Setup(item);
}

bool CRovingFeature::GetSetup(CItem& item, int) {
    return SetupList{Engine()}.GetGroupSetup(GetItemName(), item);
}

PickTerms CGroupFeature::NextPick() const {
    return {.accepts = {KindBit::Point, KindBit::PointBuffer},
            .hint = " (> 0",
            .canFinish = PickCount() > 0};
}

bool CGroupFeature::Settle(CItem& item) {
    const int group = Engine().GetAvailablePosObjGroup();
    if (group < 0)
        return false;
    GroupStep{item}.SetGroup(group);
    // The type marks the group as taken. If the base class then fails, Delete has to set it back
    // to `kFree`, or the group would stay claimed by a step that was never finished.
    Engine().SetPosObjGroupType(group, kTaughtGroup);
    Engine().SetPosObjGroupName(group, item.m_strName);
    if (CRovingFeature::Settle(item))
        return true;
    Delete(item);
    return false;
}

bool CGroupFeature::Delete(CItem& item) {
    // Clearing alone does not free a group that was never given room for positions.
    const int group = GroupStep{item}.Group();
    Engine().ClearPosObjGroup(group);
    Engine().SetPosObjGroupType(group, PositionGroup::kFree);
    return true;
}

bool CGroupFeature::Shift(CItem& item, const CDPoint& offset, int) {
    const int group = GroupStep{item}.Group();
    const auto dx = static_cast<float>(offset.x);
    const auto dy = static_cast<float>(offset.y);
    const auto dz = static_cast<float>(offset.z);
    // The offset is subtracted, from the measured place and the frame place alike, so the distance
    // between them is kept. With an offset of 2 in X, a measured 10 becomes 8 and a frame value of
    // 11 becomes 9. The first missing index ends the loop.
    for (int i = 0; CPosObj* position = Engine().GetPosObjGroupItem(group, i); ++i) {
        position->x -= dx;
        position->y -= dy;
        position->z -= dz;
        position->m_fFrameX -= dx;
        position->m_fFrameY -= dy;
        position->m_fFrameZ -= dz;
    }
    return true;
}

bool CGroupFeature::Run(CItem& item, RUN_STRUCT& run) {
    CEngine& engine = Engine();
    // A move that was queued by an earlier call is still under way. Measuring now would use a
    // picture taken before the stage arrived, so index and flag are left for a later call.
    if (engine.IfInMoveThread() && !engine.IfMoveThreadDone())
        return true;
    if (engine.IfInToolProcess()) {
        const bool found = MeasureHere(item);
        item.SetValid(found);
        item.SetSucceeded(found);
        // This path does not clear the tool-process flag or advance the index, so the failed
        // position remains the current one.
        if (!found) {
            StopForFailedTool(engine);
            return false;
        }
        engine.SetPauseType(PauseType::None);
        engine.SetToolProcessFlag(false);
    }
    if (run.m_bMove)
        MoveOn(item, run);
    return true;
}

bool CGroupFeature::MeasureHere(CItem& item) {
    CEngine& engine = Engine();
    engine.ReadCurrentFlyPos(false);
    engine.EnableReadCurrentPos(true);
    // Live reading is switched off again on both ways out, including the early return after a
    // failed tool.
    const ScopeExit readLive{[&] { engine.EnableReadCurrentPos(false); }};
    if (!engine.ProcessTool())
        return false;

    const GroupStep step{item};
    engine.UpdateToolEdge(step.ToolNumber());
    if (CPosObj* position =
            engine.GetPosObjGroupItem(step.Group(), engine.GetPosObjGroupIndex(step.Group()))) {
        // Only the measured place is overwritten. MoveOn steers by the `m_fFrame` fields, so a
        // repeated run goes to the same places and does not drift after earlier results.
        position->x = static_cast<float>(engine.GetEdgePos(kAxisX));
        position->y = static_cast<float>(engine.GetEdgePos(kAxisY));
        position->z = static_cast<float>(engine.GetEdgePos(kAxisZ));
        position->m_fSizeX =
            static_cast<float>(ToolResultView{*engine.GetTool()}.MainMeasure() / 2);
    }
    return true;
}

void CGroupFeature::MoveOn(const CItem& item, RUN_STRUCT& run) {
    CEngine& engine = Engine();
    const int group = GroupStep{item}.Group();
    const int next = engine.GetPosObjGroupIndex(group) + 1;
    const CPosObj* position = engine.GetPosObjGroupItem(group, next);
    // There is no position after the last one. Run has already cleared the tool-process flag by
    // now, so nothing more is measured.
    if (!position) {
        run.m_nSubIndex = RUN_STRUCT::kWholeLine;
        return;
    }
    run.m_nSubIndex = next;
    // The index advances before the stage is sent, because MeasureHere stores its result at the
    // group's current index.
    engine.SetPosObjGroupIndex(group, next);

    const auto [dx, dy, dz] = run.m_dOffset;
    // The run offset is added to the stored frame place before the reverse frame of this line is
    // applied to the target.
    CDPoint target{position->m_fFrameX + dx, position->m_fFrameY + dy, position->m_fFrameZ + dz};
    engine.GetReverseFrame(run.m_nLine, target);
    SendStageTo(engine, target, item.m_strName);
    engine.SetToolProcessFlag(true);
}

void CGroupFeature::Draw(CItem& item) {
    if (!Engine().IfUpdateGraphics())
        return;
    BeginFigure(item, EntityType::Group);
    // The figure refers to the group by number and holds no copy of its positions.
    item.m_Draw.m_nMode = GroupStep{item}.Group();
}

std::string CGroupFeature::Detail(const CItem& item) const {
    return std::to_string(Engine().GetPosObjGroupSize(GroupStep{item}.Group()));
}

}  // namespace kep
