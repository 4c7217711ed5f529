/*
 * Checks the finders that measure between opposite edges: the width of a line, the sizes of a slot
 * and a row of balls seen from the side. Apart from two line width tests that hand over edge
 * points directly, each test draws a part or picture, places the tool on it through a Scene, runs
 * the finder and reads the results back from the tool. The tool is thus both input and output, and
 * a later search or calculation on it replaces earlier results, so the checks must follow the call
 * they belong to. The sizes given to Place reach to either side of the centre, so a size of 50
 * covers 100 pixels.
 */
#include "engine/tools/finders/straight/bga_side_edge_finder.h"
#include "engine/tools/finders/straight/slot_edge_finder.h"
#include "engine/tools/finders/tool_results.h"
#include "finder_scene.h"

namespace kep {
namespace {

TEST(Linewidth, MeasuresTheMeanAndTheExtremesOfAWedge) {
    CLinewidthEdgeFinder finder;
    finder.SetEdgePoints(StripeEdge::First, {{0, 0}, {10, 0}, {20, 0}});
    finder.SetEdgePoints(StripeEdge::Second, {{0, 600}, {10, 600.1}, {20, 600.2}});
    const double slant = std::cos(std::atan(0.01));

    // The mean takes distances both ways. The second edge's points lie 600.1 on average from the
    // line y = 0, and the first edge's points lie 600.1 * slant from the sloping line, measured at
    // right angles to it.
    EXPECT_NEAR(finder.CalcAverageWidth().value(), 600.1 * (1 + slant) / 2, 1e-9);
    // The centre is the mean of all six points: y = (600 + 600.1 + 600.2) / 6 = 300.05. The
    // calculations below move it to the point where the extreme was found.
    EXPECT_TRUE(IsAt(finder.GetTool().GetCenter(), {10, 300.05}, 1e-9));
    EXPECT_EQ(finder.GetTool().GetEdgeTotal(), 6);
    EXPECT_NEAR(finder.CalcMaxWidth().value(), 600.2, 1e-9);
    EXPECT_EQ(finder.GetTool().GetCenter(), (EdgeStruct{20, 600.2}));
    EXPECT_NEAR(finder.CalcMinWidth().value(), 600 * slant, 1e-9);
    EXPECT_EQ(finder.GetTool().GetCenter(), (EdgeStruct{0, 0}));
}

TEST(Linewidth, NeedsPointsOnBothEdges) {
    CLinewidthEdgeFinder finder;
    finder.SetEdgePoints(StripeEdge::First, {{0, 0}, {10, 0}});
    EXPECT_FALSE(finder.CalcAverageWidth() || finder.CalcMaxWidth() || finder.CalcMinWidth());

    finder.SetEdgePoints(StripeEdge::Second, {{3, 4}});
    // A single point gives no line to measure from. The result is the distance from (0, 0) to (3,
    // 4), which is 5, and not the 4 between that point and the line y = 0. The minimum has no
    // value in this case.
    EXPECT_EQ(finder.CalcAverageWidth(), 5.0);
    EXPECT_EQ(finder.CalcMaxWidth(), 5.0);
    EXPECT_EQ(finder.CalcMinWidth(), std::nullopt);
}

TEST(Linewidth, DropsABurrAndScalesToLengths) {
    Scene<CLinewidthEdgeFinder> scene{Part{}.Plate({300, 240}, 30.5, 900).Plate({318, 240}, 10, 3)};
    scene.Place({302, 240}, 40, 50);
    scene.finder.FindEdges();
    // The plate starts at 300 - 15.25 = 284.75 and the burr reaches 318 + 5 = 323, which makes
    // 38.25 at the widest place.
    EXPECT_NEAR(scene.finder.CalcMaxWidth().value(), 38.25, 0.05);

    scene.tool.m_dOutlier = 10;
    scene.finder.FindEdges();
    scene.finder.SetPixelSize(0.01, 0.02);
    scene.finder.ScaleEdgePoints();
    // Without the burr 30.5 pixels remain. The width runs along x, so the factor is 0.01 and not
    // 0.02.
    EXPECT_NEAR(scene.finder.CalcMaxWidth().value(), 0.305, 0.0002);
}

TEST(Linewidth, ScansAsManyLinesAsTheBandHoldsIntervals) {
    Scene<CLinewidthEdgeFinder> scene{Part{}.Plate({300, 240}, 20.5, 900)};
    scene.Place({300, 240}, 40, 50);
    scene.tool.m_wInterval = 5;
    scene.finder.FindEdges();
    // The band is 2 * 50 = 100 pixels long, which holds 20 intervals of 5, with one point per line
    // on each edge.
    EXPECT_EQ(scene.finder.GetEdgeTotal(StripeEdge::First), 20);
    EXPECT_EQ(scene.finder.GetEdgeTotal(StripeEdge::Second), 20);
    EXPECT_NEAR(scene.finder.CalcAverageWidth().value(), 20.5, 0.02);
}

TEST(Linewidth, FindsTheDirectionAcrossAStripeAndSizesTheToolToIt) {
    // Samples a pixel apart along the steeper axis, as a teach takes them, or a stretch of a
    // pixel each, as the automatic teach does.
    const struct {
        double width;
        double turn;
        int least, most;  // Of the sizes.
    } cases[] = {{8, 0_deg, 15, 15}, {40, 0_deg, 32, 40}, {40, 30_deg, 32, 40}};
    for (const auto& [width, turn, least, most] : cases) {
        for (const bool wholePixels : {true, false}) {
            SCOPED_TRACE(testing::Message() << width << " " << wholePixels);
            Scene<CLinewidthEdgeFinder> scene{Part{}.Plate({300.5, 240}, width, 900, turn)};
            scene.Place({300, 240}, 40, 50, 1.0);
            scene.finder.SetStepMode(wholePixels);
            LineWidthToolResult{scene.tool}.SetPixelWidth(60);
            const auto direction = scene.finder.FindDirection();
            ASSERT_TRUE(direction);
            // A direction across a stripe is the same after half a turn, hence the remainder by
            // pi. It counts against the turn of the part: a stripe turned by 30 degrees gives -30.
            EXPECT_NEAR(std::remainder(DirectionToRadians(*direction) + turn, kPi), 0.0, 0.02);
            EXPECT_EQ(scene.tool.m_wSizeX, scene.tool.m_wSizeY);
            // The size does not simply follow the width: a stripe of 8 must give exactly 15, while
            // one of 40 gives 32 to 40.
            EXPECT_GE(scene.tool.m_wSizeX, least);
            EXPECT_LE(scene.tool.m_wSizeX, most);
        }
    }
}

TEST(Linewidth, TeachFindsTheDirectionAndKindOfAStripe) {
    Scene<CLinewidthEdgeFinder> scene{Part{}.Window({300, 240}, 900, 30, 60_deg), 0.0, 1.0};
    scene.Place({302, 241}, 40, 50);
    scene.tool.SetPolarity(kBrightStripe);
    scene.tool.m_dResult1 = 60;
    scene.finder.SetStepMode(false);
    scene.finder.Teach({true, true, true, true, true});

    EXPECT_NEAR(std::remainder(DirectionToRadians(scene.tool.m_dDirection) - 30_deg, kPi), 0, 0.02);
    EXPECT_EQ(scene.tool.GetPolarity(), kBrightStripe);
    EXPECT_GT(scene.tool.m_wFixThreshold, 60);
    const PartPoint offset{scene.tool.m_wX - 300.0, scene.tool.m_wY - 240.0};
    // Turning the offset back by 60 degrees puts it in the stripe's own frame, where y is the
    // distance from its middle line. The place along the stripe is left unchecked.
    EXPECT_NEAR(offset.Turned(-60_deg).y, 0, 1.5);
}

TEST(Slot, GivesItsSizesAreaAndCorners) {
    const PartPoint at{321.3, 238.6};
    Scene<CSlotEdgeFinder> scene{Part{}.Window(at, 200.5, 120.25, 2_deg)};
    scene.Place({320, 240}, 100, 60);
    scene.tool.m_wPole = 15;
    for (const bool outwards : {false, true}) {
        scene.finder.SetScanSign(outwards);
        // The slot is bright, so a scan going outwards meets a falling edge and one going inwards
        // a rising edge. Both must give the same sizes.
        scene.finder.SetPolarity(outwards ? Polarity::Falling : Polarity::Rising);
        ASSERT_TRUE(scene.finder.FindEdges());
        EXPECT_NEAR(scene.tool.m_dResult1, 200.5, 0.02);
        EXPECT_NEAR(scene.tool.m_dResult2, 120.25, 0.02);
        EXPECT_NEAR(scene.tool.m_dResult3, 200.5 * 120.25, 5);
        EXPECT_TRUE(IsAt(scene.tool.GetCenter(), {at.x, at.y}, 0.02));
        // Corner 1 is the top left one: half of each size away from the centre, turned with the
        // slot.
        const PartPoint topLeft = at + PartPoint{-100.25, -60.125}.Turned(2_deg);
        EXPECT_TRUE(IsAt(scene.tool.m_corners.at(1), {topLeft.x, topLeft.y}, 0.03));
    }

    scene.Place({320, 200}, 100, 20);  // The bottom side lies beyond its scan lines.
    // The bottom side lies near y = 238.6 + 60.1 = 298.7, far below the band around 200. A failed
    // search keeps the tool's place and size but leaves no edges or corners behind.
    EXPECT_FALSE(scene.finder.FindEdges());
    EXPECT_EQ(scene.tool.GetPos(), (Point{320, 200}));
    EXPECT_EQ(scene.tool.m_wSizeX, 100);
    EXPECT_TRUE(scene.tool.m_pEdge.empty() && scene.tool.m_corners.empty());
}

TEST(BallRow, MeasuresEveryWholeBall) {
    Part row;
    for (const double x : {40, 200, 340, 600})  // The tool cuts the first and the last.
        row = row.Window({x, 243}, x / 10 + 50, 60.5);
    Scene<CBGASideEdgeFinder> scene{row};
    // The region runs from x = 40 to 600, through the middle of the two outer balls.
    scene.Place({320, 240}, 280, 50);
    scene.tool.m_wRelThreshold = 80;
    scene.tool.SetPolarity(kBrightStripe);
    ASSERT_TRUE(scene.finder.Find());

    // Each ball gives a left and a right end, in whole pixels and on the tool's row 240, not on
    // the balls' own row 243. The sizes in m_pPoint are finer: width in x, height in y.
    const std::vector<EdgeStruct> ends{{166, 240}, {235, 240}, {299, 240}, {382, 240}};
    EXPECT_EQ(scene.tool.m_pEdge, ends);
    ASSERT_EQ(scene.tool.m_pPoint.size(), 2u);
    EXPECT_TRUE(IsAt(scene.tool.m_pPoint[0], {70, 60.5}, 0.02));
    EXPECT_TRUE(IsAt(scene.tool.m_pPoint[1], {84, 60.5}, 0.02));
    EXPECT_EQ(scene.tool.GetPos(), (Point{320, 240}));
}

/// A dark picture with bright balls seen from the side: each spans [left, right) across rows 215
/// to 264.
Picture BallsSideOn(Size size, const std::vector<std::pair<int, int>>& balls) {
    // The fifty bright rows are the height of 50 that the tests below expect.
    Picture picture{size, 8, 20};
    for (const auto& [left, right] : balls)
        for (int y = 215; y < 265; ++y)
            for (int x = left; x < right; ++x)
                picture.SetColor(x, y, Color::Grey(220));
    return picture;
}

TEST(BallRow, BridgesADarkGapOnlyWithinFiftySamplesOfTheRise) {
    struct Case {
        std::pair<int, int> second;
        std::vector<EdgeStruct> ends;
    };
    const Case cases[] = {
        // Dark from 30 to 45 after the first rise: one ball, ending where the second falls.
        {{145, 200}, {{100, 240}, {200, 240}}},
        // Dark from 30 to 60: the first ends 50 after its rise, and the second is its own.
        {{160, 220}, {{100, 240}, {150, 240}, {160, 240}, {220, 240}}},
    };
    for (const Case& c : cases) {
        Scene<CBGASideEdgeFinder> scene{BallsSideOn(kImage, {{100, 130}, c.second})};
        scene.Place({320, 240}, 300, 40);
        scene.tool.m_wRelThreshold = 80;
        ASSERT_TRUE(scene.finder.Find());
        EXPECT_EQ(scene.tool.m_pEdge, c.ends) << "second ball from " << c.second.first;
        // Ends come in pairs, so there are half as many balls as ends.
        EXPECT_EQ(scene.tool.m_pPoint.size(), c.ends.size() / 2);
    }
}

TEST(BallRow, ReportsTheFirstTwentyBalls) {
    std::vector<std::pair<int, int>> balls;
    // Each ball is 55 wide with a gap of 15. The gap starts more than fifty samples after the
    // rise, so neighbours are not joined.
    for (int i = 0; i < 25; ++i)
        balls.emplace_back(30 + 70 * i, 85 + 70 * i);
    Scene<CBGASideEdgeFinder> scene{BallsSideOn({1900, 480}, balls)};
    // The region from 10 to 1890 holds all 25 balls, so it is the limit of twenty that ends the
    // list.
    scene.Place({950, 240}, 940, 40);
    scene.tool.m_wRelThreshold = 80;
    ASSERT_TRUE(scene.finder.Find());
    ASSERT_EQ(scene.tool.m_pPoint.size(), 20u);
    ASSERT_EQ(scene.tool.m_pEdge.size(), 40u);
    EXPECT_EQ(scene.tool.m_pEdge.back(), (EdgeStruct{30 + 70 * 19 + 55, 240}));
    EXPECT_TRUE(IsAt(scene.tool.m_pPoint.back(), {55, 50}, 0.5));
}

TEST(BallRow, ABallWhoseSidesCannotBeMeasuredIsAsWideAsItsBrightStretch) {
    // The second ball's side search reaches past the image's right border: its width is the
    // bright stretch it was found by, 575 to 636.
    Scene<CBGASideEdgeFinder> scene{BallsSideOn(kImage, {{460, 520}, {575, 636}})};
    scene.Place({540, 240}, 100, 40);
    scene.tool.m_wRelThreshold = 80;
    ASSERT_TRUE(scene.finder.Find());
    ASSERT_EQ(scene.tool.m_pPoint.size(), 2u);
    EXPECT_TRUE(IsAt(scene.tool.m_pPoint[0], {60, 50}, 0.5));
    // Compared exactly, since the stretch is counted in whole pixels: 636 - 575 = 61.
    EXPECT_EQ(scene.tool.m_pPoint[1].x, 61.0);
    EXPECT_NEAR(scene.tool.m_pPoint[1].y, 50, 0.5) << "its height was found";

    scene.Place({540, 240}, 100, 0);
    EXPECT_FALSE(scene.finder.Find()) << "a region without rows";
}

}  // namespace
}  // namespace kep
