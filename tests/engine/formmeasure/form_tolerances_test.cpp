/*
 * Checks the form and orientation measures, which reduce points, lines, circles or planes to the
 * width of one tolerance zone. Tests place features whose error is known by construction, teach a
 * step through the fixture, often move the features, and compare the zone of the next run with a
 * hand-worked value. The frame tests use a datum turned by 30 degrees, so mixing up machine and
 * frame coordinates changes the result. Other tests cover refused teaching, sources that lose
 * their validity, the pass verdict, and how the CMM form treats hidden and corrected results.
 * Sources are created and marked valid before teaching, since a step gives no result from an
 * invalid one.
 */
#include "devbase/util/constants.h"
#include "engine/features/datums/frame_steps.h"
#include "engine/formmeasure/form_steps.h"
#include "tests/kit/engine/measure_fixture.h"

#include <cmath>

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

constexpr double kDegree = kPi / 180;

/// Features of known form error, some of them in a datum frame turned by 30 degrees.
class FormTolerance : public MeasureFixture {
protected:
    // Away from zero, so radii and offsets come out right only when the frame's origin is taken
    // off first.
    static constexpr CDPoint kOrigin{1, 2, 0};

    /// Relative to `kAt`, from coordinates in the turned frame.
    static CDPoint InFrame(double u, double v, double z = 0) {
        const double c = std::cos(30 * kDegree), s = std::sin(30 * kDegree);
        return {kOrigin.x + c * u - s * v, kOrigin.y + s * u + c * v, z};
    }
    // The second point lies at u = 1, v = 0, which makes the line from the origin to it the
    // frame's X axis.
    void GivenTurnedFrame() {
        GivenFrame("Datum", kOrigin, InFrame(1, 0));
        ws.Item("Datum").SetValid(true);
    }
    // Returns the item it was given, so a call can wrap a Given function and go on to set values
    // on the result.
    CItem& Valid(CItem& item) {
        item.SetValid(true);
        return item;
    }
    // Points that already exist are moved rather than created again, so steps taught on them see
    // the new places. After a shorter list the surplus points stay in the workspace, but m_points
    // names only those of the latest call.
    void GivenPoints(const std::vector<CDPoint>& at) {
        m_points.clear();
        for (std::size_t i = 0; i < at.size(); ++i) {
            const std::string name = "P" + std::to_string(i);
            if (ws.engine.GetItem(name))
                Move(name, at[i]);
            else
                Valid(GivenPoint(name, at[i]));
            m_points.push_back(name);
        }
    }
    // Returns -1 when nothing is listed, a value no test here expects, so the comparison fails
    // along with the size check.
    double Zone(CItem& step) {
        const auto listed = Run(step);
        EXPECT_THAT(listed, SizeIs(1)) << step.m_strName;
        return listed.empty() ? -1 : listed[0].m_dActual;
    }

    Names m_points;
};

TEST_F(FormTolerance, FlatnessReportsEachSideOfTheLeastSquaresPlane) {
    // A saddle of +-e on a tilted plane leaves the fitted plane where it was.
    constexpr double e = 0.002;
    // The term x * y sums to zero against 1, x and y over this grid, which is why the
    // least-squares plane ignores it. Only the four corners leave the plane, two on each side.
    const auto saddle = [](double height) {
        std::vector<CDPoint> points;
        for (const int x : {-1, 0, 1})
            for (const int y : {-1, 0, 1})
                points.push_back({2.0 + x, 3.0 + y, 0.1 * x + 0.05 * y + height * x * y});
        return points;
    };
    GivenPoints(saddle(e));
    // Turns a height above the tilted plane into a distance at right angles to it; the slopes 0.1
    // and 0.05 give 1 + 0.01 + 0.0025 under the root.
    const double perpendicular = 1 / std::sqrt(1 + 0.01 + 0.0025);
    const struct {
        FlatnessMode mode;
        std::string label;
        double zone;
    } cases[] = {
        {FlatnessMode::Flatness, "Flatness", e * perpendicular},
        {FlatnessMode::CoPlane, "Co-Plane", 2 * e * perpendicular},
        {FlatnessMode::Max, "Max", e * perpendicular},
        {FlatnessMode::Min, "Min", -e * perpendicular},
    };
    // The saddle is set back to e before each teaching, as the case before left it at 2 e.
    // Doubling it afterwards doubles the zone, which a result kept from teaching would not show.
    for (const auto& c : cases) {
        GivenPoints(saddle(e));
        CItem& step = *Teach(StepKind::MeasureFlatness, m_points,
                             [&](CItem& item) { FlatnessStep{item}.SetMode(c.mode); });
        GivenPoints(saddle(2 * e));  // The part changes after teaching.
        EXPECT_NEAR(Zone(step), 2 * c.zone, 1e-12) << c.label;
        EXPECT_EQ(step.m_arrResult[0].m_strTitle, c.label);
        EXPECT_EQ(step.m_wLight[0], 9);
    }
}

