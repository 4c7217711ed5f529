// The panels of the edge-finding tools: edge, arc, line width, slot and ellipse.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "panel_test.h"

namespace kep {
namespace {

// Drives the panels of tools that look for edges and checks both directions: what is typed or
// clicked must arrive in the engine, and what the engine holds must be shown in the panel's units.
// Show gives a test its known start, so an expected value can also cover the field that must not
// move. It changes the engine through Elsewhere, which then updates the views. The driver comes
// after that, because it wraps the widget of the panel that is in the pane at that moment.
class ImageToolPanels : public PanelTest {
protected:
    static void Show(ToolType type) {
        Activate(type);
        Elsewhere([](CEngine& e) {
            e.MoveTool0({0, 0});
            e.SizeTool(ToolSize{40, 30});
            e.RotateTool(0.0);
        });
    }
};

TEST_F(ImageToolPanels, WriteWhatIsTypedInTheUnitsOfTheEngine) {
    struct Case {
        ToolType type;
        NamedControl control;
        const char* typed;
        std::function<bool(const CEngine&)> holds;
        const char* readBack;
    };
    // Compares both numbers, so a panel that writes the wrong one fails: a width of 51 gives 51 /
    // 2 = 25 as the second, while the first stays at the 40 set by Show.
    const auto size = [](int first, int second) {
        return [first, second](const CEngine& e) {
            return e.GetToolSize() == ToolSize{first, second};
        };
    };
    // A direction counts eighths of a turn, 45 degrees each, so 90 degrees is 2.0. The values used
    // here are exact in a double and can be compared with ==.
    const auto turned = [](double direction) {
        return [direction](const CEngine& e) { return e.GetToolDirection() == direction; };
    };
    const Case cases[] = {
        // Widths and lengths are shown whole and held as halves, so an odd one reads back even.
        {ToolType::Edge, Id::Width, "51", size(40, 25), "50"},
        {ToolType::Edge, Id::Length, "120", size(60, 30), "120"},
        {ToolType::Edge, EngineText::Angle, "90", turned(2.0), "90"},
        {ToolType::Linewidth, Id::Width, "101", size(40, 50), "100"},
        {ToolType::Linewidth, EngineText::Angle, "45", turned(1.0), "45"},
        {ToolType::Slot, Id::Length, "33", size(16, 30), "32"},
        // The ellipse's and the arc's sizes are held as typed.
        {ToolType::Ellipse, "r", "33", size(33, 30), "33"},
        {ToolType::Ellipse, "R", "71", size(40, 71), "71"},
        {ToolType::Arc, EngineText::Radius, "71", size(40, 71), "71"},
        {ToolType::Arc, Id::Length, "33", size(33, 30), "33"},
        {ToolType::Arc, EngineText::Angle, "90",
         [](const CEngine& e) { return e.GetToolAngle().start == 2.0; }, "90"},
        // An arc of more than a full turn is held as one.
        {ToolType::Arc, EngineText::Arc, "400",
         [](const CEngine& e) {
             const ToolAngles angles = e.GetToolAngle();
             return angles.end - angles.start == 8.0;
         },
         "360"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control.name + " " + c.typed);
        Show(c.type);
        WindowDriver panel = Driver();
        panel.Type(c.control, c.typed);
        // Checked before Enter, since the engine takes a value as it is typed.
        EXPECT_TRUE(c.holds(Engine()));
        // Enter shows what the tool took.
        panel.Press(c.control, Qt::Key_Return);
        EXPECT_EQ(panel.TextOf(c.control), c.readBack);
    }
}

TEST_F(ImageToolPanels, ShowAnglesInWholeDegreesAndKeepTheFractionUnlessEdited) {
    Show(ToolType::Edge);
    // 2.5 * 45 is 112.5, shown as 112. If an edit of another field wrote the shown text back, the
    // tool would turn to 112 / 45 = 2.489, so the last check asks for exactly 2.5.
    Elsewhere([](CEngine& e) { e.RotateTool(2.5); });
    WindowDriver panel = Driver();
    EXPECT_EQ(panel.TextOf(EngineText::Angle), "112");
    panel.Type(Id::CenterX, "10");
    EXPECT_EQ(Engine().GetToolDirection(), 2.5);
}

TEST_F(ImageToolPanels, TakeTheGuideLineInDisplayUnits) {
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    Engine().GetControl().resultDigits = 3;
    Show(ToolType::Edge);
    // Held in inches: 0.5 * 25.4 = 12.7, shown with the three digits set above.
    Elsewhere([](CEngine& e) { e.SetToolAngle({0.5, 0.5}); });
    WindowDriver panel = Driver();
    EXPECT_EQ(panel.TextOf(Id::GuideLine), "12.700");
    // An edit elsewhere leaves it exact.
    panel.Type(Id::Width, "60");
    EXPECT_EQ(Engine().GetToolAngle(), (ToolAngles{0.5, 0.5}));
    panel.Type(Id::GuideLine, "2.54");
    // One field sets both ends of the pair.
    EXPECT_DOUBLE_EQ(Engine().GetToolAngle().start, 0.1);
    EXPECT_DOUBLE_EQ(Engine().GetToolAngle().end, 0.1);
}

TEST_F(ImageToolPanels, TheEdgeTypeDecidesOnRankAndFeature) {
    Show(ToolType::Edge);
    WindowDriver panel = Driver();
    // Multiple, offered on this series, looks for one of several edges.
    panel.Choose(Id::Type, 4);
    EXPECT_EQ(Engine().GetToolEdgeType(), 4);
    ASSERT_TRUE(panel.IsShown(Id::Edge));
    EXPECT_TRUE(panel.IsShown(Id::Window));
    panel.Choose(Id::Edge, 5);
    panel.Type(Id::Window, "12");
    EXPECT_EQ(Engine().GetToolRank(), (BytePair{5, 12}));
    EXPECT_FALSE(panel.IsEnabled(EngineText::Point));

    // Buffer keeps every point, so it may give a line; Line also needs Export.
    panel.Choose(Id::Type, 0);
    EXPECT_FALSE(panel.IsShown(Id::Edge));
    EXPECT_FALSE(panel.IsShown(Id::Window));
    // The 5 chosen for Multiple must not linger in the rank while its field is hidden.
    EXPECT_EQ(Engine().GetToolRank().low, kRankDominant);
    EXPECT_TRUE(panel.IsEnabled(EngineText::Point));
    panel.SetChecked(Id::Export, true);
    EXPECT_TRUE(panel.IsEnabled(EngineText::Line));
    panel.Click(EngineText::Line);
    EXPECT_EQ(Engine().GetToolPole(), 1);
    // Taking Export away must undo Line as well as disable it, or the engine would keep a pole the
    // panel no longer offers.
    panel.SetChecked(Id::Export, false);
    EXPECT_EQ(Engine().GetToolPole(), 0);
    EXPECT_FALSE(panel.IsEnabled(EngineText::Line));
    EXPECT_TRUE(panel.IsChecked(EngineText::Point));

    // Puts the pole back to 1 with Export on, so that the drop to 0 comes from the change of type
    // alone.
    panel.SetChecked(Id::Export, true);
    panel.Click(EngineText::Line);
    panel.Choose(Id::Type, 1);  // Nearest
    EXPECT_EQ(Engine().GetToolPole(), 0);
    EXPECT_FALSE(panel.IsEnabled(EngineText::Point));
    EXPECT_FALSE(panel.IsEnabled(EngineText::Line));
}

TEST_F(ImageToolPanels, PauseAsksForThePromptAndCancelKeepsIt) {
    Show(ToolType::Edge);
    Elsewhere([](CEngine& e) { e.SetToolPromptString("Look"); });
    WindowDriver panel = Driver();
    // Registered before the box is ticked, because ticking it opens the prompt.
    dialogs.Expect([](WindowDriver& prompt) {
        EXPECT_EQ(prompt.TextOf(Id::Value), "Look");
        prompt.Type(Id::Value, "Light the bore");
        prompt.Ok();
    });
    panel.SetChecked(Id::Pause, true);
    EXPECT_TRUE(Engine().IfToolPause());
    EXPECT_EQ(Engine().GetToolPromptString(), "Light the bore");

    panel.SetChecked(Id::Pause, false);  // asks nothing
    dialogs.Expect([](WindowDriver& prompt) { prompt.Cancel(); });
    panel.SetChecked(Id::Pause, true);
    EXPECT_EQ(Engine().GetToolPromptString(), "Light the bore");
}

TEST_F(ImageToolPanels, ShowResultsInDisplayUnitsOnlyWithPoints) {
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    Engine().GetControl().resultDigits = 2;
    Show(ToolType::Slot);
    CTool& record = *Engine().GetTool();
    record.m_dResult1 = 0.5;
    record.m_dResult2 = 0.25;
    record.m_dResult3 = 1.0;
    // The results went straight into the engine's tool, past Elsewhere, so the panel has to be
    // told to draw afresh.
    Panel()->Invalidate();
    WindowDriver panel = Driver();
    EXPECT_EQ(panel.TextOf(EngineText::Area), "");
    // The figures depend on this count: the record already held the same results when the area was
    // still empty.
    Engine().GetControl().toolEdgeTotal = 1;
    Panel()->Invalidate();
    EXPECT_EQ(panel.TextOf({Id::Width, 1}), "12.70");
    EXPECT_EQ(panel.TextOf(EngineText::Height), "6.35");
    // An area takes the factor twice, and twice the decimals.
    EXPECT_EQ(panel.TextOf(EngineText::Area), "645.1600");
}

}  // namespace
}  // namespace kep
