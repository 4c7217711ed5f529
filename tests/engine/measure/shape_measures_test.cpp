/*
 * Teaches the shape steps on sources of known geometry and checks what each one reports, keeps and
 * draws. Most tests place points, teach a step, move the same points and run the step again, so
 * nominals come from the first position and actuals from the second. Places are written relative
 * to kAt: results in machine coordinates contain it, and the drawing helper takes it off again.
 * The fixture starts in the coordinate-measuring form, where steps carry several results, and
 * tests of the one-result form switch it off. The last test measures a simulated edge through
 * several cameras and holds the errors to limits in pixels.
 */
#include "engine/measure/shapes/auto_ball_step.h"
#include "engine/measure/shapes/cone_measure_step.h"
#include "engine/measure/shapes/cylinder_measure_step.h"
#include "engine/measure/shapes/ellipse_measure_step.h"
#include "engine/measure/shapes/line_measure_step.h"
#include "engine/measure/shapes/point_measure_step.h"
#include "engine/measure/shapes/sphere_measure_step.h"
#include "sim/literals.h"
#include "tests/kit/engine/exact_shapes.h"
#include "tests/kit/engine/image_tools.h"
#include "tests/kit/engine/measure_fixture.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The helpers keep the names of the points stable between calls, which is what lets a taught step
// be run again on moved sources. Every test starts in the coordinate-measuring form; choices and
// the number of results depend on it.
class ShapeMeasure : public MeasureFixture {
protected:
    ShapeMeasure() { UseCmmForm(); }

    /// Named P0, P1 and so on; those that exist are moved.
    Names Place(const std::vector<CDPoint>& points) {
        Names names;
        for (const CDPoint& point : points) {
            // The name comes from the size before the push, so the first point is P0. A second
            // call moves the points it lists and leaves further ones where they are; steps taught
            // earlier on the same names see the move at their next run.
            names.push_back("P" + std::to_string(names.size()));
            if (ws.engine.GetItem(names.back()))
                Move(names.back(), point);
            else
                GivenPoint(names.back(), point);
        }
        return names;
    }
    Names PlaceBall(const CDPoint& c, double r) {
        // Four points on the circle at the height of the centre and the pole above it, in that
        // order, so P4 is the single point outside the plane of the others.
        const CDPoint x{r, 0, 0}, y{0, r, 0}, z{0, 0, r};
        return Place({c + x, c - x, c + y, c - y, c + z});
    }
    /// Its X runs along the machine's Y, so that (x, y) about `kAt` becomes (y - 1, 1 - x).
    void GivenTurnedDatum(const std::string& name = "Datum") {
        GivenPoint("First", {});
        // The origin is at (1, 1) and X points along the machine's Y. A point at (3, 2) thus reads
        // (1, -2).
        GivenFrame(name, {1, 1, 0}, {1, 2, 0});
    }
    static CDPoint Drawn(int number, const CItem& item) {
        // Takes a numbered point of the step's figure and makes it relative to kAt, like the
        // places the tests write.
        CDPoint point;
        point.GetDraw(number, item);
        return point - kAt;
    }
    /// Where the figure's turns about x, then y, then z, in degrees, take its own z axis.
    static CDPoint DrawnAxis(const CItem& item) {
        CDPoint turns;
        turns.GetDraw(3, item);
        const double a = turns.x * kPi / 180;
        const double b = turns.y * kPi / 180;
        // Each turn is about the figure's own axes as already turned, so the last one, about z,
        // leaves the z axis where it is and is not read. A turn of 90 about x alone gives (0, -1,
        // 0).
        return {std::sin(b), -std::sin(a) * std::cos(b), std::cos(a) * std::cos(b)};
    }
};

TEST_F(ShapeMeasure, APointIsTheMeanOfItsSourcesInItsFrame) {
    GivenTurnedDatum("MCS2");
    GivenPoint("A", {0, 0, 0});
    GivenBuffer("Cloud", {{1, 4, 6}, {3, 4, 6}});
    // The cloud counts as one source with its mean (2, 4, 6), not as two points. With A at 0 the
    // mean is (1, 2, 3), which reads (1, 0, 3) in the datum; three equal points would have given 4
    // for z.
    CItem& step = *Teach(StepKind::MeasurePoint, {"A", "Cloud"});
    EXPECT_THAT(Each(step.m_arrResult, &CResult::m_dNominal), Near({1, 0, 3}));

    // The mean becomes (3, 2, 3) and reads (1, -2, 3), so Y alone is off. The figure is still
    // drawn at the machine's (3, 2, 3).
    Move("A", {4, 0, 0});
    const auto listed = Run(step);
    EXPECT_THAT(Actuals(listed), Near({1, -2, 3}));
    EXPECT_THAT(Each(listed, &CResult::m_wPass), ElementsAre(1, 0, 1));
    EXPECT_FALSE(step.Succeeded());
    EXPECT_TRUE(IsAt(Drawn(1, step), {3, 2, 3}, 1e-5));
}

TEST_F(ShapeMeasure, APointKeepsTheNominalThatWasTyped) {
    GivenPoint("A", {});
    CItem& step = *Teach(StepKind::MeasurePoint, {"A"},
                         [](CItem& item) { item.m_arrResult[0].m_dNominal = kAt.x + 1; });
    // The hook typed a nominal 1 beyond where A lies, so an unmoved part fails.
    EXPECT_FALSE(Run(step)[0].Passed());
    // Overwriting the shown nominal after teaching does not last: the run still judges against the
    // typed one, which is where A is moved to next.
    step.m_arrResult[0].m_dNominal = 0;
    Move("A", {1, 0, 0});
    EXPECT_TRUE(Run(step)[0].Passed());
}

TEST_F(ShapeMeasure, ACreatedPointTakesItsNominalsAndTheDefaultTolerances) {
    ws.Control().defaultPlus = 0.25;
    ws.Control().defaultMinus = 0.5;
    GivenPoint("A", {});
    const auto& results = Create(StepKind::MeasurePoint, {"A"})->m_arrResult;
    // With no dialog to confirm them, a created step finds its nominals and tolerances by itself.
    // The last of the three minus tolerances is 0 and not the default.
    EXPECT_THAT(Each(results, &CResult::m_dBaseNominal), Near({kAt.x, kAt.y, kAt.z}));
    EXPECT_THAT(Each(results, &CResult::m_dPlus), Near({0.25, 0.25, 0.25}));
    EXPECT_THAT(Each(results, &CResult::m_dMinus), Near({0.5, 0.5, 0}));
    // Without sources there is nothing to measure, and no step is created.
    EXPECT_FALSE(Create(StepKind::MeasurePoint, {}));
}

TEST_F(ShapeMeasure, AShiftMovesAPointStepBackByTheOffsetOnEveryAxis) {
    GivenPoint("A", {1, 1, 1});
    CItem& step = *Teach(StepKind::MeasurePoint, {"A"});
    CDPoint before = PointOf(step);
    // Teaching from a plain point gives no fourth value worth checking, so one is put in: 10 - 4
    // leaves 6.
    before.w = 10;
    before.SetPoint(step);
    EXPECT_TRUE(HandlerOf(step).Shift(step, {1, 2, 3, 4}, 0));
    const CDPoint after = PointOf(step);
    EXPECT_TRUE(IsAt(after, before - CDPoint{1, 2, 3}, 1e-12));
    EXPECT_DOUBLE_EQ(after.w, 6);
}

