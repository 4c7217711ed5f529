/*
 * Runs Move To steps inside whole programs, once with the stage driven directly and once through
 * the move thread. The first line, "start", carries a shifted and turned frame, so a target stored
 * in frame coordinates differs visibly from the machine position it leads to. Marks write their
 * names into a trace, some with the stage's position, and the tests compare that one string to see
 * what ran, in which order and where.
 */
#include <fmt/format.h>

#include "engine/core/control.h"
#include "engine/geometry/frame.h"
#include "engine/toolkinds/steps/tool_step.h"
#include "tests/kit/engine/traced_program.h"

namespace kep {
namespace {

enum class Mover { Stage, MoveThread };

class MoveTo : public TracedProgram, public testing::WithParamInterface<Mover> {
protected:
    MoveTo() {
        if (GetParam() == Mover::MoveThread)
            engine.StartMoveThread(2);
        // The frame of the lines after the first: at (1, 1), its X axis along the machine's Y.
        AddMark("start");
        CFrame frame;
        // Machine (x, y) becomes (y - 1, 1 - x) in this frame, and frame (u, v) lies at machine (1
        // - v, 1 + u). For example, (0.5, -2) is machine (3, 1.5).
        frame.Create(CDPoint{1, 1, 0}, CDPoint{1, 2, 0}, FrameAxis::X, false);
        frame.name = "start";
        frame.line = 0;
        engine.AddFrame(frame);
    }

    void StandAt(double x, double y, double z = 0.0) {
        ws.StandAt(x, y, z);
        // The engine keeps a position of its own, which has to be refreshed after the stage is
        // placed directly; the set-up of a Move To reads it.
        engine.UpdateFlyMoveThreadPos();
    }

    /// Leaves where the stage stands in the trace.
    void AddWhere(const std::string& name) {
        AddMark(name, [this, name](CItem&) {
            // The mark has already put its name in the trace when this is called, so the last
            // entry is replaced, not added to.
            trace.back() = fmt::format("{}@{:.3f},{:.3f}", name, ws.Stage().TruePosition()[0],
                                       ws.Stage().TruePosition()[1]);
            return true;
        });
    }

