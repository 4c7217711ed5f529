/*
 * Moves the stage to a first referenced position and then on to a second one at the inspection
 * speed. The step keeps the names of its positions and looks them up on each run, converting them
 * through the frame before the running line. Run either queues both legs as one task for the move
 * thread, or makes the first leg itself, waits, and starts the second without waiting for its end.
 * m_queued tells a repeated run of the same scan from a new one.
 */
#include "engine/steps/motion/scan_to_feature.h"

#include <cmath>
#include <span>

#include "devbase/motion/motion.h"
#include "engine/core/control.h"
#include "engine/core/handlers/setup_list.h"
#include "engine/core/machine/travel_check.h"
#include "engine/core/run_struct.h"
#include "engine/engine.h"
#include "engine/steps/move_task.h"
#include "engine/toolkinds/steps/tool_machine.h"

namespace kep {
namespace {

constexpr int kStart = 0;
constexpr int kEnd = 1;
/// Below this an axis is taken not to travel.
constexpr double kNoTravel = 0.00001;

/// The speeds of X and Y in proportion to their travel, the longer one at `speed`.
std::pair<double, double> ScanSpeeds(const StagePosition& start, const StagePosition& end,
                                     double speed) {
    const double dx = std::abs(start[0] - end[0]);
    const double dy = std::abs(start[1] - end[1]);
    // Both axes are meant to finish together: with a travel of 30 by 40 and speed 10, X gets 10 *
    // 30 / 40 = 7.5 and Y gets 10. When neither axis travels, both get the full speed, which also
    // avoids dividing by zero.
    if (dx <= dy)
        return {dy <= kNoTravel ? speed : speed * dx / dy, speed};
    return {speed, dx <= kNoTravel ? speed : speed * dy / dx};
}

}  // namespace

CScanToFeature::CScanToFeature(CEngine& engine)
    : CGeometryBaseFeature{engine, StepKind::ScanTo, NameSlot::ScanTo, {KindBit::Line}} {}

PickTerms CScanToFeature::NextPick() const {
    // Picking may end from the second point on; Run uses the first two names only.
    return {.accepts = {KindBit::Point}, .hint = " (>= 2", .canFinish = PickCount() >= 2};
}

bool CScanToFeature::Settle(CItem& item) {
    item.SetState(1, 0);
    item.SetState(2, 0);
    // Named in its own slot, but kept in that of the lines, as stored programs have it.
    item.m_wNameIndex = NameSlot::Line;
    return Calculation(item, true);
}

bool CScanToFeature::Compute(CItem& item, bool) {
    // The step has no point of its own, as its targets are worked out at each run.
    item.m_dPoint = {};
    return true;
}

bool CScanToFeature::GetSetup(CItem& item, int) {
    return SetupList{Engine()}.GetPointSetup(GetItemName(), item);
}

std::optional<StagePosition> CScanToFeature::Target(const CItem& item, int source,
                                                    const RUN_STRUCT& run) const {
    CEngine& engine = Engine();
    const CItem* position = engine.GetItem(item.m_arrName[source]);
    // A referenced item that is no longer found gives no target, and Run then fails.
    if (!position)
        return std::nullopt;
    CDPoint target{position->m_dScale[0], position->m_dScale[1], position->m_dScale[2],
                   position->m_dScale[3]};
    target.Offset(run.m_dOffset[0], run.m_dOffset[1], run.m_dOffset[2]);
    engine.GetReverseFrame(target, engine.FindFrameBefore(engine.GetRunLine()));
    return ToStagePosition(target);
}

bool CScanToFeature::Run(CItem& item, RUN_STRUCT& run) {
    CEngine& engine = Engine();
    // While the thread has work, the line succeeds at once. QueueScan is therefore reached only
    // when the thread is done, and needs no busy check of its own.
    if (engine.IfInMoveThread() && !engine.IfMoveThreadDone())
        return true;
    if (item.m_arrName.size() < 2)
        return false;
    const std::optional<StagePosition> start = Target(item, kStart, run);
    if (!start)
        return false;
    CMotion* motion = engine.Motion();
    const int axes = engine.GetAxes();
    const auto reachable = [&](const StagePosition& target) {
        return !motion || CheckTravel(*motion, std::span{target}.first(axes));
    };
    if (!reachable(*start))
        return false;
    if (engine.IfInMoveThread()) {
        // Both ends are checked before the task is queued, so the first leg never starts towards a
        // scan whose end is out of travel.
        const std::optional<StagePosition> end = Target(item, kEnd, run);
        return end && reachable(*end) && QueueScan(item, *start, *end);
    }

    if (motion) {
        for (int axis = 0; axis < axes; ++axis)
            motion->RestoreSpeed(axis);
        // The start must be reached before the scan leg is commanded, or the stage would cut the
        // corner towards the end.
        motion->WaitAbsPos(std::span{*start}.first(axes));
    }
    // The end is looked up only now, so when it is missing or out of travel the line fails with
    // the stage already at the start.
    const std::optional<StagePosition> end = Target(item, kEnd, run);
    if (!end || !reachable(*end))
        return false;
    engine.SetMovePos1(*end);

    const double speed = engine.GetControl().inspectSpeed;
    StagePosition speeds{};
    std::tie(speeds[0], speeds[1]) = ScanSpeeds(*start, *end, speed);
    for (int axis = 2; axis < axes; ++axis) {
        speeds[axis] = speed;
        if (motion)
            motion->SetSpeed(axis, speed);
    }
    engine.SetMoveSpeed(speeds);
    engine.SetMoveMode(MoveMode::ScanTo);
    engine.EnableWaitMove(true);
    if (motion)
        motion->SetAbsPos(std::span{*end}.first(axes));
    return true;
}

/// As a Move To: a line that is run again while its scan is under way, or once it is done, queues
/// nothing more; any other run, also one after a cancelled run, queues its own.
bool CScanToFeature::QueueScan(const CItem& item, const StagePosition& start,
                               const StagePosition& end) {
    CEngine& engine = Engine();
    const bool same = m_queued && engine.IfRunMoveTask() && m_queued->name == item.m_strName &&
                      m_queued->start == start && m_queued->end == end;
    // A match here means that the scan has been carried out. Clearing the entry lets the next pass
    // of a loop queue it again.
    if (same) {
        m_queued.reset();
        return true;
    }
    // MoveTwoLegs goes to position first and to secondPosition after it.
    CTask task{.name = item.m_strName,
               .type = TaskType::TwoLegMove,
               .position = start,
               .secondPosition = end};
    engine.AddMoveThreadTask(std::move(task));
    m_queued = Queued{item.m_strName, start, end};
    return true;
}

}  // namespace kep