TEST_F(ShapeMeasure, EachPointOfABatchTakesItsOwnPlaceAsNominal) {
    // Closer in X than a nominal is told apart from the one before.
    GivenPoint("A", {0, 0, 0});
    GivenPoint("B", {0.0005, 4, 0});
    int dialogs = 0;
    // Counts the dialogs and accepts each. The batch shows one dialog for its two steps.
    ws.engine.onSetup = [&](CItem&) { return ++dialogs > 0; };
    ws.engine.AddSelection(ws.engine.FindItem("A"));
    ws.engine.AddSelection(ws.engine.FindItem("B"));
    ASSERT_TRUE(ws.engine.TeachSelection(StepKind::MeasurePoint));
    EXPECT_EQ(dialogs, 1);
    // The second step must take B's own X, although it differs from A's by only 0.0005. Reusing
    // the first step's nominals whenever they are close would give kAt.x.
    EXPECT_THAT(Each(LastStep().m_arrResult, &CResult::m_dNominal),
                Near({kAt.x + 0.0005, kAt.y + 4, kAt.z}));
}

TEST_F(ShapeMeasure, APlaneReportsInItsFrameAndIsKeptInMachineCoordinates) {
    GivenTurnedDatum();
    const Names corners = Place({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}});
    CItem& step = *Teach(StepKind::MeasurePlane, corners, ShowAllResults);
    // Flat and level: the form is 0, and the normal lies along Z, so its angles to the datum's X
    // and Y are 0.
    EXPECT_THAT(Actuals(Run(step)), Near({0, 0, 0, kHalfPi}));

    // It rises by 3 in 4 along the machine's X, and is twisted by 0.05 along its normal.
    const CDPoint twist = CDPoint{-0.6, 0, 0.8} * 0.05;
    // The corners are pushed off the tilted plane by 0.05, alternately to one side and the other,
    // which cannot tilt or shift the fitted plane. The flatness expected is the largest distance
    // to one side, 0.05, not the full spread of 0.1. The normal (-0.6, 0, 0.8) has no part along
    // the datum's X, hence the 0 there.
    Place({twist, CDPoint{4, 0, 3} - twist, CDPoint{4, 4, 3} + twist, CDPoint{0, 4, 0} - twist});
    const auto expected = Near({0.05, 0, -std::asin(0.6), std::asin(0.8)});
    EXPECT_THAT(Actuals(Run(step)), expected);
    EXPECT_FALSE(step.Succeeded());
    EXPECT_TRUE(IsAt(PointOf(step), kAt + CDPoint{2, 2, 1.5}));
    // (8, -5, 6) lies well outside the corners but satisfies z = 0.75 x, so the plane is checked
    // as kept in machine coordinates and not in the datum.
    EXPECT_NEAR(PlaneOf(step).Distance(kAt + CDPoint{8, -5, 6}), 0, 1e-9);
    // The patch reaches the extreme x and y of the points and lies on the fitted plane: the twist
    // moves x to 4 + 0.03, and 0.75 * 4.03 is 3.0225.
    EXPECT_TRUE(IsAt(Drawn(2, step), {4.03, 4, 3.0225}, 1e-5));

    CItem& copy = *Teach(StepKind::MeasurePlane, {step.m_strName});
    EXPECT_THAT(Actuals(Run(copy)), expected);
    // A plane taken over from another step reports the same values but draws no second patch.
    EXPECT_EQ(copy.m_Draw.m_wType, EntityType::None);
}

TEST_F(ShapeMeasure, ALineInSpaceReportsStraightnessAndMachineAngles) {
    GivenTurnedDatum();
    CItem& step =
        *Teach(StepKind::MeasureLine3D, Place({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}), ShowAllResults);
    EXPECT_TRUE(IsAt(Drawn(2, step), {0, 0, 0}, 1e-5) && IsAt(Drawn(3, step), {2, 0, 0}, 1e-5));

    // The middle point is 0.3 off the line through the other two. The fit passes at y 0.1, leaving
    // 0.1, 0.2 and 0.1, so the straightness is 0.2.
    Place({{0, 0, 0}, {3, 0.3, 4}, {6, 0, 8}});
    // The direction is (0.6, 0, 0.8) in the machine, and its angles are reported there although a
    // turned datum is in force; in the datum the X angle would be a right angle.
    EXPECT_THAT(Actuals(Run(step)), Near({0.2, std::acos(0.6), kHalfPi, std::acos(0.8)}));
    EXPECT_FALSE(step.Succeeded());

    const std::string line = step.m_strName;
    // The fitted line passes (0, 0.1, 0), from which this point is 2.1 - 0.1 = 2 away. A later
    // step therefore works with the fitted line and not with the first point.
    GivenPoint("Beside", {0, 2.1, 0});
    EXPECT_NEAR(Teach(StepKind::MeasureDistance, {line, "Beside"})->m_dValue[0], 2, 1e-9);
}

TEST_F(ShapeMeasure, ALineIsTakenOverJoinedOrFittedAndReportsItsPositionInItsFrame) {
    GivenTurnedDatum();
    // Both tools have a middle point that is 0.1 high, so a line through all six points can be
    // told from one that joins the tools' ends.
    WithEdgePoints(GivenEdge("Left", {0, 0, 0}, {2, 0, 0}), {{0, 0, 0}, {1, 0.1, 0}, {2, 0, 0}});
    WithEdgePoints(GivenEdge("Right", {3, 0, 0}, {5, 0, 0}), {{3, 0, 0}, {4, 0.1, 0}, {5, 0, 0}});
    Given("Ruled", {KindBit::Line, KindBit::Point}, {1, 2, 3});
    CDLine ruled;
    ASSERT_TRUE(ruled.Fit(kAt, kAt + CDPoint{1, 1, 0}, ProjectionPlane::XY));
    ruled.SetLine(ws.Item("Ruled"));
    // A value no fit of this line could give, so it shows that the straightness is taken over from
    // the source.
    ws.Item("Ruled").m_dValue[LineMeasureStep::kStraightness] = 0.004;
    GivenPoint("Start", {0, 0, 0});
    GivenPoint("End", {4, 3, 0});
    GivenPoint("Peak", {1, 0.3, 0});
    GivenPoint("Foot", {2, 0, 0});
    // The last argument is the diameter: 12 makes the radius 6 used for the tangent below.
    GivenCircle("Boss", {10, 0, 0}, 12);
    GivenCircle("Near", {0, 0, 0}, 10);
    GivenCircle("Far", {25, 0, 0}, 10);
    // Chooses which pair the sources form and how the line touches a circle, on top of showing
    // every result.
    const auto touching = [](SourcePair pair, Contact contact) {
        return [=](CItem& item) {
            ShowAllResults(item);
            LineMeasureStep{item}.SetPair(pair);
            LineMeasureStep{item}.SetCircleContact(contact);
        };
    };
    const auto resting = [](CItem& item) {
        ShowAllResults(item);
        LineMeasureStep{item}.SetSitting(true);
    };
    // A rising line makes a negative angle with X.
    const struct {
        const char* what;
        Names sources;
        Settings settings;
        std::vector<double> results;  // Angles with X and Z, straightness, position in the datum.
    } cases[] = {
        {"one line", {"Ruled"}, ShowAllResults, {-kQuarterPi, 0, 0.004, 1, 0, 3}},
        {"two points", {"Start", "End"}, ShowAllResults, {-std::atan(0.75), 0, 0, 0.5, -1, 0}},
        {"two tools", {"Left", "Right"}, ShowAllResults, {0, 0, 0.2 / 3, -1 + 0.2 / 6, -1.5, 0}},
        // The tangent from (0, 0) touches the circle of radius 6 about (10, 0) at (6.4, 4.8).
        {"a point and a circle",
         {"Start", "Boss"},
         touching(SourcePair::PointCircle, Contact::TangentLeft),
         {-std::atan(0.75), 0, 0, 1.4, -2.2, 0}},
        {"two circles",
         {"Near", "Far"},
         touching(SourcePair::TwoCircles, Contact::OuterTangentLeft),
         {0, 0, 0, 4, -11.5, 0}},
        {"too few to rest", {"Start", "Peak", "Foot"}, resting, {0, 0, 0.2, -0.9, 0, 0}},
    };
    for (const auto& [what, sources, settings, results] : cases) {
        SCOPED_TRACE(what);
        CItem& step = *Teach(StepKind::MeasureLine, sources, settings);
        const auto actuals = Actuals(Run(step));
        ASSERT_EQ(actuals.size(), LineMeasureStep::kResultCount);
        // The second result, the angle with Y, is left out of the table.
        EXPECT_THAT(
            (std::vector{actuals[0], actuals[2], actuals[3], actuals[4], actuals[5], actuals[6]}),
            Near(results));
        // Turns the reported position back out of the datum, x = 1 - Y and y = X + 1, and finds
        // the point the step keeps in machine coordinates.
        EXPECT_TRUE(IsAt(PointOf(step) - kAt, {1 - results[4], results[3] + 1, results[5]}));
        EXPECT_TRUE(step.Has(KindBit::Line) && step.IsValid());
    }
}

