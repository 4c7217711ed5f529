/*
 * Drives the Perfect Focus dialog through its real command and checks the simulated stage for what
 * really moved. Each test queues its script before the command, since the dialog opens while the
 * command runs. The script shows the dialog two heights, types the number of steps and starts.
 * Closing with OK leaves the captured picture as the image source, while cancelling leaves the
 * camera.
 */
#include <gmock/gmock.h>

#include "app/shell/system_settings.h"
#include "devbase/motion/motion.h"
#include "sim/literals.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

constexpr double kLow = 0.2_mm;
constexpr double kHigh = 1.0_mm;

/// A plate whose heights the stage steps through between two positions shown to it.
class PerfectFocus : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000,
               .simulated = true,
               .part = Part{}.Plate({0, 0}, 40_mm, 30_mm).Hole({0, 0}, 2_mm)});
    }

    static void StandAt(double z) {
        Stage().JumpTo({0, 0, z, 0});
        Sleep(1s);
    }
};

TEST_F(PerfectFocus, TheStageTakesOnePictureAStepShortOfTheSecondPosition) {
    dialogs.Expect([](WindowDriver& stack) {
        EXPECT_EQ(stack.Title(), "Perfect Focus");
        EXPECT_FALSE(stack.IsEnabled(Id::Position1));
        stack.Click(Id::Auto);
        EXPECT_FALSE(stack.IsEnabled(TextId::Capture));
        EXPECT_FALSE(stack.IsEnabled(Id::Position2));
        StandAt(kLow);
        stack.Click(Id::Position1);
        StandAt(kHigh);
        stack.Click(Id::Position2);
        EXPECT_FALSE(stack.IsEnabled(Id::Position1));
        stack.Type(Id::Number, "4");
        stack.Click(Id::Start);
        EXPECT_FALSE(stack.IsEnabled(Id::Start));
        ASSERT_TRUE(ServeUntil([&] { return stack.TextOf(Id::Count) == "4"; }));
        EXPECT_TRUE(ServeUntil([] { return Stage().IfMoveDone(); }));
        // One step is (1.0 - 0.2) / 4 = 0.2 mm, so the four pictures are taken at 0.2, 0.4, 0.6
        // and 0.8 mm, and the stage stays at the last.
        EXPECT_NEAR(Stage().TruePosition()[kAxisZ], kLow + 3 * (kHigh - kLow) / 4, 1e-6);
        stack.Ok();
    });
    Command(CommandId::PerfectFocus);
    EXPECT_EQ(Settings().system.imageSource, ImageSource::Captured);
}

TEST_F(PerfectFocus, NoStepsTakeNoPictureAndMoveNothing) {
    dialogs.Expect([](WindowDriver& stack) {
        stack.Click(Id::Auto);
        StandAt(kLow);
        stack.Click(Id::Position1);
        StandAt(kHigh);
        stack.Click(Id::Position2);
        stack.Type(Id::Number, "0");
        stack.Click(Id::Start);
        EXPECT_FALSE(stack.IsEnabled(Id::Position1));
        EXPECT_FALSE(stack.IsEnabled(Id::Position2));
        EXPECT_FALSE(stack.IsEnabled(Id::Start));
        EXPECT_EQ(stack.TextOf(Id::Count), "0");
        // Still at the height where StandAt last put it.
        EXPECT_NEAR(Stage().TruePosition()[kAxisZ], kHigh, 1e-9);
        stack.Cancel();
    });
    Command(CommandId::PerfectFocus);
    EXPECT_EQ(Settings().system.imageSource, ImageSource::Camera);
}

}  // namespace
}  // namespace kep
