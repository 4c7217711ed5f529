/*
 * Runs the straight-edge finder on rendered parts whose edges lie at known places and checks what
 * it leaves in the tool. The search tests place the tool, set its edge type, polarity or rank,
 * call FindEdges and read back the centre and the points; the tests of fitting and outliers hand
 * in points instead. Further tests check the settings that Teach writes and the focus score. A
 * tool keeps its settings between searches, so later steps of a test build on earlier ones. Sizes
 * count to either side of the position: a size of 40 spans 80 pixels.
 */
#include "engine/tools/finders/straight/line_edge_finder.h"

#include "finder_scene.h"

namespace kep {
namespace {

using LineScene = Scene<CLineEdgeFinder>;

constexpr TeachSwitches kTeachAll{true, true, true, true, true};

/// A weak rising, a strong falling and a middling rising edge.
Part ThreeEdges() {
    // The grey rises by 100 at 290.25, falls by 180 at 310.5 and rises by 140 at 330.75. The step
    // at 100 only sets the ground before them and lies outside the scans, which run from 270 to
    // 350.
    return Steps({{100, 100}, {290.25, 200}, {310.5, 20}, {330.75, 160}});
}

// Direction 4 scans from right to left, so the fall at 310.5 is met there as a rise, and the two
// rises as falls. Where two edges share the wanted polarity the stronger wins: 140 at 330.75 beats
// 100 at 290.25.
TEST(StraightEdge, PolarityIsSeenAlongTheScan) {
    const struct {
        double direction;
        Polarity polarity;
        double x;
    } cases[] = {
        {0, Polarity::Any, 310.5},    {0, Polarity::Rising, 330.75},  {0, Polarity::Falling, 310.5},
        {4, Polarity::Rising, 310.5}, {4, Polarity::Falling, 330.75},
    };
    LineScene scene{ThreeEdges()};
    for (const auto& [direction, polarity, x] : cases) {
        scene.Place({310, 200}, 40, 30, direction);
        scene.tool.SetPolarity(polarity);
        ASSERT_TRUE(scene.finder.FindEdges());
        EXPECT_NEAR(scene.tool.m_dCenterX, x, 0.01);
    }
}

TEST(StraightEdge, RankChoosesAmongThreeEdges) {
    const std::pair<int, double> cases[] = {{kRankDominant, 310.5},
                                            {kRankNearThreshold, 290.25},
                                            {kRankFirst, 290.25},
                                            {kRankFirst + 1, 310.5},
                                            {kRankFirst + 2, 330.75}};
    LineScene scene{ThreeEdges()};
    scene.Place({310, 200}, 40, 30);
    for (const EdgeType type : {EdgeType::Ranked, EdgeType::TwoStage}) {
        scene.tool.SetEdgeType(type);
        for (const auto& [rank, x] : cases) {
            // The 8 gives the second stage of a two-stage search its scan lines; with 0 that type
            // finds nothing. A plain ranked search needs no such length.
            scene.tool.SetRank({rank, 8});
            ASSERT_TRUE(scene.finder.FindEdges()) << rank;
            EXPECT_NEAR(scene.tool.m_dCenterX, x, 0.01) << rank;
        }
        // A fourth edge is asked for where the scan crosses three. The search must fail and not
        // fall back on the last one.
        scene.tool.SetRank({kRankFirst + 3, 8});
        EXPECT_FALSE(scene.finder.FindEdges());
    }
}

TEST(StraightEdge, LinesThatLackAnEdgeDoNotDisplaceIt) {
    // The lines run from the bottom up, and those in the middle cross only the first edge.
    const Part gap = Steps({{290, 130}, {320, 0}}).Plate({400, 200}, 200, 11).Shaded(130);
    // The plate fills rows 195 to 205 with the same 130 from x = 300 on, which hides the fall at
    // 320 there. Those eleven lines offer only the rise at 290, and that must not be mixed into
    // the edge the other lines agree on.
    LineScene scene{gap};
    scene.Place({310, 200}, 40, 30);
    scene.tool.SetEdgeType(EdgeType::Ranked);
    ASSERT_TRUE(scene.finder.FindEdges());
    EXPECT_NEAR(scene.tool.m_dCenterX, 320, 0.02);

    // The lines now cover rows 196 to 254, and the ten uppermost, scanned last, lack the second
    // edge.
    scene.Place({310, 225}, 40, 30);  // Now the last lines lack it.
    scene.tool.SetRank({kRankFirst + 1, 0});
    ASSERT_TRUE(scene.finder.FindEdges());
    EXPECT_NEAR(scene.tool.m_dCenterX, 320, 0.02);
}

TEST(StraightEdge, ABurrIsTheExtremePointAndAnOutlier) {
    // The large plate has its left side at x = 300. The small one sticks out of it to x = 292 on
    // rows 208 to 212, which makes the burr.
    LineScene scene{Part{}.Plate({500, 240}, 400, 1000).Plate({300, 210}, 16, 5)};
    scene.Place({300, 200}, 20, 50);
    scene.tool.SetEdgeType(EdgeType::Nearest);
    ASSERT_TRUE(scene.finder.FindEdges());
    // All five rows of the burr reach equally far. The lines run from the bottom up, so row 212
    // comes first and gives the centre. A search for an extreme point leaves no list of points.
    EXPECT_TRUE(IsAt(scene.tool.GetCenter(), {292, 212}, 0.01));
    EXPECT_EQ(scene.finder.GetEdgeTotal(), 0);

    // Scanned from the other side, the tip of the burr is the last edge along the line instead of
    // the first, so Farthest must give the same place as Nearest did.
    scene.tool.m_dDirection = kHalfTurn;
    scene.tool.SetEdgeType(EdgeType::Farthest);
    ASSERT_TRUE(scene.finder.FindEdges());
    EXPECT_NEAR(scene.tool.m_dCenterX, 292, 0.01);

    scene.tool.SetEdgeType(EdgeType::Mean);
    ASSERT_TRUE(scene.finder.FindEdges());
    ASSERT_EQ(scene.finder.GetEdgeTotal(), 99);
    ASSERT_TRUE(scene.finder.RemoveOutliers(0.1, 0.5));
    // A tenth of 99 points is 9.9, and ten are dropped. That is enough to take out the five of the
    // burr, so the mean returns to the side of the plate.
    EXPECT_EQ(scene.finder.GetEdgeTotal(), 89);
    EXPECT_NEAR(MeanOf(scene.tool.m_pEdge).x, 300, 0.01);
}

TEST(StraightEdge, FitsTheOrthogonalLineAndNeedsTwoDistinctPoints) {
    LineScene scene{Blank()};
    scene.finder.SetPoints({{0, 0}, {10, 0}});
    const auto line = scene.finder.FitLine();
    ASSERT_TRUE(line);
    // The normal (0, -1) points up in the picture, as y runs downwards, and up is direction 2, a
    // quarter turn.
    EXPECT_EQ(std::tuple(line->a, line->b, line->c), std::tuple(0.0, -1.0, 0.0));
    EXPECT_EQ(line->ScanDirection(), 2.0);

    // One point, or one point three times over, gives no direction for a line. Both calls must
    // then refuse, and the list must stay as it was handed in.
    for (const std::vector<EdgeStruct>& degenerate :
         {std::vector<EdgeStruct>{{3, 4}}, {{3, 4}, {3, 4}, {3, 4}}}) {
        scene.finder.SetPoints(degenerate);
        EXPECT_FALSE(scene.finder.FitLine()) << degenerate.size();
        EXPECT_EQ(scene.finder.RemoveOutliers(0.2, 0.5), false);
        EXPECT_EQ(scene.finder.GetEdgeTotal(), std::ssize(degenerate));
    }
}

TEST(StraightEdge, DropsTheShareOfPointsFarthestFromALineFittedToASample) {
    // One pixel apart along x; those at a multiple of five lie on y = 0, the others a little
    // farther from it each, from y = 3.01 on.
    const auto row = [](int count) {
        std::vector<EdgeStruct> points;
        for (int i = 0; i < count; ++i)
            points.push_back({double(i), i % 5 == 0 ? 0.0 : 3 + i / 100.0});
        return points;
    };
    const struct {
        int count;
        double fraction, sampling;
        std::size_t kept;
        long onAxis;  // Of those kept, how many from y = 0.
    } cases[] = {
        {10, 0.2, 0.1, 8, 0},      // Up to ten points the fit takes them all: y = 0 is farthest.
        {10, 0.0005, 0.5, 10, 2},  // Too small a share to drop any.
        {11, 0.5, 0.1, 5, 3},      // A fit to every fifth point lies on y = 0; then 3.01, 3.02.
        {30, 0.5, 0.1, 15, 6},     // The same, with the nine nearest of the others.
        {30, 1.0, 0.5, 0, 0},
    };
    for (const auto& [count, fraction, sampling, kept, onAxis] : cases) {
        SCOPED_TRACE(testing::Message() << count << " points, share " << fraction);
        LineScene scene{Blank()};
        scene.finder.SetPoints(row(count));
        ASSERT_TRUE(scene.finder.RemoveOutliers(fraction, sampling));
        EXPECT_EQ(scene.tool.m_pEdge.size(), kept);
        EXPECT_EQ(std::ranges::count(scene.tool.m_pEdge, 0.0, &EdgeStruct::y), onAxis);
        // Picks out the case of 30 points of which half are kept. The nine nearest off the axis
        // are numbers 1 to 4, 6 to 9 and 11, so the farthest one kept lies at 3 + 11 / 100 = 3.11.
        if (onAxis == 6) {
            EXPECT_DOUBLE_EQ(std::ranges::max(scene.tool.m_pEdge, {}, &EdgeStruct::y).y, 3.11);
        }
    }
}

TEST(StraightEdge, TheIntervalSetsTheNumberOfPoints) {
    LineScene scene{Steps({{300, 200}})};
    scene.Place({300, 200}, 20, 50);
    // Lines lie on the centre and at multiples of the interval short of 50 to either side. An
    // interval of 10 gives 2 * 5 - 1 = 9 and one of 50 the centre line alone, while 51 is wider
    // than the half size and gives none. An interval of 0 acts as 1: 99 lines.
    for (const auto& [interval, points] : {std::pair{10, 9}, {50, 1}, {51, 0}, {0, 99}}) {
        scene.tool.m_wInterval = interval;
        EXPECT_EQ(scene.finder.FindEdges(), points > 0);
        EXPECT_EQ(scene.finder.GetEdgeTotal(), points);
    }
}

TEST(StraightEdge, TheLastTypeKeepsEveryPointAndCentresOnTheLastLine) {
    LineScene scene{Part{}.Edge({300, 200}, 80_deg)};
    scene.Place({300, 200}, 30, 40);
    ASSERT_TRUE(scene.finder.FindEdges());
    const std::vector<EdgeStruct> points = scene.tool.m_pEdge;
    EXPECT_EQ(scene.tool.GetCenter(), MeanOf(points));

    scene.tool.SetEdgeType(EdgeType::Last);
    ASSERT_TRUE(scene.finder.FindEdges());
    EXPECT_EQ(scene.tool.m_pEdge, points);
    EXPECT_EQ(scene.tool.GetCenter(), points.back());
    // On this slanted edge the last point lies well away from the mean. Were the two close, the
    // check of the centre could not tell this type from the one before.
    EXPECT_GT(Distance(points.back(), MeanOf(points)), 5.0);

    // The second stage of a two-stage search has scan lines as long as the rank's high byte.
    scene.tool.SetEdgeType(EdgeType::TwoStage);
    scene.tool.SetRank({kRankDominant, 0});
    EXPECT_FALSE(scene.finder.FindEdges());
    // A failed search puts the centre back on the tool's own position and empties the list, so no
    // earlier result can be taken for a new one.
    EXPECT_EQ(scene.tool.GetCenter(), (EdgeStruct{300, 200}));
    EXPECT_EQ(scene.finder.GetEdgeTotal(), 0);
}

TEST(StraightEdge, AveragingFindsAnEdgeThatNoiseHides) {
    // The step from 100 to 112 is no larger than the noise of 12, so a single row cannot show it
    // reliably. Averaged over some 300 rows, independent noise shrinks to about 0.7.
    LineScene scene{Steps({{100, 100}, {308.5, 112}}), 0.0, 12.0};
    scene.Place({300, 240}, 30, 150);
    scene.tool.SetEdgeType(EdgeType::Averaged);
    ASSERT_TRUE(scene.finder.FindEdges());
    EXPECT_TRUE(IsAt(scene.tool.GetCenter(), {308.5, 240.5}, 0.5));
}

TEST(StraightEdge, TracingFollowsALoopOnceAndAnOpenEdgeBothWays) {
    LineScene disc{Part{}.Disc({320.3, 240.6}, 120)};
    disc.Place({378, 240}, 10, 10);
    disc.tool.SetEdgeType(EdgeType::Trace);
    ASSERT_TRUE(disc.finder.FindEdges());
    EXPECT_TRUE(IsAt(disc.tool.GetCenter(), {320.3, 240.6}, 2.0));
    // One lap is about 2 * pi * 60 = 377 pixels long and stays under 480; a second lap would go
    // well past it.
    EXPECT_LT(disc.finder.GetEdgeTotal(), 8 * 60);
    EXPECT_NEAR(FitEdgeCircle(disc.tool.m_pEdge, 1.0)->radius, 60, 0.1);

    LineScene edge{Steps({{300, 200}})};
    // Takes over the disc's settings, the trace among them, and moves the tool to row 100. The
    // trace has to run both up and down from there to end a few rows short of either border.
    edge.finder.SetTool(disc.tool).SetPos({302, 100});
    ASSERT_TRUE(edge.finder.FindEdges());
    const auto [top, bottom] = std::ranges::minmax(edge.tool.m_pEdge, {}, &EdgeStruct::y);
    EXPECT_TRUE(IsAt(top, {300, 4}, 1.1));
    EXPECT_TRUE(IsAt(bottom, {300, 476}, 1.1));
}

TEST(StraightEdge, NoSearchKeepsEarlierPointsOnABlankPicture) {
    LineScene scene{Blank()};
    scene.Place({300, 200}, 20, 50);
    for (int type = 0; type < 8; ++type) {
        // A stale point is put in before each search, so an empty list afterwards shows that the
        // search itself cleared it.
        scene.finder.SetPoints({{1, 2}});
        scene.tool.SetEdgeType(type);
        EXPECT_FALSE(scene.finder.FindEdges()) << type;
        EXPECT_EQ(scene.finder.GetEdgeTotal(), 0) << type;
    }
}

TEST(StraightEdge, KeepsItsShapeOnNonSquarePixels) {
    constexpr double kRatio = 1.25;
    LineScene scene{WithTallPixels(Part{}.Edge({0, 0}, 120_deg), kRatio)};
    scene.finder.SetRatio(kRatio);
    scene.Place({322, 240}, 15, 120, RadiansToDirection(30_deg));
    ASSERT_TRUE(scene.finder.FindEdges());
    EXPECT_EQ(scene.finder.GetEdgeTotal(), 239);
    for (const EdgeStruct point : scene.tool.m_pEdge) {
        // Back from pixels to the part's own units: y is flipped about the centre row and
        // stretched, so row 200 lies 40 * 1.25 = 50 above the origin. Turning by -120 degrees then
        // lays the edge on the x axis, which makes y the distance from it.
        const PartPoint onPart{point.x - 320, (240 - point.y) * kRatio};
        EXPECT_NEAR(onPart.Turned(-120_deg).y, 0.0, 0.5);
    }
}

TEST(StraightTeach, SquaresTheToolUpAndMeetsTheEdgeWithItsPolarity) {
    // Bright to the right of an edge whose normal points 10 degrees up.
    const Part part = Part{}.Edge({300, 200}, 80_deg);
    const double normal = RadiansToDirection(10_deg);
    // With either polarity allowed, the tool faces from dark to bright and records Rising. A tool
    // set to Falling keeps that and turns round by half a turn, so that it meets the same edge
    // from the bright side.
    for (const auto& [polarity, direction] :
         {std::pair{Polarity::Any, normal}, {Polarity::Falling, normal + kHalfTurn}}) {
        LineScene scene{part};
        scene.Place({304, 200}, 30, 40);
        scene.tool.SetPolarity(polarity);
        scene.finder.Teach(kTeachAll);
        EXPECT_NEAR(scene.tool.m_dDirection, direction, 0.005);
        EXPECT_EQ(scene.tool.GetPolarity(),
                  polarity == Polarity::Any ? Polarity::Rising : polarity);
        EXPECT_TRUE(IsAt(ToEdge(scene.tool.GetPos()), {300, 200}, 2.0));
        EXPECT_EQ(scene.tool.m_wFixThreshold, 5);
    }
}

TEST(StraightTeach, MovesOntoAnEdgeLessThanAThirdOfTheScanLineAway) {
    // The 79 scan lines run from row 240 up to row 162, so their points' mean lies on row 201.
    const struct {
        int x;
        Point taught;
    } cases[] = {{302, {300, 201}}, {310, {300, 201}}, {311, {311, 200}}, {312, {312, 200}}};
    // A third of 30 is 10. From x = 310 the edge at 300.5 is 9.5 away and the tool moves onto it;
    // from 311 it is 10.5 away and the tool keeps both its column and its row.
    for (const auto& [x, taught] : cases) {
        LineScene scene{Part{}.Edge({300.5, 200}, 90_deg)};
        scene.Place({x, 200}, 30, 40);
        scene.finder.Teach({});
        EXPECT_EQ(scene.tool.GetPos(), taught) << x;
    }
}

TEST(StraightTeach, TakesTheThresholdFromTheContrastUpToTen) {
    for (const auto& [rank, threshold] : {std::pair{kRankDominant, 5}, {kRankNearThreshold, 10}}) {
        LineScene scene{Part{}.Edge({300.5, 200}, 90_deg)};
        // Two pixels to either side is less than the narrowest band Teach leaves, so that the
        // widening to 5 shows below.
        scene.Place({300, 200}, 30, 2);
        scene.tool.SetRank({rank, 0});
        scene.finder.Teach({.threshold = true});
        EXPECT_EQ(scene.tool.m_wFixThreshold, threshold);
        EXPECT_EQ(scene.tool.m_wSizeY, 5) << "a band at least 5 wide either side";
    }
}

TEST(StraightTeach, LeavesTheToolInPlaceOnABlankPicture) {
    LineScene scene{Blank()};
    scene.Place({304, 200}, 30, 40);
    scene.finder.Teach(kTeachAll);
    EXPECT_EQ(scene.tool.GetPos(), (Point{304, 200}));
}

TEST(StraightTeach, FindsTheDirectionAndExtentOfAnEdge) {
    LineScene scene{Part{}.Plate({400, 225}, 200, 111)};  // Its left side runs from y 170 to 280.
    scene.Place({300, 200}, 20, 20);
    // The plate is darker than its ground, so the grey rises on the way out of it, to the left:
    // half a turn. For a falling edge the direction is the opposite one, and it comes back near a
    // full turn, not near 0.
    EXPECT_NEAR(scene.finder.FindBestDirection({300, 200}, 25, true), kHalfTurn, 0.25);
    EXPECT_EQ(scene.tool.GetPolarity(), Polarity::Rising);
    scene.tool.SetPolarity(Polarity::Falling);
    EXPECT_NEAR(scene.finder.FindBestDirection({300, 200}, 25, true), kFullTurn, 0.25);

    // Direction 0 crosses the upright side squarely, so the width is measured along it. From row
    // 200 the nearer end, at row 170, is 30 rows off, and 15 is half of that.
    scene.tool.m_dDirection = 0.0;
    EXPECT_EQ(scene.finder.FindToolExtent().halfWidth, 15);
}

TEST(FocusScore, IsNothingOnAnEvenGrey) {
    for (const FocusType type : {FocusType::Edge, FocusType::Area, FocusType::Circle}) {
        LineScene scene{Blank()};
        scene.Place({320, 240}, 30, 50);
        // A value left from before, so that a measurement which writes nothing cannot pass for a
        // score of 0.
        scene.tool.m_dResult1 = 7;
        scene.tool.SetFocusType(type);
        scene.finder.MeasureFocus();
        EXPECT_EQ(scene.tool.m_dResult1, 0.0) << int(type);
    }
}

TEST(FocusScore, FallsWithBlurForEveryFocusType) {
    for (const FocusType type : {FocusType::Edge, FocusType::Area, FocusType::Circle}) {
        // The circle sums gradients, which tells blur only on detail finer than the blur.
        Part grating;
        // Bars 4 wide and 8 apart cover x from 238 to 394, more than the tool's 290 to 350, so the
        // ends of the grating stay out of the score.
        for (int bar = 0; bar < 20; ++bar)
            grating = grating.Plate({240.0 + 8 * bar, 240}, 4, 200);
        // Infinity lets the unblurred picture set the first score. From then on each blur must
        // score strictly less than the one before.
        double sharper = HUGE_VAL;
        for (const double blur : {0.0, 1.0, 2.0, 3.0}) {
            LineScene scene{grating, blur};
            scene.Place({320, 240}, 30, 50);
            scene.tool.SetFocusType(type);
            scene.finder.MeasureFocus();
            EXPECT_LT(scene.tool.m_dResult1, sharper);
            sharper = scene.tool.m_dResult1;
        }
    }
}

}  // namespace
}  // namespace kep
