/*
 * Checks the tool that counts the bright pixels of a rectangle, disc or ring and finds their
 * centroid, or gives a histogram of the region instead. Shape and mode go through the same setter,
 * SetEdgeType, so choosing a shape also ends the histogram mode. The tests compare the count with
 * the area of the figure, and check that the drawing, the handles and the marked bitmap show the
 * same region.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <numbers>

#include "engine/tools/finders/region/area_finder.h"
#include "tests/kit/engine/image_tools.h"

namespace kep {
namespace {

constexpr PartPoint kPlace{-5.0_mm, 8.0_mm};
constexpr double kPixel = 0.01_mm;

class AreaTool : public testing::Test {
protected:
    AreaTool() {
        ws.StandAt(kPlace.x, kPlace.y);
        ws.engine.EditTool(ToolType::Area);
    }

    Workstation ws;
    CImageToolFeature& tool = *ws.engine.GetToolFeature(ToolType::Area);
};

TEST_F(AreaTool, ItsStepFollowsTheAreaAndCentroidOfAHole) {
    ws.Place(Part{}.Hole(kPlace, 0.6_mm));
    tool.SetFixThreshold(125);
    // Bound by reference, so the checks after ws.Run() read the values of that run.
    const CItem& step = ws.TeachActiveTool();

    ws.Place(Part{}.Hole(kPlace + PartPoint{0.1_mm, -0.2_mm}, 0.8_mm));
    ASSERT_TRUE(ws.Run());
    EXPECT_NEAR(step.m_dValue[0] / (std::numbers::pi * 0.4_mm * 0.4_mm), 1.0, 0.005);
    EXPECT_NEAR(step.m_dPoint[0], kPlace.x + 0.1_mm, 0.1 * kPixel);
    EXPECT_NEAR(step.m_dPoint[1], kPlace.y - 0.2_mm, 0.1 * kPixel);

    ws.Place(Part{}.Plate(kPlace, 9.0_mm, 9.0_mm));
    ASSERT_TRUE(ws.Run());
    // An empty region is a valid result of 0, not a failed run.
    EXPECT_EQ(step.m_dValue[0], 0.0);
}

TEST_F(AreaTool, CountsMarksAndDrawsTheSameRegionAtScale2) {
    // The size {60, 80} gives half sides to the rectangle but inner and outer radius to the ring,
    // and the disc uses only the 80. That makes 19200, about 20106 and about 8796 pixels.
    const struct {
        AreaShape shape;
        double pixels;
        Point handle;
    } cases[] = {{AreaShape::Rectangle, 120 * 160, {60, 0}},
                 {AreaShape::Disc, std::numbers::pi * 80 * 80, {80, 0}},
                 {AreaShape::Ring, std::numbers::pi * (80 * 80 - 60 * 60), {-60, 0}}};
    constexpr Point kAt{300, 200};
    ToolScreen screen{ws, 2.0};
    for (const auto& [shape, pixels, handle] : cases) {
        SCOPED_TRACE(static_cast<int>(shape));
        tool.SetEdgeType(shape);
        tool.SetPlacement({kAt, {60, 80}, 1.0});
        ASSERT_TRUE(ws.engine.ProcessTool());
        EXPECT_NEAR(tool.Get().m_dResult1 / pixels, 1.0, 0.005);

        screen.Wipe();
        ws.engine.ShowTool();
        screen.Keep("area_tool_" + std::to_string(static_cast<int>(shape)));
        EXPECT_TRUE(screen.IsMarked({2 * kAt.x + 6, 2 * kAt.y}, 2)) << "the centroid's cross";
        for (const Point onOutline : {kAt + handle, kAt + Point{0, 80}})
            EXPECT_TRUE(ws.engine.IfToolSize({2 * onOutline.x, 2 * onOutline.y}));
        // Both points lie on the outline: the first on the rectangle's top side, the second on the
        // outer circle, as 48 * 48 + 64 * 64 = 80 * 80.
        const Point drawn = shape == AreaShape::Rectangle ? Point{30, -80} : Point{48, -64};
        EXPECT_TRUE(screen.IsMarked({2 * (kAt + drawn).x, 2 * (kAt + drawn).y}, 2));

        Picture marks{{640, 480}, 24};
        EXPECT_EQ(tool.FillHistogramArea(marks.Bytes(), marks.GetSize(), Rect::Around(kAt, 60, 80),
                                         50, 255),
                  tool.Get().m_dResult1);
        // 70 pixels above the middle lies between the ring's radii of 60 and 80, so this pixel is
        // painted for all three shapes.
        EXPECT_EQ(marks.ColorAt(kAt.x, kAt.y - 70), kBlue);
        EXPECT_EQ(marks.ColorAt(kAt.x, kAt.y), shape == AreaShape::Ring ? kBlack : kBlue);
    }
}

TEST_F(AreaTool, MarksNothingBeyondTheImageOrInABitmapThatIsTooSmall) {
    Picture marks{{640, 480}, 24};
    ws.Camera().Snap();
    // Only columns 630 to 639 and rows 0 to 2 lie in the image, which makes 10 * 3 = 30 pixels.
    EXPECT_EQ(tool.FillHistogramArea(marks.Bytes(), {640, 480}, {630, -5, 700, 3}, 50, 255), 30);
    EXPECT_EQ(tool.FillHistogramArea(marks.Bytes(), {640, 481}, {0, 0, 9, 9}, 50, 255), 0);
}

TEST_F(AreaTool, GivesAHistogramAndTeachesAThresholdBetweenItsLevels) {
    for (const AreaShape shape : {AreaShape::Rectangle, AreaShape::Disc, AreaShape::Ring}) {
        tool.SetEdgeType(shape);
        EXPECT_EQ(tool.GetString(), "Area, Area");
    }
    tool.SetEdgeType(AreaMode::Count);
    EXPECT_EQ(tool.GetString(), "Area, Count");
    tool.SetEdgeType(AreaMode::Histogram);
    EXPECT_EQ(tool.GetString(), "Area, Histogram");
    // An even grey has no histogram to give, and the step says so.
    EXPECT_FALSE(ws.engine.ProcessTool());
    EXPECT_EQ(tool.GetEdgeTotal(), 0);
    EXPECT_FALSE(ws.engine.TeachTool());

    // The edge falls between columns 339 and 340 of a region that spans 260 to 379, which leaves
    // 80 columns at level 30 and 40 at level 220.
    ws.Place(Part{}.Edge(SeenThere(ws, {339.5, 240}), 90_deg));
    ASSERT_TRUE(ws.engine.ProcessTool());
    ASSERT_EQ(tool.GetEdgeTotal(), 255);
    // In this mode the edge list holds the histogram: the index is the grey level and x its number
    // of pixels.
    EXPECT_EQ(tool.GetEdge(30)->x, 80 * 160);
    EXPECT_EQ(tool.GetEdge(220)->x, 40 * 160);
    EXPECT_EQ(tool.Get().m_dResult1, 30);
    EXPECT_EQ(tool.Get().m_dResult3, 220);

    // At a threshold of 1 both sides would count. The 40 * 160 pixels below show that teaching
    // replaced it with one that parts the two levels.
    tool.SetFixThreshold(1);
    ASSERT_TRUE(ws.engine.TeachTool());
    tool.SetEdgeType(AreaShape::Rectangle);
    ASSERT_TRUE(ws.engine.ProcessTool());
    EXPECT_EQ(tool.Get().m_dResult1, 40 * 160);

    // A mode beyond the count measures nothing, and the step says so.
    tool.SetEdgeType(5);
    EXPECT_EQ(tool.GetString(), "Area");
    EXPECT_FALSE(ws.engine.ProcessTool());
}

TEST_F(AreaTool, TheWizardTakesTwoCornersOrFourSides) {
    MarkForWizard(ws, {{10, 10}, {21, 30}});
    ASSERT_TRUE(tool.DoWizard());
    // Half pixels are cut off: the middle 15.5 becomes 15 and the half width 5.5 becomes 5.
    EXPECT_EQ(tool.GetPos(), (Point{15, 20}));
    EXPECT_EQ(tool.GetSize(), (ToolSize{5, 10}));

    MarkForWizard(ws, {{100, 200}, {200, 170}, {300, 200}, {200, 230}});
    ASSERT_TRUE(tool.DoWizard());
    EXPECT_EQ(tool.GetSize(), (ToolSize{100, 30}));

    MarkForWizard(ws, {{100, 200}, {200, 170}, {300, 200}});
    EXPECT_FALSE(tool.DoWizard());
}

}  // namespace
}  // namespace kep
