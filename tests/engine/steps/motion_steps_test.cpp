/*
 * Checks the Move To, Set Motion and Control steps against a simulated stage. A step is taught or
 * edited into the engine, or built by hand, and then run alone through its handler instead of as
 * part of a whole program. The onSetup hook plays the set-up dialog: it fills in the item, and its
 * return value accepts or cancels. The effects are read back from the stage as a position, a
 * travel time or a count of triggers.
 */
#include <fmt/format.h>

#include <array>
#include <cmath>

#include "engine/core/control.h"
#include "engine/core/run_struct.h"
#include "engine/steps/motion/motion_features.h"
#include "tests/kit/engine/handler_fixture.h"

namespace kep {
namespace {

using testing::ElementsAre;

// Each RunLine starts with a fresh RUN_STRUCT, so nothing in it carries over from one run to the
// next. Speeds are checked indirectly, by timing a move of known length on the workstation's
// clock.
class MotionSteps : public HandlerFixture {
protected:
    bool RunLine(CItem& item) {
        RUN_STRUCT run;
        return ws.engine.GetFeature(item)->Run(item, run);
    }

    /// How long the stage takes from the origin to (x, 0).
    Milliseconds TimeToTravel(double x) {
        // Starting from the origin each time makes the times comparable, since x is then the whole
        // distance.
        ws.StandAt(0, 0);
        const Milliseconds start = ws.clock.Elapsed();
        const double target[] = {x, 0, 0};
        // An EXPECT rather than an ASSERT, because a fatal assertion can't be used in a function
        // that returns a value.
        EXPECT_TRUE(ws.Stage().WaitAbsPos(target));
        return ws.clock.Elapsed() - start;
    }
};

TEST_F(MotionSteps, AMoveToIsTaughtOnAPointAndFollowsIt) {
    // Spot and Plain take indices 0 and 1, so the step taught below is found at index 2.
    CItem& spot = AddStep("Spot", {KindBit::Point}, {1.25, -0.5, 0.1});
    AddStep("Plain", {KindBit::Value});
    ws.engine.SetMode(WorkMode::Teach);
    ASSERT_EQ(ws.engine.Teach(StepKind::MoveToStep), TeachResult::Continuing);
    // Plain holds a value and no point, so it is refused, and the teaching goes on as if it had
    // not been offered.
    EXPECT_FALSE(ws.engine.AddActiveToTeach("Plain"));
    EXPECT_TRUE(ws.engine.AddActiveToTeach("Spot"));
    // One point is all the step takes: after Spot nothing more can be added, and the teaching can
    // be finished.
    EXPECT_FALSE(ws.engine.CanAddTeachItem());
    ASSERT_TRUE(ws.engine.CanFinishTeach() && ws.engine.TeachDone());
    CItem& step = *ws.engine.GetItem(2);
    EXPECT_EQ(step.m_wKind, StepKind::MoveToStep);
    EXPECT_EQ(ws.engine.GetFeature(step)->GetString(0, step), "Move To (Spot)");
    EXPECT_DOUBLE_EQ(step.m_dPoint[0], 1.25);

    // The step copied 1.25 when it was taught. Arriving at 2.0 shows that a run looks the item up
    // by name again instead of using that copy.
    spot.m_dPoint = {2.0, 1.5, 0.2};
    ASSERT_TRUE(RunLine(step));
    const auto at = ws.Stage().TruePosition();
    EXPECT_NEAR(at[0], 2.0, 1e-9);
    EXPECT_NEAR(at[1], 1.5, 1e-9);
    EXPECT_NEAR(at[2], 0.2, 1e-9);

    // With its item gone, it goes where that item last was.
    ws.engine.GetProgramItems().DeleteItem(0);
    // Back to the origin first; otherwise the stage would still stand at X = 2 and the check would
    // pass without a move.
    ws.StandAt(0, 0);
    ASSERT_TRUE(RunLine(step));
    EXPECT_NEAR(ws.Stage().TruePosition()[0], 2.0, 1e-9);
}

// A program file may hold any number; the simulated stage has a travel of 24 in X and Y, 8 in Z.
TEST_F(MotionSteps, AMoveToOutsideTheTravelFailsAndLeavesTheStageWhereItIs) {
    CItem& spot = AddStep("Spot", {KindBit::Point}, {1.25, -0.5, 0.1});
    CItem step{.m_strName = "Go", .m_wKind = StepKind::MoveToStep};
    // This step is not in the program. It finds its target only through the name, so changing spot
    // in the loop changes where it goes.
    step.m_arrName = {"Spot"};
    // Each target breaks the travel in one axis. The NaN needs its own case because every ordered
    // comparison with it is false, so a test of the form "beyond the limit" would let it through.
    for (const std::array<double, 3> target :
         {std::array{1e308, 0.0, 0.0}, std::array{0.0, -24.5, 0.0}, std::array{0.0, 0.0, 9.0},
          std::array{std::nan(""), 0.0, 0.0}}) {
        // A place off the origin in all three axes, so that a stage sent to zero would be noticed
        // as well.
        ws.StandAt(1.0, 2.0, 0.5);
        spot.m_dPoint = {target[0], target[1], target[2]};
        EXPECT_FALSE(RunLine(step)) << target[0] << " " << target[1] << " " << target[2];
        const auto at = ws.Stage().TruePosition();
        EXPECT_NEAR(at[0], 1.0, 1e-9);
        EXPECT_NEAR(at[1], 2.0, 1e-9);
        EXPECT_NEAR(at[2], 0.5, 1e-9);
        const std::vector<std::string> messages = ws.desktop.TakeMessages();
        // Exactly one message for each refused run; those of the earlier passes have already been
        // taken.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_THAT(messages[0], testing::HasSubstr("outside the travel"));
    }
    // The same step and item work again once the target is within reach, so a refusal leaves
    // nothing behind that blocks later runs.
    spot.m_dPoint = {-11.0, 11.0, -3.5};
    EXPECT_TRUE(RunLine(step));
    EXPECT_NEAR(ws.Stage().TruePosition()[0], -11.0, 1e-9);
}

// As the first step of a program, away from the origin: the accelerations are no position.
TEST_F(MotionSteps, SetMotionOffersTheAxesAsConfiguredAndSetsTheStage) {
    // A fast X makes the 2 units take under a second, far from the 4 seconds or so they need at
    // the 0.5 entered below. The limits of 1 s and 3 s tell the two apart.
    ws.Stage().GetAxisConfig(kAxisX).speed = 20;
    const Milliseconds before = TimeToTravel(2);
    ws.engine.onSetup = [](CItem& item) {
        SetMotionStep{item}.SetSpeed(kAxisX, 0.5);
        return true;
    };
    // The factor applies to what is displayed: the speed of 0.5 is listed as 0.5 * 0.5 = 0.25.
    ws.Control().unitFactor = 0.5;
    ASSERT_EQ(ws.engine.Edit(StepKind::SetMotion), TeachResult::Accepted);
    CItem& step = *ws.engine.GetItem(0);
    ASSERT_TRUE(ws.engine.GetFeature(step)->GetSetup(step, 0));
    // Only the speed of X was entered. The other figures must equal the stage's own configuration
    // times the factor, which shows that the dialog was filled from it.
    EXPECT_THAT(SetupLines(), ElementsAre("Set Motion", "",
                                          fmt::format("   X:   0.25     {:.2f}",
                                                      ws.Stage().GetAxisConfig(kAxisX).accel * 0.5),
                                          fmt::format("   Y:   {:.2f}     {:.2f}",
                                                      ws.Stage().GetAxisConfig(kAxisY).speed * 0.5,
                                                      ws.Stage().GetAxisConfig(kAxisY).accel * 0.5),
                                          testing::StartsWith("   Z:   ")));

    // The set-up applied it at once; a run applies it again after the stage was reset.
    EXPECT_GT(TimeToTravel(2), 3s);
    EXPECT_LT(before, 1s);
    // Puts the configured speed back, so that the slow travel after RunLine can only come from the
    // run and not from the set-up.
    ws.Stage().RestoreSpeed(kAxisX);
    EXPECT_LT(TimeToTravel(2), 1s);
    ASSERT_TRUE(RunLine(step));
    EXPECT_GT(TimeToTravel(2), 3s);

    ws.Control().lineDetail = false;
    EXPECT_EQ(ws.engine.GetFeature(step)->GetString(0, step), "Set Motion");
}

// The hook enters a speed and then cancels, so the test covers a change already written to the
// item, not just an untouched dialog.
TEST_F(MotionSteps, ACancelledSetMotionChangesNothing) {
    ws.engine.onSetup = [](CItem& item) {
        SetMotionStep{item}.SetSpeed(kAxisX, 0.5);
        return false;
    };
    EXPECT_EQ(ws.engine.Edit(StepKind::SetMotion), TeachResult::Refused);
    EXPECT_EQ(ws.engine.GetTotal(), 0);
    // At the 0.5 entered the way would take about 4 s.
    EXPECT_LT(TimeToTravel(2), 1s);
}

// The operation is triggered when its set-up is accepted and at every run, also after a reopen.
TEST_F(MotionSteps, AControlTriggersTheOperationChosenByName) {
    // The position in this list is the operation's number, so operation 1 is "Lamp off".
    ws.Stage().FitControls({"Lamp on", "Lamp off"});
    ws.engine.onSetup = [](CItem& item) {
        ControlStep{item}.SetOperation(1);
        return true;
    };
    ASSERT_EQ(ws.engine.Edit(StepKind::Control), TeachResult::Accepted);
    EXPECT_EQ(ws.Stage().ControlTriggers(1), 1);

    const auto file = ws.installation->ProgramFolder() / "control.prg";
    ASSERT_TRUE(ws.engine.FileSave(file));
    // Empties the program first, so that the step found afterwards must come from the file.
    ws.engine.FileNew();
    ASSERT_TRUE(ws.engine.FileOpen(file));
    ASSERT_EQ(ws.engine.GetTotal(), 1);
    CItem& step = *ws.engine.GetItem(0);
    EXPECT_EQ(step.m_wKind, StepKind::Control);
    EXPECT_EQ(ControlStep{step}.Operation(), 1);
    CFeature& handler = *ws.engine.GetFeature(step);
    EXPECT_EQ(handler.GetString(0, step), "Control (Lamp off)");
    ASSERT_TRUE(handler.GetSetup(step, 0));
    EXPECT_THAT(SetupLines(), ElementsAre("Control", "", "Lamp off"));

    ASSERT_TRUE(RunLine(step));
    // One trigger from the set-up and one from this run. Opening the file and describing the step
    // added none.
    EXPECT_EQ(ws.Stage().ControlTriggers(1), 2);
    EXPECT_EQ(ws.Stage().ControlTriggers(0), 0);
}

TEST_F(MotionSteps, AControlOnAControllerWithoutOperationsTriggersTheFirst) {
    // Accepts the dialog without choosing anything, which leaves the step at operation 0.
    ws.engine.onSetup = [](CItem&) { return true; };
    ASSERT_EQ(ws.engine.Edit(StepKind::Control), TeachResult::Accepted);
    CItem& step = *ws.engine.GetItem(0);
    EXPECT_EQ(ControlStep{step}.Operation(), 0);
    ASSERT_TRUE(RunLine(step));
    EXPECT_EQ(ws.Stage().ControlTriggers(0), 2);
    // The controller has no names to offer, so the brackets stay empty.
    EXPECT_EQ(ws.engine.GetFeature(step)->GetString(0, step), "Control ()");
}

TEST_F(MotionSteps, ACancelledControlTriggersNothing) {
    ws.Stage().FitControls({"Lamp on"});
    ws.engine.onSetup = [](CItem&) { return false; };
    EXPECT_EQ(ws.engine.Edit(StepKind::Control), TeachResult::Refused);
    EXPECT_EQ(ws.engine.GetTotal(), 0);
    // Operation 0 is what an untouched step would trigger if it were accepted.
    EXPECT_EQ(ws.Stage().ControlTriggers(0), 0);
}

}  // namespace
}  // namespace kep