TEST_F(ShapeMeasure, AContactLineRestsOnEitherSideAndJudgesTheStraightnessOfAllPoints) {
    WithEdgePoints(GivenEdge("Left", {0, 0, 0}, {2, 0, 0}), {{0, 0, 0}, {1, 0.1, 0}, {2, 0, 0}});
    WithEdgePoints(GivenEdge("Right", {3, 0, 0}, {5, 0, 0}), {{3, 0, 0}, {4, 0.1, 0}, {5, 0, 0}});
    for (const auto& [side, height] :
         {std::pair{SittingSide::Low, 0.0}, {SittingSide::High, 0.1}}) {
        // The step is taught anew for each side on the same two tools: the low side touches the
        // four points at 0, the high side the two at 0.1.
        CItem& step = *Teach(StepKind::MeasureLine, {"Left", "Right"}, [side](CItem& item) {
            ShowAllResults(item);
            LineMeasureStep line{item};
            line.SetSitting(true);
            line.SetAxis(LineAxis::X);
            line.SetSide(side);
        });
        const auto actuals = Actuals(Run(step));
        // The straightness is 0.1, the full distance from the resting line to the points on the
        // far side. A least-squares line through the same points would report 0.2 / 3.
        EXPECT_THAT(std::vector(actuals.begin(), actuals.begin() + 4), Near({0, kHalfPi, 0, 0.1}));
        // Measured at x = 7, beyond the last point, so a small error in direction would show as
        // well.
        EXPECT_NEAR(LineOf(step).Distance(kAt + CDPoint{7, height, 0}), 0, 1e-9);
        EXPECT_NEAR(actuals[LineMeasureStep::kY], kAt.y + height, 1e-9);
    }
}

TEST_F(ShapeMeasure, AContactLineTouchesOnePointOfEachHalfOnItsSide) {
    // Worked by hand. Below, the first pass rests on (1, -1) and (5, -0.5), the second and the
    // rest on (2, -0.9) and (5, -0.5); above, every pass rests on (0, 0.5) and (4, 0.9).
    const double heights[] = {0.5, -1.0, -0.9, 0.4, 0.9, -0.5, -0.1, 0.2};
    std::vector<CDPoint> row;
    // The x of each point is its place in the row, 0 to 7, so the halves are the points 0 to 3 and
    // 4 to 7.
    for (const double y : heights)
        row.push_back({static_cast<double>(row.size()), y, 0});
    const Names points = Place(row);
    // Below, the line through (1, -1) and (5, -0.5) has y -0.875 at x 2, and the point there is
    // lower, at -0.9. It takes over in the second pass, giving the slope 0.4 / 3 and the middle
    // (3.5, -0.7). Stopping after one pass would give the slope 0.125.
    const struct {
        SittingSide side;
        double slope;
        CDPoint middle;
    } cases[] = {{SittingSide::Low, 0.4 / 3, {3.5, -0.7, 0}},
                 {SittingSide::High, 0.1, {2, 0.7, 0}}};
    for (const auto& c : cases) {
        CItem& step = *Teach(StepKind::MeasureLine, points, [&](CItem& item) {
            LineMeasureStep line{item};
            line.SetSitting(true);
            line.SetAxis(LineAxis::X);
            line.SetSide(c.side);
        });
        EXPECT_NEAR(Actuals(step.m_arrResult)[LineMeasureStep::kAngleX], -std::atan(c.slope), 1e-9);
        EXPECT_TRUE(IsAt(PointOf(step) - kAt, c.middle, 1e-9));
    }
}

TEST_F(ShapeMeasure, ALineIsDrawnBetweenItsTwoPointsOrAcrossTheSpanOfItsPoints) {
    const struct {
        const char* what;
        std::vector<CDPoint> points;
        CDPoint from, to;
    } cases[] = {
        {"two points", {{0, 0, 0}, {4, 3, 0}}, {0, 0, 0}, {4, 3, 0}},
        // Fitted to y = 0.1, drawn from the least X to the greatest.
        {"shallow", {{0, 0, 0}, {2, 0.3, 0}, {4, 0, 0}}, {0, 0.1, 0}, {4, 0.1, 0}},
        // Fitted to x = 0.1, drawn from the least Y to the greatest.
        {"steep", {{0, 0, 0}, {0.3, 2, 0}, {0, 4, 0}}, {0.1, 0, 0}, {0.1, 4, 0}},
    };
    for (const auto& [what, points, from, to] : cases) {
        SCOPED_TRACE(what);
        // The first case uses two points and the others three; placing again moves the points of
        // the lines taught before, but those are not run again.
        CItem& step = *Teach(StepKind::MeasureLine, Place(points));
        EXPECT_EQ(step.m_Draw.m_wType, EntityType::Line);
        EXPECT_TRUE(IsAt(Drawn(2, step), from, 1e-5) && IsAt(Drawn(3, step), to, 1e-5));
        // The size of the figure is half its length: 2.5 for the line from (0, 0) to (4, 3).
        EXPECT_NEAR(step.m_Draw.m_dSize, from.Distance(to, ProjectionPlane::XY) / 2, 1e-9);

        // A line taken over is drawn as its source is.
        const CItem& copy = *Teach(StepKind::MeasureLine, {step.m_strName});
        EXPECT_TRUE(IsAt(Drawn(2, copy), from, 1e-5) && IsAt(Drawn(3, copy), to, 1e-5));
    }
}

