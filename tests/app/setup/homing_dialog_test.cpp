/*
 * Homes a simulated stage, by command or by the program itself shortly after the start, and checks
 * the window that opens, the stage position afterwards and the messages shown. A handler for the
 * window is queued with dialogs.Expect before the step that opens it, and does its checks while
 * the window is up. ServeUntil keeps the program running until its condition holds and tells
 * whether it ever did.
 */
#include <gmock/gmock.h>

#include "app/ui/language/lang_text.h"

#include "devbase/motion/motion.h"
#include "devbase/motion/motion_settings.h"
#include "engine/engine.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

/// A stage that does not know where it is until it has homed.
class Homing : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000, .simulated = true, .stage = {.homed = false}});
        // Away from zero on X, so that a true position of 0 later can only come from homing, and 2
        // means the stage was left alone.
        Stage().JumpTo({2, 1, 0.5, 0});
    }
};

TEST_F(Homing, HomeWaitsInTheDialogUntilTheStageHasHomed) {
    ASSERT_TRUE(Stage().NeedHoming());
    dialogs.Expect([](WindowDriver& homing) {
        EXPECT_EQ(homing.Title(), "Homing");
        // With no OK to press, the window has to close by itself, which the handler waits for
        // below.
        EXPECT_FALSE(homing.IsShown(TextId::Ok));
        homing.Screenshot("homing");
        EXPECT_TRUE(ServeUntil([&] { return !homing.Window().isVisible(); }));
    });
    Command(CommandId::HomeStage);
    EXPECT_TRUE(Stage().HasHomed());
    EXPECT_FALSE(Engine().IfMoveThreadPaused());
    EXPECT_NEAR(Stage().TruePosition()[kAxisX], 0, 1e-6);
}

// A stage that does not know where it is is homed a few seconds after the start, unasked unless
// its controller wants the question; No leaves it as it is.
TEST_F(Homing, StartsBySelfShortlyAfterTheStartOrWhenTheOperatorSaysYes) {
    // No command follows: the window opens while the ServeUntil below is serving the program.
    dialogs.Expect([](WindowDriver& homing) {
        EXPECT_EQ(homing.Title(), "Homing");
        EXPECT_TRUE(ServeUntil([&] { return !homing.Window().isVisible(); }));
    });
    EXPECT_TRUE(ServeUntil([] { return Stage().HasHomed(); })) << "unasked";
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());

    for (const Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer == Answer::No ? "No" : "Yes");
        Start({.model = 3000, .simulated = true, .stage = {.homed = false}});
        Stage().JumpTo({2, 1, 0.5, 0});
        // Set before the program is served again, so that the delayed homing finds it; the OR
        // keeps the other option bits.
        Stage().SetSetting(MotionSetting::Options,
                           Stage().GetSetting(MotionSetting::Options) | kOptionAskBeforeHoming);
        desktop.WillAnswer(answer);
        // After No there is no homing window, so a handler is queued for Yes only.
        if (answer == Answer::Yes) {
            dialogs.Expect([](WindowDriver& homing) {
                EXPECT_TRUE(ServeUntil([&] { return !homing.Window().isVisible(); }));
            });
        }
        std::vector<std::string> asked;
        EXPECT_TRUE(ServeUntil([&] {
            asked = desktop.TakeMessages();
            return !asked.empty();
        }));
        EXPECT_THAT(asked, testing::ElementsAre("Homing"));
        // For No the wait has to run out with false, which also shows that homing does not start
        // later on.
        EXPECT_EQ(ServeUntil([] { return Stage().HasHomed(); }), answer == Answer::Yes);
        EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty()) << "asked once";
        EXPECT_NEAR(Stage().TruePosition()[kAxisX], answer == Answer::Yes ? 0 : 2, 1e-6);
    }
}

// Has no SetUp of its own, so a test must call Start with the stage it needs before using it.
class HomingDialog : public ProgramTest {};

/// A stage that knows where it is has nothing to home: its scales are zeroed where it stands.
TEST_F(HomingDialog, ZeroesTheScalesOfAStageThatNeedsNoHomingAndCloses) {
    Start({.model = 3000, .simulated = true});
    Stage().JumpTo({2, 1, 0.5, 0});
    ASSERT_FALSE(Stage().NeedHoming());
    dialogs.Expect([](WindowDriver& homing) {
        EXPECT_TRUE(ServeUntil([&] { return !homing.Window().isVisible(); }));
    });
    Command(CommandId::HomeStage);
    // The scale reads 0 while the true X stays 2: zeroing shifts the reading, not the stage.
    EXPECT_NEAR(*Stage().FlyPos(kAxisX), 0, 1e-9);
    EXPECT_NEAR(Stage().TruePosition()[kAxisX], 2, 1e-6) << "not moved";
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());
}

TEST_F(HomingDialog, AHomingThatDoesNotStartIsReportedAndLeavesTheMoveThreadRunning) {
    Start({.model = 3000, .simulated = true, .stage = {.homed = false, .homingFails = true}});
    dialogs.Expect([](WindowDriver& homing) {
        EXPECT_TRUE(ServeUntil([&] { return !homing.Window().isVisible(); }));
    });
    Command(CommandId::HomeStage);
    EXPECT_THAT(desktop.TakeMessages(), testing::ElementsAre(Tr(TextId::FailToZeroTheStage)));
    EXPECT_FALSE(Engine().IfMoveThreadPaused());
    // A failed start must not count as homed, or the stage would be trusted at an unknown
    // position.
    EXPECT_TRUE(Stage().NeedHoming());
}

TEST_F(Homing, FindingTheIndexSearchesUntilTheOperatorIsDone) {
    // Turns the same HomeStage command into the index search, whose window stays until OK is
    // clicked.
    Settings().motion.useIndex = 1;
    dialogs.Expect([](WindowDriver& index) {
        EXPECT_EQ(index.Title(), "Find Index");
        index.Screenshot("find_index");
        // Zero makes the scales read 0 where the stage stands.
        index.Click(Id::Zero);
        EXPECT_NEAR(*Stage().FlyPos(kAxisX), 0, 1e-9);
        index.Click(TextId::Ok);
    });
    Command(CommandId::HomeStage);
    EXPECT_NEAR(Stage().TruePosition()[kAxisX], 2, 1e-6);
    EXPECT_FALSE(Engine().IfMoveThreadPaused());
}

}  // namespace
}  // namespace kep
