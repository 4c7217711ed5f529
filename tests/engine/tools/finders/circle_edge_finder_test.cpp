/*
 * Checks the round edge finder on pictures of rings, holes and arcs, and the circle and ellipse
 * fits on computed points. The picture tests share one order: a scene is built from a part, Place
 * sets the ring to scan, FindEdges or ScanArc leaves the points in the scene's tool, and a fit
 * turns them into a centre and a radius. The circle fits without a picture get their points
 * through SetPoints instead. Finder and tool share state, so a setting written to scene.tool
 * counts at the finder's next call.
 */
#include "engine/tools/finders/round/circle_edge_finder.h"

#include "finder_scene.h"

namespace kep {
namespace {

using RoundScene = Scene<CCircleEdgeFinder>;

constexpr TeachSwitches kTeachAll{true, true, true, true, true};

/// Edges at the radii 100, 80 and 60, of which the middle one is the strongest.
Part ThreeRings() {
    // Disc takes a diameter, and each disc covers the middle of the one before, so they must go
    // from the largest to the smallest. From the outside in the greys are 95, 220, 30 and 180:
    // steps of 125, 190 and 150.
    const PartPoint at{320, 240};
    return Part{}
        .Disc(at, 2000)
        .Shaded(95)
        .Disc(at, 200)
        .Shaded(220)
        .Disc(at, 160)
        .Shaded(30)
        .Disc(at, 120)
        .Shaded(180);
}

std::vector<EdgeStruct> EllipsePoints(EdgeStruct center, double a, double b, double angle, int n) {
    std::vector<EdgeStruct> points;
    for (int i = 0; i < n; ++i) {
        // The product comes first and is a double, so this is no whole-number division. The last
        // point stays one step short of the full turn and does not double the first.
        const double t = kTwoPi * i / n;
        // With this sign an angle of 0.6 given here comes back from FitEdgeEllipse as 0.6; the two
        // must agree on the way round.
        const PartPoint p = PartPoint{a * std::cos(t), b * std::sin(t)}.Turned(-angle);
        points.push_back(center + EdgeStruct{p.x, p.y});
    }
    return points;
}

TEST(RoundEdge, PolarityIsSeenAlongTheRay) {
    // Inwards, radius 80 falls from 220 to 30; outwards the same edge rises. Two edges rise
    // inwards, by 125 at radius 100 and by 150 at 60, and the stronger one is taken.
    const struct {
        bool outwards;
        Polarity polarity;
        double radius;
    } cases[] = {{false, Polarity::Falling, 80},
                 {false, Polarity::Rising, 60},
                 {true, Polarity::Rising, 80},
                 {true, Polarity::Falling, 60}};
    RoundScene scene{ThreeRings()};
    scene.Place({321, 239}, 45, 115);
    for (const auto& [outwards, polarity, radius] : cases) {
        scene.finder.SetScanSign(outwards);
        scene.finder.SetPolarity(polarity);
        ASSERT_TRUE(scene.finder.FindEdges());
        EXPECT_NEAR(scene.finder.FitCircle()->radius, radius, 0.1);
    }
}

TEST(RoundEdge, RankChoosesAmongThreeRings) {
    // The edge at 100 has the smallest step and so is nearest the threshold. Ranks from kRankFirst
    // count along the ray: inwards they go 100, 80, 60, outwards they begin at 60.
    const struct {
        bool outwards;
        int rank;
        double radius;
    } cases[] = {{false, kRankDominant, 80},
                 {false, kRankNearThreshold, 100},
                 {false, kRankFirst, 100},
                 {false, kRankFirst + 2, 60},
                 {true, kRankFirst, 60}};
    RoundScene scene{ThreeRings()};
    scene.Place({320, 240}, 45, 115);
    scene.tool.SetCircle(CircleFit::TwoStage);
    for (const auto& [outwards, rank, radius] : cases) {
        scene.finder.SetScanSign(outwards);
        scene.tool.SetRank({rank, 10});
        ASSERT_TRUE(scene.finder.FindEdges());
        EXPECT_NEAR(scene.finder.FitCircle()->radius, radius, 0.1);
        EXPECT_FALSE(scene.finder.IfMultipEdge());
    }
    // FindEdges refuses half a turn, although it has just found the same rings over the whole one.
    scene.tool.m_dEndAngle = kHalfTurn;
    EXPECT_FALSE(scene.finder.FindEdges());
}

TEST(RoundEdge, TheIntervalSetsTheNumberOfRays) {
    RoundScene scene{Part{}.Hole({320, 240}, 200)};
    scene.Place({320, 240}, 80, 120);
    // The interval is in degrees: 360 / 90 gives 4 rays, and 360 / 100 is 3.6 and gives 3. An
    // interval of 0 works like 1.
    for (const auto& [interval, points] : {std::pair{0, 360}, {90, 4}, {100, 3}}) {
        scene.tool.m_wInterval = interval;
        ASSERT_TRUE(scene.finder.FindEdges());
        EXPECT_EQ(scene.tool.GetEdgeTotal(), points);
    }
    // This would leave 2 whole rays, too few for a circle.
    scene.tool.m_wInterval = 121;
    EXPECT_FALSE(scene.finder.FindEdges());
}

TEST(RoundEdge, ABurrIsAnOutlierOnSquareAndOtherPixels) {
    const Part part = Part{}.Disc({3.3, -2.4}, 200).Disc({3.3, 98}, 16);
    for (const double ratio : {1.0, 1.25, 0.8}) {
        RoundScene scene{WithTallPixels(part, ratio)};
        scene.finder.SetRatio(ratio);
        scene.Place({322, 243}, 80, 120);
        ASSERT_TRUE(scene.finder.FindEdges());
        // The burr must really pull the circle outwards, or the checks after RemoveOutliers would
        // prove nothing.
        EXPECT_GT(scene.finder.FitCircle()->radius, 100.1);

        ASSERT_TRUE(scene.finder.RemoveOutliers(0.05, 0.5));
        const EdgeCircle circle = scene.finder.FitCircle().value();
        // The part's origin is the image centre, 320, 240, and its y runs up, so -2.4 lies below
        // the centre: at 241.92 for a ratio of 1.25.
        EXPECT_TRUE(IsAt(circle.center, {323.3, 240 + 2.4 / ratio}, 0.1)) << ratio;
        EXPECT_NEAR(circle.radius, 100, 0.075) << ratio;
        EXPECT_LT(scene.finder.CalcCircularity(), 0.4) << ratio;
    }
}

TEST(RoundEdge, AnArcIsFoundAndScannedOnlyWhereItLies) {
    // The upper left quarter of a disc. Its straight sides lie along the rays.
    const Part quarter =
        Part{}.Disc({320, 240}, 200).Window({470, 240}, 300, 400).Window({320, 390}, 400, 300);
    RoundScene scene{quarter};
    scene.Place({320, 240}, 15, 100);
    const ArcRange range = scene.finder.FindArcRange().value();
    EXPECT_NEAR(range.start, 90_deg, 6.1_deg);
    EXPECT_NEAR(range.end, 180_deg, 6.1_deg);

    // The tool now stands on the rim itself, which passes about 249, 169 at 135 degrees. TeachArc
    // starts from there, and the scan after it must still read the radius of 100.
    scene.Place({250, 170}, 15, 100);
    scene.tool.m_dStartAngle = 2.2;
    scene.tool.m_dEndAngle = 3.8;
    scene.finder.TeachArc(kTeachAll);
    EXPECT_EQ(scene.tool.GetPolarity(), Polarity::Falling);
    ASSERT_TRUE(scene.finder.ScanArc());
    EXPECT_EQ(scene.tool.GetEdgeTotal(), 72);
    EXPECT_NEAR(scene.finder.FitCircle()->radius, 100, 1.0);
}

TEST(RoundEdge, ABlankPictureLeavesNoPoints) {
    RoundScene scene{Blank()};
    scene.Place({320, 240}, 15, 100);
    // A leftover point, so that the total of 0 below shows that it was cleared.
    scene.finder.SetPoints({{1, 2}});
    EXPECT_FALSE(scene.finder.FindEdges());
    // ScanArc succeeds even without an edge; only the number of points tells.
    EXPECT_TRUE(scene.finder.ScanArc());
    EXPECT_EQ(scene.tool.GetEdgeTotal(), 0);
    EXPECT_EQ(scene.finder.MeasureRadius({320, 240}), std::nullopt);
}

TEST(RoundTeach, CentresTheRingAndTurnsTheScanToSuitThePolarity) {
    RoundScene scene{Part{}.Hole({326.5, 235.5}, 181)};
    scene.Place({320, 240}, 70, 120);
    scene.tool.SetPolarity(Polarity::Falling);
    scene.finder.Teach(kTeachAll);
    EXPECT_EQ(scene.tool.GetPos(), (Point{326, 235}));
    // The hole's radius is 90.5. The ring keeps its width of 50 and is laid about 90, from 65 to
    // 115.
    EXPECT_EQ(std::pair(+scene.tool.m_wSizeX, +scene.tool.m_wSizeY), std::pair(65, 115));
    EXPECT_TRUE(scene.finder.GetScanSign());
    EXPECT_NEAR(scene.tool.m_wFixThreshold, 2 * 190 / 4, 10);

    EXPECT_NEAR(scene.finder.MeasureRadius({326, 235}).value(), 90, 3);
    EXPECT_EQ(scene.finder.GetCircleIntensity({326, 235}, 90, 6, 5), -190);
}

TEST(CircleFit, InnerAndOuterCirclesTakeTheirOwnPoints) {
    std::vector<EdgeStruct> points = EllipsePoints({700, -300}, 50, 50, 0, 12);
    std::ranges::copy(EllipsePoints({700, -300}, 52, 52, 0.2, 12), std::back_inserter(points));
    CCircleEdgeFinder finder;
    finder.SetPoints(points);
    ASSERT_TRUE(finder.FitCircle());
    EXPECT_NEAR(finder.CalcCircularity(), 2, 1e-9);
    EXPECT_NEAR(finder.FitCircleBy(CircleFit::Inner)->radius, 50, 1e-6);
    // The points are set again so that the outer fit starts from all 24, whatever the inner one
    // left.
    finder.SetPoints(points);
    EXPECT_NEAR(finder.FitCircleBy(CircleFit::Outer)->radius, 52, 1e-6);
}

TEST(CircleFit, DropsTheShareOfPointsFarthestFromTheCircle) {
    // Ten points a tenth of a turn apart on a radius of 50; the first lies 3 out, the sixth 6.
    std::vector<EdgeStruct> points = EllipsePoints({320, 240}, 50, 50, 0, 10);
    points[0] = EllipsePoints({320, 240}, 53, 53, 0, 10)[0];
    points[5] = EllipsePoints({320, 240}, 56, 56, 0, 10)[5];
    CCircleEdgeFinder finder;
    finder.SetPoints(points);
    // A share of 0.2 of ten points is two, so just the first and the sixth must go.
    ASSERT_TRUE(finder.RemoveOutliers(0.2, 0.5));
    const std::vector<EdgeStruct> kept = finder.GetTool().m_pEdge;
    ASSERT_EQ(kept.size(), 8u);
    for (const EdgeStruct point : kept)
        EXPECT_NEAR(Distance(point, {320, 240}), 50, 1e-9) << point.x << ", " << point.y;
}

TEST(CircleFit, FourPointsStillHaveACircularity) {
    CCircleEdgeFinder finder;
    // The points lie 3 and 2 from the centre by turns, so their distances differ by 1.
    finder.SetPoints(EllipsePoints({5, 5}, 3, 2, 0, 4));
    ASSERT_TRUE(finder.FitCircle());
    EXPECT_NEAR(finder.CalcCircularity(), 1, 1e-9);
}

TEST(CircleFit, RefusesPointsInARow) {
    // These steps have no exact binary form, so the refusal cannot rest on a determinant of
    // exactly zero.
    std::vector<EdgeStruct> row;
    for (int i = 0; i < 9; ++i)
        row.push_back({100.1 + 0.7 * i, 33.3 + 0.31 * i});
    EXPECT_FALSE(FitEdgeCircle(row, 1.0));
    EXPECT_FALSE(FitEdgeEllipse(row, 1.0));
}

TEST(EllipseFit, RecoversASmallEllipseFarFromTheOrigin) {
    // The centre lies 15 from the origin and the ellipse is only 0.004 long, so squares of the raw
    // coordinates would lose most of its shape to rounding.
    const auto ellipse = FitEdgeEllipse(EllipsePoints({12, -9}, 0.004, 0.0025, 0.6, 20), 1.0);
    ASSERT_TRUE(ellipse);
    EXPECT_TRUE(IsAt(ellipse->center, {12, -9}, 1e-10));
    EXPECT_NEAR(ellipse->major, 0.004, 1e-10);
    EXPECT_NEAR(ellipse->minor, 0.0025, 1e-10);
    EXPECT_NEAR(ellipse->angle, 0.6, 1e-7);
    // Five points can fix an ellipse, yet the fit refuses so few.
    EXPECT_FALSE(FitEdgeEllipse(EllipsePoints({0, 0}, 4, 2, 0, 5), 1.0));
}

}  // namespace
}  // namespace kep
