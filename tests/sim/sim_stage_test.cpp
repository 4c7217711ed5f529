/*
 * Checks a simulated stage by driving its axes and reading back positions, flags and settings.
 * Time runs on a VirtualClock, so Sleep can pass an hour of stage time at once and positions along
 * a ramp can be worked out by hand. SetPos and MoveConstant start a motion and return, while the
 * Wait calls block and report whether the target was reached; JumpTo places the stage without a
 * move. The last stage tests compare FlyPos, what the scales read, with TruePosition, where the
 * stage really stands.
 */
#include "sim/sim_stage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>

#include "platform/threads/clock.h"
#include "platform/threads/worker.h"
#include "sim/literals.h"
#include "sim/part.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

using namespace testing;

// Pointwise also compares lengths, and a position has a fixed number of entries. Those left out of
// the braces are therefore expected to be zero: Near({1.0, 2.0}) fails if Z stands anywhere else.
auto Near(StagePosition position) {
    return Pointwise(DoubleNear(1e-9), position);
}

struct SimStageTest : Test {
    // Declared before the stage, so that the virtual clock exists when the stage is built and
    // outlives it.
    VirtualClock clock;
    SimStage stage;
};

TEST_F(SimStageTest, AnAxisRampsUpCruisesAndRampsDown) {
    stage.JumpTo({1.0, 2.0, 3.0});
    stage.SetSpeed(kAxisX, 2.0);
    stage.SetAccel(kAxisX, 10.0);
    // SetPos takes a distance, not a target: from 1.0 the axis ends at -1.0.
    stage.SetPos(kAxisX, -2.0);  // ramps of 0.2 s and 0.2 inch, 0.8 s between them
    // The steps add up to 0.1, 0.6 and 1.1 s. After 0.1 s the axis has gone 10 * 0.1 * 0.1 / 2 =
    // 0.05. After 0.6 s it has gone 0.2 on the ramp and 0.4 s * 2.0 = 0.8 beyond it. At 1.1 s it
    // is 0.1 s, again 0.05, short of the end.
    for (const auto& [step, x] : {std::pair{100ms, 0.95}, {500ms, 0.0}, {500ms, -0.95}}) {
        Sleep(step);
        EXPECT_THAT(*stage.FlyPos(), Near({x, 2.0, 3.0}));
        EXPECT_FALSE(stage.IfMoveDone());
        EXPECT_TRUE(stage.IfMoveDone(kAxisY));
    }
    EXPECT_TRUE(stage.WaitMoveDone());
    EXPECT_NEAR(clock.Elapsed().count(), 1200, 2);
    EXPECT_EQ(stage.FlyPos(kAxisX), -1.0);
    EXPECT_EQ(stage.ReadPos(kAxisX), -25400);
}

TEST_F(SimStageTest, MovesOnlyTheAxesThatItIsGivenAndHas) {
    const StagePosition target{1.0, 2.0, 3.0, 0.5};
    EXPECT_TRUE(stage.WaitAbsPos(std::span{target}.first(2)));
    EXPECT_THAT(*stage.FlyPos(), Near({1.0, 2.0}));
    EXPECT_TRUE(stage.WaitAbsPos(target));
    EXPECT_THAT(*stage.FlyPos(), Near({1.0, 2.0, 3.0}));
    // Among other axes a missing one is passed over and the move succeeds; asked for alone, it
    // fails.
    EXPECT_FALSE(stage.WaitAbsPos(kAxisR, 0.5));

    SimStage rotary{{.axes = 4}};
    EXPECT_TRUE(rotary.WaitAbsPos(target));
    EXPECT_THAT(*rotary.FlyPos(), Near(target));
}

TEST_F(SimStageTest, ALimitSwitchEndsAMoveShortUntilTheAxisLeavesIt) {
    EXPECT_FALSE(stage.WaitAbsPos(kAxisZ, 9.0));
    EXPECT_EQ(stage.FlyPos(kAxisZ), 4.0);
    EXPECT_TRUE(stage.IfLimitHit());
    EXPECT_FALSE(stage.IfLimitHit(kAxisX));
    EXPECT_TRUE(stage.WaitAbsPos(kAxisZ, 3.0));
    EXPECT_FALSE(stage.IfLimitHit());
}

