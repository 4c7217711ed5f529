/*
 * Drives the step that scans the stage from one stored position to another, mostly once with the
 * stage moving itself and once with the engine's move thread. The fixture builds a small program
 * whose marks write their names to a trace, and the tests compare that trace and the stage's
 * position with what the scan should leave. A step run by itself may return while the stage still
 * moves, so Settled has to come before its end position is read.
 */
#include <fmt/format.h>

#include "engine/core/control.h"
#include "engine/core/run_struct.h"
#include "engine/geometry/frame.h"
#include "engine/toolkinds/steps/tool_step.h"
#include "tests/kit/engine/traced_program.h"

namespace kep {
namespace {

enum class Mover { Stage, MoveThread };

class ScanTo : public TracedProgram, public testing::WithParamInterface<Mover> {
protected:
    ScanTo() {
        if (GetParam() == Mover::MoveThread)
            engine.StartMoveThread(2);
        AddMark("start");
    }

    // The move thread keeps its own position, which has to be brought up to date after the stage
    // is placed by hand.
    void StandAt(double x, double y, double z = 0.0) {
        ws.StandAt(x, y, z);
        engine.UpdateFlyMoveThreadPos();
    }

    void AddWhere(const std::string& name) {
        // The mark has already put its bare name in the trace when this callback runs, so the last
        // entry is replaced by name and place.
        AddMark(name, [this, name](CItem&) {
            trace.back() = fmt::format("{}@{:.3f},{:.3f}", name, ws.Stage().TruePosition()[0],
                                       ws.Stage().TruePosition()[1]);
            return true;
        });
    }

    /// A position that the run passes over, leaving only its name in the trace.
    void AddPosition(const std::string& name, const CDPoint& at) {
        CItem& item = AddMark(name);
        item.Set(KindBit::Point);
        item.SetValid(true);
        ToolStep{item}.SetStagePosition(at);
    }

    CItem& TeachScan(const std::vector<std::string>& picks) {
        engine.SetMode(WorkMode::Teach);
        EXPECT_EQ(engine.Teach(StepKind::ScanTo), TeachResult::Continuing);
        for (const std::string& name : picks) {
            // Teaching can be finished only after both the start and the end have been picked,
            // hence the check before each pick.
            EXPECT_FALSE(engine.CanFinishTeach());
            EXPECT_TRUE(engine.AddActiveToTeach(name));
        }
        EXPECT_TRUE(engine.CanFinishTeach() && engine.TeachDone());
        return *engine.GetItem(engine.GetTotal() - 1);
    }

    // Runs the step alone with a fresh run state, so no other line of the program moves the stage.
    bool RunLine(CItem& item) {
        RUN_STRUCT run;
        return engine.GetFeature(item)->Run(item, run);
    }

