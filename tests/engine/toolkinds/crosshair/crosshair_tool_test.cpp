/*
 * Checks the crosshair tool through a simulated workstation: where it reports its position, how it
 * resets, snaps, moves, resizes and turns, and what it draws. The tests share one pattern: the
 * fixture puts the engine's own crosshair tool into a known state and style, the test acts on it,
 * and then reads back its numbers or the marks on a drawn screen. Several tests loop over a table
 * of styles, since the style decides which sizes, turns and movements are accepted. Pixel
 * expectations rest on a fresh tool standing at {320, 240} with size 100 by 80.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/toolkinds/crosshair/crosshair_style.h"
#include "tests/kit/engine/image_tools.h"

namespace kep {
namespace {

class Crosshair : public testing::Test {
protected:
    // Reset comes before SetEdgeType because it puts the style back to Cross; the other way round
    // the requested style would be lost. The reference is to the engine's own tool, so a later
    // call also changes what an earlier reference sees.
    CImageToolFeature& Styled(CrosshairStyle style) {
        CImageToolFeature& tool = *ws.engine.GetToolFeature(ToolType::Crosshair);
        tool.Reset();
        tool.SetEdgeType(style);
        return tool;
    }

    Workstation ws;
};

TEST_F(Crosshair, IsActiveAtTheStartAndGivesItsOwnPosition) {
    EXPECT_EQ(ws.engine.GetToolPromptString(), "Move crosshair to align a point!");
    EXPECT_TRUE(ws.engine.IfToolPause());
    ws.StandAt(10.0_mm, 5.0_mm);
    ws.engine.MoveTool({420, 190});
    ASSERT_TRUE(ws.engine.ProcessTool());
    // The tool is 100 pixels right of the middle and 50 above it. At 0.01 mm a pixel that adds 1.0
    // mm to X and 0.5 mm to Y: image rows count downwards while the Y axis grows upwards.
    EXPECT_NEAR(ws.engine.GetEdgePos(kAxisX), 11.0_mm, 1e-9);
    EXPECT_NEAR(ws.engine.GetEdgePos(kAxisY), 5.5_mm, 1e-9);

    ws.Control().persistentTools = true;
    ws.engine.EditTool(ToolType::Crosshair);
    // With persistentTools set, editing the tool again keeps its place; without it, the tool
    // returns to the middle.
    EXPECT_EQ(ws.engine.GetToolPos(), (Point{420, 190}));
    ws.Control().persistentTools = false;
    ws.engine.EditTool(ToolType::Crosshair);
    EXPECT_EQ(ws.engine.GetToolPos(), (Point{320, 240}));
}

TEST_F(Crosshair, StartsAsAPlainCrossInTheMiddleOfThePicture) {
    CImageToolFeature& tool = Styled(CrosshairStyle::Grid);
    tool.SetPos({100, 100});
    tool.SetAngle({5.0, 6.0});
    tool.Reset();
    EXPECT_EQ(tool.GetPos(), (Point{320, 240}));
    EXPECT_EQ(tool.Get().GetCenter(), (EdgeStruct{320, 240}));
    EXPECT_EQ(tool.GetSize(), (ToolSize{100, 80}));
    EXPECT_EQ(tool.GetROI(), (Rect{270, 200, 370, 280}));
    EXPECT_EQ(StyleOf(tool.Get()), CrosshairStyle::Cross);
    EXPECT_EQ(tool.GetColor(), 0);
    EXPECT_TRUE(tool.IfPause());
    EXPECT_FALSE(tool.IfExpected());
    EXPECT_FALSE(tool.IfOutlier());
    EXPECT_EQ(tool.GetOutlier(), 0.01);
    // The wedge of the intersected lines opens a quarter turn, its end a full turn on.
    EXPECT_EQ(tool.Get().m_dStartAngle, 2.0);
    EXPECT_EQ(tool.Get().m_dEndAngle, 8.0);
}

TEST_F(Crosshair, SnapsToANearEdgeOnTheBenchModels) {
    CImageToolFeature& tool = Styled(CrosshairStyle::Cross);
    tool.EnableExpected(true);
    const auto resultBeside = [&](double edgeColumn) {
        ws.Place(Part{}.Edge(SeenThere(ws, {edgeColumn, 240}), 90_deg));
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a lambda that
        // returns a value.
        EXPECT_TRUE(tool.Process());
        return tool.Get().GetCenter();
    };
    EXPECT_EQ(resultBeside(328.4), (EdgeStruct{320, 240}));
    ws.engine.SetSystem(1);
    EXPECT_LT(Distance(resultBeside(328.4), {328.4, 240}), 0.5);
    // The edge 8.4 pixels away was taken, but one 25 pixels away is out of reach, and the tool
    // keeps its centre while Process still succeeds.
    EXPECT_EQ(resultBeside(345.0), (EdgeStruct{320, 240}));
}

TEST_F(Crosshair, EachStyleIsHeldByItsOwnFigure) {
    const struct {
        CrosshairStyle style;
        // The figure, not the centre, stops at the border: the rectangle reaches 100 to the left,
        // so its centre stops at 101, and the circle of radius 80 at 81. A move that meets the
        // border also drops its 20 rows, whereas Lines ignores the columns and takes the rows.
        Point reached;
        ImageBorder met;
    } cases[] = {
        {CrosshairStyle::Cross, {1, 240}, ImageBorder::Left},
        {CrosshairStyle::Rect, {101, 240}, ImageBorder::Left},
        {CrosshairStyle::Circle, {81, 240}, ImageBorder::Left},
        {CrosshairStyle::Lines, {320, 260}, ImageBorder::None},
    };
    for (const auto& [style, reached, met] : cases) {
        CImageToolFeature& tool = Styled(style);
        EXPECT_EQ(tool.MoveRelative({-400, 20}), met);
        EXPECT_EQ(tool.GetPos(), reached);
        EXPECT_EQ(tool.Get().GetCenter(), ToEdge(reached));
    }
}

TEST_F(Crosshair, TheDoubleCrossMovesTheCrossThatWasGrabbed) {
    CImageToolFeature& tool = Styled(CrosshairStyle::DoubleCross);
    EXPECT_FALSE(tool.IfMove({360, 240}));
    // The second cross stands at centre plus size, {420, 320}. IfMove picks the cross that the
    // following MoveRelative acts on, so it must come first.
    ASSERT_TRUE(tool.IfMove({425, 315}));
    tool.MoveRelative({-30, -100});
    EXPECT_EQ(tool.GetPos(), (Point{320, 240}));
    // Dragging the second cross changes the size: 100 - 30 gives 70, while 80 - 100 would be
    // negative and is held at 2.
    EXPECT_EQ(tool.GetSize(), (ToolSize{70, 2}));

    ASSERT_TRUE(tool.IfMove({310, 250}));
    tool.MoveRelative({5, 5});
    EXPECT_EQ(tool.GetPos(), (Point{325, 245}));
}

TEST_F(Crosshair, SizesAndTurnsAsFarAsItsStyleAllows) {
    const struct {
        CrosshairStyle style;
        // The circle's two sizes are not limited separately: when 230 is cut to 200, the other is
        // raised from 100 to 205.
        ToolSize asked, taken;
        double direction;
    } cases[] = {
        {CrosshairStyle::Cross, {50, 60}, {100, 80}, 0.0},
        {CrosshairStyle::Rect, {3, 60}, {10, 60}, 0.0},
        {CrosshairStyle::Grid, {400, 60}, {100, 80}, 0.0},
        {CrosshairStyle::Circle, {3, 5}, {10, 20}, 0.0},
        {CrosshairStyle::Circle, {230, 100}, {200, 205}, 0.0},
        {CrosshairStyle::Lines, {50, 60}, {100, 60}, 3.0},
    };
    for (const auto& [style, asked, taken, direction] : cases) {
        CImageToolFeature& tool = Styled(style);
        tool.Resize(asked);
        tool.Direction(3.0);
        EXPECT_EQ(tool.GetSize(), taken);
        EXPECT_EQ(tool.GetDirection(), direction);
    }
}

TEST_F(Crosshair, DrawsTheFigureOfItsStyleAtAnyScale) {
    // From the centre, for size 100 by 80, a band of 10 pixels and a turn of 45 degrees.
    const struct {
        CrosshairStyle style;
        // Rect has its side at 100 and its band at 90 and 110. For Circle, {48, 64} lies 80 from
        // the centre and {42, 56} lies 70, the inner side of the band. For Lines, {0, 113} is 113
        // / √2 = 80 from the parallel through the centre, and {0, 127} is 90.
        std::vector<Point> marked, clear;
    } cases[] = {
        {CrosshairStyle::Cross, {{0, 0}, {200, 0}, {0, -150}}, {{100, 40}}},
        {CrosshairStyle::Rect, {{100, 60}, {110, 60}, {90, 60}, {50, 20}}, {{70, 60}}},
        {CrosshairStyle::Circle, {{60, 80}, {48, 64}, {42, 56}}, {{66, 88}}},
        {CrosshairStyle::Grid, {{-200, 30}, {30, 160}, {50, 40}}, {{150, 30}}},
        {CrosshairStyle::Lines, {{0, 113}, {-113, 0}, {0, 127}}, {{200, 0}, {40, -40}}},
        {CrosshairStyle::Intersected, {{150, -150}, {150, 150}, {0, 150}, {150, 0}}, {{150, 60}}},
        {CrosshairStyle::DoubleCross, {{200, 0}, {100, -150}, {-200, 80}}, {{50, 40}}},
    };
    for (const int scale : {1, 2}) {
        ToolScreen screen{ws, double(scale)};
        for (const auto& [style, marked, clear] : cases) {
            const std::string name = "crosshair" + std::to_string(10 * scale + int(style));
            SCOPED_TRACE(name);
            CImageToolFeature& tool = Styled(style);
            tool.EnableOutlier(true);
            tool.SetOutlier(10 * ws.PixelSize());
            tool.Direction(1.0);
            // Without wiping, the previous style's figure would remain and could mark points that
            // must be clear.
            screen.Wipe();
            tool.Show();
            screen.Keep(name);
            const auto isMarked = [&](Point at) {
                // Offsets from the centre become screen pixels: {100, 60} at scale 2 is looked for
                // at {840, 600}.
                return screen.IsMarked({scale * (320 + at.x), scale * (240 + at.y)}, 3);
            };
            EXPECT_THAT(marked, testing::Each(testing::Truly(isMarked)));
            EXPECT_THAT(clear, testing::Each(testing::Not(testing::Truly(isMarked))));
        }
    }
}

// Off the crosshair's figure, by far more than the picture's diagonal, a band that a damaged
// record may hold leaves no mark on the picture, even from a centre near a corner: the figure
// is drawn as without a band.
TEST_F(Crosshair, DrawsNoBandWiderThanThePicture) {
    const auto drawn = [&](CrosshairStyle style, bool withBand) {
        ToolScreen screen{ws};
        CImageToolFeature& tool = Styled(style);
        tool.SetPos({20, 20});
        tool.EnableOutlier(withBand);
        // The width is set in both runs, so only the enable flag differs. In pixels it is far
        // beyond what a 32-bit integer holds.
        tool.SetOutlier(1e12 * ws.PixelSize());
        screen.Wipe();
        tool.Show();
        std::vector<bool> marks;
        // Steps of 3 with a tolerance of 1 make neighbouring samples adjoin, so a thin line cannot
        // slip between them.
        for (int y = 1; y < 480; y += 3)
            for (int x = 1; x < 640; x += 3)
                marks.push_back(screen.IsMarked({x, y}, 1));
        return marks;
    };
    for (const CrosshairStyle style : {CrosshairStyle::Rect, CrosshairStyle::Circle}) {
        SCOPED_TRACE(int(style));
        EXPECT_EQ(drawn(style, true), drawn(style, false));
    }
}

TEST_F(Crosshair, ShowsTheWizardsMarksInPlaceOfItsReticle) {
    ToolScreen screen{ws};
    CImageToolFeature& tool = Styled(CrosshairStyle::Grid);
    MarkForWizard(ws, {{500, 400}, {300, 100}});
    ws.engine.EnableToolWizard(true);
    screen.Wipe();
    tool.Show();
    EXPECT_TRUE(screen.IsMarked({505, 405}, 1));
    EXPECT_FALSE(screen.IsMarked({600, 100}, 1));
    EXPECT_FALSE(tool.CanDoWizard());
}

}  // namespace
}  // namespace kep
