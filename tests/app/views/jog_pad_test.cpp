// The jog pad beside the read-out.

#include <gtest/gtest.h>

#include <QTest>
#include <chrono>
#include <memory>

#include "app/views/jog_pad.h"
#include "devbase/motion/motion.h"
#include "engine/core/control.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

// The right button sends speed code 0, the slowest; the keyboard's slow jog is code 1.
TEST(JogPadMoves, ArrowsMoveXBeforeYAndTheCentreMovesZFast) {
    using enum JogSpeed;
    // The cases below use the names of the speeds, so they would still pass if the enum were
    // renumbered. This pins the numbers behind the names.
    static_assert(static_cast<int>(Fine) == 0 && static_cast<int>(High) == 2);
    // Moves compare in order, so X has to come before Y on a corner square. On square 8 the slow
    // flag turns the direction round and leaves the speed at High: Z goes -1 without it and +1
    // with it.
    const struct {
        int button;
        bool slow;
        std::vector<PadMove> moves;
    } cases[] = {
        {0, false, {{kAxisX, -1, High}}},
        {1, false, {{kAxisX, -1, High}, {kAxisY, -1, High}}},
        {1, true, {{kAxisX, -1, Fine}, {kAxisY, -1, Fine}}},
        {3, false, {{kAxisX, 1, High}, {kAxisY, -1, High}}},
        {6, true, {{kAxisY, 1, Fine}}},
        {7, false, {{kAxisX, -1, High}, {kAxisY, 1, High}}},
        {8, false, {{kAxisZ, -1, High}}},
        {8, true, {{kAxisZ, 1, High}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JogPadMoves(c.button, c.slow), c.moves) << c.button << " " << c.slow;
    EXPECT_EQ(JogPadSquare(8), QRect(30, 35, 21, 21));
    // Square 1 lies 22 pixels right of and 22 above the centre square (30 + 22 = 52, 35 - 22 =
    // 13). With sides of 21 that leaves one free pixel between neighbours.
    EXPECT_EQ(JogPadSquare(1), QRect(52, 13, 21, 21));
}

class JogPad : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000, .simulated = true});
        Stage().JumpTo({3, 2, 1, 0});
        m_pad = std::make_unique<CMoveView>(Doc());
        pad().resize(90, 90);
        pad().show();
    }
    // Static, so that the lambdas given to ServeUntil can call it without capturing the fixture.
    static bool Moving(int axis) { return !Stage().IfMoveDone(axis); }
    /// Watches the axis for a while.
    static bool StaysStill(int axis) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds{300};
        // The wait ends at the first movement or after 300 ms, whichever comes first, so its own
        // result cannot tell the two apart and the axis is read once more below. A passing check
        // takes the whole 300 ms.
        ServeUntil([&] { return Moving(axis) || std::chrono::steady_clock::now() > until; });
        return !Moving(axis);
    }
    // Waits for X, Y and Z to be at rest together. It also holds when nothing ever moved, so the
    // tests first assert that the jog has begun.
    static bool Still() {
        return ServeUntil([] { return !Moving(kAxisX) && !Moving(kAxisY) && !Moving(kAxisZ); });
    }
    void Press(int button, Qt::MouseButton mouse = Qt::LeftButton) {
        QTest::mousePress(&pad(), mouse, {}, JogPadSquare(button).center());
    }
    void Release(int button, Qt::MouseButton mouse = Qt::LeftButton) {
        QTest::mouseRelease(&pad(), mouse, {}, JogPadSquare(button).center());
    }

    CMoveView& pad() { return *m_pad; }

    // Destroyed before the ProgramTest part of the fixture, as a derived class's members go first.
    std::unique_ptr<CMoveView> m_pad;
};

TEST_F(JogPad, HoldingASquareMovesItsAxesUntilLetGo) {
    Press(1);
    WindowDriver{pad()}.Screenshot("jog_pad_held");
    ASSERT_TRUE(ServeUntil([] { return Moving(kAxisX) && Moving(kAxisY); }));
    EXPECT_FALSE(Moving(kAxisZ));
    EXPECT_EQ(pad().Pressed(), 1);
    Release(1);
    EXPECT_TRUE(Still());
    EXPECT_EQ(pad().Pressed(), -1);

    Press(8, Qt::RightButton);
    ASSERT_TRUE(ServeUntil([] { return Moving(kAxisZ); }));
    Release(8, Qt::RightButton);
    EXPECT_TRUE(Still());

    Press(0, Qt::RightButton);
    ASSERT_TRUE(ServeUntil([] { return Moving(kAxisX); }));
    EXPECT_FALSE(Moving(kAxisY));
    Release(0, Qt::RightButton);
    EXPECT_TRUE(Still());
}

TEST_F(JogPad, LeavingTheSquareStops) {
    Press(4);
    ASSERT_TRUE(ServeUntil([] { return Moving(kAxisX); }));
    // The button stays down here; the pointer leaving square 4 is what has to stop X.
    QTest::mouseMove(&pad(), JogPadSquare(8).center());
    EXPECT_TRUE(Still());
    EXPECT_EQ(pad().Pressed(), -1);
    // Coming back onto the square, the button still held, does not start it again.
    QTest::mouseMove(&pad(), JogPadSquare(4).center());
    EXPECT_TRUE(StaysStill(kAxisX));
    EXPECT_EQ(pad().Pressed(), -1);
    Release(4);
}

TEST_F(JogPad, OnlyTheButtonThatStartedTheJogEndsIt) {
    Press(4);
    ASSERT_TRUE(ServeUntil([] { return Moving(kAxisX); }));
    // A second press while square 4 is held must neither take over the jog nor start Z, and its
    // release must not stop X.
    Press(8, Qt::RightButton);
    EXPECT_EQ(pad().Pressed(), 4);
    Release(8, Qt::RightButton);
    EXPECT_FALSE(StaysStill(kAxisX));
    EXPECT_TRUE(StaysStill(kAxisZ));
    EXPECT_EQ(pad().Pressed(), 4);
    Release(4);
    EXPECT_TRUE(Still());
}

TEST_F(JogPad, APressOutsideEverySquareOrDuringARunMovesNothing) {
    QTest::mousePress(&pad(), Qt::LeftButton, {}, {2, 2});
    EXPECT_EQ(pad().Pressed(), -1);
    Engine().SetRunFlag(true);
    QTest::mouseRelease(&pad(), Qt::LeftButton, {}, {2, 2});
    Press(0);
    EXPECT_EQ(pad().Pressed(), -1);
    Release(0);
    Engine().SetRunFlag(false);
    // Looked at after the run flag is cleared, so a press refused during the run must not start a
    // jog late either.
    EXPECT_TRUE(StaysStill(kAxisX));
}

TEST_F(JogPad, ALetGoDuringARunStillStopsTheJog) {
    Press(5);
    ASSERT_TRUE(ServeUntil([] { return Moving(kAxisX); }));
    // The flag goes up only after the jog has begun: a run bars new presses, but the release must
    // still get through.
    Engine().SetRunFlag(true);
    Release(5);
    EXPECT_TRUE(Still());
    EXPECT_EQ(pad().Pressed(), -1);
    Engine().SetRunFlag(false);
}

TEST_F(JogPad, AMachineOfTwoAxesHasNoCentreSquare) {
    // Changed after SetUp has made the pad, so the pad cannot rely on an axis count taken at its
    // construction.
    Engine().GetControl().axes = 2;
    Press(8);
    EXPECT_EQ(pad().Pressed(), -1);
    Release(8);
    EXPECT_TRUE(StaysStill(kAxisZ));
}

}  // namespace
}  // namespace kep