TEST_F(SimStageTest, JogsUntilStopped) {
    stage.MoveConstant(kAxisY, -1, JogSpeed::High);
    Sleep(2000ms);
    stage.Stop(kAxisY);
    Sleep(1000ms);
    // The ramp after Stop adds the distance that the ramp up lost, so 2 s of jogging at 0.2 per
    // second cover 0.4.
    EXPECT_NEAR(*stage.FlyPos(kAxisY), -0.4, 0.001);
    EXPECT_TRUE(stage.WaitMoveDone());
}

// The probe follows only the stage's moves: a look at the trigger costs as little late in a long
// session as at its start, and still finds a touch made on the way down.
TEST_F(SimStageTest, TheProbeFindsATouchLateInASessionAtOnce) {
    constexpr double kTop = 1.0_mm;
    constexpr double kTip = 0.5_mm;
    const Part part = Part{}.Plate({0, 0}, 20_mm, 20_mm).AtHeight(kTop);
    stage.FitProbe({.tipRadius = kTip, .part = [part] { return part; }});
    stage.JumpTo({2_mm, 3_mm, 5_mm});
    stage.SetSetting(MotionSetting::AcknowledgeTrigger, 1);
    for (const auto idle : {std::chrono::minutes{17}, std::chrono::minutes{90}}) {
        SCOPED_TRACE(idle.count());
        Sleep(idle);
        // Real time, unlike the virtual time that Sleep passes: this bounds the computing done for
        // a look after a long idle spell.
        const auto began = std::chrono::steady_clock::now();
        stage.SetSetting(MotionSetting::Trigger, 1);
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds{200});
        EXPECT_EQ(stage.GetSetting(MotionSetting::Trigger), 0);

        // Down through the top between two looks.
        ASSERT_TRUE(stage.WaitAbsPos(std::array{2_mm, 3_mm, 0.0}));
        stage.SetSetting(MotionSetting::Trigger, 1);
        EXPECT_EQ(stage.GetSetting(MotionSetting::Trigger), 1);
        // The trigger records the centre of the tip, which stands one radius above the surface:
        // 1.0 mm + 0.5 mm.
        EXPECT_NEAR(stage.GetParameter(MotionParameter::TriggerZ), kTop + kTip, 1e-6);
        ASSERT_TRUE(stage.WaitAbsPos(std::array{2_mm, 3_mm, 5_mm}));
        stage.SetSetting(MotionSetting::AcknowledgeTrigger, 1);
    }
}

TEST(SimStage, MovedByHandGoesOnlyWhereTheOperatorPutsIt) {
    VirtualClock clock;
    SimStage stage{{.movedByHand = true}};
    stage.JumpTo({1.0, 2.0, 3.0});
    stage.SetAbsPos(std::array{4.0, 5.0, 6.0});
    stage.SetPos(kAxisX, 1.0);
    stage.MoveConstant(kAxisY, 1, JogSpeed::High);
    EXPECT_FALSE(stage.WaitAbsPos(std::array{4.0, 5.0, 6.0}));
    EXPECT_FALSE(stage.WaitAbsPos(kAxisZ, 6.0));
    Sleep(1s);
    EXPECT_THAT(*stage.FlyPos(), Near({1.0, 2.0, 3.0}));
    stage.JumpTo({-1.0, 0.5, 0.25});
    EXPECT_THAT(*stage.FlyPos(), Near({-1.0, 0.5, 0.25}));
}

TEST_F(SimStageTest, TheEmergencyStopFailsTheMoveAndThoseAfterIt) {
    const Worker hand{"operator", [&] {
                          Sleep(500ms);
                          stage.PressEmergencyStop(true);
                      }};
    EXPECT_FALSE(stage.WaitAbsPos(kAxisX, 10.0));
    EXPECT_EQ(stage.GetSetting(MotionSetting::EmergencyStop), 1);
    EXPECT_FALSE(stage.WaitAbsPos(kAxisX, 0.0));
    // Read after both failed moves, so it also shows that the refused move to 0.0 did not shift
    // the axis.
    EXPECT_NEAR(*stage.FlyPos(kAxisX), 1.9, 0.02);
    stage.PressEmergencyStop(false);
    EXPECT_TRUE(stage.WaitAbsPos(kAxisX, 0.0));
}

