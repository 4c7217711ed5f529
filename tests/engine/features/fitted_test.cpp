// Points, lines, circles, planes and slots against geometry worked by hand.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "devbase/util/constants.h"
#include "engine/features/fitted/circle_step.h"
#include "engine/features/fitted/line3d_step.h"
#include "engine/features/fitted/point_step.h"
#include "engine/features/fitted/slot_step.h"
#include "tests/kit/engine/feature_fixture.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::FloatNear;
using testing::Pointwise;

// Rounding allowance for results computed in double; values read back from the drawing need a
// wider one.
constexpr double kExact = 1e-11;
constexpr CDPoint kUp{0, 0, 1};

// Reads one numbered point back from what the step stored for drawing, so that the picture is
// checked apart from the computed result.
CDPoint Drawn(const CItem& step, int number) {
    CDPoint point;
    point.GetDraw(number, step);
    return point;
}

// The drawing holds floats, hence a tolerance far wider than kExact.
testing::AssertionResult IsDrawnAt(const CItem& step, int number, const CDPoint& expected) {
    return IsAt(Drawn(step, number), expected, 1e-5);
}

using CircleFeature = FeatureFixture;

TEST_F(CircleFeature, CanBeFinishedOnARoundToolOrOnThreePoints) {
    const std::string round = AddTool(ToolType::Circle, Ring({3, 2, 1}, kUp, 0.5, 12));
    const std::string edge = AddTool(ToolType::Edge, Ring({2, -3, 0}, kUp, 0.25, 8));
    const std::string point = AddPoint({1, 1, 0});
    // The last figure of the title is what counts towards the three: picks, or edge points if
    // those are counted. The edge tool with 8 points and one more point give 2 or 9. The round
    // tool is enough with a count of 1, while the edge tool alone is not, even with 8.
    const struct {
        Names picks;
        bool countEdgePoints;
        bool canFinish;
        const char* title;
    } cases[] = {
        {{round}, false, true, "Circle (>= 3 : 1) : "},
        {{edge}, true, false, "Circle (>= 3 : 8) : "},
        {{edge, point}, false, false, "Circle (>= 3 : 2) : "},
        {{edge, point}, true, true, "Circle (>= 3 : 9) : "},
        {{point, AddPoint({2, 1, 0}), AddPoint({1, 2, 0})}, false, true, "Circle (>= 3 : 3) : "},
    };
    for (const auto& [picks, countEdgePoints, canFinish, title] : cases) {
        SCOPED_TRACE(testing::PrintToString(picks) + (countEdgePoints ? " by points" : ""));
        ws.engine.SetTeachType(countEdgePoints);
        BeginTeach(StepKind::Circle, picks);
        EXPECT_EQ(ws.engine.CanFinishTeach(), canFinish);
        EXPECT_TRUE(ws.engine.CanAddTeachItem());
        EXPECT_EQ(ws.engine.GetFeatureString(FeatureString::Title), title);
        // Leaves teaching without making a step, so that the next case starts with its own picks.
        ws.engine.TeachCancel();
    }
}

TEST_F(CircleFeature, FollowsThePartOnTheNextRun) {
    const std::string tool = AddTool(ToolType::Edge, Ring({-3, 2, 1}, kUp, 0.5, 9, 0, 2));
    // The extra point lies on the same circle seen from above but at z = 7. The height must come
    // from the first source, so this 7 may not show in the result.
    CItem& step = Teach(StepKind::Circle, {tool, AddPoint({-3, 2.5, 7})});
    // A view of the step and not a snapshot: after the rerun below it reports the new values.
    const CircleStep circle{step};
    EXPECT_EQ(ws.engine.GetItemString(2), "Circle1 : Circle (S1, S2)");
    EXPECT_TRUE(step.Has(KindBit::Fitted));
    EXPECT_EQ(circle.PointCount(), 10);
    // With these ten points there is nothing to set up; a circle from 65,536 points, further down,
    // does offer a setup.
    EXPECT_FALSE(HandlerOf(step).CanSetup(step));
    // Sources are kept by index from 0, whereas the text numbers them from 1.
    EXPECT_THAT(step.m_Draw.m_arrId, ElementsAre(0, 1));

    MoveSources({0.25, -0.5, 0.125});
    ASSERT_TRUE(Rerun(step));
    EXPECT_TRUE(IsAt(circle.Position(), {-2.75, 1.5, 1.125}, kExact));
    EXPECT_NEAR(circle.Diameter(), 1.0, kExact);
    EXPECT_NEAR(circle.Circularity(), 0.0, kExact);
    // The drawing takes the centre first and then the radius, which is half the diameter of 1.0.
    EXPECT_THAT(std::span{step.m_Draw.m_fValue}.first(4),
                Pointwise(FloatNear(1e-6F), {-2.75F, 1.5F, 1.125F, 0.5F}));
}