TEST_F(ShapeMeasure, ALineFollowsThePartFillsOnlyTheResultsItHasAndCanBeCreated) {
    CItem& step = *Teach(StepKind::MeasureLine, Place({{0, 0, 0}, {4, 0, 0}}), ShowAllResults);
    EXPECT_THAT(Each(step.m_arrResult, &CResult::m_strTitle),
                ElementsAre("X Angle", "Y Angle", "Z Angle", "Straightness", "X", "Y", "Z"));
    // One end rises by 0.004 over a length of 4, so the angle changes by 0.001 and the middle by
    // 0.002.
    Place({{0, 0, 0}, {4, 0.004, 0}});
    const auto listed = Run(step);
    EXPECT_NEAR(listed[LineMeasureStep::kAngleX].m_dDeviation, 0.001, 1e-6);
    EXPECT_NEAR(listed[LineMeasureStep::kY].m_dDeviation, 0.002, 1e-9);

    // A step may hold fewer results than the full seven, and a run has to stop at those it has.
    step.m_arrResult.resize(2);
    EXPECT_EQ(Run(step).size(), 2);

    // A line created without a dialog still gets the full set of results, with the middle of its
    // points as nominal position.
    CItem* created = Create(StepKind::MeasureLine, {"P0", "P1"});
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->m_arrResult.size(), LineMeasureStep::kResultCount);
    EXPECT_NEAR(created->m_arrResult[LineMeasureStep::kX].m_dBaseNominal, kAt.x + 2, 1e-9);
    EXPECT_TRUE(created->IsValid());
}

TEST_F(ShapeMeasure, ACylinderFollowsThePartAndListsItsAxisOnlyInTheCoordinateForm) {
    // Touched three times at each of three heights, upright with diameter 2, and then lying along
    // the machine's X.
    const auto shell = [](const CDPoint& foot, const CDPoint& axis, double radius) {
        // Each level is turned on by 0.3 against the one below, so the touches do not stand in
        // straight columns. The result is nine points, three to a level.
        std::vector<CDPoint> points;
        for (int level = 0; level < 3; ++level)
            for (const CDPoint& point : Ring(foot + axis * level, axis, radius, 3, 0.3 * level))
                points.push_back(point);
        return points;
    };
    const Names sources = Place(shell({1, 2, 0}, {0, 0, 1}, 1));
    // Five points are too few for a cylinder, so teaching gives no step.
    EXPECT_EQ(Teach(StepKind::MeasureCylinder, {sources.begin(), sources.begin() + 5}), nullptr);
    CItem& step = *Teach(StepKind::MeasureCylinder, sources, ShowAllResults);
    EXPECT_THAT(Actuals(Run(step)), Near({2, kHalfPi, kHalfPi, 0}, 1e-6));
    EXPECT_TRUE(step.Has(KindBit::Cylinder) && step.Has(KindBit::Fitted));

    // The same nine points now describe a cylinder of diameter 2.5 lying along X: its angle with X
    // drops to 0 and those with Y and Z are right angles.
    Place(shell({-3, 1, 4}, {1, 0, 0}, 1.25));
    EXPECT_THAT(Actuals(Run(step)), Near({2.5, 0, kHalfPi, kHalfPi}, 1e-6));
    // (7, 1, 4) is on the new axis but outside the touched part, so the direction is checked along
    // with the position.
    EXPECT_NEAR(AxisOf(step).Distance(kAt + CDPoint{7, 1, 4}), 0, 1e-6);
    EXPECT_FALSE(step.Succeeded());
    // Even with the reach set to 0 the figure has to come out as a cylinder with the measured
    // radius and direction.
    CylinderMeasureStep{step}.SetReach(0);
    HandlerOf(step).Draw(step);
    EXPECT_EQ(step.m_Draw.m_wType, EntityType::Cylinder);
    CDPoint drawnRadius;
    drawnRadius.GetDraw(2, step);
    EXPECT_NEAR(drawnRadius.x, 1.25, 1e-6);
    // An axis may come out pointing either way, so only the size of its X part is checked.
    EXPECT_NEAR(std::abs(DrawnAxis(step).x), 1, 1e-6);

    // The points still lie as moved, so the one result of the plain form is the diameter 2.5.
    UseCmmForm(false);
    CItem& plain = *Teach(StepKind::MeasureCylinder, sources);
    EXPECT_THAT(Actuals(Run(plain)), Near({2.5}, 1e-6));
}

TEST_F(ShapeMeasure, AConeReportsItsAngleAndApexAndKeepsItsAxisForLaterSteps) {
    // Three sections under an apex at (1, 2, 5), opening 60 degrees in all.
    std::vector<CDPoint> points;
    // The radius at each depth is depth * tan(30 degrees), half the opening on either side of the
    // axis. Each ring also starts at another angle.
    for (const double depth : {1.0, 2.0, 3.0})
        for (const CDPoint& point :
             Ring({1, 2, 5 - depth}, {0, 0, 1}, depth * std::tan(kPi / 6), 3, depth))
            points.push_back(point);
    const Names sources = Place(points);
    EXPECT_EQ(Teach(StepKind::MeasureCone, {sources.begin(), sources.begin() + 5}), nullptr);
    CItem& step = *Teach(StepKind::MeasureCone, sources, ShowAllResults);
    const auto actuals = Actuals(Run(step));
    ASSERT_EQ(actuals.size(), ConeMeasureStep::kResultCount);
    // In order: the opening, 60 degrees as kPi / 3, the apex in machine coordinates, and the
    // axis's angles with X and Y. Results beyond the sixth are not compared here.
    EXPECT_THAT(std::vector(actuals.begin(), actuals.begin() + 6),
                Near({kPi / 3, kAt.x + 1, kAt.y + 2, kAt.z + 5, kHalfPi, kHalfPi}, 1e-9));
    EXPECT_TRUE(step.Has(KindBit::Cone));

    GivenPoint("Aside", {4, 6, 0});
    // The axis stands at (1, 2), and (4, 6) is 3 and 4 away from it, so the distance is 5. It is
    // taken from the axis, not from the apex, which lies 5 higher.
    EXPECT_NEAR(Teach(StepKind::MeasureDistance, {step.m_strName, "Aside"})->m_dValue[0], 5, 1e-9);
    CDPoint rim;
    rim.GetDraw(2, step);
    EXPECT_NEAR(rim.x, std::tan(kPi / 6) * ConeMeasureStep{step}.Reach(), 1e-6);
    // The figure's cone runs back from the apex against its z axis.
    EXPECT_TRUE(IsAt(DrawnAxis(step), {0, 0, 1}, 1e-6));

    // One invalid source of nine is enough: the run lists nothing and the step is marked invalid,
    // even though eight points could still be fitted.
    ws.Item(sources[4]).SetValid(false);
    EXPECT_THAT(Run(step), IsEmpty());
    EXPECT_FALSE(step.IsValid() || step.Succeeded());
}

