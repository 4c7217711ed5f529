#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>

#include "app/views/control_panel.h"
#include "app/views/program_view.h"
#include "engine/core/control.h"
#include "engine/toolkinds/crosshair/crosshair_style.h"
#include "engine/tools/base/image_tool.h"
#include "tests/kit/app/plain_steps.h"
#include "tests/kit/app/program_test.h"
#include "userext/user_tool.h"

namespace kep {
namespace {

class ControlPanelTest : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000, .simulated = true});
        for (const char* name : {"A", "B", "C", "D"})
            AddPlainStep(name);
    }

    CFeatureView& Panel() { return *Doc().FindView<CFeatureView>(); }
    bool RunEnds() {
        return QTest::qWaitFor([] { return Engine().GetMode() != WorkMode::Run; }, 5000);
    }
};

TEST_F(ControlPanelTest, StepsThroughAProgramWithTheButtons) {
    Engine().ChangeActiveTo(0);  // Run Step begins at the current step
    Command(CommandId::RunStep);
    ASSERT_EQ(Engine().GetMode(), WorkMode::Run);
    WindowDriver window = Strip();
    EXPECT_TRUE(window.IsEnabled(TextId::Continue));
    EXPECT_FALSE(window.IsEnabled(TextId::Pause));

    // A paused run of one repeat outside a loop has no counters to tell, and its steps no title.
    const int first = Engine().GetRunLine();
    EXPECT_EQ(Panel().StatusText(), "");
    window.Click(TextId::Next);
    EXPECT_GT(Engine().GetRunLine(), first);
    const int second = Engine().GetRunLine();
    window.Click(TextId::Previous);
    EXPECT_LT(Engine().GetRunLine(), second);
    EXPECT_EQ(Panel().StatusText(), "");

    window.Click(TextId::Continue);
    EXPECT_TRUE(RunEnds());
    EXPECT_FALSE(window.IsShown(TextId::Pause));
}

/// From model 1000 on, a run stops at Cancel without a question.
TEST_F(ControlPanelTest, CancelEndsAPausedRunAtOnce) {
    Engine().ChangeActiveTo(0);
    Command(CommandId::RunStep);
    WindowDriver window = Strip();
    window.Click(TextId::Next);
    window.Click(TextId::Cancel);
    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle);
    EXPECT_FALSE(Panel().Stepper().Timer());
    EXPECT_FALSE(window.IsShown(TextId::Cancel));
}

/// The panel operation may be chosen while the window is open, even in the middle of a run; its
/// buttons show once the run is over, and go with the operation.
TEST_F(ControlPanelTest, ThePanelOperationCanBeChosenDuringARun) {
    Settings().general.mode = OperationMode::Matrix;
    Command(CommandId::RunStep);
    ASSERT_EQ(Engine().GetMode(), WorkMode::Run);
    Settings().general.operation = 2;
    Doc().UpdateAllViews(Hint::Overlay);
    WindowDriver window = Strip();
    EXPECT_FALSE(window.IsShown("Review"));

    window.Click(TextId::Continue);
    ASSERT_TRUE(RunEnds());
    Doc().UpdateAllViews(Hint::Overlay);
    EXPECT_TRUE(window.IsShown("Review"));

    Settings().general.operation = 0;
    Doc().UpdateAllViews(Hint::Overlay);
    EXPECT_FALSE(window.IsShown("Review"));
}

TEST_F(ControlPanelTest, StatusLineNamesTheActiveStepWhenIdle) {
    Engine().ChangeActiveTo(2);
    EXPECT_EQ(Panel().StatusText(), "4 : 3   " + Engine().GetItemString(2));
}

// The stop is called out in place of whatever the line said, for as long as it is held.
TEST_F(ControlPanelTest, StatusLineCallsOutAPressedEmergencyStop) {
    Engine().ChangeActiveTo(2);
    const std::string idle = Panel().StatusText();
    Stage().PressEmergencyStop(true);
    EXPECT_EQ(Panel().StatusText(), "Emergency button");
    Stage().PressEmergencyStop(false);
    EXPECT_EQ(Panel().StatusText(), idle);
}

/// With the user's image tool in the crosshair, the idle line gives its result, which the library
/// measures in pixels, in the display unit.
TEST_F(ControlPanelTest, StatusLineShowsTheUserToolsResultWhenIdle) {
    ASSERT_TRUE(Engine().EditTool(ToolType::Crosshair));
    Engine().GetToolFeature(ToolType::Crosshair)->SetEdgeType(CrosshairStyle::User);
    USERTOOL_STRUCT placement;
    constexpr int kMoveType = 1;
    UserToolMoveSize(0, 0, kMoveType, placement, 120, 0);
    CONTROL_STRUCT& control = Engine().GetControl();
    control.displayDigits = 3;
    control.unitFactor = 25.4;
    control.pixelX = 0.0005;
    EXPECT_EQ(Panel().StatusText(), "BWL = 1.524");

    Engine().GetToolFeature(ToolType::Crosshair)->SetEdgeType(CrosshairStyle::Cross);
    EXPECT_EQ(Panel().StatusText().substr(0, 8), "4 : 4   ");
    UserToolMoveSize(0, 0, kMoveType, placement, 0, 0);
}

// The strip drawn on the screen, which only a repaint changes, and the strip as it would draw now.
bool StripOnScreenIsCurrent(QWidget& strip) {
    const auto onScreen = [&] {
        QApplication::processEvents();
        const QPoint at = strip.mapToGlobal(QPoint{0, 0});
        return QApplication::primaryScreen()
            ->grabWindow(0, at.x(), at.y(), strip.width(), strip.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const auto drawn = [&] { return strip.grab().toImage().convertToFormat(QImage::Format_RGB32); };
    return ServeUntil([&] { return onScreen() == drawn(); });
}

// Leaving the building wizard from its menu puts the strip back as it is when idle: its buttons
// go, and the line and the magnification stand where they stood, not also where they stood
// beside the buttons.
TEST_F(ControlPanelTest, TheBuildingWizardLeftFromTheMenuLeavesNoTraceOnTheStrip) {
    Engine().ChangeActiveTo(1);
    const std::string idle = Panel().StatusText();
    ASSERT_TRUE(StripOnScreenIsCurrent(Panel()));
    Command(CommandId::BuildingWizard);
    ASSERT_EQ(Engine().GetMode(), WorkMode::Pick);
    ASSERT_TRUE(Strip().IsShown(TextId::Measure));
    ASSERT_TRUE(StripOnScreenIsCurrent(Panel()));

    Command(CommandId::BuildingWizard);
    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle);
    EXPECT_FALSE(Strip().IsShown(TextId::Measure));
    EXPECT_EQ(Panel().StatusText(), idle);
    EXPECT_TRUE(StripOnScreenIsCurrent(Panel())) << "the strip still shows the wizard";
}

TEST_F(ControlPanelTest, ProgramListKeepsUpWithTheProgram) {
    CProgramView& list = *Doc().FindView<CProgramView>();
    Doc().UpdateAllViews(Hint::ProgramChanged);
    EXPECT_EQ(list.Model().rowCount(), 4);
    Engine().GetControl().lineNumbers = true;
    EXPECT_EQ(list.Model().LineText(1).substr(0, 4), "2   ");
    list.MoveActiveTo(3);
    EXPECT_EQ(Engine().GetActiveLine(), 3);
}

}  // namespace
}  // namespace kep
