/*
 * Checks the queue of stage moves that the engine works through on a thread of its own.
 * AddMoveThreadTask answers with an id or a refusal, the thread carries the tasks out in order,
 * and Finishes polls until the thread reports that it is done. Most tests use the workstation's
 * simulated stage. Those on near misses, hanging moves and idle cycles put in a scripted
 * controller, which must be swapped while the thread is stopped.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <memory>

#include "engine/steps/move_task.h"
#include "tests/kit/engine/workstation.h"

namespace kep {
namespace {

/// An open-loop controller whose X always stops at `stopsAt`, if it stops at all.
class SloppyStage : public CMotion {
public:
    using CMotion::SetAbsPos;
    std::optional<double> FlyPos(int axis) override { return axis == kAxisX ? stopsAt.load() : 0; }
    bool IfMoveDone(int) override { return stops; }
    // Ignores the move, so the position reported depends on stopsAt alone and a correction can't
    // improve it.
    void SetAbsPos(std::span<const double>, MoveHint) override {}
    // Adds one for X and nothing for the other axes, as the comparison counts as 1 or 0.
    void SetAbsPos(int axis, double, MoveHint) override { corrections += axis == kAxisX; }
    // The thread calls this as it cycles, which makes it a convenient counter of its passes.
    void SetStick(int) override { ++cycles; }

    // Atomic because the test and the move thread use these at the same time.
    std::atomic<int> cycles = 0;
    std::atomic<double> stopsAt = 0;
    std::atomic<bool> stops = true;
    std::atomic<int> corrections = 0;
};

struct MoveThread : testing::Test {
    MoveThread() { engine.StartMoveThread(2); }

    bool Finishes(Milliseconds within = 1min) {
        return WaitUntil([this] { return engine.IfMoveThreadDone(); }, within, 20ms);
    }

    SloppyStage& UseSloppyStage() {
        // The thread uses the controller, so it has to stand still while the old one is replaced.
        // The engine owns the new one; the reference returned is valid until another is assigned.
        engine.StopMoveThread();
        engine.AssignMotion(std::make_unique<SloppyStage>());
        engine.StartMoveThread(2);
        return static_cast<SloppyStage&>(*engine.Motion());
    }

    Workstation ws;
    // Refers into ws, which therefore has to be declared first.
    ScriptedEngine& engine = ws.engine;
};

TEST_F(MoveThread, WorksThroughItsQueueInOrderUnlessPaused) {
    engine.PauseMoveThread(true);
    // Gives the thread time to notice the pause before anything is queued.
    Sleep(50ms);
    engine.AddMoveThreadTask({.type = TaskType::Move, .position = {5, 5, 1}});
    engine.AddMoveThreadTask({.type = TaskType::Probe, .position = {9}});
    engine.AddMoveThreadTask({.name = "Scan1",
                              .type = TaskType::TwoLegMove,
                              .position = {1, 1},
                              .secondPosition = {-2, 3}});
    EXPECT_FALSE(Finishes(1s));
    // Idle is not the same as done: a paused thread with three tasks waiting is idle but not done,
    // and after working through them it is done but not idle.
    EXPECT_TRUE(engine.IfMoveThreadIdle());

    engine.PauseMoveThread(false);
    ASSERT_TRUE(Finishes());
    // (-2, 3) is the second leg of the last task, so both legs were driven, and after the other
    // tasks.
    EXPECT_NEAR(engine.FlyMoveThreadPos(kAxisX), -2, 1e-4);
    EXPECT_NEAR(engine.FlyMoveThreadPos(kAxisY), 3, 1e-4);
    EXPECT_EQ(engine.GetMoveTaskName(), "Scan1");
    EXPECT_FALSE(engine.IfMoveThreadIdle());
}

TEST_F(MoveThread, AnAbortDropsTheSecondLegAndTheQueuedMoves) {
    engine.AddMoveThreadTask(
        {.type = TaskType::TwoLegMove, .position = {10}, .secondPosition = {10, 10}});
    engine.AddMoveThreadTask({.type = TaskType::Move, .position = {0, -10}});
    // Long enough for the first leg to be under way, short enough that X is still below 5 of its
    // 10.
    Sleep(500ms);
    engine.AbortTask();
    engine.AddMoveThreadTask({.type = TaskType::Probe});
    // A task queued after the abort is still taken, and it finishes at once because nothing
    // dropped is waiting ahead of it.
    ASSERT_TRUE(Finishes(100ms));
    // Time for a dropped move to show itself: the second leg would take Y towards 10, the queued
    // move towards -10.
    Sleep(5s);
    EXPECT_LT(ws.Stage().TruePosition()[kAxisX], 5);
    EXPECT_EQ(ws.Stage().TruePosition()[kAxisY], 0);
}

// Whoever queues it, a move to where the stage cannot go is not queued at all.
TEST_F(MoveThread, TakesNoMoveBeyondTheTravel) {
    const double kFar = 1e308;
    EXPECT_EQ(engine.AddMoveThreadTask({.type = TaskType::Move, .position = {kFar}}), CTask::kNoId);
    EXPECT_EQ(engine.AddMoveThreadTask({.type = TaskType::MoveToTool, .position = {0, 0, -9}}),
              CTask::kNoId);
    // The first leg is within reach and only the second is not. The task is refused as a whole, so
    // X does not go to 1.
    EXPECT_EQ(engine.AddMoveThreadTask(
                  {.type = TaskType::TwoLegMove, .position = {1}, .secondPosition = {1, -30}}),
              CTask::kNoId);
    ASSERT_TRUE(Finishes(1s));
    EXPECT_TRUE(engine.IfMoveThreadIdle());
    EXPECT_EQ(ws.Stage().TruePosition()[kAxisX], 0);

    EXPECT_NE(engine.AddMoveThreadTask({.type = TaskType::Move, .position = {-11, 11, 3}}),
              CTask::kNoId);
    ASSERT_TRUE(Finishes());
    EXPECT_NEAR(engine.FlyMoveThreadPos(kAxisX), -11, 1e-4);
}

TEST_F(MoveThread, IdsComeRoundAfterThirtyThousand) {
    // Ids run from 1 to 30000 and then start at 1 again, so an id is unique only within that many
    // tasks.
    for (int id = 1; id <= 30000; ++id)
        ASSERT_EQ(engine.AddMoveThreadTask({}), id);
    EXPECT_EQ(engine.AddMoveThreadTask({}), 1);
    // Without a running thread the task is not accepted, and the answer is -1 instead of an id.
    engine.StopMoveThread();
    EXPECT_EQ(engine.AddMoveThreadTask({}), -1);
}

TEST_F(MoveThread, CorrectsANearMissTwiceAndGivesUpAfterFortySeconds) {
    SloppyStage& stage = UseSloppyStage();
    // Stopping at 0.95 misses the target by 0.05 and is corrected twice, then accepted as it is. A
    // miss of 0.2 is too far off to be corrected, and the task simply ends.
    for (const auto& [stopsAt, corrections] : {std::pair{0.95, 2}, std::pair{0.8, 0}}) {
        stage.stopsAt = stopsAt;
        engine.AddMoveThreadTask({.type = TaskType::Move, .position = {1}});
        ASSERT_TRUE(Finishes(1s));
        // Reads the count and sets it back to zero for the next pass.
        EXPECT_EQ(stage.corrections.exchange(0), corrections);
    }
    // From here the move never reports its end, so only the time limit can finish the task: not
    // within 40 s, but within the second after.
    stage.stops = false;
    engine.AddMoveThreadTask({.type = TaskType::Move});
    EXPECT_FALSE(Finishes(40s));
    EXPECT_TRUE(Finishes(1s));
}

// A cycle costs some 25 microseconds. They are counted because processor time is charged unevenly
// on a busy computer.
TEST_F(MoveThread, RestsBetweenItsCyclesIdleOrPaused) {
    SloppyStage& stage = UseSloppyStage();
    for (const bool paused : {false, true}) {
        engine.PauseMoveThread(paused);
        stage.cycles = 0;
        Sleep(1s);
        // At most 110 cycles in a second means a rest of about 9 ms or more in each. More than
        // none means that a paused thread still cycles.
        EXPECT_THAT(stage.cycles.load(), testing::AllOf(testing::Gt(0), testing::Le(110)));
    }
}

}  // namespace
}  // namespace kep
