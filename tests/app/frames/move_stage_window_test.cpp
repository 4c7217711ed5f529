// The jog pad in a window of its own, from the Moving command.

#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <array>
#include <cmath>

#include "app/frames/main_frame.h"
#include "app/ui/commands/command_router.h"
#include "app/views/jog_pad.h"
#include "devbase/motion/motion.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

// Runs each test on a simulated stage of model 3000. The stage is first put at 3, 2, 1, away from
// zero, so that a jog in either direction has a known start.
class MoveStageWindow : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000, .simulated = true});
        Stage().JumpTo({3, 2, 1, 0});
    }

    static bool Moving(int axis) { return !Stage().IfMoveDone(axis); }
    // Waits for X and Y only. A test that also jogs Z has to wait for that axis itself.
    static bool Still() {
        return ServeUntil([] { return !Moving(kAxisX) && !Moving(kAxisY); });
    }

    // Finds the pad by its object name under any top-level window, and only while it is visible. A
    // hidden pad gives null, so the same call serves to wait for it to appear and to go.
    static QWidget* Pad() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* pad = window->findChild<QWidget*>("MovePad"); pad && pad->isVisible())
                return pad;
        }
        return nullptr;
    }
};

TEST_F(MoveStageWindow, TheMovingCommandShowsAPadThatJogsWhileHeld) {
    Command(CommandId::MovingPanel);
    ASSERT_TRUE(ServeUntil([] { return Pad() != nullptr; }));
    EXPECT_TRUE(app.Commands().IsChecked(CommandId::MovingPanel));
    QWidget& pad = *Pad();
    EXPECT_EQ(pad.window()->windowTitle().toStdString(), "Move Stage");

    // The left arrow: X away from the home side, Y left alone. The window's centre square has its
    // top left corner at (27, 26).
    const QPoint left = JogPadSquare(4, {27, 26}).center();
    QTest::mousePress(&pad, Qt::LeftButton, {}, left);
    WindowDriver{*pad.window()}.Screenshot("move_stage_held");
    ASSERT_TRUE(ServeUntil([] { return Moving(kAxisX); }));
    // Asked only once X is seen moving; before that, a still Y would prove nothing.
    EXPECT_FALSE(Moving(kAxisY));
    QTest::mouseRelease(&pad, Qt::LeftButton, {}, left);
    EXPECT_TRUE(Still());

    // The keys jog from the pad as from the main window.
    pad.setFocus();
    // Press and release are sent apart because the jog lasts as long as the key is held.
    QTest::keyPress(&pad, Qt::Key_Up, Qt::ControlModifier);
    ASSERT_TRUE(ServeUntil([] { return Moving(kAxisY); }));
    QTest::keyRelease(&pad, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_TRUE(Still());

    // Enter and Escape leave it open: only the command hides it.
    QTest::keyClick(&pad, Qt::Key_Escape);
    QTest::keyClick(&pad, Qt::Key_Return);
    // Lets a close that the keys might have caused take effect before the pad is looked for. The
    // address is then compared, so a new pad in place of the old one would fail too.
    QApplication::processEvents();
    EXPECT_EQ(Pad(), &pad);
    EXPECT_TRUE(app.Commands().IsChecked(CommandId::MovingPanel));

    Command(CommandId::MovingPanel);
    EXPECT_TRUE(ServeUntil([] { return Pad() == nullptr; }));
    EXPECT_FALSE(app.Commands().IsChecked(CommandId::MovingPanel));
}

// One square of the pad and the sign of the movement expected on each axis; 0 means that the axis
// must stay where it is.
struct Sector {
    QPoint topLeft;                 ///< in the window's client pixels
    std::array<int, 3> directions;  ///< X, Y and Z, with the left button
};

// The centre square is (27, 26) to (48, 47); the others stand 22 pixels from it.
constexpr Sector kSectors[] = {
    {{49, 26}, {-1, 0, 0}}, {{49, 4}, {-1, -1, 0}}, {{27, 4}, {0, -1, 0}},
    {{5, 4}, {1, -1, 0}},   {{5, 26}, {1, 0, 0}},   {{5, 48}, {1, 1, 0}},
    {{27, 48}, {0, 1, 0}},  {{49, 48}, {-1, 1, 0}}, {{27, 26}, {0, 0, -1}},
};
// A square covers 21 pixels each way: the centre one takes columns 27 to 47, column 48 is the gap,
// and the next begins at 49.
constexpr int kSide = 21;

TEST_F(MoveStageWindow, EachSquareJogsItsAxesFromTheWindowsOwnPixels) {
    Command(CommandId::MovingPanel);
    ASSERT_TRUE(ServeUntil([] { return Pad() != nullptr; }));
    QWidget& pad = *Pad();
    QWidget& window = *pad.window();
    // Takes window coordinates and converts them to the pad's. A failed ASSERT leaves only this
    // lambda, without pressing, and the test goes on.
    const auto press = [&](QPoint at) {
        ASSERT_EQ(window.childAt(at), &pad) << at.x() << ", " << at.y();
        QTest::mousePress(&pad, Qt::LeftButton, {}, pad.mapFrom(&window, at));
    };
    const auto release = [&](QPoint at) {
        QTest::mouseRelease(&pad, Qt::LeftButton, {}, pad.mapFrom(&window, at));
    };

    for (const Sector& sector : kSectors) {
        // 21 / 2 is 10, so the square at (49, 26) is pressed at (59, 36).
        const QPoint middle = sector.topLeft + QPoint{kSide / 2, kSide / 2};
        const StagePosition before = Stage().TruePosition();
        press(middle);
        const auto moved = [&](int axis) {
            return std::abs(Stage().TruePosition()[axis] - before[axis]) > 0.001;
        };
        // The button is held until every axis that should move has moved by more than 0.001; axes
        // with direction 0 are not waited for.
        ASSERT_TRUE(ServeUntil([&] {
            return std::ranges::all_of(std::array{kAxisX, kAxisY, kAxisZ}, [&](int axis) {
                return sector.directions[axis] == 0 || moved(axis);
            });
        })) << "the square at "
            << middle.x() << ", " << middle.y();
        release(middle);
        // The end position is read only after all three axes have stopped, as they may run on
        // after the release.
        ASSERT_TRUE(
            ServeUntil([] { return !Moving(kAxisX) && !Moving(kAxisY) && !Moving(kAxisZ); }));
        const StagePosition after = Stage().TruePosition();
        for (const int axis : {kAxisX, kAxisY, kAxisZ}) {
            const double change = after[axis] - before[axis];
            // A change below 1e-9 counts as none. The square at (49, 4) has to give -1, -1, 0, so
            // a drift on Z fails as well.
            const int direction = std::abs(change) < 1e-9 ? 0 : (change > 0 ? 1 : -1);
            EXPECT_EQ(direction, sector.directions[axis])
                << "axis " << axis << " from the square at " << middle.x() << ", " << middle.y();
        }
    }

    // One pixel beyond each side of each square is on no square, and its corners are on it.
    auto& view = dynamic_cast<CMoveView&>(pad);
    const StagePosition still = Stage().TruePosition();
    for (const Sector& sector : kSectors) {
        const QPoint corner = sector.topLeft;
        // For the square at (27, 26) these are (26, 36), (48, 36), (37, 25) and (37, 47): one
        // pixel out to the left, right, top and bottom.
        for (const QPoint beside :
             {corner + QPoint{-1, kSide / 2}, corner + QPoint{kSide, kSide / 2},
              corner + QPoint{kSide / 2, -1}, corner + QPoint{kSide / 2, kSide}}) {
            press(beside);
            EXPECT_EQ(view.Pressed(), -1) << beside.x() << ", " << beside.y();
            release(beside);
        }
    }
    // Gives a jog that one of these presses might have started time to show in the position.
    QTest::qWait(300);
    EXPECT_EQ(Stage().TruePosition(), still);
    for (const Sector& sector : kSectors) {
        // The last pixel inside is kSide - 1 from the corner, so (27, 26) is tried together with
        // (47, 46).
        for (const QPoint inside :
             {sector.topLeft, sector.topLeft + QPoint{kSide - 1, kSide - 1}}) {
            press(inside);
            EXPECT_NE(view.Pressed(), -1) << inside.x() << ", " << inside.y();
            release(inside);
        }
    }
    // These presses were on squares and may have set the stage going, so it is left to stop before
    // the test ends.
    EXPECT_TRUE(ServeUntil([] { return !Moving(kAxisX) && !Moving(kAxisY) && !Moving(kAxisZ); }));
}

}  // namespace
}  // namespace kep