TEST_F(FormTolerance, FlatnessOfTooFewPointsIsRefusedRatherThanPassed) {
    // Four points are one short; the next block teaches with five.
    GivenPoints({{0, 0, 0}, {1, 0, 0.1}, {0, 1, 0}, {1, 1, 0.3}});
    EXPECT_FALSE(Teach(StepKind::MeasureFlatness, m_points));
    EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre("Fail to calculate Measure Flatness"));

    GivenPoints({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 2, 0}});
    CItem& step = *Teach(StepKind::MeasureFlatness, m_points);
    Move("P1", {0, 0, 1});  // All five over one spot in XY: no plane over XY takes them.
    for (const char* name : {"P0", "P2", "P3", "P4"})
        Move(name, {0, 0, 0});
    // Five names still pass the count, so here it is the fit that fails. The run has to list
    // nothing and leave the step invalid, not report a flat surface.
    EXPECT_THAT(Run(step), IsEmpty());
    EXPECT_FALSE(step.IsValid());
}

TEST_F(FormTolerance, FlatnessBetweenTwentyAndFiftyPointsLeavesOutTheTwoFarthest) {
    std::vector<CDPoint> points;
    for (int i = 0; i < 24; ++i)
        points.push_back({static_cast<double>(i % 6), static_cast<double>(i / 6), 0});
    GivenPoints(points);
    CItem& step = *Teach(StepKind::MeasureFlatness, m_points);
    // Two high points either side of the centre lift the level plane by 2 h / 24, and are the
    // farthest from it whichever side of the machine's zero the plane lies.
    constexpr double h = 0.5;
    points[7].z = points[16].z = h;
    GivenPoints(points);
    // With h = 0.5 the plane sits at about 0.042. The raised points lie 0.458 above it and are
    // left out, and the other 22 lie 0.042 below it.
    EXPECT_NEAR(Zone(step), h / 12, 1e-12);

    for (CDPoint& point : points)
        point.z -= 10;
    GivenPoints(points);
    EXPECT_NEAR(Zone(step), h / 12, 1e-12);
}

TEST_F(FormTolerance, FlatnessLeavesOutTwoPointsOnlyBetweenTwentyAndFifty) {
    // A level grid with two points raised by h, placed either side of the grid's centre so that
    // the fitted plane stays level at 2 h / n. Kept, a raised point lies h - 2 h / n above it;
    // left out, every point lies 2 h / n below it.
    constexpr double h = 0.3;
    const struct {
        int columns, rows;
        int raised[2];
        double zone;
    } cases[] = {
        {5, 4, {6, 13}, h - 2 * h / 20},
        {7, 3, {2, 18}, 2 * h / 21},
        {7, 7, {16, 32}, 2 * h / 49},
        {10, 5, {13, 36}, h - 2 * h / 50},
    };
    // The limits themselves keep every point: 20 points give 0.3 - 0.03 = 0.27 and 50 give 0.288.
    // With 21 and 49 points the raised pair is dropped, leaving about 0.029 and 0.012. Raised
    // indices count along the columns first, so 6 in a grid of five columns is column 1, row 1.
    for (const auto& c : cases) {
        std::vector<CDPoint> points;
        for (int i = 0; i < c.columns * c.rows; ++i)
            points.push_back(
                {static_cast<double>(i % c.columns), static_cast<double>(i / c.columns), 0});
        GivenPoints(points);
        CItem& step = *Teach(StepKind::MeasureFlatness, m_points);
        for (const int raised : c.raised)
            points[static_cast<std::size_t>(raised)].z = h;
        GivenPoints(points);
        EXPECT_NEAR(Zone(step), c.zone, 1e-12) << points.size() << " points";
        EXPECT_EQ(step.m_wLight[0], points.size()) << "counted before any is left out";
    }
}

