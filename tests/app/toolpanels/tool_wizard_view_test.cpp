/*
 * Drives the tool wizard's panel by its buttons and checks both what it shows and what the engine
 * holds afterwards. The fixture selects the crosshair, switches the wizard on and updates the
 * views; Collect then moves the crosshair and clicks Add for each position. From there OK builds a
 * tool, Remove drops the last position and Cancel gives up. OK and Cancel both leave the wizard
 * off and its list empty.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "app/toolpanels/tool_wizard_view.h"
#include "panel_test.h"
#include "tests/kit/ui/clipping.h"

namespace kep {
namespace {

class ToolWizardPanel : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        Engine().EditTool(ToolType::Crosshair);
        Engine().EnableToolWizard(true);
        // Comes after the two engine calls, since the views can only show the state that the
        // engine has when they are updated.
        Doc().UpdateAllViews(Hint::Overlay);
    }

    static CToolWizardView& Wizard() { return *Doc().FindView<CToolWizardView>(); }
    static WindowDriver Driver() { return WindowDriver{Wizard().Widget()}; }
    /// Takes the crosshair to each place in turn and adds it.
    static void Collect(const std::vector<Point>& places) {
        WindowDriver wizard = Driver();
        for (const Point place : places) {
            Engine().MoveTool(place);
            wizard.Click(TextId::Add);
        }
    }
};

TEST_F(ToolWizardPanel, IsThereOnlyWhileTheWizardIsOn) {
    EXPECT_TRUE(Wizard().Widget().isVisible());
    WindowDriver wizard = Driver();
    EXPECT_EQ(wizard.TextOf(Id::NumberOfPoints), "0");
    EXPECT_FALSE(wizard.IsEnabled(TextId::Ok));
    Collect({{200, 200}});
    EXPECT_EQ(wizard.TextOf(Id::NumberOfPoints), "1");
    EXPECT_TRUE(wizard.IsEnabled(TextId::Ok));
    EXPECT_THAT(LayoutFaults(Wizard().Widget()), testing::IsEmpty());
    WindowDriver{Frame()}.Screenshot("tool_wizard_over_the_panel");
}

TEST_F(ToolWizardPanel, RemoveTakesTheLastPosition) {
    Collect({{200, 200}, {300, 220}});
    WindowDriver wizard = Driver();
    wizard.Click(TextId::Remove);
    ASSERT_EQ(Engine().GetToolWizardTotal(), 1);
    EXPECT_EQ(Engine().GetToolWizard(0)->GetPos(), (Point{200, 200}));
    EXPECT_EQ(wizard.TextOf(Id::NumberOfPoints), "1");
    // One position is left for two clicks: the second meets an empty list and must leave the total
    // at 0.
    wizard.Click(TextId::Remove);
    wizard.Click(TextId::Remove);
    EXPECT_EQ(Engine().GetToolWizardTotal(), 0);
    EXPECT_FALSE(wizard.IsEnabled(TextId::Ok));
}

TEST_F(ToolWizardPanel, CancelEndsTheWizardAndKeepsThePanel) {
    // Kept to compare addresses at the end: the same view must still be there, not a new one of
    // the same kind.
    const View* panel = Panel();
    Collect({{200, 200}, {300, 220}});
    Driver().Click(TextId::Cancel);
    EXPECT_EQ(Engine().GetToolWizardTotal(), 0);
    EXPECT_FALSE(Engine().IfToolWizard());
    EXPECT_FALSE(Wizard().Widget().isVisible());
    EXPECT_EQ(Panel(), panel);
}

TEST_F(ToolWizardPanel, OkBuildsAToolOfATypeThatFitsTheNumberOfPositions) {
    struct Case {
        std::vector<Point> places;
        ToolType type;
    };
    // Four points 100 pixels from (320, 240). The first three of them make an arc and all four a
    // circle, while two positions make an edge.
    const std::vector<Point> round{{220, 240}, {320, 140}, {420, 240}, {320, 340}};
    for (const Case& c :
         {Case{{{220, 240}, {420, 240}}, ToolType::Edge},
          Case{{round.begin(), round.begin() + 3}, ToolType::Arc}, Case{round, ToolType::Circle}}) {
        SCOPED_TRACE(c.places.size());
        // OK has ended the wizard and left the built tool selected, so each case has to start
        // again from the crosshair.
        Engine().EditTool(ToolType::Crosshair);
        Engine().EnableToolWizard(true);
        Doc().UpdateAllViews(Hint::Overlay);
        Collect(c.places);
        Driver().Click(TextId::Ok);
        // Whether the teach found its edge in this picture or said that it failed.
        desktop.TakeMessages();
        EXPECT_EQ(Engine().GetToolID(), c.type);
        EXPECT_EQ(dynamic_cast<CToolPanel*>(Panel())->GetToolType(), c.type);
        EXPECT_FALSE(Engine().IfToolWizard());
        EXPECT_EQ(Engine().GetToolWizardTotal(), 0);
    }
}

// Positions about a circle larger than the picture: the panel's OK, like the strip's Finish, asks
// whether edge tools are to find it, and builds no tool when the operator declines.
TEST_F(ToolWizardPanel, OkAsksForEdgeToolsWhenTheCircleIsLargerThanThePicture) {
    // The points lie 300 pixels to either side of (320, 240) but only 230 above and below it, so
    // no circle passes through all four exactly.
    Collect({{20, 240}, {320, 10}, {620, 240}, {320, 470}});
    ASSERT_TRUE(Engine().IfToolWizardLargeCircle());
    // Has to be set before the click, because the question is asked and answered while the click
    // is being handled.
    desktop.WillAnswer(Answer::No);
    Driver().Click(TextId::Ok);
    EXPECT_EQ(desktop.TakeMessages(), std::vector<std::string>{"Crate a feature by edge tools?"});
    EXPECT_EQ(Engine().GetToolID(), ToolType::Crosshair) << "no tool was built";
    EXPECT_FALSE(Engine().IfToolWizard());
    EXPECT_EQ(Engine().GetToolWizardTotal(), 0);
    EXPECT_FALSE(Wizard().Widget().isVisible());
}

TEST_F(ToolWizardPanel, SaysSoWhenTheEngineCannotBuildTheTool) {
    // Only the disabled button stands between the operator and an empty list.
    Wizard().OnWizardOk();
    EXPECT_EQ(desktop.TakeMessages(), (std::vector<std::string>{"Fail to run tool wizard"}));
    EXPECT_FALSE(Engine().IfToolWizard());
}

}  // namespace
}  // namespace kep
