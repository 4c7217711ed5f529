#include <gmock/gmock.h>

#include <cmath>
#include <string>

#include "engine/core/handlers/feature.h"
#include "engine/toolkinds/steps/tool_step.h"
#include "tests/kit/engine/image_tools.h"
#include "tests/kit/engine/tool_run_fixture.h"

namespace kep {
namespace {

using testing::ElementsAre;

constexpr PartPoint kBore{10.0_mm, 5.0_mm};
constexpr PartPoint kNearPin{11.5_mm, 6.0_mm};
// 20 mm from the bore, far outside one picture, so the stage has to travel to it; the near pin
// shares a picture with the bore.
constexpr PartPoint kFarPin{30.0_mm, 9.0_mm};

Part Pins() {
    return Part{}.Hole(kBore, 2.0_mm).Hole(kNearPin, 0.4_mm).Hole(kFarPin, 0.4_mm);
}

/// Teaches a Relative Tool step over a pin, from Circle1. The ring is too narrow to find a pin
/// that has moved by more than 8 pixels.
bool TeachRelativePin(Workstation& ws, PartPoint pin) {
    // The pin's radius is 20 pixels, which leaves 8 to either side within a ring from 12 to 28.
    PlaceToolOver(ws, ToolType::Circle, pin, {12, 28});
    ws.engine.ClearNameArray();
    ws.engine.SetMode(WorkMode::Teach);
    ws.engine.Teach(StepKind::RelativeTool);
    ws.engine.AddActiveToTeach("Circle1");
    // One reference completes the step, so no second one is accepted.
    EXPECT_FALSE(ws.engine.CanAddTeachItem());
    return ws.engine.TeachDone();
}

class RelativeTool : public testing::Test {
protected:
    RelativeTool() { ws.TeachToolAt(ToolType::Circle, kBore); }

    bool TeachPin(PartPoint pin) { return TeachRelativePin(ws, pin); }
    void ExpectAt(std::string_view name, PartPoint where) {
        EXPECT_TRUE(ws.Item(name).IsValid());
        EXPECT_NEAR(ws.Item(name).m_dPoint[0], where.x, 0.1 * ws.PixelSize());
        EXPECT_NEAR(ws.Item(name).m_dPoint[1], where.y, 0.1 * ws.PixelSize());
    }

    Workstation ws{Pins()};
};

TEST_F(RelativeTool, FollowsItsReferenceInThePictureAndWithTheStage) {
    ASSERT_TRUE(TeachPin(kNearPin));
    ws.StandAt(29.5_mm, 9.5_mm);
    ASSERT_TRUE(TeachPin(kFarPin));
    EXPECT_EQ(ws.engine.GetFeature(StepKind::RelativeTool)->GetString(-1, ws.Item("Circle2")),
              "Circle2 : Relative Tool (Circle1, Circle, 2)");

    // 22 and 18 pixels, well beyond the 8 that the ring tolerates, so the pins are found only if
    // the ring follows Circle1.
    PartPoint shift{0.22_mm, -0.18_mm};
    for (const RunPath path : {RunPath::Direct, RunPath::MoveThread}) {
        ws.Place(Pins().Moved(shift));
        LineRunner runner{ws, path};
        ASSERT_TRUE(runner.RunLine(0) && runner.RunLine(1));
        // For the near pin the stage stays over the bore, and only the tool moves within the
        // picture.
        EXPECT_NEAR(ws.Stage().TruePosition()[kAxisX], kBore.x, 1e-6);
        ExpectAt("Circle2", kNearPin + shift);
        ASSERT_TRUE(runner.RunLine(2));
        ExpectAt("Circle3", kFarPin + shift);
        EXPECT_NEAR(ws.Diameter("Circle3"), 0.4_mm, 0.15 * ws.PixelSize());
        // Another shift for the second path, so that results left by the first cannot pass for new
        // ones.
        shift = {-0.1_mm, 0.1_mm};
    }
}

TEST_F(RelativeTool, PausesWhereItWasBroughtAndMeasuresWhereTheOperatorLeftIt) {
    ws.engine.EnableToolPause(true);
    ASSERT_TRUE(TeachPin(kNearPin));
    // The bore has moved by 0.2 mm but the pin by 0.7 mm. The step brings the tool to 10.2 + 1.5 =
    // 11.7 mm, half a millimetre short of the pin, and the operator has to make up the rest.
    ws.Place(Part{}.Hole({10.2_mm, 5.0_mm}, 2.0_mm).Hole({12.2_mm, 6.0_mm}, 0.4_mm));
    LineRunner runner{ws, RunPath::Direct};
    runner.position.m_bPause = false;
    ASSERT_TRUE(runner.RunLine(0));
    runner.position.m_bPause = true;
    ASSERT_FALSE(runner.RunLine(1));
    EXPECT_EQ(ws.engine.GetPauseType(), PauseType::Operator);
    EXPECT_NEAR(ws.engine.GetPos(kAxisX), 11.7_mm, 1.1 * ws.PixelSize());

    // The stage makes up 0.25 mm and the tool's 25 pixels another 0.25 mm, together the missing
    // 0.5 mm. Running the line again must measure there and not bring the tool back to its offset.
    runner.MoveStageTo(10.25_mm, 5.0_mm);
    ws.engine.MoveToolRelative({25, 0});
    ASSERT_TRUE(runner.RunLine(1));
    ExpectAt("Circle2", {12.2_mm, 6.0_mm});
}

TEST_F(RelativeTool, AMissOrALostReferenceLeavesItInvalid) {
    ASSERT_TRUE(TeachPin(kNearPin));
    CItem& pin = ws.Item("Circle2");
    const auto taughtAt = pin.m_dPoint;
    ws.Place(Part{}.Hole(kBore, 2.0_mm));
    EXPECT_FALSE(ws.engine.Modify(true));
    EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre("Run tool failed"));
    EXPECT_FALSE(pin.IsValid());