    bool Settled() {
        // Both are asked, because the stage can stand still while the move thread has a move left
        // to hand over.
        return WaitUntil([&] { return ws.Stage().IfMoveDone() && engine.IfMoveThreadDone(); },
                         1min);
    }
};
INSTANTIATE_TEST_SUITE_P(By, ScanTo, testing::Values(Mover::Stage, Mover::MoveThread),
                         [](const auto& info) {
                             return info.param == Mover::Stage ? "Stage" : "MoveThread";
                         });

TEST_P(ScanTo, IsTaughtSavedReopenedAndEndsEachRunAtItsEnd) {
    AddPosition("from", {1, 0.5, 0});
    AddPosition("to", {3, 1.5, 0});
    const CItem& made = TeachScan({"from", "to"});
    EXPECT_EQ(made.m_wKind, StepKind::ScanTo);
    EXPECT_EQ(made.m_arrName, (std::vector<std::string>{"from", "to"}));
    EXPECT_EQ(engine.GetFeature(made)->GetString(0, made), made.m_strName);
    AddWhere("end");

    const auto file = ws.installation->ProgramFolder() / "scan.prg";
    ASSERT_TRUE(engine.FileSave(file));
    engine.FileNew();
    ASSERT_TRUE(engine.FileOpen(file));
    ASSERT_EQ(engine.GetItem(3)->m_wKind, StepKind::ScanTo);
    for (int run = 0; run < 2; ++run) {
        StandAt(-2, 3);
        ASSERT_TRUE(ws.Run());
        EXPECT_EQ(TakeTrace(), "start from to end@3.000,1.500") << "run " << run;
        ASSERT_TRUE(Settled());
    }
}

TEST_P(ScanTo, FollowsTheFrameOfItsLineAndTheOffsetOfItsLoop) {
    // At (1, 1), its X axis along the machine's Y.
    CFrame frame;
    // The frame's X runs along the machine's Y and its Y along the machine's -X. The end (1, -1)
    // thus lies at (1 + 1, 1 + 1) = (2, 2), and the loop's second pass, one further in frame Y,
    // ends at (1, 2).
    frame.Create(CDPoint{1, 1, 0}, CDPoint{1, 2, 0}, FrameAxis::X, false);
    frame.name = "start";
    frame.line = 0;
    engine.AddFrame(frame);
    Add(StepKind::Do);
    AddPosition("from", {0.5, -2, 0});
    AddPosition("to", {1, -1, 0});
    TeachScan({"from", "to"});
    AddWhere("end");
    AddWhile(2, {0, 1, 0});
    StandAt(-2, 3);
    ASSERT_TRUE(ws.Run());
    // One along the frame's Y is one along the machine's -X.
    EXPECT_EQ(TakeTrace(), "start from to end@2.000,2.000 from(0,1,0) to(0,1,0) end@1.000,2.000");
}

TEST_P(ScanTo, ARunCancelledDuringTheScanScansAgainWhenRunAgain) {
    AddPosition("from", {1, 0.5, 0});
    AddPosition("to", {3, 1.5, 0});
    TeachScan({"from", "to"});
    AddWhere("end");
    StandAt(-2, 3);
    ASSERT_TRUE(ws.StartRun());
    ProceedAndPress([this] { return !ws.Stage().IfMoveDone(); }, [this] { stepper.Cancel(); });
    EXPECT_EQ(engine.GetMode(), WorkMode::Idle);
    ASSERT_TRUE(Settled());

    // Empties the trace of the cancelled run, so the comparison below sees the second run alone.
    TakeTrace();
    StandAt(-2, 3);
    ASSERT_TRUE(ws.Run());
    EXPECT_EQ(TakeTrace(), "start from to end@3.000,1.500");
}

TEST_P(ScanTo, WithoutItsEndItFailsAtTheStartUnlessTheMoveThreadTakesIt) {
    AddPosition("from", {1, 0.5, 0});
    AddPosition("to", {3, 1.5, 0});
    CItem& step = TeachScan({"from", "to"});
    step.m_arrName[1] = "gone";
    StandAt(0, 0);
    EXPECT_FALSE(RunLine(step));
    ASSERT_TRUE(Settled());
    // The stage by itself drives to the start at 1 before it misses the end. The move thread needs
    // both positions to queue the scan, so it never leaves 0.
    const bool queued = GetParam() == Mover::MoveThread;
    EXPECT_NEAR(ws.Stage().TruePosition()[0], queued ? 0.0 : 1.0, 1e-9);

    // The mover is still there for the next scan.
    step.m_arrName[1] = "to";
    EXPECT_TRUE(RunLine(step));
    ASSERT_TRUE(Settled());
    EXPECT_NEAR(ws.Stage().TruePosition()[0], 3.0, 1e-9);
}

// The simulated stage has a travel of 24 in X: a scan that would leave it does not start, and one
// that would end beyond it stops at its start.
TEST_P(ScanTo, AStartOrAnEndOutsideTheTravelFailsTheStep) {
    AddPosition("inside", {1, 0.5, 0});
    AddPosition("beyond", {40, 1.5, 0});
    // With the start out of reach neither mover may move at all.
    CItem& step = TeachScan({"beyond", "inside"});
    StandAt(0, 0);
    EXPECT_FALSE(RunLine(step));
    ASSERT_TRUE(Settled());
    EXPECT_NEAR(ws.Stage().TruePosition()[0], 0.0, 1e-9);

    step.m_arrName = {"inside", "beyond"};
    EXPECT_FALSE(RunLine(step));
    ASSERT_TRUE(Settled());
    const bool queued = GetParam() == Mover::MoveThread;
    EXPECT_NEAR(ws.Stage().TruePosition()[0], queued ? 0.0 : 1.0, 1e-9);
    EXPECT_THAT(ws.desktop.TakeMessages(), testing::Each(testing::HasSubstr("outside the travel")));
}

class ScanSpeeds : public ScanTo {};
INSTANTIATE_TEST_SUITE_P(On, ScanSpeeds, testing::Values(Mover::Stage));

// The longer travel goes at the inspection speed, the other in proportion; Z is told at once.
TEST_P(ScanSpeeds, FollowTheTravelOfEachAxis) {
    struct Case {
        CDPoint end;
        double x, y;
    };
    // For (10, 5) X gets the full 0.2 and Y 5 / 10 of it. With no travel at all there is no
    // proportion to form, and both axes get 0.2.
    const Case cases[] = {{{10, 5, 0}, 0.2, 0.1}, {{0, 10, 0}, 0.0, 0.2}, {{0, 0, 0}, 0.2, 0.2}};
    ws.Control().inspectSpeed = 0.2;
    AddPosition("from", {0, 0, 0});
    AddPosition("to", {});
    for (const Case& c : cases) {
        ToolStep{*engine.GetItem("to")}.SetStagePosition(c.end);
        // Z is first set to another speed, so the 0.2 read later must come from the step.
        ws.Stage().SetSpeed(2, 1.0);
        CItem step{.m_strName = "scan", .m_wKind = StepKind::ScanTo};
        step.m_arrName = {"from", "to"};
        ASSERT_TRUE(RunLine(step));
        std::array<double, kMaxAxes> speeds{};
        engine.GetMoveSpeed(speeds);
        EXPECT_NEAR(speeds[0], c.x, 1e-12);
        EXPECT_NEAR(speeds[1], c.y, 1e-12);
        EXPECT_NEAR(speeds[2], 0.2, 1e-12);
        EXPECT_NEAR(ws.Stage().MoveSpeed(2), 0.2, 1e-12);
        EXPECT_EQ(engine.GetMoveMode(), MoveMode::ScanTo);
        ASSERT_TRUE(Settled());
    }
}

}  // namespace
}  // namespace kep
