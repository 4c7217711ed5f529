/*
 * Checks both directions between the crosshair panel and the engine's tool: a change made through
 * Elsewhere must show in the panel, and a change made in the panel must reach the engine without
 * disturbing other settings. The fixtures differ in the machine model they start, and with it in
 * the room the panel has. The tool's edge type selects the crosshair's shape, which decides the
 * size fields that are shown and what they mean.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QGroupBox>
#include <QScrollArea>
#include <QScrollBar>

#include "panel_test.h"
#include "tests/kit/ui/clipping.h"
#include "userext/user_tool.h"

namespace kep {
namespace {

class CrosshairPanel : public PanelTest {};

TEST_F(CrosshairPanel, KeepsTheLineStyleInTheColourWord) {
    Activate(ToolType::Crosshair);
    Elsewhere([](CEngine& e) { e.SetToolColor(2 + 16 * 2); });  // blue, dashed
    WindowDriver panel = Driver();
    EXPECT_EQ(panel.TextOf(Id::Color), "Blue");
    // The colour box shows only "Blue", so an edit to an unrelated field must not rebuild the word
    // from that and lose the style.
    panel.Type("X", "12");
    EXPECT_EQ(Engine().GetToolColor(), 34);
    panel.Choose(Id::Color, 0);
    // 34 less the colour's 2 leaves 16 * 2 = 32: the new colour is 0 and the dashes stay.
    EXPECT_EQ(Engine().GetToolColor(), 32);
}

TEST_F(CrosshairPanel, ThePromptCanBeEditedOnlyWhilePaused) {
    Activate(ToolType::Crosshair);
    // Pause is turned off explicitly, so the test does not depend on how the tool starts out.
    Elsewhere([](CEngine& e) { e.EnableToolPause(false); });
    WindowDriver panel = Driver();
    EXPECT_FALSE(panel.IsEnabled(Id::Prompt));
    panel.SetChecked(Id::Pause, true);
    EXPECT_TRUE(panel.IsEnabled(Id::Prompt));
    panel.Type(Id::Prompt, "Align the mark");
    EXPECT_TRUE(Engine().IfToolPause());
    EXPECT_EQ(Engine().GetToolPromptString(), "Align the mark");
}

/// The titles of the visible group boxes, each with whether a control is visible in it.
std::vector<std::pair<std::string, bool>> VisibleGroups(const QWidget& window) {
    std::vector<std::pair<std::string, bool>> groups;
    for (const QGroupBox* group : window.findChildren<QGroupBox*>()) {
        if (!group->isVisible())
            continue;
        const QList<QWidget*> inside = group->findChildren<QWidget*>();
        // Only widgets without children count. A container can stay visible while the fields in it
        // are hidden, and would make an empty frame look filled.
        const bool filled = std::ranges::any_of(inside, [](const QWidget* w) {
            return w->isVisible() && w->findChildren<QWidget*>().isEmpty();
        });
        // Qt marks a title's shortcut letter with '&'; without it the titles compare as plain text
        // such as "Size".
        groups.emplace_back(group->title().remove('&').toStdString(), filled);
    }
    return groups;
}

TEST_F(CrosshairPanel, ShowsTheSizeGroupOnlyWhenItHoldsAField) {
    // The user's style sizes itself from its placement: no size, angle or offset of this panel
    // applies to it, and an empty frame would only puzzle the operator.
    Activate(ToolType::Crosshair);
    ASSERT_GT(UserToolCount(), 0);
    const int user = static_cast<int>(CCrosshairToolView::Shape::UserTool);
    // The user's style is the last shape number, so the loop takes in the built-in shapes and then
    // that one.
    for (int shape = 0; shape <= user; ++shape) {
        SCOPED_TRACE(shape);
        Elsewhere([shape](CEngine& e) { e.SetToolEdgeType(shape); });
        const auto groups = VisibleGroups(Driver().Window());
        EXPECT_THAT(groups,
                    testing::Each(testing::Field(&std::pair<std::string, bool>::second, true)));
        // Expects one filled Size group for the shapes in between, and none for shape 0 or the
        // user's style.
        EXPECT_EQ(std::ranges::count(groups, std::pair<std::string, bool>{"Size", true}),
                  shape != 0 && shape != user ? 1 : 0);
    }
    Window().Screenshot("crosshair_panel_user_style");
}

class SmallCrosshairPanel : public PanelTest {
protected:
    void SetUp() override { Start({.model = 5}); }
};

TEST_F(SmallCrosshairPanel, MovesTheCentreAsTypedAppliesTheToleranceWithUpdateAndLeavesTheSize) {
    Elsewhere([](CEngine& e) {
        e.SetToolEdgeType(1);
        e.MoveTool0({0, 0});
        e.SizeTool(ToolSize{40, 30});
    });
    WindowDriver panel = Driver();
    EXPECT_EQ(panel.TextOf("Size3").empty(), false);
    EXPECT_THAT(LayoutFaults(Content()), testing::IsEmpty());
    WindowDriver{Content()}.Screenshot("panel_whole_crosshair10");
    Window().Screenshot("panel_in_window_model5");
    panel.Type("X", "25");
    EXPECT_EQ(Engine().GetToolPos0().x, 25);
    EXPECT_EQ(panel.TextOf("X"), "25");
    // Typing a position must not write the size fields back into the tool.
    EXPECT_EQ(Engine().GetToolSize(), (ToolSize{40, 30}));

    // The tolerance waits for Update; its box applies at once.
    panel.SetChecked("+/-", true);
    EXPECT_TRUE(Engine().IfToolOutlier());
    // Read after the box is ticked, so that the next comparison shows the effect of typing alone.
    const double tolerance = Engine().GetToolOutlier();
    panel.Type(TextId::Tolerance, "0.5");
    EXPECT_EQ(Engine().GetToolOutlier(), tolerance);
    panel.Click(TextId::Update);
    EXPECT_EQ(Engine().GetToolOutlier(), 0.5);
    EXPECT_EQ(Engine().GetToolSize(), (ToolSize{40, 30}));
}

class FirstModelCrosshairPanel : public PanelTest {
protected:
    void SetUp() override { Start({.model = 1}); }
};

TEST_F(FirstModelCrosshairPanel, FitsItsNarrowPaneWithoutScrollingSideways) {
    // Model 1 leaves the panel the narrowest column of all.
    auto& pane = dynamic_cast<QScrollArea&>(Panel()->Widget());
    for (const int shape : {0, 1, 4}) {
        SCOPED_TRACE(shape);
        Elsewhere([shape](CEngine& e) { e.SetToolEdgeType(shape); });
        // The change of shape shows and hides fields; pending events are handled first so that the
        // widths below are those of the new layout.
        QApplication::processEvents();
        // Checked as well as the scroll bar, since a bar can be switched off while the content is
        // still cut off at the side.
        EXPECT_LE(Content().sizeHint().width(), pane.viewport()->width());
        EXPECT_FALSE(pane.horizontalScrollBar()->isVisible());
        EXPECT_THAT(LayoutFaults(Content()), testing::IsEmpty());
    }
    Window().Screenshot("panel_in_window_model1");
}

TEST_F(SmallCrosshairPanel, ShowsTheSizesOfEachShape) {
    // At 0.01 a pixel and two decimals a length reads as its pixel count over 100, so 30 pixels
    // show as "0.30".
    Engine().GetControl().pixelX = 0.01;
    Engine().GetControl().pixelY = 0.01;
    Engine().GetControl().displayDigits = 2;
    const auto units = [](int pixels) { return fmt::format("{:.2f}", pixels * 0.01); };
    for (const int shape : {2, 3, 4}) {
        SCOPED_TRACE(shape);
        Elsewhere([shape](CEngine& e) {
            e.SetToolEdgeType(shape);
            e.SizeTool(ToolSize{30, 50});
        });
        WindowDriver panel = Driver();
        // Read back from the engine, so the panel is held to what the tool has now and not to the
        // 30 and 50 asked for.
        const ToolSize size = Engine().GetToolSize();
        if (shape == 4) {
            // Lines show their doubled width, and the angle in the second row.
            EXPECT_EQ(panel.TextOf("Size1"), std::to_string(2 * size.y));
            EXPECT_FALSE(panel.IsShown("Size2"));
            EXPECT_FALSE(panel.IsShown("Size3"));
            // If the engine holds 50 here, the width is 100 pixels and this field reads "1.00".
            EXPECT_EQ(panel.TextOf("Size4"), units(2 * size.y));
            EXPECT_TRUE(panel.IsShown("A"));
            continue;
        }
        // A circle's radii and a grid's pitches are shown as the engine holds them.
        EXPECT_EQ(panel.TextOf("Size1"), std::to_string(size.x));
        EXPECT_EQ(panel.TextOf("Size2"), std::to_string(size.y));
        EXPECT_EQ(panel.TextOf("Size3"), units(size.x));
        EXPECT_EQ(panel.TextOf("Size4"), units(size.y));
    }
}

}  // namespace
}  // namespace kep