TEST_F(CircleFeature, TakesOverWhatARoundToolFound) {
    const std::string name = AddTool(ToolType::Arc, Ring({3, 2, 1}, kUp, 0.5, 12));
    CItem& tool = ws.Item(name);
    // The tool counts its angles in eighths of a turn, as the drawn values below show: 1 becomes
    // 45 degrees and 4 becomes 180.
    ws.engine.GetTool(tool.m_dwTool)->m_dStartAngle = 1;
    ws.engine.GetTool(tool.m_dwTool)->m_dEndAngle = 4;
    CItem& circle = Teach(StepKind::Circle, {name});
    CItem& arc = Teach(StepKind::Arc, {name});
    EXPECT_FALSE(circle.Has(KindBit::Fitted));

    // These values disagree with the points of the ring, so a step that fitted the points again
    // instead of copying the tool's result would be found out.
    tool.m_dPoint = {3.1, 2.2, 1.3, 0};
    tool.m_dValue = {0.9, 0.002};
    for (CItem* step : {&circle, &arc}) {
        ASSERT_TRUE(Rerun(*step));
        EXPECT_EQ(step->m_dPoint, tool.m_dPoint);
        EXPECT_EQ(step->m_dValue, tool.m_dValue);
        EXPECT_FALSE(HandlerOf(*step).CanSetup(*step));
    }
    EXPECT_FLOAT_EQ(arc.m_Draw.m_fValue[4], kPi / 4);
    EXPECT_FLOAT_EQ(arc.m_Draw.m_fValue[5], kPi);
}

TEST_F(CircleFeature, IsFittedWhenItsSourceIsNoLongerARoundTool) {
    // As after editing the step's source, or reading a stored program: the state still says that
    // it repeats a tool, and yet its source is a buffer or an edge tool.
    const std::string round = AddTool(ToolType::Circle, Ring({3, 2, 1}, kUp, 0.5, 12));
    const std::string buffer = AddBuffer(Ring({-1, 4, 2}, kUp, 1.5, 8));
    const std::string edge = AddTool(ToolType::Edge, Ring({2, -3, 0}, kUp, 0.25, 8));
    for (const std::string& source : {buffer, edge}) {
        CItem& step = Teach(StepKind::Circle, {round});
        // Makes sure that the step really starts in the state which the new source then
        // contradicts.
        ASSERT_TRUE(CircleStep{step}.TakenFromTool());
        // The source is exchanged directly, without a setup, so nothing but the rerun can notice
        // the change.
        step.m_arrName = {source};
        ASSERT_TRUE(Rerun(step)) << source;
        EXPECT_NEAR(CircleStep{step}.Diameter(), source == buffer ? 3.0 : 0.5, kExact) << source;
    }
}

TEST_F(CircleFeature, FitsTheInnerOrTheOuterPoints) {
    // Two rings about one centre. The algebraic fit has their root mean square radius.
    std::vector<CDPoint> points = Ring({3, 2, 1}, kUp, 1.0, 3);
    std::ranges::copy(Ring({3, 2, 1}, kUp, 1.1, 3, 1), std::back_inserter(points));
    const std::string buffer = AddBuffer(points);
    // Three points at radius 1.0 and three at 1.1 give sqrt((1 + 1.21) / 2) = sqrt(1.105) for
    // least squares. The inner and outer fits each settle on one of the rings.
    const std::pair<CircleFit, double> cases[] = {{CircleFit::LeastSquares, std::sqrt(1.105)},
                                                  {CircleFit::Inner, 1.0},
                                                  {CircleFit::Outer, 1.1}};
    for (const auto& [fit, radius] : cases) {
        InSetup<CircleStep>([fit = fit](CircleStep& circle) { circle.SetFit(fit); });
        const CircleStep circle{Teach(StepKind::Circle, {buffer})};
        EXPECT_NEAR(circle.Diameter(), 2 * radius, kExact);
        EXPECT_TRUE(IsAt(circle.Position(), {3, 2, 1}, kExact));
        // The fit over both rings leaves a spread of 1.1 - 1.0; the other two pass exactly through
        // the points they keep.
        EXPECT_NEAR(circle.Circularity(), fit == CircleFit::LeastSquares ? 0.1 : 0.0, kExact);
    }
}