TEST_F(FormTolerance, FlatnessBelowThePlaneIsJudgedByItsSize) {
    // One point 0.04 above four level ones: the plane sits 0.008 up, the point 0.032 above it.
    GivenPoints({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}, {1, 1, 0.04}});
    const struct {
        double plus;
        bool passes;
    } cases[] = {{0.035, true}, {0.03, false}};
    // A point above the plane counts as negative in Min, hence -0.032. Compared with its sign it
    // would pass both limits; by size it passes 0.035 and fails 0.03.
    for (const auto& c : cases) {
        CItem& step = *Teach(StepKind::MeasureFlatness, m_points, [&](CItem& item) {
            FlatnessStep{item}.SetMode(FlatnessMode::Min);
            item.m_arrResult[0].m_dPlus = c.plus;
        });
        const auto listed = Run(step);
        ASSERT_THAT(listed, SizeIs(1));
        EXPECT_NEAR(listed[0].m_dActual, -0.032, 1e-12);
        EXPECT_EQ(listed[0].Passed(), c.passes) << c.plus;
    }
}

TEST_F(FormTolerance, StraightnessIsTheLargestDistanceFromTheFittedLine) {
    // The fitted line is y = 1/3, so the ends lie 1/3 below it and the middle 2/3 above.
    GivenPoints({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    CItem& step = *Teach(StepKind::MeasureStraightness, m_points);
    EXPECT_NEAR(step.m_arrResult[0].m_dActual, 2.0 / 3, 1e-12);
    // The fit rises to y = 0.5 and the middle lies 1 above it. The uneven heights must not count,
    // as the line is fitted in X and Y.
    GivenPoints({{0, 0, 0}, {1, 1.5, 0.7}, {2, 0, -3}});
    EXPECT_NEAR(Zone(step), 1, 1e-12);

    GivenPoints({{0, 0, 0}, {1, 1, 0}});
    EXPECT_FALSE(Teach(StepKind::MeasureStraightness, m_points));
    EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre("Fail to calculate Measure Straightness"));
}

TEST_F(FormTolerance, StraightnessOfCollinearPointsIsZeroAndABufferGivesItsPoints) {
    // Collinear in X and Y only; the heights are deliberately out of line.
    GivenPoints({{0, 0, 0}, {1, 2, 0.5}, {2, 4, -1}});
    CItem& step = *Teach(StepKind::MeasureStraightness, m_points);
    EXPECT_NEAR(step.m_arrResult[0].m_dActual, 0, 1e-12);
    EXPECT_TRUE(step.Succeeded());

    // One buffer stands in for three separate points: the same shape as above gives the same 2/3,
    // and its three points are counted.
    GivenBuffer("Scan", {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    CItem& scanned = *Teach(StepKind::MeasureStraightness, {"Scan"},
                            [](CItem& item) { item.m_arrResult[0].m_dPlus = 1; });
    EXPECT_NEAR(scanned.m_arrResult[0].m_dActual, 2.0 / 3, 1e-12);
    EXPECT_EQ(scanned.m_wLight[0], 3);
}

TEST_F(FormTolerance, StraightnessOfOneLineIsTheLinesOwnWithoutCorrection) {
    CItem& line = Valid(GivenEdge("Edge", {0, 0, 0}, {3, 1, 0}));
    // This entry holds the line's own straightness, which the step passes on. The factor of 2 must
    // leave it alone, so the run gives 0.006 and not 0.012.
    line.m_dValue[3] = 0.004;
    CItem& step = *Teach(StepKind::MeasureStraightness, {"Edge"},
                         [](CItem& item) { item.m_arrResult[0].m_dFactor = 2; });
    line.m_dValue[3] = 0.006;
    EXPECT_DOUBLE_EQ(Zone(step), 0.006);
}

TEST_F(FormTolerance, CircularityAndConcentricityComeFromTheCircles) {
    Valid(GivenCircle("A", {0, 0, 0}, 2)).m_dValue[1] = 0.003;
    Valid(GivenCircle("B", {0.01, 0.01, 0}, 1));
    CItem& round = *Teach(StepKind::MeasureCircularity, {"A"});
    CItem& concentric = *Teach(StepKind::MeasureConcentricity, {"B", "A"});
    // Concentricity is twice the distance between the centres: 0.01 off in both X and Y is about
    // 0.0141, so the zone is about 0.0283. Circularity is instead read from the circle's own
    // value.
    EXPECT_NEAR(concentric.m_arrResult[0].m_dActual, 2 * std::sqrt(0.0002), 1e-12);

    ws.Item("A").m_dValue[1] = 0.005;
    Move("B", {0, 0, 0.5});  // Concentric, only higher.
    EXPECT_DOUBLE_EQ(Zone(round), 0.005);
    EXPECT_NEAR(Zone(concentric), 0, 1e-12);

    // Its centre is 5 away from A, so including it could not leave the zone at 0.
    Valid(GivenCircle("C", {3, 4, 0}, 1));
    concentric.m_arrName.push_back("C");
    EXPECT_NEAR(Zone(concentric), 0, 1e-12) << "a third circle is not looked at";
}

TEST_F(FormTolerance, ConcentricityOfOneCircleCannotBeMade) {
    Valid(GivenCircle("A", {0, 0, 0}, 2));
    Pick(StepKind::MeasureConcentricity, {"A"});
    EXPECT_FALSE(ws.engine.CanFinishTeach());
    // Taken before the attempt, to show that a refused step leaves nothing behind in the list.
    const Names steps = ws.StepNames();
    EXPECT_FALSE(Teach(StepKind::MeasureConcentricity, {"A"}));
    EXPECT_EQ(ws.StepNames(), steps);
}

TEST_F(FormTolerance, ParallelismToTheFrameAxisKeepsTheSideOfEachPoint) {
    GivenTurnedFrame();
    // A line that crosses the frame's X axis: unsigned distances would fold it to half.
    GivenPoints({InFrame(0, -0.05), InFrame(0.5, 0), InFrame(1, 0.05)});
    CItem& step = *Teach(StepKind::MeasureParallelism, m_points);
    EXPECT_EQ(step.m_strRefName, "Datum");
    EXPECT_NEAR(step.m_arrResult[0].m_dActual, 0.1, 1e-12);

    GivenPoints({InFrame(0, -0.1), InFrame(0.5, 0), InFrame(1, 0.2)});
    EXPECT_NEAR(Zone(step), 0.3, 1e-12);

    // The step is not taught again: changing the frame is enough to turn the next run. The spread
    // is now taken along u, from -0.02 to 0.03.
    FrameStep{ws.Item("Datum")}.SetAxis(FrameAxis::Y);  // Now the frame's Y axis is the datum.
    GivenPoints({InFrame(-0.02, 0), InFrame(0.03, 0.5), InFrame(0.01, 1)});
    EXPECT_NEAR(Zone(step), 0.05, 1e-12);
}

TEST_F(FormTolerance, PerpendicularityIsMeasuredAcrossTheAlignmentAxis) {
    GivenTurnedFrame();
    GivenPoints({InFrame(-0.02, 0), InFrame(0.03, 0.5), InFrame(0.01, 1)});
    CItem& step = *Teach(StepKind::MeasurePerpendicularity, m_points);
    // Moves the first point from -0.02 to -0.04 along the frame's X axis, so the zone grows from
    // 0.05 to 0.03 + 0.04 = 0.07.
    GivenPoints({InFrame(-0.04, 0), InFrame(0.03, 0.5), InFrame(0.01, 1)});
    EXPECT_NEAR(Zone(step), 0.07, 1e-12);
}

TEST_F(FormTolerance, OneLineWithoutAFrameIsHeldAgainstTheMachinesAxes) {
    // An edge from (0, 0) to (0.02, 3) in the machine frame: its x spreads by 0.02, its y by 3.
    Valid(GivenEdge("Edge", {0, 0, 0}, {0.02, 3, 0}));
    const struct {
        StepKind kind;
        double zone;
    } cases[] = {
        {StepKind::MeasurePerpendicularity, 0.02},
        {StepKind::MeasureParallelism, 3},
    };
    // With no frame, perpendicularity takes the spread along the machine's X and parallelism the
    // spread along its Y.
    for (const auto& c : cases) {
        CItem& step = *Teach(c.kind, {"Edge"});
        EXPECT_EQ(step.m_strRefName, "MCS");
        EXPECT_NEAR(Zone(step), c.zone, 1e-9) << step.m_strName;
        EXPECT_EQ(step.m_wLight[0], 3) << "the edge's own points";
    }
}

TEST_F(FormTolerance, AnOrientationOfOnePointIsRefusedWithItsName) {
    GivenPoints({{1, 1, 0}});
    const std::pair<StepKind, std::string> cases[] = {
        {StepKind::MeasureParallelism, "Fail to calculate Measure Parallelism"},
        {StepKind::MeasurePerpendicularity, "Fail to calculate Measure Perpendicularity"},
        {StepKind::MeasureAngularity, "Fail to calculate Measure Angularity"},
    };
    // One point has no direction, so each kind must refuse, give its own name in the message and
    // add no step.
    for (const auto& [kind, message] : cases) {
        const Names steps = ws.StepNames();
        EXPECT_FALSE(Teach(kind, m_points));
        EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre(message));
        EXPECT_EQ(ws.StepNames(), steps);
    }
}

TEST_F(FormTolerance, AngularityTakesTheTaughtAngleAsItsNominal) {
    GivenTurnedFrame();
    // Along 40 degrees in the frame, off it by e, -2e and e: the fitted direction stays 40.
    constexpr double e = 0.01;
    const auto along = [](double t, double off) {
        const double c = std::cos(40 * kDegree), s = std::sin(40 * kDegree);
        return InFrame(t * c - off * s, t * s + off * c);
    };
    // The outer offsets are equal, so the fit has no slope against the 40 degree line. Teaching
    // stores that direction as nominal, and the zone is e + 2 e = 0.03.
    GivenPoints({along(0, e), along(1, -2 * e), along(2, e)});
    CItem& step = *Teach(StepKind::MeasureAngularity, m_points);
    EXPECT_NEAR(AngularityStep{step}.NominalAngle(), 40 * kDegree, 1e-12);
    EXPECT_NEAR(step.m_arrResult[0].m_dActual, 3 * e, 1e-12);

    GivenPoints({along(0, 2 * e), along(1, -2 * e), along(2, 2 * e)});
    EXPECT_NEAR(Zone(step), 4 * e, 1e-12);
    AngularityStep{step}.SetNominalAngle(0);  // Parallel to the frame's X axis.
    // A line fitted to these points would slope by 0.025. The zone of 0.35 - 0.1 = 0.25 comes out
    // only if the angle set by hand is used and not a new fit.
    GivenPoints({InFrame(0, 0.3), InFrame(1, 0.1), InFrame(2, 0.35)});
    EXPECT_NEAR(Zone(step), 0.25, 1e-12);
}

TEST_F(FormTolerance, ParallelismToADatumPlaneIsSigned) {
    Valid(GivenPlane("Base", 0, 0, 0));
    // One point lies below the plane and one above: -0.1 to 0.2 is a zone of 0.3, where unsigned
    // distances would give 0.1.
    GivenPoints({{0, 0, -0.1}, {1, 2, 0.2}});
    CItem& step = *Teach(StepKind::MeasureParallelism, {"Base", "P0", "P1"});
    EXPECT_NEAR(step.m_arrResult[0].m_dActual, 0.3, 1e-12);
    EXPECT_NEAR(Zone(*Teach(StepKind::MeasureParallelism, {"Base", "P1"})), 0, 1e-12);

    // With the plane's own list of names emptied and no point beside it, nothing is left to
    // measure.
    ws.engine.GetItem("Base")->m_arrName.clear();
    step.m_arrName = {"Base"};
    EXPECT_THAT(Run(step), IsEmpty()) << "a datum plane alone";
}

TEST_F(FormTolerance, RunoutIsTheRadialSpreadAboutTheFrameOrigin) {
    GivenTurnedFrame();
    GivenPoints(
        {InFrame(5.0, 0, 1), InFrame(0, 5.2, -2), InFrame(-4.9, 0, 0.5), InFrame(0, -5.1, 3)});
    // The radii about the frame's origin are 5.0, 5.2, 4.9 and 5.1, so the spread is 0.3. The
    // heights differ widely and must play no part.
    CItem& step = *Teach(StepKind::MeasureCircularRunout, m_points);
    EXPECT_NEAR(step.m_arrResult[0].m_dActual, 0.3, 1e-12);
    GivenPoints({InFrame(5.0, 0), InFrame(0, 5.0), InFrame(-5.0, 0), InFrame(0, -5.0)});
    EXPECT_NEAR(Zone(step), 0, 1e-12);
}

TEST_F(FormTolerance, RunoutIsMeasuredOverTwoPointsThoughTeachingAsksForThree) {
    GivenTurnedFrame();
    GivenPoints({InFrame(5.0, 0), InFrame(0, 5.2), InFrame(-4.9, 0)});
    CItem& step = *Teach(StepKind::MeasureCircularRunout, m_points);
    // Names are cut after teaching, since teaching wants three. Radii of 5.0 and 5.2 still give a
    // spread of 0.2.
    step.m_arrName = {"P0", "P1"};
    EXPECT_NEAR(Zone(step), 0.2, 1e-12);
    EXPECT_EQ(step.m_wLight[0], 2);
    step.m_arrName = {"P0"};
    EXPECT_THAT(Run(step), IsEmpty()) << "one point is not a circle tool";
}

TEST_F(FormTolerance, RunoutOfOneCircleToolNeedsItsEdgePoints) {
    CItem& tool = Valid(GivenCircle("Tool", {}, 2));
    tool.Set(KindBit::CircleTool);
    // Two edge points are too few, so teaching is refused with a message of its own; the four set
    // below are enough.
    WithEdgePoints(tool, {{1, 0, 0}, {-1, 0, 0}});
    EXPECT_FALSE(Teach(StepKind::MeasureCircularRunout, {"Tool"}));
    EXPECT_THAT(ws.desktop.TakeMessages(),
                ElementsAre("Please check Export option when using circle tool"));

    // A circle of radius 1 whose centre is 0.1 off the axis: 2 e.
    WithEdgePoints(tool, {{1.1, 0, 0}, {0.1, 1, 0}, {-0.9, 0, 0}, {0.1, -1, 0}});
    GivenFrame("Axis", {}, {1, 0, 0});
    // Radii about the axis run from 0.9 to 1.1. The other two points lie at about 1.005, between
    // these, and do not widen the zone.
    CItem& step = *Teach(StepKind::MeasureCircularRunout, {"Tool"});
    EXPECT_NEAR(step.m_arrResult[0].m_dActual, 0.2, 1e-12);
}

TEST_F(FormTolerance, ASourceWithoutDataOfThisRunGivesNoResult) {
    Valid(GivenCircle("A", {0, 0, 0}, 2)).m_dValue[1] = 0.003;
    Valid(GivenCircle("B", {0.01, 0, 0}, 1));
    Valid(GivenEdge("Edge", {0, 0, 0}, {3, 1, 0}));
    Valid(GivenPlane("Base", 0, 0, 0));
    GivenPoints({{0, 0, 0}, {1, 1, 0.1}, {2, 0, 0}, {3, 2, 0.2}, {5, 1, 0}});
    const std::pair<StepKind, Names> cases[] = {
        {StepKind::MeasureCircularity, {"A"}},
        {StepKind::MeasureConcentricity, {"A", "B"}},
        {StepKind::MeasureStraightness, m_points},
        {StepKind::MeasurePerpendicularity, m_points},
        {StepKind::MeasureAngularity, m_points},
        {StepKind::MeasureFlatness, m_points},
        {StepKind::MeasureStraightness, {"Edge"}},
        {StepKind::MeasureParallelism, {"Edge"}},
        {StepKind::MeasureParallelism, {"Base", "P1", "P2"}},
        {StepKind::MeasurePosition, {"B"}},
    };
    for (const auto& [kind, sources] : cases) {
        CItem* taught = Teach(kind, sources);
        ASSERT_TRUE(taught) << ItemNameOf(kind) << " of " << sources.size();
        CItem& step = *taught;
        // Only the first source loses its validity. Four of the five points would still do for a
        // straight line, yet the step must give nothing. The source is made valid again below
        // because later cases share it.
        ws.Item(sources[0]).SetValid(false);
        EXPECT_THAT(Run(step), IsEmpty()) << step.m_strName;
        EXPECT_FALSE(step.IsValid());
        ws.Item(sources[0]).SetValid(true);
        EXPECT_THAT(Run(step), SizeIs(1));
    }
}

TEST_F(FormTolerance, TheZoneIsJudgedAgainstItsPlusToleranceAlone) {
    GivenPoints({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    CItem& step = *Teach(StepKind::MeasureStraightness, m_points, [](CItem& item) {
        item.m_arrResult[0].m_dPlus = 0.7;
        item.m_arrResult[0].m_dMinus = 0.5;
    });
    EXPECT_TRUE(step.Succeeded());
    // Teaching clears the minus tolerance of 0.5. The zone of 2/3 passes against 0.7, and the zone
    // of 1 in the next run fails.
    EXPECT_EQ(step.m_arrResult[0].m_dMinus, 0);
    GivenPoints({{0, 0, 0}, {1, 1.5, 0}, {2, 0, 0}});
    const auto listed = Run(step);
    ASSERT_THAT(listed, SizeIs(1));
    EXPECT_FALSE(listed[0].Passed());
    EXPECT_FALSE(step.Succeeded());
}

TEST_F(FormTolerance, EachKindOffersFinishingOnceItHasEnough) {
    Valid(GivenCircle("A", {0, 0, 0}, 2));
    Valid(GivenEdge("Edge", {0, 0, 0}, {3, 1, 0}));
    CItem& tool = Valid(GivenCircle("Tool", {}, 2));
    tool.Set(KindBit::CircleTool);
    // Four points, so that m_points is just enough for a custom measure and three is one short.
    GivenPoints({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 3, 0}});
    const Names three(m_points.begin(), m_points.begin() + 3);
    const struct {
        StepKind kind;
        Names picks;
        bool canFinish, canAdd;
    } cases[] = {
        {StepKind::MeasureCircularity, {}, false, true},
        {StepKind::MeasureCircularity, {"A"}, true, false},
        {StepKind::MeasureStraightness, {"Edge"}, true, false},
        {StepKind::MeasureStraightness, {"P0"}, false, true},
        {StepKind::MeasureStraightness, three, true, true},
        {StepKind::MeasureParallelism, {"Edge"}, true, false},
        {StepKind::MeasureCircularRunout, {"Tool"}, true, true},
        {StepKind::MeasureCircularRunout, {"P0"}, false, true},
        {StepKind::MeasureCircularRunout, three, true, true},
        {StepKind::MeasureCustom, three, false, true},
        {StepKind::MeasureCustom, m_points, true, true},
        {StepKind::MeasurePosition, {"A"}, true, false},
    };
    // A single circle or line completes some kinds and closes them to more picks, while kinds
    // built from points stay open once they have enough. Going back to Idle ends each teaching
    // before the next pick.
    for (const auto& c : cases) {
        Pick(c.kind, c.picks);
        EXPECT_EQ(ws.engine.CanFinishTeach(), c.canFinish) << ItemNameOf(c.kind) << c.picks.size();
        EXPECT_EQ(ws.engine.CanAddTeachItem(), c.canAdd) << ItemNameOf(c.kind) << c.picks.size();
        ws.engine.SetMode(WorkMode::Idle);
    }
}

TEST_F(FormTolerance, InTheCmmFormOnlyShownResultsJudgeTheStep) {
    UseCmmForm();
    Valid(GivenCircle("A", {0, 0, 0}, 2));
    Valid(GivenCircle("B", {0.01, 0, 0}, 1));
    CItem& step = *Teach(StepKind::MeasureConcentricity, {"A", "B"},
                         [](CItem& item) { item.m_arrResult[0].m_dPlus = 0.01; });
    EXPECT_FALSE(step.Succeeded());
    // The zone of 0.02 is over the limit of 0.01 while it is shown. Once hidden it is neither
    // listed nor judged, so the same step succeeds.
    step.m_arrResult[0].SetOutput(OutputFlag::Shown, false);
    EXPECT_THAT(Run(step), IsEmpty());
    EXPECT_TRUE(step.Succeeded());
}

TEST_F(FormTolerance, InTheCmmFormOnlyZonesAboutALineOrAShapeGiveTheCorrectedMainValue) {
    UseCmmForm();
    GivenTurnedFrame();
    Valid(GivenPlane("Base", 0, 0, 0));
    GivenPoints({InFrame(5.0, 0, -0.1), InFrame(0, 5.2, 0.2), InFrame(-4.9, 0), InFrame(0, -5.1)});
    for (const auto& [name, at] :
         {std::pair{"S0", CDPoint{0, 0, 0}}, {"S1", {1, 1, 0}}, {"S2", {2, 0, 0}}})
        Valid(GivenPoint(name, at));
    const struct {
        StepKind kind;
        Names sources;
        double zone;
        bool corrected;
    } cases[] = {
        {StepKind::MeasureParallelism, {"Base", "P0", "P1"}, 0.3, false},
        {StepKind::MeasureCircularRunout, m_points, 0.3, false},
        {StepKind::MeasureStraightness, {"S0", "S1", "S2"}, 2.0 / 3, true},
    };
    // The factor doubles the result's actual value in all three cases, but m_dData1 takes the
    // doubled value for straightness alone. The plus tolerance of 2 keeps the largest, 4/3, within
    // limits.
    for (const auto& c : cases) {
        CItem* taught = Teach(c.kind, c.sources, [](CItem& item) {
            item.m_arrResult[0].m_dFactor = 2;
            item.m_arrResult[0].m_dPlus = 2;
        });
        ASSERT_TRUE(taught) << ItemNameOf(c.kind);
        CItem& step = *taught;
        ASSERT_THAT(Run(step), SizeIs(1)) << step.m_strName;
        EXPECT_NEAR(step.m_arrResult[0].m_dActual, 2 * c.zone, 1e-9) << step.m_strName;
        EXPECT_NEAR(step.m_dData1, c.corrected ? 2 * c.zone : c.zone, 1e-9) << step.m_strName;
        EXPECT_TRUE(step.Succeeded());
    }
}

TEST_F(FormTolerance, WithoutToleranceDialogsTheStepIsAddedAtOnce) {
    ws.Control().tolerancing = false;
    GivenPoints({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    bool asked = false;
    // The callback that would set tolerances must not run, so the step keeps its starting limit,
    // which is below the zone of 2/3, and fails.
    CItem& step = *Teach(StepKind::MeasureStraightness, m_points, [&](CItem&) { asked = true; });
    EXPECT_FALSE(asked);
    EXPECT_LT(step.m_arrResult[0].m_dPlus, 2.0 / 3);
    EXPECT_FALSE(step.Succeeded()) << "judged against the tolerance it starts with";
}

}  // namespace
}  // namespace kep