    CItem& AddMoveTo(const CDPoint& inFrame) {
        // The number of lines so far makes the name unique. The item is copied into the program,
        // so the caller gets a reference to the engine's own one.
        CItem item{.m_strName = fmt::format("M{}", engine.GetTotal()), .m_wKind = StepKind::MoveTo};
        ToolStep{item}.SetStagePosition(inFrame);
        return *engine.GetItem(engine.AddItem(item));
    }
};
INSTANTIATE_TEST_SUITE_P(By, MoveTo, testing::Values(Mover::Stage, Mover::MoveThread),
                         [](const auto& info) {
                             return info.param == Mover::Stage ? "Stage" : "MoveThread";
                         });

TEST_P(MoveTo, RecordsThePositionInTheFrameOfItsLineAndGoesBackThere) {
    StandAt(2, 1);
    ASSERT_EQ(engine.Edit(StepKind::MoveTo), TeachResult::Accepted);
    const CItem& made = *engine.GetItem(engine.GetTotal() - 1);
    EXPECT_EQ(made.m_wKind, StepKind::MoveTo);
    EXPECT_TRUE(made.IsValid());
    const CDPoint recorded = ToolStep{made}.StagePosition();
    // Machine (2, 1) in the frame: 1 - 1 = 0 and 1 - 2 = -1.
    EXPECT_NEAR(recorded.x, 0.0, 1e-9);
    EXPECT_NEAR(recorded.y, -1.0, 1e-9);
    AddWhere("there");

    // Away from the recorded place, so that the trace below can only come from a real move.
    StandAt(-3, 4);
    ASSERT_TRUE(ws.Run());
    EXPECT_EQ(TakeTrace(), "start there@2.000,1.000");
}

TEST_P(MoveTo, ARecordedPositionBeyondAHundredIsTakenFromTheStageInstead) {
    // While a snapshot is held the stored position is not read again. A stored X of 150 and Z
    // of -100.5 lie beyond any travel and give way to where the stage stands; a Y of exactly
    // 100 is kept.
    StandAt(2, 1, 0.25);
    ws.Camera().StartSingleSnap();
    engine.SetCurrentFlyPos(kAxisX, 150.0);
    engine.SetCurrentFlyPos(kAxisY, 100.0);
    engine.SetCurrentFlyPos(kAxisZ, -100.5);
    ASSERT_EQ(engine.Edit(StepKind::MoveTo), TeachResult::Accepted);
    ws.Camera().StopSingleSnap();
    // In the frame at (1, 1) along the machine's Y: machine (2, 100) is (99, -1).
    const CDPoint recorded = ToolStep{*engine.GetItem(engine.GetTotal() - 1)}.StagePosition();
    // Had the stored X of 150 been kept, y would be 1 - 150 = -149 instead of -1.
    EXPECT_NEAR(recorded.x, 99.0, 1e-9);
    EXPECT_NEAR(recorded.y, -1.0, 1e-9);
    EXPECT_NEAR(recorded.z, 0.25, 1e-9);
}

TEST_P(MoveTo, ATargetOutsideTheTravelFailsTheRunBeforeAnythingMoves) {
    AddMoveTo({0.5, -30, 0});  // along the frame's Y, the machine's X: 31 from the zero
    AddWhere("at");
    StandAt(2, 1);
    EXPECT_FALSE(ws.Run());
    // The mark after the move left no entry, so the run ended at the refused step.
    EXPECT_EQ(TakeTrace(), "start");
    EXPECT_NEAR(ws.Stage().TruePosition()[0], 2.0, 1e-9);
    EXPECT_NEAR(ws.Stage().TruePosition()[1], 1.0, 1e-9);
    EXPECT_THAT(ws.desktop.TakeMessages(),
                testing::Contains(testing::HasSubstr("outside the travel")));
}

TEST_P(MoveTo, EveryPassOfALoopAndEveryRunMovesAgain) {
    Add(StepKind::Do);
    AddMoveTo({0.5, -2, 0});
    AddWhere("at");
    // Two passes, the second shifted by one along the frame's Y: from -2 to -1, which is machine X
    // 3 and then 2.
    AddWhile(2, {0, 1, 0});
    // The second run starts at 3.000 again, so the shift of the last pass is not carried into the
    // next run.
    for (int run = 0; run < 2; ++run) {
        StandAt(0, 0);
        ASSERT_TRUE(ws.Run());
        // One along the frame's Y is one along the machine's -X.
        EXPECT_EQ(TakeTrace(), "start at@3.000,1.500 at@2.000,1.500") << "run " << run;
    }
}

TEST_P(MoveTo, ARunCancelledDuringTheMoveMovesAgainWhenRunAgain) {
    AddMoveTo({0.5, -2, 0});
    AddWhere("at");
    StandAt(0, 0);
    ASSERT_TRUE(ws.StartRun());
    // Cancels once the stage is seen moving, so the step has begun but the mark behind it has not
    // been reached.
    ProceedAndPress([this] { return !ws.Stage().IfMoveDone(); }, [this] { stepper.Cancel(); });
    EXPECT_EQ(engine.GetMode(), WorkMode::Idle);
    EXPECT_EQ(TakeTrace(), "start");
    // The stage or the thread may still be busy after the cancel. Both must be at rest before the
    // stage is placed again, or the old move could disturb the second run.
    ASSERT_TRUE(
        WaitUntil([&] { return ws.Stage().IfMoveDone() && engine.IfMoveThreadDone(); }, 1min));

    StandAt(0, 0);
    ASSERT_TRUE(ws.Run());
    EXPECT_EQ(TakeTrace(), "start at@3.000,1.500");
}

TEST_P(MoveTo, WithoutTheZSettingOnlyXAndYMoveUnlessTheMoveThreadTakesIt) {
    ws.Control().moveZ = false;
    // Machine (2, 1) with Z at 0.5, while the stage starts at Z = 0.25.
    AddMoveTo({0, -1, 0.5});
    AddWhere("at");
    StandAt(0, 0, 0.25);
    ASSERT_TRUE(ws.Run());
    EXPECT_EQ(TakeTrace(), "start at@2.000,1.000");
    const bool queued = GetParam() == Mover::MoveThread;
    // The trace shows X and Y only; Z is read once everything has come to rest.
    ASSERT_TRUE(
        WaitUntil([&] { return ws.Stage().IfMoveDone() && engine.IfMoveThreadDone(); }, 1min));
    EXPECT_NEAR(ws.Stage().TruePosition()[2], queued ? 0.5 : 0.25, 1e-9);
}

TEST_P(MoveTo, APositionOfTheStepBeingTaughtRunsOnlyWithTheProbe) {
    CItem& source = AddMoveTo({0, -1, 0});
    // The name alone makes the difference: under its usual one, this step would move to machine
    // (2, 1). The run still succeeds and goes on to the mark.
    source.m_strName = ".1";
    AddWhere("at");
    StandAt(0, 0);
    ASSERT_TRUE(ws.Run());
    EXPECT_EQ(TakeTrace(), "start at@0.000,0.000");
}

}  // namespace
}  // namespace kep