TEST_F(CircleFeature, DropsOutliersOnlyAboveOnePercent) {
    // With the stray point added below, the count is 65,536, which a 16-bit counter would turn
    // into 0.
    std::vector<CDPoint> points = Ring({3, 2, 1}, kUp, 1.0, 65'535);
    // Twice as far from the centre as the ring, so it enlarges the circle as long as it is kept.
    points.emplace_back(3, 4, 1);
    CItem& step = Teach(StepKind::Circle, {AddBuffer(points)});
    EXPECT_TRUE(HandlerOf(step).CanSetup(step)) << "the point count wrapped round";

    CircleStep circle{step};
    // Exactly one percent is still too little to drop anything, so the stray point keeps the
    // diameter above 2. At 0.02 it goes and the ring's own diameter returns.
    circle.SetOutlierFraction(0.01);
    ASSERT_TRUE(Rerun(step));
    EXPECT_GT(circle.Diameter(), 2.00001);
    circle.SetOutlierFraction(0.02);
    ASSERT_TRUE(Rerun(step));
    EXPECT_NEAR(circle.Diameter(), 2.0, kExact);
}

TEST_F(CircleFeature, FitsTheSameCircleToTheBit) {
    // A rough ring with burrs on the first and the last point and on every thirty-seventh, so
    // that the outliers lie on both ends of the list. Its circle is pinned to the bit, so that a
    // change in the order the points are gathered, summed or sifted in shows; a change meant to
    // alter the rounding takes new figures.
    std::vector<CDPoint> points;
    // 4000 is not a multiple of 37, so the last point is a burr in its own right. In all 110 of
    // the 4001 points are burrs, under three percent, and a fraction of 0.05 can remove every one.
    constexpr int kCount = 4001;
    for (int i = 0; i < kCount; ++i) {
        const double angle = kTwoPi * i / kCount;
        // A repeatable scatter without a random generator. The product wraps in 32 bits and its
        // top ten bits give 0 to 1023, so the roughness lies between -1e-4 and just under 1e-4.
        // For i = 1 the bits are 632, which gives 120 / 512 * 1e-4, or about 2.3e-5. The cast to
        // int must precede the subtraction, or values below 512 would wrap instead of turning
        // negative.
        const double rough = 1e-4 * (static_cast<int>((i * 2654435761U) >> 22) - 512) / 512.0;
        const bool burr = i == 0 || i == kCount - 1 || i % 37 == 0;
        const double radius = (burr ? 0.52 : 0.5) + rough;
        points.push_back({3 + radius * std::cos(angle), 2 + radius * std::sin(angle), 1});
    }
    const std::string buffer = AddBuffer(points);
    // The expected figures are hexadecimal because that names a double exactly, with no decimal
    // rounding on the way.
    struct Case {
        CircleFit fit;
        double outliers;
        double x, y, diameter, circularity;
    };
    // The first case keeps the burrs, and its circularity of about 0.02 is their height. With five
    // percent dropped it falls to about 1e-4, the size of the roughness.
    for (const Case& expected : {
             Case{CircleFit::LeastSquares, 0, 0x1.8000a4c50ef1fp+1, 0x1.fffffe7908a91p+0,
                  0x1.004974b6e269ep+0, 0x1.47acc548a511p-6},
             Case{CircleFit::LeastSquares, 0.05, 0x1.80001eec8e0d6p+1, 0x1.0000008f725e6p+1,
                  0x1.00004a0fb9d7fp+0, 0x1.99afc416c7p-14},
             Case{CircleFit::Inner, 0.05, 0x1.80003c587c6c4p+1, 0x1.0000013b1841bp+1,
                  0x1.ffe793de2488bp-1, 0x1.2ae87b987p-18},
             Case{CircleFit::Outer, 0.05, 0x1.7fffffe179c51p+1, 0x1.000000777c597p+1,
                  0x1.000cb02393773p+0, 0x1.a41dec888p-19},
         }) {
        InSetup<CircleStep>([&](CircleStep& circle) {
            circle.SetFit(expected.fit);
            circle.SetOutlierFraction(expected.outliers);
        });
        const CircleStep circle{Teach(StepKind::Circle, {buffer})};
        const Case found{expected.fit,        expected.outliers, circle.Position().x,
                         circle.Position().y, circle.Diameter(), circle.Circularity()};
        // Prints the computed figures in the same notation on a failure, so that they can be
        // compared with the table digit by digit.
        SCOPED_TRACE(testing::Message() << std::hexfloat << static_cast<int>(expected.fit) << " "
                                        << expected.outliers << ": " << found.x << ", " << found.y
                                        << ", " << found.diameter << ", " << found.circularity);
        // Compared with plain equality on purpose; a tolerance would hide just the changes in
        // rounding that are to show.
        EXPECT_EQ(found.x, expected.x);
        EXPECT_EQ(found.y, expected.y);
        EXPECT_EQ(found.diameter, expected.diameter);
        EXPECT_EQ(found.circularity, expected.circularity);
    }
}

TEST_F(CircleFeature, AnArcLiesInItsPlaneLevelWithItsFirstSource) {
    // The points of each case differ in the coordinate across the plane, and the centre must take
    // that of the first. In XY the heights are 7, 8 and 9, and the centre lies at 7.
    const struct {
        ProjectionPlane plane;
        std::vector<CDPoint> points;
        CDPoint centre;
    } cases[] = {
        {ProjectionPlane::XY, {{4, 2, 7}, {3, 3, 8}, {2, 2, 9}}, {3, 2, 7}},
        {ProjectionPlane::YZ, {{7, 4, 2}, {9, 3, 3}, {8, 2, 2}}, {7, 3, 2}},
        {ProjectionPlane::ZX, {{2, 7, 4}, {3, 9, 3}, {2, 8, 2}}, {2, 7, 3}},
    };
    for (const auto& [plane, points, centre] : cases) {
        InSetup<CircleStep>([plane = plane](CircleStep& arc) { arc.SetPlane(plane); });
        const CItem& step = Teach(StepKind::Arc, AddPoints(points));
        EXPECT_TRUE(IsAt(CircleStep{step}.Position(), centre, kExact));
        EXPECT_NEAR(CircleStep{step}.Diameter(), 2, kExact);
        EXPECT_EQ(step.m_Draw.m_wType, EntityType::Arc);
        // The drawing needs the plane as well, since its two angles mean nothing without it.
        EXPECT_EQ(step.m_Draw.m_nMode, static_cast<int>(plane));
        EXPECT_NEAR(step.m_Draw.m_fValue[4], 0, 1e-6);
        // The arc ends half a turn from its start, and +pi and -pi are the same direction, so
        // either sign will do.
        EXPECT_NEAR(std::abs(step.m_Draw.m_fValue[5]), kPi, 1e-6);
    }
}

using LineFeature = FeatureFixture;

TEST_F(LineFeature, JoinsPointsAndTouchesCircles) {
    // Every line here is the one through (1, 1) and (5, 4).
    const std::string from = AddPoint({1, 1, 0});
    // The centre is (0.6, -0.8) away from (1, 1): a distance of 1, the radius, at right angles to
    // the direction (4, 3). The circle therefore touches the line in (1, 1), and the other one
    // touches it in (5, 4) in the same way.
    const std::string circleAtFrom = AddCircle({1.6, 0.2, 0}, 2);
    const std::string circleAtTo = AddCircle({5.6, 3.2, 0}, 2);
    const struct {
        Names picks;
        Contact contact;
        bool canSetup;
    } cases[] = {
        // Two points connect in one way only, but a machine that measures in space asks the plane.
        {{from, AddPoint({5, 4, 0})}, Contact::Centre, true},
        {{from, circleAtTo}, Contact::TangentLeft, true},
        {{circleAtTo, from}, Contact::TangentLeft, true},
        {{circleAtFrom, circleAtTo}, Contact::OuterTangentLeft, true},
    };
    for (const auto& [picks, contact, canSetup] : cases) {
        // The contact picks one of several possible tangents; another side would give another
        // line, so each case has to set its own.
        InSetup<LineStep>([contact = contact](LineStep& line) { line.SetCircleContact(contact); });
        const CItem& step = Teach(StepKind::Line, picks);
        // (9, 7) is (5, 4) + (4, 3), a point on the line beyond its end.
        EXPECT_NEAR(LineOf(step).Distance({9, 7, 0}), 0, kExact);
        EXPECT_TRUE(IsAt(LineStep{step}.Position(), {3, 2.5, 0}, kExact));
        // The angle counts clockwise, so a line rising 3 over 4 has a negative one.
        EXPECT_NEAR(LineStep{step}.AngleX(), -std::atan(0.75), kExact);
        // Half the length from (1, 1) to (5, 4), which is 5. The ends are thus the points of
        // contact and not the centres of the circles.
        EXPECT_NEAR(step.m_Draw.m_dSize, 2.5, kExact);
        EXPECT_FALSE(step.Has(KindBit::Fitted));
        EXPECT_EQ(HandlerOf(step).CanSetup(step), canSetup);
    }
}

TEST_F(LineFeature, IsFittedAndDrawnOverItsPoints) {
    // The deviations of 0.1 in X are the same at both ends, so they cancel and the fitted line
    // runs exactly along Y.
    CItem& step =
        Teach(StepKind::Line,
              {AddTool(ToolType::Edge, {{2.1, 1, 3}, {1.9, 2, 3}, {1.9, 3, 3}, {2.1, 4, 3}})});
    MoveSources({-5, 0, 0});
    ASSERT_TRUE(Rerun(step));
    const LineStep line{step};
    EXPECT_TRUE(step.Has(KindBit::Fitted));
    EXPECT_TRUE(IsAt(line.Position(), {-3, 2.5, 3}, kExact));
    // The largest distance of a point from the line, not the full width of 0.2 that the points
    // cover.
    EXPECT_NEAR(line.Straightness(), 0.1, kExact);
    // The point differs in height and lies far past the ends: the distance is that from the
    // endless line, seen from above.
    EXPECT_NEAR(LineOf(step).Distance({-3, 100, 0}), 0, 1e-9);
    // The drawn ends are the outermost points dropped onto the line: the source point at x = -2.9
    // after the move is drawn at x = -3.
    EXPECT_TRUE(IsDrawnAt(step, 2, {-3, 1, 3}));
    EXPECT_TRUE(IsDrawnAt(step, 3, {-3, 4, 3}));
}

TEST_F(LineFeature, SitsOnTheOutermostPointsOfTheChosenSide) {
    // Low: through (2, 0.8) and (5, 0.5). High: through (1, 1.2) and (6, 1.2).
    std::vector<CDPoint> points{{5, 0.5, 0}, {1, 1.2, 0}, {3, 1.1, 0},
                                {2, 0.8, 0}, {6, 1.2, 0}, {4, 1.0, 0}};
    const std::string alongX = AddBuffer(points);
    // Exchanging X and Y gives the same profile along Y. This has to follow the call that stores
    // the buffer along X.
    for (CDPoint& point : points)
        std::swap(point.x, point.y);
    const std::string alongY = AddBuffer(points);
    // Its X axis points to -X, so its Y axis points down. The high side in this frame is the low
    // side of the machine, and the case that uses it expects the low line.
    const std::string upsideDown = AddDatum({9, 9, 0}, {8, 9, 0});

    // The low line is y = 1 - 0.1x. The point farthest from it is (6, 1.2), 0.8 above it
    // vertically, and dividing by sqrt(1 + 0.1 * 0.1) turns this into the perpendicular distance.
    const double lowForm = 0.8 / std::sqrt(1.01);
    const struct {
        std::string source;
        LineAxis axis;
        SittingSide side;
        std::string frame;
        CDPoint centre;
        double tangent;  // Of the angle with X, which counts clockwise.
        double straightness;
    } cases[] = {
        {alongX, LineAxis::X, SittingSide::Low, "MCS", {3.5, 0.65, 0}, 0.1, lowForm},
        {alongX, LineAxis::X, SittingSide::High, "MCS", {3.5, 1.2, 0}, 0, 0.7},
        {alongX, LineAxis::X, SittingSide::High, upsideDown, {3.5, 0.65, 0}, 0.1, lowForm},
        {alongY, LineAxis::Y, SittingSide::Low, "", {0.65, 3.5, 0}, 10, lowForm},
    };
    for (const auto& each : cases) {
        InSetup<LineStep>([&](LineStep& line) {
            line.SetSitting(true);
            line.SetAxis(each.axis);
            line.SetSide(each.side);
            line.SetFrameName(each.frame);
        });
        const LineStep line{Teach(StepKind::Line, {each.source})};
        EXPECT_TRUE(IsAt(line.Position(), each.centre, kExact));
        // Comparing tangents makes two directions half a turn apart count as the same line. The
        // low line along Y falls 10 for each 1 in X, hence its tangent of 10.
        EXPECT_NEAR(std::tan(line.AngleX()), each.tangent, 1e-9);
        EXPECT_NEAR(line.Straightness(), each.straightness, kExact);
    }
}

TEST_F(LineFeature, SitsOnTheOutermostPointsOnlyFromFourPointsOn) {
    // Four points sit on the two lowest, (1, 0) and (4, 0); without (3, 0.2) the line is fitted
    // across the scatter, whose covariances are 42/9, 0.96/9 and -1.2/9.
    const struct {
        std::vector<CDPoint> points;
        CDPoint centre;
        double tangent;
    } cases[] = {
        {{{1, 0, 0}, {2, 0.4, 0}, {3, 0.2, 0}, {4, 0, 0}}, {2.5, 0, 0}, 0},
        {{{1, 0, 0}, {2, 0.4, 0}, {4, 0, 0}},
         {7.0 / 3, 0.4 / 3, 0},
         std::tan(std::atan2(2.4, 41.04) / 2)},
    };
    for (const auto& each : cases) {
        // Both cases ask for a sitting line with the same settings, so only the number of points
        // decides whether it sits or is fitted.
        InSetup<LineStep>([](LineStep& line) {
            line.SetSitting(true);
            line.SetAxis(LineAxis::X);
            line.SetSide(SittingSide::Low);
        });
        const LineStep line{Teach(StepKind::Line, {AddBuffer(each.points)})};
        EXPECT_TRUE(IsAt(line.Position(), each.centre, kExact));
        // The fitted line makes an angle of half atan2(2 * 1.2, 42 - 0.96) with X, the common
        // ninth having dropped out. It falls, which counts as positive because the angle runs
        // clockwise.
        EXPECT_NEAR(std::tan(line.AngleX()), each.tangent, 1e-9);
    }
}

TEST_F(LineFeature, InSpaceIsDescribedByItsEquations) {
    CItem& step = Teach(StepKind::Line3D, AddPoints({{1, 2, 7}, {4, 2, 3}}));
    // The two points are 5 apart, so each lies 2.5 from the middle.
    EXPECT_NEAR(Line3DStep{step}.Reach(), 2.5, kExact);
    // The direction is (0.6, 0, -0.8), and its part along X is the cosine of the angle.
    EXPECT_NEAR(Line3DStep{step}.AngleX(), std::acos(0.6), kExact);
    EXPECT_TRUE(IsDrawnAt(step, 2, {1, 2, 7}));
    EXPECT_TRUE(IsDrawnAt(step, 3, {4, 2, 3}));

    // Must come before the text is made. The middle (2.5, 2, 5) then reads 63.5, 50.8 and 127 mm,
    // and the factors of T are the direction times 25.4. Y does not change along the line and so
    // has no term in T.
    ws.Control().SetUnit(LengthUnit::Millimetre);
    HandlerOf(step).GetSetup(step, 0);
    EXPECT_THAT(SetupLines(), ElementsAre(step.m_strName, "", "X = 63.5000 + 15.2400T",
                                          "Y = 50.8000", "Z = 127.0000 - 20.3200T"));
}

using PointFeature = FeatureFixture;

TEST_F(PointFeature, IsOffsetAlongTheAxesOfItsFrame) {
    // Turns X to +Y and Y to -X, so the offset (1, 2, 3) becomes (-2, 1, 3). Without a source it
    // starts from the frame's origin and gives (8, 21, 4). With a source at (5, 5, 5) it starts
    // there and gives (3, 6, 8), and the origin plays no part.
    const std::string quarterTurn = AddDatum({10, 20, 1}, {10, 21, 1});
    InSetup<PointStep>([&](PointStep& point) {
        point.SetFrameName(quarterTurn);
        point.SetOffset({1, 2, 3});
    });
    EXPECT_TRUE(IsAt(PointOf(Teach(StepKind::Point, {})), {8, 21, 4}, kExact));
    EXPECT_TRUE(IsAt(PointOf(Teach(StepKind::Point, {AddBuffer({{5, 5, 5}})})), {3, 6, 8}, kExact));

    CItem& step = Teach(StepKind::Point, {AddPoint({5, 5, 5})});
    EXPECT_EQ(HandlerOf(step).GetString(0, step), "Point3 : Point (Offset, S1, S3)");
    ws.engine.EnableToolInFocus(true);
    // The focus position replaces Z altogether; neither the source's 5 nor the offset's 3 is left
    // in the result, while X and Y stay as they were.
    ws.engine.SetToolFocusPos(0.25);
    ASSERT_TRUE(Rerun(step));
    EXPECT_TRUE(IsAt(PointOf(step), {3, 6, 0.25}, kExact));
}

TEST_F(PointFeature, CombinesItsPoints) {
    const std::string buffer = AddBuffer({{1, 1, 3}, {7, 2, 1}, {1, 6, 2}});
    const std::string quarterTurn = AddDatum({10, 20, 1}, {10, 21, 1});
    using enum PointCombination;
    // The average of X is (1 + 7 + 1) / 3 = 3, while the centre is the middle of the range, (1 +
    // 7) / 2 = 4. In the quarter-turned frame X runs along the machine's Y, so the largest is the
    // point with y = 6. Y runs along its -X, so the smallest is the point with x = 7.
    const struct {
        PointCombination how;
        ExtremeEnd end;
        ExtremeAxis axis;
        std::string frame;
        CDPoint expected;
    } cases[] = {
        {Average, {}, {}, "", {3, 3, 2}},
        {Centre, {}, {}, "", {4, 3.5, 2}},
        {Extreme, ExtremeEnd::Smallest, ExtremeAxis::X, "", {1, 1, 3}},  // The first of two.
        {Extreme, ExtremeEnd::Smallest, ExtremeAxis::Z, "", {7, 2, 1}},
        {Extreme, ExtremeEnd::Largest, ExtremeAxis::X, quarterTurn, {1, 6, 2}},
        {Extreme, ExtremeEnd::Smallest, ExtremeAxis::Y, quarterTurn, {7, 2, 1}},
    };
    for (const auto& each : cases) {
        InSetup<PointStep>([&](PointStep& point) {
            point.SetCombination(each.how);
            point.SetEnd(each.end);
            point.SetAxis(each.axis);
            point.SetFrameName(each.frame);
        });
        EXPECT_TRUE(IsAt(PointOf(Teach(StepKind::Point, {buffer})), each.expected, kExact));
    }

    // Far out the extreme is still the extreme: no bound makes the first point win by default.
    const std::string far = AddBuffer({{20000, -20000, 0}, {30000, -30000, 1}, {40000, -15000, 2}});
    const struct {
        ExtremeEnd end;
        ExtremeAxis axis;
        CDPoint expected;
    } beyond[] = {
        {ExtremeEnd::Smallest, ExtremeAxis::X, {20000, -20000, 0}},
        {ExtremeEnd::Largest, ExtremeAxis::Y, {40000, -15000, 2}},
        {ExtremeEnd::Largest, ExtremeAxis::X, {40000, -15000, 2}},
        {ExtremeEnd::Smallest, ExtremeAxis::Y, {30000, -30000, 1}},
    };
    for (const auto& each : beyond) {
        InSetup<PointStep>([&](PointStep& point) {
            point.SetCombination(Extreme);
            point.SetEnd(each.end);
            point.SetAxis(each.axis);
            point.SetFrameName("");
        });
        EXPECT_TRUE(IsAt(PointOf(Teach(StepKind::Point, {far})), each.expected, kExact));
    }

    InSetup<PointStep>([](PointStep& point) { point.SetCombination(Centre); });
    // Two points are too few for a centre, and an empty buffer gives no point at all; in both
    // cases no step is made.
    EXPECT_FALSE(TryTeach(StepKind::Point, AddPoints({{1, 1, 1}, {2, 2, 2}})));
    EXPECT_FALSE(TryTeach(StepKind::Point, {AddBuffer({})}));
}

TEST_F(PointFeature, LiesMidwayBetweenTwoEdgesAndCanFetchTheStage) {
    InSetup<PointStep>([](PointStep& point) { point.SetMovesStage(true); });
    // The edges have two and three points on purpose. Halfway between their middles is x = 1.5,
    // whereas an average over all five points would give 1.6.
    const CItem& step =
        Teach(StepKind::Point, {AddTool(ToolType::Edge, {{1, 1, 0}, {1, 2, 0}}),
                                AddTool(ToolType::Edge, {{2, 1, 1}, {2, 1.5, 1}, {2, 2, 1}})});
    EXPECT_TRUE(IsAt(PointOf(step), {1.5, 1.5, 0.5}, kExact));
    CDPoint stage;
    ws.engine.GetFlyPos(stage);
    // The stage is compared more loosely than the computed point.
    EXPECT_TRUE(IsAt(stage, {1.5, 1.5, 0.5}, 1e-4));
}

using PlaneFeature = FeatureFixture;

TEST_F(PlaneFeature, IsFittedOrAveragedFromPlanesAlone) {
    const CItem& tilted = Teach(StepKind::Plane, AddPoints({{1, 1, 3}, {3, 1, 4}, {1, 5, 2}}));
    // The coefficients belong to z = ax + by + c: at (3, 1) this gives 1.5 - 0.25 + 2.75 = 4, the
    // height of the second point.
    EXPECT_TRUE(IsAt({tilted.m_dA, tilted.m_dB, tilted.m_dC}, {0.5, -0.25, 2.75}, kExact));
    // The drawn corners are those of the rectangle around the points in XY, lifted onto the plane.
    // No point was picked at (3, 5), where the plane has the height 1.5 - 1.25 + 2.75 = 3.
    EXPECT_TRUE(IsDrawnAt(tilted, 2, {3, 5, 3}));
    EXPECT_TRUE(IsDrawnAt(tilted, 4, {1, 1, 3}));

    // The corners lie 0.1 above and below z = 1 in turn, so the plane is level, and its flatness
    // is the largest deviation, not the full range of 0.2.
    const CItem& saddle =
        Teach(StepKind::Plane, {AddBuffer({{1, 1, 1.1}, {3, 1, 0.9}, {3, 3, 1.1}, {1, 3, 0.9}})});
    EXPECT_NEAR(PlaneOf(saddle).flatness, 0.1, kExact);
    EXPECT_EQ(saddle.m_Draw.m_wType, EntityType::None);

    const std::string line = AddLine({0, 1, 0}, {1, 3, 0});
    // The line among the sources must count for nothing. The result is the mean of the two planes,
    // (0.5, -0.25, 2.75) and (0, 0, 1).
    ASSERT_TRUE(HandlerOf(tilted).Create(BuiltOn({tilted.m_strName, line, saddle.m_strName})));
    const CDPlane mean = PlaneOf(ws.Item("Step"));
    EXPECT_TRUE(IsAt({mean.a, mean.b, mean.c}, {0.25, -0.125, 1.875}, kExact));
}

TEST_F(PlaneFeature, AStrayPointDoesNotTiltTheNormalOfMoreThanAHundred) {
    // The two counts lie on either side of the limit: with 100 points the stray one tilts the
    // normal, with 101 it no longer does.
    for (const int count : {100, 101}) {
        std::vector<CDPoint> points = Ring({3, 2, 1}, kUp, 1.0, count);
        points[7].z += 0.5;
        const CDPlane plane = PlaneOf(Teach(StepKind::Plane, {AddBuffer(points)}));
        EXPECT_EQ(bool{IsAt(plane.normal, kUp, kExact)}, count > 100);
        // The equation itself still leans, in both cases, by about 0.5 / 50 = 0.01, since half the
        // sum of squared radii lies along any one direction. So a, b and c need not agree with the
        // normal.
        EXPECT_GT(std::hypot(plane.a, plane.b), 0.005);
    }
}

using SlotFeature = FeatureFixture;

TEST_F(SlotFeature, IsTheSameFromCornersOrSidesInAnyOrder) {
    for (const double turn : {0.0, 0.2, -0.2}) {
        std::vector<CDPoint> c{{-5, 3, 1}, {-1, 3, 1}, {-1, 1, 1}, {-5, 1, 1}};
        for (CDPoint& corner : c)
            corner.Rotate({-3, 2, 1}, turn);
        const Names sides{AddLine(c[0], c[1]), AddLine(c[1], c[2]), AddLine(c[2], c[3]),
                          AddLine(c[3], c[0])};
        for (Names picks : {AddPoints(c), sides}) {
            // The permutations are exhausted only if they start from the sorted order; otherwise
            // the loop would end early. The picks are a copy, so c and sides keep their order for
            // the checks.
            std::ranges::sort(picks);
            do {
                const CItem& step = Teach(StepKind::Slot, picks);
                const SlotStep slot{step};
                // Fatal checks, so that the first bad order ends the test instead of being
                // repeated over the 144 combinations.
                ASSERT_TRUE(IsAt(slot.Position(), {-3, 2, 1}, kExact));
                ASSERT_NEAR(slot.Width(), 4, kExact);
                ASSERT_NEAR(slot.Height(), 2, kExact);
                // The direction is that of the sides across the width and is kept within a quarter
                // turn of X. Turned by 0.2 it would pass pi / 2, so it comes back from the other
                // end as -pi / 2 + 0.2, while -0.2 gives pi / 2 - 0.2.
                ASSERT_NEAR(slot.Direction(), (turn > 0 ? -kHalfPi : kHalfPi) + turn, kExact);
                // The drawn corners keep one fixed order, that of c, whatever order the picks came
                // in.
                for (int corner = 0; corner < 4; ++corner)
                    ASSERT_TRUE(IsDrawnAt(step, corner + 1, c[corner]));
            } while (std::ranges::next_permutation(picks).found);
        }
    }
}

TEST_F(SlotFeature, SidesThatLeanOppositeWaysAreStillUpright) {
    // The left side leans to the right by 0.002 over its height of 2 and the right side leans to
    // the left by as much. Their angles fall just below and just above pi / 2, where the direction
    // jumps to -pi / 2. A plain mean of the two would come out near 0, a slot lying on its side.
    const std::vector<CDPoint> c{{1.001, 3, 0}, {4.999, 3, 0}, {5.001, 1, 0}, {0.999, 1, 0}};
    const Names sides{AddLine(c[3], c[0]), AddLine(c[0], c[1]), AddLine(c[1], c[2]),
                      AddLine(c[2], c[3])};
    for (const Names& picks : {sides, AddPoints(c)}) {
        const SlotStep slot{Teach(StepKind::Slot, picks)};
        // The long sides measure 3.998 and 4.002, which average to 4.
        EXPECT_NEAR(slot.Width(), 4, 1e-5);
        EXPECT_NEAR(slot.Direction(), kHalfPi, kExact);
    }
}

TEST_F(SlotFeature, NeedsACornerInEachQuadrant) {
    // The first lies on the vertical through the centre.
    EXPECT_FALSE(TryTeach(StepKind::Slot, AddPoints({{3, 5, 0}, {1, 1, 0}, {4, 4, 0}, {4, 1, 0}})));
    // From sides: a square stood on its corner has every corner on an axis through its centre;
    // turned a little it has one corner in each quadrant again.
    for (const double turn : {0.0, 0.1}) {
        std::vector<CDPoint> c{{0, 1, 0}, {1, 0, 0}, {0, -1, 0}, {-1, 0, 0}};
        // The turn is about the centre of the square, so it leaves the centre where it is and only
        // moves the corners off the axes.
        for (CDPoint& corner : c)
            corner.Rotate({0, 0, 0}, turn);
        const bool made =
            nullptr != TryTeach(StepKind::Slot, {AddLine(c[0], c[1]), AddLine(c[1], c[2]),
                                                 AddLine(c[2], c[3]), AddLine(c[3], c[0])});
        EXPECT_EQ(made, turn != 0) << turn;
    }
}

}  // namespace
}  // namespace kep