    for (const bool toolLoaded : {false, true}) {
        // The miss before left the step invalid; without this the check below would pass even if
        // the run never touched it.
        pin.SetValid(true);
        LineRunner runner{ws, RunPath::Direct};
        runner.position.m_bToolLoaded = toolLoaded;
        // With the tool already loaded the line reports success although the pin is missing, so
        // only the step's validity tells of the miss.
        EXPECT_EQ(runner.RunLine(1), toolLoaded);
        EXPECT_FALSE(pin.IsValid());
    }
    EXPECT_EQ(pin.m_dPoint, taughtAt);

    // The pins are back, so the unknown reference name is the only reason left to fail.
    ws.Place(Pins());
    pin.m_arrName = {"Gone"};
    LineRunner runner{ws, RunPath::Direct};
    EXPECT_FALSE(runner.RunLine(1));
    EXPECT_EQ(ws.engine.GetPauseType(), PauseType::ToolFailed);
}

TEST_F(RelativeTool, ATeachThatIsGivenUpLeavesNothingBehind) {
    // Bare plate: the bore spans x from 9 to 11 mm and both pins lie to its right.
    EXPECT_FALSE(TeachPin({8.0_mm, 6.0_mm}));
    EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre("Run tool failed"));
    // The pin can be found this time, and the teach is refused only by the setup callback.
    ws.engine.onSetup = [](CItem&) { return false; };
    EXPECT_FALSE(TeachPin(kNearPin));
    EXPECT_THAT(ws.StepNames(), ElementsAre("Circle1"));
    EXPECT_EQ(ws.engine.GetToolTotal(), 1);
}

// Its offset is kept in the frame of the step: when the part lies turned, so does the place of
// the tool about its reference.
TEST(RelativeToolInAFrame, IsBroughtToItsOffsetTurnedWithThePart) {
    constexpr PartPoint kSecondBore{14.0_mm, 5.0_mm};
    constexpr PartPoint kPin{kBore.x + 2.0_mm, kBore.y + 1.5_mm};
    const auto plate = [&] {
        return Part{}.Hole(kBore, 2.0_mm).Hole(kSecondBore, 2.0_mm).Hole(kPin, 0.4_mm);
    };
    Workstation ws{plate()};
    ws.TeachCircleAt(kBore);
    ws.TeachCircleAt(kSecondBore);
    ws.TeachShownStep(StepKind::Frame, {"Circle1", "Circle2"}, 0.01_mm);
    ws.StandAt(kBore.x, kBore.y);
    ASSERT_TRUE(TeachRelativePin(ws, kPin));
    const std::string pin = ws.engine.GetItem(ws.engine.GetActiveLine())->m_strName;
    ws.engine.SetMode(WorkMode::Idle);

    // Turned by 3 degrees the pin lies 13 px from its taught place about the first bore, beyond
    // the reach of its ring.
    const double turn = 3.0_deg;
    // Turned about the first bore, which therefore stays in place, so the pin's shift comes from
    // the turn alone.
    ws.Place(plate().Turned(turn, kBore));
    ws.StandAt(0, 0);
    ASSERT_TRUE(ws.Run());
    // The offset (2.0, 1.5) mm turned by 3 degrees is about (1.919, 1.603), which puts the pin
    // near (11.919, 6.603).
    const PartPoint expected{kBore.x + 2.0_mm * std::cos(turn) - 1.5_mm * std::sin(turn),
                             kBore.y + 2.0_mm * std::sin(turn) + 1.5_mm * std::cos(turn)};
    const CItem& found = ws.Item(pin);
    EXPECT_TRUE(found.IsValid());
    EXPECT_NEAR(found.m_dPoint[0], expected.x, 0.1 * ws.PixelSize());
    EXPECT_NEAR(found.m_dPoint[1], expected.y, 0.1 * ws.PixelSize());
}

}  // namespace
}  // namespace kep
