// The jog pad in a window of its own, from the Moving command.

#include <gtest/gtest.h>

#include <QTest>

#include "app/frames/main_frame.h"
#include "app/ui/commands/command_router.h"
#include "app/views/jog_pad.h"
#include "devbase/motion/motion.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

class MoveStageWindow : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000, .simulated = true});
        Stage().JumpTo({3, 2, 1, 0});
    }

    static bool Moving(int axis) { return !Stage().IfMoveDone(axis); }
    static bool Still() {
        return ServeUntil([] { return !Moving(kAxisX) && !Moving(kAxisY); });
    }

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

    // The left arrow: X away from the home side, Y left alone.
    const QPoint left = JogPadSquare(4).center();
    QTest::mousePress(&pad, Qt::LeftButton, {}, left);
    WindowDriver{*pad.window()}.Screenshot("move_stage_held");
    ASSERT_TRUE(ServeUntil([] { return Moving(kAxisX); }));
    EXPECT_FALSE(Moving(kAxisY));
    QTest::mouseRelease(&pad, Qt::LeftButton, {}, left);
    EXPECT_TRUE(Still());

    // The keys jog from the pad as from the main window.
    pad.setFocus();
    QTest::keyPress(&pad, Qt::Key_Up, Qt::ControlModifier);
    ASSERT_TRUE(ServeUntil([] { return Moving(kAxisY); }));
    QTest::keyRelease(&pad, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_TRUE(Still());

    // Enter and Escape leave it open: only the command hides it.
    QTest::keyClick(&pad, Qt::Key_Escape);
    QTest::keyClick(&pad, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Pad(), &pad);
    EXPECT_TRUE(app.Commands().IsChecked(CommandId::MovingPanel));

    Command(CommandId::MovingPanel);
    EXPECT_TRUE(ServeUntil([] { return Pad() == nullptr; }));
    EXPECT_FALSE(app.Commands().IsChecked(CommandId::MovingPanel));
}

}  // namespace
}  // namespace kep