TEST_F(SimStageTest, ZeroingMovesTheOriginAndHomingRestoresIt) {
    EXPECT_FALSE(stage.NeedHoming());
    SimStage cold{{.homed = false}};
    cold.JumpTo({1.0, 2.0, 3.0});
    cold.ZeroScale(kAxisZ);
    // Zeroing at a true Z of 3.0 makes that height 0 on the scale, so -1.0 on the scale is a true
    // 2.0.
    EXPECT_TRUE(cold.WaitAbsPos(kAxisZ, -1.0));
    EXPECT_THAT(cold.TruePosition(), Near({1.0, 2.0, 2.0}));
    EXPECT_TRUE(cold.NeedHoming());

    EXPECT_TRUE(cold.Homing());
    EXPECT_TRUE(cold.HasHomed());
    EXPECT_THAT(*cold.FlyPos(), Near({}));
    EXPECT_THAT(cold.TruePosition(), Near({}));
}

TEST_F(SimStageTest, AnErrorMapSquaresUpASkewedStageAcrossARestart) {
    const SimStageSpec skewed{.axes = 4, .scaleError = [](StagePosition p) {
                                  p[kAxisX] = 1.001 * p[kAxisX] + 0.002 * p[kAxisY];
                                  return p;
                              }};
    const StagePosition target{2.5, 3.25, 1.0};
    TempInstallation installation;
    {
        SimStage first{skewed};
        first.WaitAbsPos(target);
        // 1.001 * 2.5 + 0.002 * 3.25 = 2.509.
        EXPECT_NEAR(first.TruePosition()[kAxisX], 2.509, 1e-9);

        first.CreateMap(3, 3, 2.0, 2.0);
        // Nodes run along X first: node 5 is column 2, row 1, at (4, 2). The error is linear in X
        // and Y, so interpolating between nodes can cancel it to 1e-9 at a target that lies on
        // none of them.
        for (int node = 0; node < 9; ++node) {
            first.JumpTo({2.0 * (node % 3), 2.0 * (node / 3)});
            first.SetActual(-1, -1, first.TruePosition()[kAxisX], first.TruePosition()[kAxisY]);
        }
        first.SetSetting(MotionSetting::ErrorMap, 1);
        ASSERT_TRUE(first.WriteProfile(installation->Settings()));
    }
    installation.Restart();
    // Has the same skew but no map of its own until the profile is read.
    SimStage second{skewed};
    ASSERT_TRUE(second.ReadProfile(installation->Settings()));
    EXPECT_EQ(second.GetAxes(), 4);
    EXPECT_TRUE(second.WaitAbsPos(target));
    EXPECT_THAT(second.TruePosition(), Near(target));
    EXPECT_THAT(*second.FlyPos(), Near(target));
}

TEST_F(SimStageTest, HasItsLightsZoomAndPortsInAFreshInstallation) {
    TempInstallation installation;
    ASSERT_TRUE(stage.ReadProfile(installation->Settings()));
    EXPECT_EQ(stage.GetSetting(MotionSetting::OwnJogControl), 0);
    EXPECT_TRUE(stage.IfLightTop());
    stage.SetLightTop(140);
    stage.SetLightBot(30);
    stage.SetLightQuad(1, 80);
    EXPECT_THAT(stage.Lighting(), FieldsAre(100, 30, 0, 20));

    stage.ChangeZoomStep(11 * 690);
    stage.ChangeZoomLens(5);
    EXPECT_NEAR(stage.ZoomMagnification(), std::sqrt(6.0), 1e-12);

    stage.SetDigitalInput(3, true);
    EXPECT_EQ(stage.Inport(kDigitalPort, 3), 1);
    EXPECT_TRUE(stage.Outport(kDigitalPort, 4, 1));
    EXPECT_TRUE(stage.DigitalOutput(4));
    EXPECT_FALSE(stage.Outport(kDigitalPort, 8, 1));
}

}  // namespace
}  // namespace kep
