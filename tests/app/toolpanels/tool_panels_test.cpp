/*
 * Checks that the controls of a tool panel and the engine's active tool agree in both directions.
 * Tests type or choose in a panel and read the engine, or change the tool in an Elsewhere block
 * and read what the panel then shows. The recurring rule is that an edit writes its own value
 * only, and only to a tool of the panel's type. The last test restarts the program for several
 * models to see which controls they offer.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "panel_test.h"

namespace kep {
namespace {

class ToolPanels : public PanelTest {};

TEST_F(ToolPanels, TypingInTheCirclePanelMovesAndSizesTheTool) {
    Activate(ToolType::Circle);
    // ToolSize holds the inner radius, shown as "r", before the outer one, shown as "R". Typing
    // 120 into "R" must therefore leave the 50 alone.
    Elsewhere([](CEngine& e) { e.SizeTool(ToolSize{50, 60}); });
    WindowDriver panel = Driver();

    panel.Type("R", "120");
    EXPECT_EQ(Engine().GetToolSize(), (ToolSize{50, 120}));
    panel.Type(Id::CenterX, "25");
    panel.Type(Id::CenterY, "40");
    EXPECT_EQ(Engine().GetToolPos0(), (Point{25, 40}));
    panel.Choose(Id::Scan, 1);
    EXPECT_TRUE(Engine().GetToolScanSign());
    panel.Choose(Id::Polarity, 2);
    EXPECT_EQ(Engine().GetToolPolarity(), Polarity::Falling);
    // Choose takes a list position counted from 0, while the intervals start at 1, so position 2
    // sets an interval of 3.
    panel.Choose(Id::Interval, 2);
    EXPECT_EQ(Engine().GetToolInterval(), 3);
}

TEST_F(ToolPanels, ThePanelFollowsTheToolAndItsFillWritesNothing) {
    Activate(ToolType::Circle);
    Elsewhere([](CEngine& e) {
        e.MoveTool0({-30, 12});
        e.SizeTool(ToolSize{20, 70});
        // The panel shows this limit as 12, without its fraction. If it ever wrote its text back
        // unasked, the engine would lose the 0.7.
        e.SetToolOutlier(12.7);
        e.SetToolInterval(1);
    });
    WindowDriver panel = Driver();
    EXPECT_EQ(panel.TextOf(Id::CenterX), "-30");
    EXPECT_EQ(panel.TextOf("R"), "70");
    EXPECT_EQ(panel.TextOf("r"), "20");
    EXPECT_EQ(panel.TextOf(Id::Outlier), "12");
    EXPECT_EQ(panel.TextOf(Id::Interval), "1");
    // Without points the fitted values stay empty.
    EXPECT_EQ(panel.TextOf(Id::Points), "0");
    EXPECT_EQ(panel.TextOf(EngineText::Diameter), "");

    // Neither the fill nor an edit of another group touches the exact outlier limit.
    EXPECT_EQ(Engine().GetToolOutlier(), 12.7);
    // An edit that wrote out the whole form would turn the limit into 12 here.
    panel.Choose(Id::Polarity, 1);
    EXPECT_EQ(Engine().GetToolOutlier(), 12.7);
    EXPECT_EQ(Engine().GetToolSize(), (ToolSize{20, 70}));
}

TEST_F(ToolPanels, TheCircleFitDecidesWhetherEdgesAreRanked) {
    Activate(ToolType::Circle);
    WindowDriver panel = Driver();
    panel.Choose(Id::Fit, 3);
    EXPECT_EQ(Engine().GetToolCircle(), CircleFit::TwoStage);
    EXPECT_TRUE(panel.IsShown(Id::Edge));
    EXPECT_TRUE(panel.IsShown(Id::Window));
    panel.Choose(Id::Edge, 4);
    panel.Type(Id::Window, "12");
    // The rank pairs the position chosen under Edge with the number typed under Window.
    EXPECT_EQ(Engine().GetToolRank(), (BytePair{4, 12}));
    panel.Choose(Id::Fit, 2);
    EXPECT_FALSE(panel.IsShown(Id::Edge));
    EXPECT_FALSE(panel.IsShown(Id::Window));
}

TEST_F(ToolPanels, TheLineScanShowsItsLengthButOffersNoChangeTheToolCannotMake) {
    Activate(ToolType::Scan);
    WindowDriver panel = Driver();
    EXPECT_EQ(panel.TextOf(Id::Length), "100");
    EXPECT_FALSE(panel.IsEnabled(Id::Length));
    EXPECT_TRUE(panel.IsEnabled(Id::CenterX));
}

TEST_F(ToolPanels, TheCrosshairKeepsItsSizeThroughEdits) {
    // A cross shows its half-sizes, a rectangle its whole sizes: neither shrinks on an edit.
    for (const auto& [shape, width] : {std::pair{0, "40"}, std::pair{1, "80"}}) {
        SCOPED_TRACE(shape);
        Activate(ToolType::Crosshair);
        Elsewhere([shape](CEngine& e) {
            e.SetToolEdgeType(shape);
            e.SizeTool(ToolSize{40, 30});
        });
        // The baseline is what the tool really took, not the size that was asked for.
        const ToolSize size = Engine().GetToolSize();
        WindowDriver panel = Driver();
        if (shape == 1) {
            EXPECT_EQ(panel.TextOf("w"), width);
        }
        // Several edits in a row let a size error add up. A rectangle with half-width 40 shows 80,
        // so a write-back has to halve it, while a cross must not be halved.
        for (const char* x : {"5", "6", "7"})
            panel.Type("X", x);
        EXPECT_EQ(Engine().GetToolPos0().x, 7);
        EXPECT_EQ(Engine().GetToolSize(), size);
    }
}

// The centre counts from the image centre, so left of it the operator types a minus sign; it is
// whole pixels, so a typed fraction is cut off and the edit then shows what the tool took.
TEST_F(ToolPanels, ACentreLeftOfTheImageCentreIsTypedInWholePixels) {
    const std::pair<ToolType, NamedControl> edits[] = {
        {ToolType::Circle, Id::CenterX},
        {ToolType::Crosshair, "X"},
    };
    for (const auto& [type, x] : edits) {
        SCOPED_TRACE(int(type));
        Activate(type);
        WindowDriver panel = Driver();
        // The value reaches the tool as it is typed; the Return pressed further down is there to
        // make the box show the value taken.
        panel.Type(x, "-124");
        EXPECT_EQ(Engine().GetToolPos0().x, -124);
        panel.Type(x, "12.5");
        panel.Press(x, Qt::Key_Return);
        EXPECT_EQ(Engine().GetToolPos0().x, 12);
        EXPECT_EQ(panel.TextOf(x), "12");
    }
}

TEST_F(ToolPanels, ASizeTypedInDisplayUnitsBecomesPixels) {
    Activate(ToolType::Crosshair);
    Engine().GetControl().pixelX = 0.001;
    Elsewhere([](CEngine& e) {
        e.SetToolEdgeType(1);
        e.SizeTool(ToolSize{40, 30});
    });
    WindowDriver panel = Driver();
    // At 0.001 units per pixel, 0.2 is 200 pixels. That is the whole width of the rectangle, and
    // the tool stores half of it, 100.
    panel.Type(Id::SizeX, "0.2");
    EXPECT_EQ(panel.TextOf("w"), "200");
    EXPECT_EQ(Engine().GetToolSize().x, 100);
    // This asks for 100 / 0.001 = 100000 pixels, far more than the image has. The half-width stops
    // at (image width - 10) / 2, which would be 315 for a width of 640.
    panel.Type(Id::SizeX, "100");
    EXPECT_EQ(Engine().GetToolSize().x, (Engine().ToolCamera().GetImageWidth() - 10) / 2);
}

TEST_F(ToolPanels, TheActiveToolTypeChoosesThePanel) {
    Activate(ToolType::Circle);
    EXPECT_TRUE(dynamic_cast<CCircleToolView*>(Panel()));
    // The second edge tool has no panel: the circle's stays, and edits nothing.
    Activate(ToolType::Edge2);
    EXPECT_TRUE(dynamic_cast<CCircleToolView*>(Panel()));
    Activate(ToolType::Crosshair);
    EXPECT_TRUE(dynamic_cast<CCrosshairToolView*>(Panel()));

    // Showing the same type again keeps the panel.
    const View* shown = Panel();
    // Comparing the pointers shows that the panel was kept, not replaced by a new one of the same
    // kind.
    Doc().ShowToolPanel();
    EXPECT_EQ(Panel(), shown);
}

TEST_F(ToolPanels, APanelOfAnotherTypeLeavesTheActiveToolAlone) {
    Activate(ToolType::Circle);
    Elsewhere([](CEngine& e) { e.SizeTool(ToolSize{20, 70}); });
    WindowDriver panel = Driver();
    // Only the tool changes, as ShowToolPanel is not called. The circle panel stays on show while
    // an arc is active, and the radius typed into it must not reach the arc.
    Engine().EditTool(ToolType::Arc);
    ASSERT_EQ(Engine().GetToolID(), ToolType::Arc);
    const ToolSize arc = Engine().GetToolSize();
    panel.Type("R", "90");
    EXPECT_EQ(Engine().GetToolSize(), arc);
}

class ModelPanels : public PanelTest {
protected:
    // Nothing is started here, because the test starts the program itself, once for each model.
    void SetUp() override {}
};

// Pause is not offered on the first series of models (15, and 1000 to 1999), In View only from
// model 1000 on.
TEST_F(ModelPanels, OfferPauseAndInViewAsTheModelAllows) {
    const struct {
        int model;
        // The models sit on both sides of the limits: 999 still lacks In View, 1000 gains it but
        // loses Pause, and 3000 has both.
        bool pause, inView;
    } models[] = {{15, false, false}, {999, true, false}, {1000, false, true}, {3000, true, true}};
    for (const auto& m : models) {
        Start({.model = m.model, .simulated = m.model >= 1000});
        for (const ToolType type : {ToolType::Circle, ToolType::Ball, ToolType::Scan}) {
            SCOPED_TRACE(fmt::format("model {}, tool {}", m.model, int(type)));
            Activate(type);
            const WindowDriver panel = Driver();
            EXPECT_EQ(panel.IsShown(Id::Pause), m.pause);
            EXPECT_EQ(panel.IsShown(Id::InView), m.inView);
            EXPECT_TRUE(panel.IsShown(Id::Export));
        }
        // Each program is ended before the next model starts.
        Exit();
    }
}

}  // namespace
}  // namespace kep
