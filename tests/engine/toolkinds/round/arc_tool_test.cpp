/*
 * Checks the tool that finds edge points in a sector of a ring and fits a circle to them. Angles
 * are directions in units of 45 degrees, counted anticlockwise, and an extent that crosses nought
 * has an end above 8. The size holds half the width of the band in x and its middle radius in y,
 * and the tool's position is the middle of the arc, not the centre of the circle. The tests lay
 * holes and half discs under the band and compare what the tool measures, draws and offers as
 * handles with points worked out by OnCircle.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <ranges>
#include <string>
#include <vector>

#include "devbase/util/constants.h"
#include "engine/output/figure_values.h"
#include "engine/tools/outline/outline_shapes.h"
#include "tests/kit/engine/image_tools.h"

namespace kep {
namespace {

constexpr PartPoint kStage{12.0_mm, -7.0_mm};
constexpr double kPixel = 0.01_mm;

// The sine is negated because image rows run downwards: direction 2 with radius 100 gives the
// point 100 pixels above the centre. A negative radius gives the opposite point, which the tests
// use to get from the middle of an arc back to its centre.
EdgeStruct OnCircle(EdgeStruct center, double radius, double direction) {
    const double angle = DirectionToRadians(direction);
    return center + radius * EdgeStruct{std::cos(angle), -std::sin(angle)};
}

class ArcTool : public testing::Test {
protected:
    ArcTool() {
        ws.StandAt(kStage.x, kStage.y);
        ws.engine.EditTool(ToolType::Arc);
    }

    // Takes pixels, while Hole wants a diameter in stage units: a radius of 100 becomes 2.0 mm.
    void PlaceHole(EdgeStruct center, double radius) {
        ws.Place(Part{}.Hole(SeenThere(ws, center), 2 * radius * kPixel));
    }

    Workstation ws;
    CImageToolFeature& tool = *ws.engine.GetToolFeature(ToolType::Arc);
};

TEST(ArcStep, FollowsAShiftedAndResizedPartOnSquareAndOtherPixels) {
    for (const double pixelHeight : {kPixel, 1.25 * kPixel}) {
        // The centre lies outside the image. On this sixth of a circle, an error in the height of
        // the arc comes back fourteen times as large in the diameter.
        const PartPoint center = kStage - PartPoint{3.5_mm, 0};
        Workstation ws{Part{}.Hole(center, 7.0_mm), {.optics = {.pixelHeight = pixelHeight}}};
        ws.Control().showRatio = true;
        // The band reaches 25 pixels to either side of radius 350, which is 3.5 mm. The second
        // part grows by 5 pixels in radius and shifts by 5 and 10, so its rim moves by at most 5 +
        // 11.2 pixels and stays inside.
        ws.engine.GetToolFeature(ToolType::Arc)->SetSize({25, 350});
        ws.engine.GetToolFeature(ToolType::Arc)->SetAngle({7.3, 8.7});
        ws.StandAt(kStage.x, kStage.y);
        ws.engine.EditTool(ToolType::Arc);
        const CItem& step = ws.TeachActiveTool();
        EXPECT_NEAR(ws.Diameter("Arc1"), 7.0_mm, 3 * kPixel);

        ws.Place(Part{}.Hole(center + PartPoint{0.05_mm, -0.1_mm}, 7.1_mm));
        ASSERT_TRUE(ws.Run());
        EXPECT_NEAR(ws.Diameter("Arc1"), 7.1_mm, 3 * kPixel);
        EXPECT_NEAR(step.m_dPoint[0], center.x + 0.05_mm, 1.5 * kPixel);
        EXPECT_NEAR(step.m_dPoint[1], center.y - 0.1_mm, kPixel / 2);
        EXPECT_LT(step.m_dValue[1], 1.5 * kPixel) << "circularity";
    }
}

// The tool as it starts has a band of radius 80 to 120 about (220, 240) over 45 degrees; here also
// over 90 and 180 degrees, on holes of radius 95 to 105 pixels. The circle is fitted algebraically,
// and the shorter the arc, the more a few tenths of a pixel in its end points move the centre
// along the arc's axis and the diameter twice as much: through the sharpest lens a 45-degree arc's
// diameter is out by up to 2.9 pixels (4.6 on a picture with no blur and no noise), a 90-degree
// one by 0.9, a half circle by 0.06. The limits are these figures with some room.
TEST_F(ArcTool, MeasuresArcsOf45To180DegreesAsTheirLengthAllowsThroughARealLens) {
    struct Limits {
        double center, diameter;
    };
    const struct {
        ToolAngles extent;
        // One entry per camera, in the order of kRealCameras. A camera added there without limits
        // here gets zeros, and the checks below fail.
        Limits limits[std::size(kRealCameras)];
    } kArcs[] = {
        {{7.5, 8.5}, {{2.0, 4.0}, {6.0, 12.0}, {14.0, 28.0}}},
        {{7.0, 9.0}, {{0.7, 1.3}, {0.7, 1.3}, {1.8, 3.2}}},
        {{6.0, 10.0}, {{0.05, 0.09}, {0.15, 0.2}, {0.45, 0.7}}},
    };
    for (const auto& [extent, limits] : kArcs) {
        for (std::size_t camera = 0; camera < std::size(kRealCameras); ++camera) {
            UseCamera(ws, kRealCameras[camera]);
            // Seeded afresh here, so all extents and cameras are tried on the same 30 holes and
            // their errors can be compared.
            std::mt19937 dice{5};
            std::uniform_real_distribution<> offCenter{-3.0, 3.0};
            std::uniform_real_distribution<> anyRadius{95.0, 105.0};
            double worstCenter = 0, worstDiameter = 0;
            for (int trial = 0; trial < 30; ++trial) {
                const EdgeStruct center =
                    EdgeStruct{220, 240} + EdgeStruct{offCenter(dice), offCenter(dice)};
                const double radius = anyRadius(dice);
                const Part hole = Part{}.Hole(SeenThere(ws, center), 2 * radius * kPixel);
                ws.Place(trial % 2 ? hole : hole.Inverted());
                // The reset must come before SetAngle, or it would put the extent back to its
                // starting 45 degrees.
                ws.engine.ResetTool();
                tool.SetAngle(extent);
                ASSERT_TRUE(ws.engine.ProcessTool()) << trial;
                ASSERT_GT(tool.GetEdgeTotal(), 10) << trial;

                const EdgeStruct found{tool.GetCenter().x, tool.GetCenter().y};
                worstCenter = std::max(worstCenter, Distance(found, center));
                // The centre's x and y are in pixels, but its z is the diameter in stage units and
                // has to be divided by the pixel size.
                worstDiameter =
                    std::max(worstDiameter, std::abs(tool.GetCenter().z / kPixel - 2 * radius));
            }
            RecordProperty("errors " + std::to_string(extent.end - extent.start) + " " +
                               std::to_string(camera),
                           testing::PrintToString(std::vector{worstCenter, worstDiameter}));
            EXPECT_LT(worstCenter, limits[camera].center) << "camera " << camera;
            EXPECT_LT(worstDiameter, limits[camera].diameter) << "camera " << camera;
        }
    }
}

TEST_F(ArcTool, FailsOnAStraightEdgeOrTooShortAnArcAndKeepsItsLastDiameter) {
    PlaceHole({220, 240}, 100);
    ASSERT_TRUE(ws.engine.ProcessTool());
    const double diameter = tool.GetCenter().z;

    // 4 / 45 of a unit is an arc of 4 degrees.
    tool.SetAngle({0.0, 4.0 / 45});
    EXPECT_FALSE(ws.engine.ProcessTool());

    // Its few rays are level, so their points lie in one column.
    tool.SetAngle({7.93, 8.07});
    tool.SetInterval(1);
    ws.Place(Part{}.Edge(SeenThere(ws, {320.5, 240}), 90_deg));
    EXPECT_FALSE(ws.engine.ProcessTool());
    // After a failure the edge points are gone while the diameter is still that of the first hole,
    // so a caller must go by the returned value and not by the figure.
    EXPECT_EQ(tool.GetEdgeTotal(), 0);
    EXPECT_EQ(tool.GetCenter().z, diameter);
}

TEST_F(ArcTool, IsHandledDrawnAndScannedInOnePlaceWhenTurnedAtScale2) {
    tool.SetSize({25, 150});
    tool.SetAngle({0.0, 1.6});
    ws.engine.RotateTool(1.0);
    ASSERT_EQ(tool.GetAngle(), (ToolAngles{1.0, 2.6}));
    // Without outlier removal the first and last edge points stay in the list, and the checks
    // below take them for the ends of the sector.
    tool.SetOutlier(0);
    // The extent runs from 1.0 to 2.6, so its middle is 1.8. Going 150 pixels the opposite way
    // from the tool's position gives the centre of its circle.
    const EdgeStruct center = OnCircle({320, 240}, -150, 1.8);
    const auto onScreen = [&](double radius, double direction) {
        return RoundToPixel(2 * OnCircle(center, radius, direction));
    };
    // The band covers radii 125 to 175. Rims 8 pixels inside its limits are found, and rims 4
    // pixels outside are not.
    for (const auto& [radius, isInside] :
         {std::pair{133, true}, {167, true}, {121, false}, {179, false}}) {
        PlaceHole(center, radius);
        EXPECT_EQ(ws.engine.ProcessTool(), isInside) << radius;
    }

    PlaceHole(center, 160);
    ToolScreen screen{ws, 2.0};
    ASSERT_TRUE(ws.engine.ProcessTool());
    ws.engine.ShowTool();
    screen.Keep("arc_tool");
    EXPECT_LT(Distance(tool.Get().m_pEdge.front(), OnCircle(center, 160, 1.0)), 2);
    EXPECT_LT(Distance(tool.Get().m_pEdge.back(), OnCircle(center, 160, 2.6)), 8);
    for (const int radius : {125, 175}) {
        EXPECT_TRUE(screen.IsMarked(onScreen(radius, 1.3), 3));
        EXPECT_TRUE(ws.engine.IfToolSize(onScreen(radius, 1.0)));
        EXPECT_TRUE(ws.engine.IfToolSize(onScreen(radius, 2.6)));
    }
    EXPECT_FALSE(screen.IsMarked(onScreen(175, 0.8), 3));
    EXPECT_TRUE(ws.engine.IfToolMove(onScreen(170, 1.2)));
    EXPECT_FALSE(ws.engine.IfToolMove(onScreen(120, 1.8)));
    // The handle for turning sits in the middle of the outer arc only; the same direction on the
    // inner arc does not answer.
    EXPECT_TRUE(ws.engine.IfPtInToolRotateRect(onScreen(175, 1.8)));
    EXPECT_FALSE(ws.engine.IfPtInToolRotateRect(onScreen(125, 1.8)));

    ASSERT_TRUE(ws.engine.IfToolSize(onScreen(150, 2.6)));
    // Pulling the end from 2.6 to 2.8 also moves the start from 1.0 to 0.8: the sector opens
    // evenly about its middle at 1.8.
    ws.engine.SizeToolScaled(onScreen(150, 2.8));
    EXPECT_NEAR(tool.GetAngle().start, 0.8, 0.03);
    EXPECT_NEAR(tool.GetAngle().end, 2.8, 0.03);
}

// From 315 to 45 degrees, across nought: the edges are sought, the tool drawn and the arc's figure
// laid over that quarter only, not over the three quarters left of it.
TEST_F(ArcTool, SeeksDrawsAndFitsOverItsSectorAcrossNoughtDegrees) {
    tool.SetSize({25, 150});
    // An end below the start is raised by a whole turn of 8, so {7, 1} is kept as {7, 9} and its
    // middle is 8.
    ws.engine.SetToolAngle({7.0, 1.0});
    ASSERT_EQ(tool.GetAngle(), (ToolAngles{7.0, 9.0}));
    tool.SetOutlier(0);
    const EdgeStruct center = OnCircle({320, 240}, -150, 8.0);
    PlaceHole(center, 150);
    ToolScreen screen{ws, 2.0};
    ASSERT_TRUE(ws.engine.ProcessTool());
    ws.engine.ShowTool();

    // atan2 gives angles from -180 to 180 degrees, so the sector stays in one piece about nought.
    // Counted from 0 to 360, its lowest and highest values would say nothing about its ends.
    const auto degreesFromNought = [&](EdgeStruct p) {
        return std::atan2(center.y - p.y, p.x - center.x) * 180 / std::numbers::pi;
    };
    const auto& edge = tool.Get().m_pEdge;
    ASSERT_GE(edge.size(), 20U);
    const auto [low, high] = std::ranges::minmax(edge | std::views::transform(degreesFromNought));
    EXPECT_NEAR(low, -45, 3);
    EXPECT_NEAR(high, 45, 3);

    const auto onScreen = [&](double direction) {
        return RoundToPixel(2 * OnCircle(center, 175, direction));
    };
    for (const double direction : {7.2, 8.0, 8.8})
        EXPECT_TRUE(screen.IsMarked(onScreen(direction), 3)) << direction;
    for (const double direction : {6.5, 4.0, 1.5})
        EXPECT_FALSE(screen.IsMarked(onScreen(direction), 3)) << direction;

    const ArcFigure arc{ws.TeachActiveTool().m_Draw};
    // The remainder brings 315 degrees to -45, whichever whole turn the figure was stored with.
    const double start = std::remainder(arc.StartAngle(), 2 * std::numbers::pi);
    // The sign tells the way round: a quarter turn gives +90 degrees, while the three quarters
    // left over would be 270 and come out as -90.
    const double sweep = std::remainder(arc.EndAngle() - arc.StartAngle(), 2 * std::numbers::pi);
    EXPECT_NEAR(start, -std::numbers::pi / 4, 0.01);
    EXPECT_NEAR(sweep, std::numbers::pi / 2, 0.01) << "anticlockwise from the start";
}

TEST_F(ArcTool, RefusesEveryChangeThatTakesItsBandOutOfTheImage) {
    EXPECT_EQ(tool.MoveRelative({-400, 0}), ImageBorder::Left);
    EXPECT_EQ(tool.MoveRelative({310, 0}), ImageBorder::Right);
    // The outer arc of radius 120 reaches 120 * sin(22.5 degrees), about 46 pixels, below the
    // middle. 240 + 200 + 46 = 486 is past the last of the 480 rows.
    EXPECT_EQ(tool.MoveRelative({0, 200}), ImageBorder::Bottom);
    EXPECT_EQ(tool.MoveRelative({0, -160}), ImageBorder::None);
    // The position is the start plus this last move alone, so the three refused moves left nothing
    // behind.
    EXPECT_EQ(tool.GetPos(), (Point{320, 80}));

    // From row 80 the widened band would leave the top of the image: an end at 9.5 means 67.5
    // degrees to either side, and 120 * sin(67.5 degrees) is about 111. The same call succeeds
    // below, once the tool is back at row 240.
    tool.Stretch(9.5);
    ws.engine.SetToolAngle({6.0, 2.0});
    tool.SizeRelative({70, 0});
    EXPECT_EQ(tool.GetAngle(), (ToolAngles{7.5, 8.5}));
    EXPECT_EQ(tool.GetSize(), (ToolSize{20, 100}));

    tool.MoveRelative({0, 160});
    tool.Stretch(9.5);
    EXPECT_EQ(tool.GetAngle(), (ToolAngles{6.5, 9.5}));
    ws.engine.SetToolAngle({7.0, 1.0});
    EXPECT_EQ(tool.GetAngle(), (ToolAngles{7.0, 9.0}));
    // A radius of 100 - 91 = 9 is less than half the band's width of 20, so the two are made equal
    // and the inner radius ends at nought.
    tool.SizeRelative({0, -91});
    EXPECT_EQ(tool.GetSize().x, tool.GetSize().y) << "the band may not pass the centre";
}

TEST_F(ArcTool, TheWizardRunsFromEndToEndThroughTheMiddlePoint) {
    constexpr EdgeStruct kCenter{300, 250};
    PlaceHole(kCenter, 90);
    const struct {
        std::vector<double> marks;
        ToolAngles extent;
    } cases[] = {
        {{1, 2, 3}, {1, 3}}, {{3, 2, 1}, {1, 3}}, {{7, 0.5, 1}, {7, 9}}, {{1, 5, 3}, {3, 9}}};
    // The order of the marks does not matter, but the middle one chooses the side. With ends 1 and
    // 3, a middle mark at 2 gives the short arc, and one at 5 gives the long way round, from 3 to
    // 1 + 8 = 9.
    for (const auto& [marks, extent] : cases) {
        std::vector<Point> points;
        for (const double direction : marks)
            points.push_back(RoundToPixel(OnCircle(kCenter, 90, direction)));
        MarkForWizard(ws, points);
        ASSERT_TRUE(ws.engine.DoToolWizard());
        EXPECT_NEAR(tool.GetAngle().start, extent.start, 0.05);
        EXPECT_NEAR(tool.GetAngle().end, extent.end, 0.05);
        ASSERT_TRUE(ws.engine.ProcessTool());
        EXPECT_NEAR(tool.GetCenter().z, 180 * kPixel, 1.5 * kPixel);
    }

    // Three marks in a straight line lie on no circle.
    MarkForWizard(ws, {{100, 100}, {150, 150}, {200, 200}});
    EXPECT_FALSE(ws.engine.DoToolWizard());

    // Two marks across the hole: the band lies over its rim, at most 15 pixels to either side.
    MarkForWizard(ws, {{210, 250}, {390, 250}});
    ASSERT_TRUE(ws.engine.DoToolWizard(ToolType::Arc));
    EXPECT_EQ(ArcCenter(tool.Get()), (Point{300, 250}));
    EXPECT_EQ(tool.GetSize(), (ToolSize{15, 90}));
    ASSERT_TRUE(ws.engine.ProcessTool());
    EXPECT_NEAR(tool.GetCenter().z, 180 * kPixel, 1.5 * kPixel);

    // A single mark gives only the centre, so the radius of about 90 has to come from the picture.
    MarkForWizard(ws, {{300, 250}});
    ASSERT_TRUE(ws.engine.DoToolWizard(ToolType::Arc));
    EXPECT_EQ(ArcCenter(tool.Get()), (Point{300, 250}));
    EXPECT_NEAR(tool.GetSize().y, 90, 3);
}

TEST_F(ArcTool, TeachesItselfTheRadiusExtentAndContrastOfAHalfDisc) {
    const PartPoint center = SeenThere(ws, {320, 240});
    // The window is 2.0 mm high and centred 1.0 mm below the disc's centre, so it takes away the
    // lower half. What is left spans directions 0 to 4, and 1 to 5 once turned by 45 degrees; the
    // extent taught lies a little within that.
    ws.Place(Part{}
                 .Disc(center, 1.6_mm)
                 .Window(center - PartPoint{0, 1.0_mm}, 3.0_mm, 2.0_mm)
                 .Turned(45_deg, center));
    ws.engine.SetTeachSelection({true, true, true, true, true});
    MarkForWizard(ws, {{320, 240}});
    ASSERT_TRUE(tool.AutoTeach(AutoTeachMode::Free));
    EXPECT_NEAR(tool.GetSize().y, 80, 5);
    EXPECT_NEAR(tool.GetAngle().start, 1.25, 0.15);
    EXPECT_NEAR(tool.GetAngle().end, 4.85, 0.15);
    EXPECT_EQ(tool.GetPolarity(), Polarity::Falling);
    EXPECT_GT(tool.GetFixThreshold(), 5);

    ws.Place(Part{});
    // A copy of all the fields, so the check below notices a failed teaching that changed just one
    // of them.
    const ToolFields taught = tool.Get();
    EXPECT_FALSE(tool.AutoTeach(AutoTeachMode::Free));
    EXPECT_EQ(tool.Get(), taught);
}

}  // namespace
}  // namespace kep
