// Selecting program lines with the mouse in the program list.

#include <gtest/gtest.h>

#include <QTest>

#include "app/views/program_view.h"
#include "tests/kit/app/plain_steps.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

class ProgramList : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000, .simulated = true});
        for (const char* name : {"A", "B", "C", "D", "E", "F"})
            AddPlainStep(name);
        Doc().UpdateAllViews(Hint::ProgramChanged);
        [[maybe_unused]] WindowDriver window = Window();
    }
    CProgramView& List() { return *Doc().FindView<CProgramView>(); }
    QPoint At(int row) { return List().visualRect(List().Model().index(row)).center(); }
    void Click(int row, Qt::KeyboardModifiers keys = {}) {
        QTest::mouseClick(List().viewport(), Qt::LeftButton, keys, At(row));
    }
    std::vector<int> Selected() {
        std::vector<int> lines = Doc().GetSelectedLines();
        std::ranges::sort(lines);
        return lines;
    }
};

TEST_F(ProgramList, ShiftAddsTheLinesUpToTheClickedOneAndCtrlTogglesOne) {
    Click(1);
    EXPECT_EQ(Engine().GetActiveLine(), 1);
    EXPECT_TRUE(Selected().empty());
    // Without a selection both ends count.
    Click(3, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (std::vector{1, 2, 3}));
    // With one, only the lines strictly between the last selected and the clicked one.
    Click(5, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (std::vector{1, 2, 3, 4}));
    Click(0, Qt::ControlModifier);
    EXPECT_EQ(Selected(), (std::vector{0, 1, 2, 3, 4}));
    Click(0, Qt::ControlModifier);
    EXPECT_EQ(Selected(), (std::vector{1, 2, 3, 4}));
    Click(2);
    EXPECT_TRUE(Selected().empty());
}

TEST_F(ProgramList, DraggingSelectsFromWhereItBeganInEitherDirection) {
    QWidget* viewport = List().viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, At(4));
    QMouseEvent move{QEvent::MouseMove, QPointF(At(2)), viewport->mapToGlobal(QPointF(At(2))),
                     Qt::NoButton,      Qt::LeftButton, {}};
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, At(2));
    EXPECT_EQ(Selected(), (std::vector{2, 3, 4}));
}

}  // namespace
}  // namespace kep