TEST_F(ShapeMeasure, AnAutoBallReportsTheChosenSizeOfWhatItsToolFound) {
    // The tool traced a square of side 1, as long as a circle of diameter 4 / pi.
    CItem& found = WithEdgePoints(Given("Found", {KindBit::Ball, KindBit::Point}, {1, 2, 0}),
                                  {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    // The four values differ, so a result shows which of them it was taken from. The first is the
    // diameter.
    found.m_dValue = {1.0, 1.1, 0.9, 0.95};
    const struct {
        bool cmm;
        std::size_t choice;
        const char* title;
        std::vector<double> values;
    } cases[] = {
        {false, 0, "Diameter", {1.0}},
        {false, 1, "Radius", {0.5}},
        {false, 2, "Perimeter", {kPi}},
        {false, 3, "DiameterP", {4 / kPi}},
        {true, 0, "Diameter", {1.0, 1.1, 0.9}},
        {true, 1, "Perimeter", {kPi, 1.1, 0.9}},
        {true, 2, "DiameterP", {4 / kPi, 1.1, 0.9}},
    };
    for (const auto& [cmm, choice, title, values] : cases) {
        SCOPED_TRACE(title);
        UseCmmForm(cmm);
        CItem& step = *Teach(StepKind::MeasureAutoBall, {"Found"}, [choice](CItem& item) {
            ShowAllResults(item);
            AutoBallStep{item}.SetChoice(choice);
        });
        EXPECT_THAT(Actuals(Run(step)), Near(values));
        EXPECT_EQ(step.m_arrResult[0].m_strTitle, title);
        EXPECT_TRUE(IsAt(PointOf(step) - kAt, {1, 2, 0}));
        EXPECT_TRUE(step.Has(KindBit::Circle));
    }

    // Without an outline the perimeter still follows from the diameter, but the diameter of the
    // outline is not offered.
    UseCmmForm(false);
    // Leaves the tool a single edge point, which has no length to measure.
    ws.engine.GetTool(found.m_dwTool)->m_pEdge.resize(1);
    const auto taughtFor = [&](std::size_t choice) -> CItem& {
        return *Teach(StepKind::MeasureAutoBall, {"Found"},
                      [choice](CItem& item) { AutoBallStep{item}.SetChoice(choice); });
    };
    CItem& perimeter = taughtFor(2);
    EXPECT_THAT(Actuals(Run(perimeter)), Near({kPi}));
    EXPECT_EQ(perimeter.m_arrResult[0].m_strTitle, "Perimeter");
    EXPECT_EQ(AutoBallStep{perimeter}.Choice(), 2);
    // A choice that is not on offer falls back to the diameter, and the step itself is set back to
    // choice 0.
    CItem& plain = taughtFor(3);
    EXPECT_THAT(Actuals(Run(plain)), Near({1.0}));
    EXPECT_EQ(AutoBallStep{plain}.Choice(), 0);

    // When the ball is not found, the step loses its results and its validity and does not keep
    // the last good values.
    found.SetValid(false);
    EXPECT_THAT(Run(plain), IsEmpty());
    EXPECT_FALSE(plain.IsValid() || plain.Succeeded());
}

TEST_F(ShapeMeasure, ABallOfAGridIsMeasuredAsACircleThatFollowsThePart) {
    CItem& found = WithEdgePoints(Given("Found", {KindBit::Ball, KindBit::Point}, {1, 2, 0}),
                                  {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    // The second value is the form of the ball, which appears below as the third result, 0.02.
    found.m_dValue = {1.0, 0.02, 0, 0};
    UseCmmForm(false);
    CItem& step = *Teach(StepKind::MeasureAutoBallGrid, {"Found"});
    const struct {
        std::size_t choice;
        const char* title;
        double value;
    } cases[] = {{1, "Radius", 0.5}, {2, "Perimeter", kPi}, {3, "DiameterP", 4 / kPi}};
    for (const auto& [choice, title, value] : cases) {
        SCOPED_TRACE(title);
        // The choice is made in the set-up, as a user would in the dialog, so title and value both
        // follow it from the start.
        CItem& other = *Teach(StepKind::MeasureAutoBallGrid, {"Found"},
                              [choice](CItem& item) { CircleMeasureStep{item}.SetChoice(choice); });
        EXPECT_THAT(Each(Run(other), &CResult::m_strTitle), ElementsAre(title));
        EXPECT_THAT(Actuals(other.m_arrResult), Near({value}));
    }

    // Its first set-up in the coordinate-measuring form adds the further results, taken as they
    // are; the next part's ball is larger and lies elsewhere.
    ASSERT_EQ(step.m_arrResult.size(), 1);
    UseCmmForm();
    // The step was taught in the plain form with one result. This set-up extends it to the six of
    // the other form and sets their nominals from the ball as it lies now.
    HandlerOf(step).Setup(step);
    const std::vector<double> taught{1.0, 0.5, 0, kAt.x + 1, kAt.y + 2, kAt.z};  // A form's is 0.
    EXPECT_THAT(Each(step.m_arrResult, &CResult::m_dNominal), Near(taught));
    // The diameter grows to 1.2 and the radius follows as 0.6. The further results are shown only
    // after this, so that the run lists the six of them.
    found.m_dValue[0] = 1.2;
    Move("Found", {1.5, 2, 0});
    ShowAllResults(step);
    EXPECT_THAT(Actuals(Run(step)), Near({1.2, 0.6, 0.02, kAt.x + 1.5, kAt.y + 2, kAt.z}));
    EXPECT_FALSE(step.Succeeded());

    found.SetValid(false);
    EXPECT_THAT(Run(step), IsEmpty());
    EXPECT_FALSE(step.IsValid() || step.Succeeded());
}

TEST_F(ShapeMeasure, ABallGridStepOfSeveralBallsFitsACircleThroughTheirEdgePoints) {
    UseCmmForm(false);
    // Two halves of a circle of diameter 2 about (3, 1).
    WithEdgePoints(Given("Left", {KindBit::Ball, KindBit::Point}, {2, 1, 0.5}),
                   {{2, 1, 0}, {3, 2, 0}});
    WithEdgePoints(Given("Right", {KindBit::Ball, KindBit::Point}, {4, 1, 0}),
                   {{4, 1, 0}, {3, 0, 0}});
    CItem& step = *Create(StepKind::MeasureAutoBallGrid, {"Left", "Right"});
    EXPECT_THAT(Actuals(Run(step)), Near({2.0}, 1e-7));
    // The height 0.5 is that of the first ball. A mean of the two would be 0.25, and the edge
    // points lie at 0.
    EXPECT_TRUE(IsAt(PointOf(step) - kAt, {3, 1, 0.5}, 1e-7));
    EXPECT_TRUE(step.Succeeded());

    // One edge point from each tool leaves two, too few for a circle, so the step has to fail and
    // not report the last diameter.
    ws.engine.GetTool(ws.Item("Left").m_dwTool)->m_pEdge.resize(1);
    ws.engine.GetTool(ws.Item("Right").m_dwTool)->m_pEdge.resize(1);
    EXPECT_THAT(Run(step), IsEmpty());
    EXPECT_FALSE(step.IsValid() || step.Succeeded());
}

TEST_F(ShapeMeasure, ABallGridStepOfSeveralBallsKeepsTheInsideOrTheOutsideByItsFitType) {
    UseCmmForm(false);
    // About (3, 1), points at radius 1 and 1.2 by turns: the least-squares circle has the root
    // mean square radius.
    const auto at = [](double radius, double degrees) {
        // Places an edge point by its radius and its direction from the common centre.
        const double t = degrees * kRadiansPerDegree;
        return CDPoint{3 + radius * std::cos(t), 1 + radius * std::sin(t), 0};
    };
    WithEdgePoints(Given("Left", {KindBit::Ball, KindBit::Point}, {2, 1, 0}),
                   {at(1, 90), at(1.2, 135), at(1, 180), at(1.2, 225)});
    WithEdgePoints(Given("Right", {KindBit::Ball, KindBit::Point}, {4, 1, 0}),
                   {at(1, 270), at(1.2, 315), at(1, 0), at(1.2, 45)});
    // The eight points lie 45 degrees apart with the radii taking turns, so every fit keeps the
    // same centre and the diameters alone differ. The least-squares radius is the root of 1.22,
    // about 1.105.
    CItem& step = *Create(StepKind::MeasureAutoBallGrid, {"Left", "Right"});
    const struct {
        CircleFit fit;
        double diameter;
    } cases[] = {{CircleFit::Inner, 2.0},
                 {CircleFit::Outer, 2.4},
                 {CircleFit::LeastSquares, 2 * std::sqrt((1 + 1.44) / 2)}};
    for (const auto& c : cases) {
        // The fit type is changed on the finished step, and the next run has to use it without new
        // teaching.
        CircleMeasureStep{step}.SetFit(c.fit);
        EXPECT_THAT(Actuals(Run(step)), Near({c.diameter}, 1e-9)) << static_cast<int>(c.fit);
        EXPECT_TRUE(IsAt(PointOf(step) - kAt, {3, 1, 0}, 1e-9));
    }
}

TEST_F(ShapeMeasure, AnEllipseReportsTheChosenAxisItsPerimeterOrItsAreaAsAnArea) {
    UseCmmForm(false);
    // Axes 4 and 2 about (1, 2), the major one turned by 0.3.
    std::vector<CDPoint> rim;
    for (int i = 0; i < 8; ++i) {
        const double t = kTwoPi * i / 8;
        // Half axes of 2 and 1 before the turn, which gives the full axes 4 and 2 that the step
        // reports.
        const CDPoint along{2 * std::cos(t), std::sin(t), 0};
        rim.push_back(CDPoint{1, 2, 0.5} +
                      CDPoint{along.x * std::cos(0.3) - along.y * std::sin(0.3),
                              along.x * std::sin(0.3) + along.y * std::cos(0.3), 0});
    }
    const Names sources = Place(rim);
    // A general ellipse needs more than these five points here, and teaching gives no step.
    EXPECT_EQ(Teach(StepKind::MeasureEllipse, {sources.begin(), sources.begin() + 5}), nullptr);
    CItem& step = *Teach(StepKind::MeasureEllipse, sources);
    EXPECT_EQ(step.m_arrResult[0].m_strTitle, "Major");
    EXPECT_TRUE(IsAt(PointOf(step) - kAt, {1, 2, 0.5}, 1e-6));

    // The axes are full lengths. The area is pi * 2 * 1 and carries the unit of an area, which
    // sets it apart from the perimeter. Major stands last so that its title is in place for the
    // check after the loop.
    const struct {
        EllipseValue choice;
        const char* title;
        double value;
        ResultUnit unit;
    } cases[] = {
        {EllipseValue::Minor, "Minor", 2, ResultUnit::Length},
        {EllipseValue::Perimeter, "Perimeter", 9.688448220547675, ResultUnit::Length},
        {EllipseValue::Area, "Perimeter", 2 * kPi, ResultUnit::Area},
        {EllipseValue::Major, "Major", 4, ResultUnit::Length},
    };
    for (const auto& [choice, title, value, unit] : cases) {
        EllipseMeasureStep{step}.SetChoice(choice);
        // With true, the calculation also renames the result after the current choice, as a set-up
        // does. An ordinary run leaves the title alone, as the check below shows.
        ASSERT_TRUE(HandlerOf(step).Calculation(step, true));
        EXPECT_EQ(step.m_arrResult[0].m_strTitle, title);
        EXPECT_NEAR(step.m_arrResult[0].m_dActual, value, 1e-6) << title;
        EXPECT_EQ(step.m_arrResult[0].m_wUnit, unit) << title;
    }

    EllipseMeasureStep{step}.SetChoice(EllipseValue::Minor);
    EXPECT_THAT(Actuals(Run(step)), Near({2}, 1e-6));
    EXPECT_EQ(step.m_arrResult[0].m_strTitle, "Major") << "a run renamed the result";

    CItem& copy = *Teach(StepKind::MeasureEllipse, {step.m_strName});
    // Taken from one finished ellipse, the copy fits nothing itself and does not carry the flag of
    // a step with its own fit.
    EXPECT_FALSE(copy.Has(ItemFlag::OwnFit));
    EXPECT_THAT(Actuals(Run(copy)), Near({2}, 1e-6)) << "the choice of the latest is inherited";

    // These eight points lie on two crossing lines, y = x and x + y = 1. A curve of the second
    // degree goes through them exactly, but it is not an ellipse, so the run must give no results.
    Place({{0, 0, 0},
           {1, 0, 0},
           {0, 1, 0},
           {1, 1, 0},
           {0.5, 0.5, 0},
           {2, 2, 0},
           {3, 3, 0},
           {4, 4, 0}});
    ws.desktop.TakeMessages();
    EXPECT_THAT(Run(step), IsEmpty());
}

TEST_F(ShapeMeasure, ASphereFollowsThePartAndKeepsItsChoiceThroughEverySetup) {
    GivenTurnedDatum();
    CItem& step = *Teach(StepKind::MeasureSphere, PlaceBall({}, 1), [](CItem& item) {
        ShowAllResults(item);
        SphereMeasureStep{item}.ChooseSize(CircleSize::Perimeter, true);
    });
    // A second set-up of the same step must not put the chosen perimeter back to the default.
    EXPECT_TRUE(HandlerOf(step).Setup(step));

    // The radius 5 gives the perimeter 10 pi, and the centre (4, 2, 3) reads (1, -3, 3) in the
    // turned datum.
    PlaceBall({4, 2, 3}, 5);
    const auto listed = Run(step);
    EXPECT_THAT(Each(listed, &CResult::m_strTitle),
                ElementsAre("Perimeter", "Radius", "X", "Y", "Z"));
    EXPECT_THAT(Actuals(listed), Near({10 * kPi, 5, 1, -3, 3}));
    EXPECT_NEAR(SphereMeasureStep{step}.Radius(), 5, 1e-9);
    EXPECT_EQ(step.m_Draw.m_wType, EntityType::Sphere);

    // The pole drops to the centre, at the height of the other four points, and no sphere is
    // determined any more.
    Move("P4", {4, 2, 3});  // All in one plane.
    EXPECT_THAT(Run(step), IsEmpty());
}

TEST_F(ShapeMeasure, ASphereOfOneResultKeepsThePlainChoices) {
    UseCmmForm(false);
    CItem& step = *Teach(StepKind::MeasureSphere, PlaceBall({}, 1.5),
                         [](CItem& item) { SphereMeasureStep{item}.SetChoice(1); });
    UseCmmForm();
    // The step keeps its single result through this set-up, so choice 1 still means the radius. In
    // a step with the full set of results the same number would mean the perimeter.
    EXPECT_TRUE(HandlerOf(step).Setup(step));
    EXPECT_EQ(step.m_strTitle, "Radius");
    EXPECT_THAT(Actuals(Run(step)), Near({1.5}));
}

TEST_F(ShapeMeasure, APointFailsWhenAnyShownCoordinateIsOutOfTolerance) {
    GivenPoint("A", {});
    CItem& step = *Teach(StepKind::MeasurePoint, {"A"}, [](CItem& item) {
        item.m_arrResult[PointMeasureStep::kX].SetOutput(OutputFlag::Shown, false);
    });
    Move("A", {1, 0, 0});  // X is not shown: it judges nothing.
    // A hidden result is neither listed nor judged, although A is 1 off its nominal in X.
    const auto shown = Run(step);
    EXPECT_THAT(Actuals(shown), Near({kAt.y, kAt.z}));
    EXPECT_TRUE(step.Succeeded());
    EXPECT_NEAR(step.m_dData1, kAt.y, 1e-9) << "the first shown result is the main value";
    // X goes back to its place and Z goes off. Z is shown, so this time the step fails.
    Move("A", {0, 0, 1});
    EXPECT_THAT(Each(Run(step), &CResult::m_wPass), ElementsAre(1, 0));
    EXPECT_FALSE(step.Succeeded());
}

TEST_F(ShapeMeasure, APlaneOfASquareAndItsPatchOverFarPoints) {
    const Names corners = Place({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    CItem& step = *Teach(StepKind::MeasurePlane, corners, ShowAllResults);
    const auto listed = Run(step);
    EXPECT_THAT(Actuals(listed), Near({0, 0, 0, kHalfPi}));
    EXPECT_EQ(Each(listed, &CResult::m_strTitle),
              (std::vector<std::string>{"Flatness", "X Angle", "Y Angle", "Z Angle"}));
    EXPECT_TRUE(IsAt(PointOf(step) - kAt, {5, 5, 0}));
    // Point 1 of the patch is at the least x and greatest y, point 4 at the least of both, and
    // point 2 below at the greatest of both.
    EXPECT_TRUE(IsAt(Drawn(1, step), {0, 10, 0}, 1e-4) && IsAt(Drawn(4, step), {0, 0, 0}, 1e-4));

    // Far out on a long stage the patch still spans the points and no more.
    Place({{1000, 0, 0}, {1010, 0, 0}, {1010, 10, 0}, {1000, 10, 0}});
    Run(step);
    // At 1000 away the drawn places are checked to 1e-3 where 1e-4 served near the origin.
    EXPECT_TRUE(IsAt(Drawn(4, step), {1000, 0, 0}, 1e-3));
    EXPECT_TRUE(IsAt(Drawn(2, step), {1010, 10, 0}, 1e-3));
}

TEST_F(ShapeMeasure, APlaneOrALineInSpaceShowsItsFormAloneUnlessAskedAndATextProgramsHasNoAngles) {
    ws.Control().defaultPlus = 0.25;
    ws.Control().defaultMinus = 0.5;
    // One corner stands 0.1 high, so neither form value is 0 and the one in a created step can be
    // compared with the taught one.
    const Names corners = Place({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0.1}});
    for (const auto& [kind, form] : {std::pair{StepKind::MeasurePlane, "Flatness"},
                                     {StepKind::MeasureLine3D, "Straightness"}}) {
        CItem& step = *Teach(kind, corners);
        // The taught step holds four results and lists the first. The angles are there, hidden,
        // with the default tolerances, while a step created without a dialog gets the form value
        // alone.
        ASSERT_EQ(step.m_arrResult.size(), 4);
        EXPECT_THAT(Each(Run(step), &CResult::m_strTitle), ElementsAre(form));
        for (std::size_t i = 1; i < 4; ++i) {
            EXPECT_EQ(step.m_arrResult[i].m_dPlus, 0.25);
            EXPECT_EQ(step.m_arrResult[i].m_dMinus, 0.5);
        }
        const CItem& created = *Create(kind, corners);
        EXPECT_EQ(created.m_arrResult.size(), 1);
        // For the plane the fit spreads the 0.1 over the four corners, 0.025 each, which is above
        // this bound.
        EXPECT_GT(step.m_arrResult[0].m_dActual, 0.02);
        EXPECT_NEAR(created.m_arrResult[0].m_dActual, step.m_arrResult[0].m_dActual, 1e-12);
    }
}

TEST_F(ShapeMeasure, AStraightnessIsJudgedAgainstItsPlusToleranceAloneToItsDigits) {
    ws.Control().displayDigits = 4;
    // The middle point off the line by 1.5 s leaves it s from the fitted line.
    const auto bowed = [this](double s) { Place({{0, 0, 0}, {1, 1.5 * s, 0}, {2, 0, 0}}); };
    bowed(0);
    CItem& step = *Teach(StepKind::MeasureLine3D, Names{"P0", "P1", "P2"}, ShowAllResults);
    // The reference is used again for every case below, so the list of results must not be resized
    // while it is held.
    CResult& straightness = step.m_arrResult[0];
    ASSERT_EQ(straightness.m_strTitle, "Straightness");
    // Value and tolerance are compared as shown, rounded to four digits in the current unit. In
    // inches 0.00104 shows as 0.0010 and passes, while 0.00106 shows as 0.0011 and fails. The same
    // 0.0255 mm passes in inches, where it shows as 0.0010, and fails in millimetres against
    // 0.0254.
    const struct {
        LengthUnit unit;
        double plus, straightness;  // Inches, as the engine keeps them.
        bool passes;
    } cases[] = {
        {LengthUnit::Inch, 0.001, 0.001, true},
        {LengthUnit::Inch, 0.001, 0.00104, true},
        {LengthUnit::Inch, 0.001, 0.00106, false},
        {LengthUnit::Millimetre, 0.025 / 25.4, 0.02504 / 25.4, true},
        {LengthUnit::Millimetre, 0.025 / 25.4, 0.0251 / 25.4, false},
        // A millimetre more than in inches: 0.0255 mm is 0.0010 in.
        {LengthUnit::Inch, 0.001, 0.0255 / 25.4, true},
        {LengthUnit::Millimetre, 0.0254 / 25.4, 0.0255 / 25.4, false},
    };
    for (const auto& c : cases) {
        ws.Control().SetUnit(c.unit);
        straightness.m_dPlus = c.plus;
        straightness.m_dMinus = 0.5;  // A form value has no lower limit.
        bowed(c.straightness);
        const auto listed = Run(step);
        ASSERT_FALSE(listed.empty());
        EXPECT_NEAR(listed[0].m_dActual, c.straightness, 1e-12);
        EXPECT_EQ(listed[0].Passed(), c.passes) << c.straightness;
        EXPECT_EQ(step.Succeeded(), c.passes) << c.straightness;
    }
    // A perfectly straight line is the best value there is and passes, although 0.5 was set as its
    // minus tolerance.
    bowed(0);
    EXPECT_TRUE(Run(step)[0].Passed());
}

TEST_F(ShapeMeasure, ASphereInThePlainFormNamesItsChoiceUntilTheProgramRuns) {
    UseCmmForm(false);
    const CDPoint c{1, 2, 3};
    const Names six = Place({c + CDPoint{5, 0, 0}, c - CDPoint{5, 0, 0}, c + CDPoint{0, 5, 0},
                             c - CDPoint{0, 5, 0}, c + CDPoint{0, 0, 5}, c - CDPoint{0, 0, 5}});
    CItem& step = *Teach(StepKind::MeasureSphere, six,
                         [](CItem& item) { SphereMeasureStep{item}.SetChoice(1); });
    ASSERT_EQ(step.m_arrResult.size(), 1);
    // The step's own first value stays the diameter, whatever size was chosen for the report.
    EXPECT_NEAR(step.m_dValue[0], 10, 1e-9);
    EXPECT_NEAR(SphereMeasureStep{step}.Radius(), 5, 1e-9);
    EXPECT_TRUE(IsAt(PointOf(step) - kAt, c));
    EXPECT_THAT(Actuals(Run(step)), Near({5}));
    EXPECT_EQ(step.m_arrResult[0].m_strTitle, "Radius");
    EXPECT_EQ(step.m_strTitle, "Radius");
    const auto detail = [this](const CItem& item) {
        // Cuts out what stands between the first opening bracket and the first comma of the step's
        // listing, where the chosen size is named.
        const std::string text = HandlerOf(item).GetString(0, item);
        return text.substr(text.find('(') + 1, text.find(',') - text.find('(') - 1);
    };
    EXPECT_EQ(detail(step), "Radius");
    // A step of one result reports its radius in either form, and is listed so.
    UseCmmForm();
    EXPECT_EQ(detail(step), "Radius");
    CItem& full = *Teach(StepKind::MeasureSphere, six,
                         [](CItem& item) { SphereMeasureStep{item}.SetChoice(1); });
    // Taught in the coordinate-measuring form, the step has the full set of results, and choice 1
    // is the perimeter. Only that one is shown, so a run lists a single value, while the stored
    // results include the radius and the centre.
    ASSERT_EQ(full.m_arrResult.size(), SphereMeasureStep::kResultCount);
    EXPECT_EQ(detail(full), "Perimeter");
    EXPECT_THAT(Actuals(Run(full)), Near({10 * kPi}));
    // Its centre in the machine's coordinates, as a point measured there gives them.
    EXPECT_THAT(Actuals(full.m_arrResult), Near({10 * kPi, 5, kAt.x + 1, kAt.y + 2, kAt.z + 3}));
    GivenPoint("Centre", c);
    EXPECT_THAT(Actuals(Teach(StepKind::MeasurePoint, {"Centre"})->m_arrResult),
                Near({kAt.x + 1, kAt.y + 2, kAt.z + 3}));
    UseCmmForm(false);
    // The same stored choice is read by the list of the form now in force, and in the plain one 1
    // is the radius.
    EXPECT_EQ(detail(full), "Radius");

    // Chosen again without the dialog, as a text program might: a run keeps the old name.
    SphereMeasureStep{step}.SetChoice(0);
    Run(step);
    EXPECT_EQ(step.m_arrResult[0].m_strTitle, "Radius");
    // Passing true is what brings the names of the result and of the step up to date with the
    // choice.
    HandlerOf(step).Calculation(step, true);
    EXPECT_EQ(step.m_arrResult[0].m_strTitle, "Diameter");
    EXPECT_EQ(step.m_strTitle, "Diameter");
}

TEST_F(ShapeMeasure, ALineInSpaceCountsTaughtPointsAndOtherShapesCountPicks) {
    // Six points under one name: a count of points and a count of picks give different answers.
    GivenBuffer("Cloud", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {0, 1, 0}});
    ws.engine.SetTeachType(true);
    Pick(StepKind::MeasureLine3D, {"Cloud"});
    // One pick is enough here, because the six points in the buffer are counted.
    EXPECT_TRUE(ws.engine.CanFinishTeach());
    for (const StepKind kind :
         {StepKind::MeasureCircle3D, StepKind::MeasureSphere, StepKind::MeasurePlane}) {
        Pick(kind, {"Cloud"});
        EXPECT_FALSE(ws.engine.CanFinishTeach()) << static_cast<int>(kind);
    }
    // With the teach type off, the line counts picks as well and one is no longer enough.
    ws.engine.SetTeachType(false);
    Pick(StepKind::MeasureLine3D, {"Cloud"});
    EXPECT_FALSE(ws.engine.CanFinishTeach());
}

/// Limits in pixels, about a third above the worst each camera gave: how far the fitted direction
/// strays over the 8 mm between the tools, and the straightness of the noisy edge points.
struct LineLimits {
    LensAndSensor camera;
    double across, straightness;
};
// In the order of the cameras: the limits are wider for each one in turn, so they cannot be
// swapped.
constexpr LineLimits kLineLimits[] = {
    {kRealCameras[0], 0.015, 0.1}, {kRealCameras[1], 0.03, 0.35}, {kRealCameras[2], 0.15, 0.95}};

TEST(LineOnThePart, TwoEdgeToolsMeasureTheDirectionOfAnEdgeAsItLiesNow) {
    // The plate is centred at (12, 5) mm and 10 mm high, so its lower edge lies at y 0, from x 2
    // to 22 mm, and both tools at 8 and 16 mm stand on it.
    const Part plate = Part{}.Plate({12.0_mm, 5.0_mm}, 20.0_mm, 10.0_mm);
    for (const auto& [camera, across, straightness] : kLineLimits) {
        SCOPED_TRACE(camera.blur);
        // Each camera gets its own workstation, so that nothing taught or placed with the one
        // before is carried over.
        Workstation ws{plate};
        UseCamera(ws, camera);
        ws.StandAt(1.0_mm, 1.0_mm);
        const std::vector edges{
            ws.TeachToolAt(ToolType::Edge, {8.0_mm, 0.0_mm}, 90_deg).m_strName,
            ws.TeachToolAt(ToolType::Edge, {16.0_mm, 0.0_mm}, 90_deg).m_strName};
        // The tolerance of 0.01 degrees lies far below the turns of 1 and -0.5 degrees, so the
        // line passes only on the plate as it was taught.
        CItem& line = ws.TeachShownStep(StepKind::MeasureLine, edges, 0.01_deg);
        const double px = ws.PixelSize();
        // A line that rises as it goes along X makes a negative angle with it.
        for (const double turn : {0.0_deg, 1.0_deg, -0.5_deg}) {
            ws.Place(plate.Turned(turn, {12.0_mm, 5.0_mm}));
            ASSERT_TRUE(ws.Run());
            const auto& results = line.m_arrResult;
            // A sideways error of a few hundredths of a pixel over the 8 mm between the tools,
            // written as an angle in radians.
            EXPECT_NEAR(results[LineMeasureStep::kAngleX].m_dActual, -turn, across * px / 8.0_mm);
            // Fitted through every edge point of both tools, not joined from their two middles.
            EXPECT_GT(results[LineMeasureStep::kStraightness].m_dActual, 0);
            EXPECT_LT(results[LineMeasureStep::kStraightness].m_dActual, straightness * px);
            EXPECT_EQ(line.Succeeded(), turn == 0.0_deg);
        }
    }
}

}  // namespace
}  // namespace kep
