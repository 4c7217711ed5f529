/*
 * Exercises the distance measuring step end to end: a fixture lays out named features with easily
 * checked coordinates, steps are taught or created from pairs of those names, then run, and their
 * results are compared with lengths worked out by hand. Teaching picks the case from the kinds of
 * the two sources and fills the results with actuals and nominals; running measures again whatever
 * the names then refer to and judges it. Moving, renaming or deleting a source between the two is
 * how the tests tell fresh values from stored ones. A newly taught step takes settings from the
 * latest one, so the order of teaching within a test matters. The expected numbers depend on the
 * fixture's coordinates, and changing one feature affects many tests.
 */
#include "engine/measure/distance_geometry.h"
#include "engine/measure/distance_step.h"
#include "tests/kit/engine/exact_shapes.h"
#include "tests/kit/engine/measure_fixture.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using enum DistanceCase;

constexpr StepKind kKind = StepKind::MeasureDistance;

// Holds the shared part on which the tests measure. Coordinates are chosen around 3-4-5 triangles
// so that distances come out as short decimals, and several features carry a second property, such
// as edge points or an additional kind bit, that a particular case needs.
class Distance : public MeasureFixture {
protected:
    Distance() {
        GivenPoint("P", {0, 0, 0});
        // Q lies 5 from P in the XY plane and 13 in space, so a result shows at once whether Z was
        // left out.
        GivenPoint("Q", {3, 4, 12});
        // The last argument is a diameter: from P the centre is 10 away and the nearest contact 8,
        // which makes the radius 2.
        GivenCircle("Hole", {6, 8, 0}, 4);
        GivenCircle("Pin", {-3, -4, 0}, 2);
        // The normal (3, -4) has length 5, so the distance from P is 24 / 5 = 4.8 and from the
        // centre of Hole 38 / 5 = 7.6.
        GivenEdge("Slant", {4, -3, 0}, {12, 3, 0});  // 3x - 4y = 24
        GivenEdge("Base", {0, -6, 0}, {8, -6, 0});
        // Line takes its geometry from Base, y = -6, but is given no ends. It therefore has no
        // middle point, on which the text program test relies.
        LineOf(ws.Item("Base")).SetLine(Given("Line", {KindBit::Line}));
        GivenEdge("Taper", {0, -9, 0}, {8, -9, 0});
        // The edge points leave the straight y = -9 on both sides: measured from Base they are
        // 2.75, 3.5 and 2.75 away, so least, greatest and plain give three different lengths.
        WithEdgePoints(ws.Item("Taper"), {{0, -8.75, 0}, {4, -9.5, 0}, {8, -8.75, 0}});
        // Burr's own point is 4 from Base, while its farthest edge point, at y = -1, is 5 away.
        // The two values separate the plain reference from the one that uses the edge points.
        WithEdgePoints(GivenPoint("Burr", {2, -2, 0}), {{1, -2.5, 0}, {2, -1, 0}, {3, -2.5, 0}});
        // The additional point bit lets Shaft stand in for a point against Line, where its
        // position (3, 0, 4) gives 6, while against P it is measured as an axis and gives 5.
        GivenAxis("Shaft", KindBit::Cylinder, {3, 0, 4}, {0, 2, 0}).Set(KindBit::Point);
        GivenAxis("Rod", KindBit::Line3D, {7, 7, 11}, {1, 0, 0});
        Given("Ball", {KindBit::Sphere}, {3, 9, 6});
        // The plane is z = 0 * x + 0.75 * y + 10. With a normal of length 5, P is 40 / 5 = 8 from
        // it.
        GivenPlane("Roof", 0, 0.75, 10);  // 3y - 4z + 40 = 0
        // The three points lie 5, 10 and 3 from P in the XY plane, hence the mean of 6, the least
        // of 3 and the greatest of 10.
        GivenBuffer("Scan", {{3, 4, 0}, {0, 10, 0}, {0, -3, 5}});
        // A buffer of one point leaves one distance for each point of Scan: 5, the root of 52 and
        // the root of 50, all taken in space.
        GivenBuffer("Dot", {{0, 4, 4}});
    }

    // Contacts, extremes and plain numbers share one state of the step, and the step's case
    // decides how the number is read. The reference is captured by value because the returned
    // setting is called after this function has ended.
    static Settings From(auto reference) {
        return [=](CItem& item) { item.SetState(kContactState, static_cast<int>(reference)); };
    }
};

TEST_F(Distance, EveryCaseInBothPickOrders) {
    using enum Contact;
    const auto least = From(DistanceExtreme::Least);
    const auto greatest = From(DistanceExtreme::Greatest);
    // Centre is set explicitly, not left out, because a step taught without a setting would take
    // over the contact of the row before it.
    const auto plain = From(Centre);
    const struct {
        std::string first, second;
        DistanceCase pair;
        Settings reference;
        // Circle rows can be checked from the radii, 1 for Pin and 2 for Hole, and the centre
        // distance of 15: nearest is 15 - 3, farthest 15 + 3, a crossing tangent is the root of
        // 225 - 3 * 3 and an outer tangent the root of 225 - 1 * 1.
        double length;
    } cases[] = {
        {"P", "Q", TwoPoints, plain, 5},
        {"P", "Hole", PointCircle, plain, 10},
        {"P", "Hole", PointCircle, From(Nearest), 8},
        {"P", "Hole", PointCircle, From(Farthest), 12},
        {"P", "Hole", PointCircle, From(TangentLeft), std::sqrt(100 - 4)},
        {"Pin", "Hole", TwoCircles, plain, 15},
        {"Pin", "Hole", TwoCircles, From(Nearest), 12},
        {"Pin", "Hole", TwoCircles, From(Farthest), 18},
        {"Pin", "Hole", TwoCircles, From(TangentRight), std::sqrt(225 - 9)},
        {"Pin", "Hole", TwoCircles, From(OuterTangentLeft), std::sqrt(225 - 1)},
        {"Slant", "P", LinePoint, plain, 4.8},
        {"Slant", "P", LinePoint, From(1), 4.8},
        {"Base", "Burr", LinePoint, plain, 4},
        {"Base", "Burr", LinePoint, From(1), 5},
        {"Shaft", "P", AxisPoint, plain, 5},
        {"Shaft", "Hole", AxisPoint, plain, 5},
        {"Shaft", "Ball", AxisPoint, plain, 2},
        {"Slant", "Hole", LineCircle, plain, 7.6},
        {"Slant", "Hole", LineCircle, From(Nearest), 5.6},
        {"Slant", "Hole", LineCircle, From(Farthest), 9.6},
        {"Roof", "P", PointPlane, plain, 8},
        {"Roof", "Hole", PointPlane, plain, 12.8},
        {"Roof", "Ball", PointPlane, plain, 8.6},
        {"Shaft", "Line", LinePoint, plain, 6},
        {"Shaft", "Rod", TwoAxes, plain, 7},
        {"Scan", "P", BufferFeature, plain, 6},
        {"Scan", "P", BufferFeature, least, 3},
        {"Scan", "P", BufferFeature, greatest, 10},
        {"Scan", "Base", BufferFeature, plain, 29.0 / 3},
        {"Scan", "Roof", BufferFeature, least, 2.2},
        {"Scan", "Roof", BufferFeature, greatest, 14},
        {"Scan", "Dot", TwoBuffers, least, 5},
        {"Scan", "Dot", TwoBuffers, greatest, std::sqrt(52)},
        {"Scan", "Dot", TwoBuffers, plain, (5 + std::sqrt(52) + std::sqrt(50)) / 3},
        {"Base", "Taper", TwoLines, plain, 3},
        {"Base", "Taper", TwoLines, least, 2.75},
        {"Base", "Taper", TwoLines, greatest, 3.5},
    };
    for (const auto& c : cases) {
        // Neither the case nor the length may depend on which feature was picked first, so one
        // expected row serves both orders.
        for (const Names& picks : {Names{c.first, c.second}, Names{c.second, c.first}}) {
            SCOPED_TRACE(testing::PrintToString(picks) + " " + std::to_string(c.length));
            CItem* step = Teach(kKind, picks, c.reference);
            ASSERT_TRUE(step);
            EXPECT_EQ(DistanceStep{*step}.Case(), c.pair);
            EXPECT_THAT(Actuals(Run(*step)), Near({c.length}));
            // A step whose case yields two end points is itself marked as a line; the other cases
            // must leave that bit unset.
            EXPECT_EQ(step->Has(KindBit::Line), HasEndPoints(c.pair));
        }
    }
}

TEST_F(Distance, InheritsOnlyAContactThatItsCaseHas) {
    Teach(kKind, {"Pin", "Hole"}, From(Contact::Nearest));
    // No setting is passed, so the contact comes from the step taught just before: Nearest gives
    // 10 - 2 = 8.
    EXPECT_NEAR(DistanceStep{*Teach(kKind, {"P", "Hole"})}.Length(), 8, 1e-9);
    // This contact involves two circles and has no meaning between a point and a circle. The next
    // step must fall back to the centre and give 10, not keep a value that its case cannot use.
    Teach(kKind, {"Pin", "Hole"}, From(Contact::FarthestToNearest));
    const CItem* step = Teach(kKind, {"P", "Hole"});
    ASSERT_TRUE(step);
    EXPECT_NEAR(DistanceStep{*step}.Length(), 10, 1e-9);
}

TEST_F(Distance, OneFeatureIsMeasuredFromTheDatum) {
    // The datum's origin (0, 4, 0) acts as the missing second source. Q is then 3 away in the
    // plane, and the points of Scan are 3, 6 and 7 away, with a mean of 16 / 3.
    GivenFrame("Datum", {0, 4, 0}, {0, 9, 0});
    const std::pair<std::string, double> cases[] = {{"Q", 3},       {"Hole", std::sqrt(52)},
                                                    {"Base", 10},   {"Shaft", 5},
                                                    {"Roof", 10.4}, {"Scan", 16.0 / 3}};
    for (const auto& [feature, length] : cases)
        EXPECT_THAT(Actuals(Run(*Teach(kKind, {feature}))), Near({length})) << feature;
}

TEST_F(Distance, ComponentsAreTakenInTheFrameAndAreSignedOnlyFromADatum) {
    GivenFrame("Datum", {0, 0, 0}, {0, -1, 0});  // X points down the machine's Y.
    // Values are listed as length, X, Y, Z. From P to Q is (3, 4) on the machine, which becomes X
    // = -4 and Y = 3 in this frame. Between two features the signs are dropped; with the datum as
    // an end, X and Y keep them and change sign with the direction, while the third component
    // stays 12.
    const std::pair<Names, std::vector<double>> cases[] = {{{"P", "Q"}, {5, 4, 3, 12}},
                                                           {{"Q", "P"}, {5, 4, 3, 12}},
                                                           {{"Q"}, {5, -4, 3, 12}},
                                                           {{"Q", "Datum"}, {5, 4, -3, 12}}};
    for (const auto& [picks, span] : cases)
        EXPECT_THAT(Teach(kKind, picks)->m_dValue, Near(span)) << testing::PrintToString(picks);
}

TEST_F(Distance, ThePlaneAndTheComponentChooseWhatIsReported) {
    using enum DistanceComponent;
    using Plane = ProjectionPlane;
    // P to Q is (3, 4, 12), and a plane leaves out the coordinate normal to it: YZ gives the root
    // of 16 + 144, ZX the root of 9 + 144, and Space all three, 13.
    const struct {
        Plane plane;
        bool polar;
        DistanceComponent component;
        std::string_view title;
        double value;
    } cases[] = {
        {Plane::YZ, false, Length, "L Dist", std::sqrt(160)},
        {Plane::ZX, false, Length, "L Dist", std::sqrt(153)},
        {Plane::Space, false, Length, "L Dist", 13},
        {Plane::XY, true, Direction, "Angle", std::atan(4.0 / 3)},
        {Plane::XY, true, Height, "Z Dist", 12},
        {Plane::XY, false, X, "X Dist", 3},
        {Plane::XY, false, Y, "Y Dist", 4},
        {Plane::XY, false, Z, "Z Dist", 12},
    };
    for (const auto& c : cases) {
        const CItem& step = *Teach(kKind, {"P", "Q"}, [&](CItem& item) {
            item.Set(ItemFlag::Polar, c.polar);
            DistanceStep{item}.SetPlane(c.plane);
            DistanceStep{item}.SetComponent(c.component);
        });
        // In this form the first result holds whichever component was chosen, so title, value and
        // unit must change together; the angle is the one value with an angular unit.
        const CResult& result = step.m_arrResult[0];
        EXPECT_EQ(result.m_strTitle, c.title);
        EXPECT_NEAR(result.m_dActual, c.value, 1e-9) << c.title;
        EXPECT_EQ(result.m_wUnit == ResultUnit::Angle, c.title == "Angle");
    }
}

TEST_F(Distance, InAnUprightPlaneThePolarFormListsAndJudgesOneResultAlone) {
    using enum DistanceComponent;
    for (const ProjectionPlane plane : {ProjectionPlane::YZ, ProjectionPlane::ZX}) {
        SCOPED_TRACE(static_cast<int>(plane));
        const auto teach = [&](DistanceComponent component) -> CItem& {
            CItem& step = *Teach(kKind, {"P", "Q"}, [&](CItem& item) {
                item.Set(ItemFlag::Polar, true);
                DistanceStep distance{item};
                distance.SetPlane(plane);
                distance.SetComponent(component);
                distance.SetListsDirection(true);
            });
            // With each nominal equal to its actual, both results start as passing, and a later
            // failure can come only from the nominal that the test shifts.
            for (CResult& result : step.m_arrResult)
                result.m_dNominal = result.m_dActual;
            return step;
        };
        // The length alone, though the direction is asked for too; its verdict fails the step.
        CItem& length = teach(Length);
        ASSERT_EQ(length.m_arrResult.size(), 2u);
        EXPECT_THAT(Actuals(Run(length)), Near({length.m_arrResult[0].m_dActual}));
        EXPECT_TRUE(length.Succeeded());
        // The second result is now out by 1, but it is not the one listed, so the step must still
        // pass.
        length.m_arrResult[1].m_dNominal += 1;
        EXPECT_THAT(Run(length), testing::SizeIs(1));
        EXPECT_TRUE(length.Succeeded());
        length.m_arrResult[0].m_dNominal += 1;
        Run(length);
        EXPECT_FALSE(length.Succeeded());

        // Any other component lists the second result alone, and the step passes as it does.
        CItem& angle = teach(Direction);
        // The roles are reversed: the error is placed in the length, which this step neither lists
        // nor judges.
        angle.m_arrResult[0].m_dNominal += 1;
        EXPECT_THAT(Actuals(Run(angle)), Near({angle.m_arrResult[1].m_dActual}));
        EXPECT_TRUE(angle.Succeeded());
        angle.m_arrResult[1].m_dNominal += 1;
        const auto listed = Run(angle);
        ASSERT_THAT(listed, testing::SizeIs(1));
        EXPECT_EQ(listed[0].m_wPass, 0);
        EXPECT_FALSE(angle.Succeeded());
    }
}

TEST_F(Distance, FailsByAsMuchAsAHoleHasShifted) {
    CItem& step = *Teach(kKind, {"Pin", "Hole"},
                         [](CItem& item) { DistanceStep{item}.SetListsDirection(true); });
    // Seen from Pin the shift makes (9, 12) into (9.03, 12.04), a scaling along the same
    // direction. The length grows from 15 to 15.05 and the angle stays as it was.
    Move("Hole", {6.03, 8.04, 0});
    const auto listed = Run(step);
    EXPECT_THAT(Actuals(listed), Near({15.05, std::atan(4.0 / 3)}));
    EXPECT_THAT(Each(listed, &CResult::m_dDeviation), Near({0.05, 0}));
    EXPECT_FALSE(step.Succeeded());

    // Without tolerances the same deviation passes, and both results are still listed until the
    // control setting below suppresses output for such steps.
    MeasureStep{step}.SetToleranceMode(MeasureStep::kNoTolerance);
    EXPECT_THAT(Each(Run(step), &CResult::m_wPass), ElementsAre(1, 1));
    EXPECT_TRUE(step.Succeeded());
    ws.Control().outputNoTolerance = false;
    EXPECT_THAT(Run(step), IsEmpty());
}

TEST_F(Distance, GainsItsComponentsInTheCoordinateFormAndFollowsALoop) {
    CItem& step = *Teach(kKind, {"P", "Q"});
    UseCmmForm();
    // The step was taught in the plain form with two results; Setup gives it the separate X and Y
    // results, which have to exist before kYResult is indexed.
    HandlerOf(step).Setup(step);
    step.m_arrResult[DistanceStep::kYResult].SetOutput(OutputFlag::Shown);
    EXPECT_EQ(HandlerOf(step).GetString(CFeature::kWithName, step),
              step.m_strName + " : Measure Distance (LY, MCS, P, Q)");

    ShowAllResults(step);
    // With this setting the nominals follow the offset of the pass: (3, 4) plus (3, 4) is (6, 8),
    // with length 10, exactly where Q has been moved.
    ws.Control().loopNominal = true;
    Move("Q", {6, 8, 12});
    RUN_STRUCT secondPass;
    secondPass.m_dOffset = {3, 4, 0};
    EXPECT_THAT(Actuals(Run(step, secondPass)), Near({10, 6, 8, std::atan(4.0 / 3)}));
    EXPECT_TRUE(step.Succeeded());
    // Run without the offset, the nominals are 5, 3 and 4 again while Q is still at its moved
    // place, so the step must fail.
    Run(step);
    EXPECT_FALSE(step.Succeeded());
}

TEST_F(Distance, InTheCoordinateFormTheLastResultIsTheDirection) {
    UseCmmForm();
    const CItem& step = *Teach(kKind, {"Q", "P"});
    EXPECT_THAT(Each(step.m_arrResult, &CResult::m_strTitle),
                ElementsAre("L Dist", "X Dist", "Y Dist", "Angle"));
    EXPECT_EQ(step.m_arrResult.back().m_wUnit, ResultUnit::Angle);
    // X and Y are magnitudes, but the direction keeps the order of the picks: from Q to P it is
    // atan2(-4, -3), not atan(4 / 3).
    EXPECT_THAT(Actuals(step.m_arrResult), Near({5, 3, 4, std::atan2(-4, -3)}));
}

TEST_F(Distance, WithARotaryAxisTheLastResultIsTheArc) {
    UseCmmForm();
    ws.Control().axes = 4;
    // The fourth coordinate is the rotary angle in radians. The arc is radius times angle, 3 * 0.5
    // = 1.5, a length that takes the place of the direction in the last result.
    Move("Q", {3, 4, 12, 0.5});
    const CItem& step =
        *Teach(kKind, {"Q", "P"}, [](CItem& item) { DistanceStep{item}.SetArcRadius(3); });
    EXPECT_THAT(Each(step.m_arrResult, &CResult::m_strTitle),
                ElementsAre("L Dist", "X Dist", "Y Dist", "Arc"));
    EXPECT_EQ(step.m_arrResult.back().m_wUnit, ResultUnit::Length);
    EXPECT_THAT(Actuals(step.m_arrResult), Near({5, 3, 4, 1.5}));
}

TEST_F(Distance, RefusesWhatHasNoDistance) {
    GivenPlane("Floor", 0, 0, 0);
    // Each of these pairs must be refused while teaching with exactly one message, and taking the
    // messages empties the list for the next pair.
    for (const Names& picks : {Names{"Line", "Roof"}, {"Roof", "Floor"}, {"Rod", "Line"}}) {
        EXPECT_FALSE(Teach(kKind, picks));
        EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre("Do not support the case!"));
    }
    Given("Rail", {KindBit::Line});
    // Two lines without ends offer no point to measure from, whereas an unknown name fails
    // earlier, on the selection itself, and so gives a different message.
    EXPECT_FALSE(Create(kKind, {"Line", "Rail"}));
    EXPECT_FALSE(Create(kKind, {"P", "Gone"}));
    EXPECT_THAT(ws.desktop.TakeMessages(),
                ElementsAre("Do not support the case!", "Invalid selection"));

    CItem& step = *Teach(kKind, {"Dot", "P"});
    // The step stays valid and its source still exists, but the buffer behind the source is
    // emptied. The run must then list nothing and count as failed, not pass on the values from
    // teaching.
    ws.engine.ClearPointBuffer(false, ws.Item("Dot").m_wLight[0]);
    EXPECT_THAT(Run(step), IsEmpty());
    EXPECT_FALSE(step.Succeeded());
}

TEST_F(Distance, PassesOverTheMovesOfAProbe) {
    ws.Control().probeRack = true;
    Given("Approach", {KindBit::Point, KindBit::MoveTo}, {9, 9, 9});
    EXPECT_THAT(Actuals(Run(*Teach(kKind, {"Slant", "Approach", "P"}))), Near({4.8}));
    // Between two ends, as well: P and Q lie 5 apart in the plane, the move 12.7 from P.
    EXPECT_EQ(Teach(kKind, {"P", "Approach", "Q"})->m_arrResult[0].m_dActual, 5);
    // A move ahead of the first feature is skipped as well as one between the two, so P and Hole
    // are still the pair and give 10.
    EXPECT_EQ(Teach(kKind, {"Approach", "P", "Approach", "Hole"})->m_arrResult[0].m_dActual, 10);
}

TEST_F(Distance, IsDrawnFromThePointToItsFootOnTheLine) {
    // The drawing starts at the point and ends at its foot on the line in both pick orders,
    // because the roles follow the kinds of the features and not their order.
    for (const Names& picks : {Names{"Base", "Burr"}, {"Burr", "Base"}}) {
        const CItem& step = *Teach(kKind, picks);
        CDPoint from;
        CDPoint to;
        from.GetDraw(1, step);
        to.GetDraw(2, step);
        EXPECT_TRUE(IsAt(from, kAt + CDPoint{2, -2, 0}));
        EXPECT_TRUE(IsAt(to, kAt + CDPoint{2, -6, 0}));
        EXPECT_EQ(step.m_Draw.m_fResult, 4);
    }
    EXPECT_EQ(Teach(kKind, {"P", "Q"})->m_Draw.m_nMode, 8);
    EXPECT_EQ(Teach(kKind, {"Roof", "P"})->m_Draw.m_wType, EntityType::None);
}

TEST_F(Distance, ACircleIsTouchedOnEitherSideOfALine) {
    // Radius 2, its centre 5 from Base on one side and on the other; then cut by the line.
    GivenCircle("Above", {4, -1, 0}, 4);
    GivenCircle("Below", {4, -11, 0}, 4);
    GivenCircle("Across", {4, -7, 0}, 4);
    using enum Contact;
    // Nearest subtracts the radius from the centre distance and farthest adds it, regardless of
    // side. When the line cuts the circle the nearest value goes below zero, 1 - 2 = -1, and that
    // sign must survive.
    const struct {
        std::string circle;
        Contact contact;
        double length;
    } cases[] = {
        {"Above", Centre, 5},  {"Above", Nearest, 3},   {"Above", Farthest, 7},
        {"Below", Centre, 5},  {"Below", Nearest, 3},   {"Below", Farthest, 7},
        {"Across", Centre, 1}, {"Across", Nearest, -1}, {"Across", Farthest, 3},
    };
    for (const auto& c : cases)
        for (const Names& picks : {Names{c.circle, "Base"}, Names{"Base", c.circle}}) {
            const CItem& step = *Teach(kKind, picks, From(c.contact));
            EXPECT_EQ(DistanceStep{step}.Case(), LineCircle);
            EXPECT_NEAR(step.m_arrResult[0].m_dActual, c.length, 1e-9)
                << testing::PrintToString(picks) << static_cast<int>(c.contact);
        }
}

TEST_F(Distance, APlainStepReportsTheLengthAndTheDirectionAndGainsXAndYForTheCoordinateForm) {
    CItem& step = *Teach(kKind, {"P", "Q"});
    // The second result holds the direction although its title reads X Dist. Code that looks for
    // the angle has to go by position or unit, not by title.
    EXPECT_THAT(Each(step.m_arrResult, &CResult::m_strTitle), ElementsAre("L Dist", "X Dist"));
    EXPECT_THAT(Each(step.m_arrResult, &CResult::m_wUnit),
                ElementsAre(ResultUnit::Length, ResultUnit::Angle));
    EXPECT_THAT(Actuals(step.m_arrResult), Near({5, std::atan(4.0 / 3)}));
    EXPECT_THAT(Each(step.m_arrResult, &CResult::m_dNominal), Near({5, std::atan(4.0 / 3)}));

    UseCmmForm();
    // Setup inserts X and Y between the two existing results, so the direction moves from second
    // to last and keeps its title. The new results receive nominals equal to their actuals, 3 and
    // 4.
    ASSERT_TRUE(HandlerOf(step).Setup(step));
    EXPECT_THAT(Each(step.m_arrResult, &CResult::m_strTitle),
                ElementsAre("L Dist", "X Dist", "Y Dist", "X Dist"));
    EXPECT_THAT(Actuals(step.m_arrResult), Near({5, 3, 4, std::atan(4.0 / 3)}));
    EXPECT_THAT(Each(step.m_arrResult, &CResult::m_dNominal), Near({5, 3, 4, std::atan(4.0 / 3)}));

    // Back in the plain form, a step of four results lists nothing.
    UseCmmForm(false);
    EXPECT_THAT(Run(step), IsEmpty());
}

TEST_F(Distance, ASourceThatIsGoneLeavesTheStepAsItWas) {
    CItem& step = *Teach(kKind, {"P", "Q"});
    const auto values = step.m_dValue;
    step.m_arrName.back() = "Gone";
    // P is moved so that a calculation that went ahead would change the values. With a source
    // missing, Calculation still returns true and leaves both values and results untouched.
    Move("P", {1, 1, 1});
    EXPECT_TRUE(HandlerOf(step).Calculation(step, false));
    EXPECT_EQ(step.m_dValue, values);
    EXPECT_THAT(Actuals(step.m_arrResult), Near({5, std::atan(4.0 / 3)}));
}

// Between one run of a step and the next the operator may edit the program: each run measures
// the sources that the program then holds under the step's names.
TEST_F(Distance, EachRunMeasuresWhatItsSourceNamesHoldThen) {
    CItem& step = *Teach(kKind, {"P", "Q"});
    EXPECT_THAT(Actuals(Run(step)), Near({5}));

    // Renaming the item does not update the names that the step holds. The step goes on asking for
    // Q and finds the new point 10 away, not the renamed one 5 away.
    ASSERT_TRUE(ws.engine.RenameItem("Q", "Q0", ws.engine.FindItem("Q")));
    GivenPoint("Q", {6, 8, 0});
    EXPECT_THAT(Actuals(Run(step)), Near({10}));

    ASSERT_TRUE(ws.engine.DeleteItem("Q"));
    const auto values = step.m_dValue;
    // A missing source lists nothing but keeps the last values, and the step recovers by itself
    // once an item named Q exists again.
    EXPECT_THAT(Run(step), IsEmpty());
    EXPECT_EQ(step.m_dValue, values);

    GivenPoint("Q", {0, 3, 0});
    EXPECT_THAT(Actuals(Run(step)), Near({3}));
}

// The ends a distance is measured between are those of its sources as the program holds them, to
// the bit, whatever its sources are, with or without a probe's moves among them, and after a
// source is renamed or deleted.
TEST_F(Distance, EndsAreThoseOfItsSourcesToTheBit) {
    using enum Contact;
    GivenFrame("Datum", {1, 2, 0}, {4, 6, 0});
    Given("Approach", {KindBit::Point, KindBit::MoveTo}, {9, 9, 9});
    // Comparing the bit patterns tells apart values that compare equal, such as 0.0 and -0.0, and
    // also catches differences in the last digit that a tolerance would hide.
    const auto bits = [](const CDPoint& p) {
        return std::array{std::bit_cast<std::uint64_t>(p.x), std::bit_cast<std::uint64_t>(p.y),
                          std::bit_cast<std::uint64_t>(p.z), std::bit_cast<std::uint64_t>(p.w)};
    };
    // Builds the pair afresh on each call and compares its ends with those that the handler finds.
    // A failed ASSERT_TRUE leaves just this lambda, so the cases after it are still checked.
    const auto expectSameEnds = [&](const CItem& step) {
        const auto pair = DistancePair::Of(HandlerOf(step), step);
        ASSERT_TRUE(pair);
        // Both sides start from the same odd value, so an end that one side writes and the other
        // leaves alone shows up as a difference.
        CDPoint from{-1, -1, -1, -1};
        CDPoint to{-1, -1, -1, -1};
        CDPoint wantedFrom{-1, -1, -1, -1};
        CDPoint wantedTo{-1, -1, -1, -1};
        EXPECT_EQ(pair->Ends(from, to),
                  HandlerOf(step).GetTwoDistPoints(step, wantedFrom, wantedTo));
        EXPECT_EQ(bits(from), bits(wantedFrom));
        EXPECT_EQ(bits(to), bits(wantedTo));
    };
    const std::pair<Names, Contact> cases[] = {
        {{"P", "Q"}, Centre},
        {{"P", "Hole"}, Centre},
        {{"P", "Hole"}, Farthest},
        {{"Hole", "P"}, TangentLeft},
        {{"Pin", "Hole"}, Nearest},
        {{"Hole", "Pin"}, OuterTangentLeft},
        {{"Slant", "P"}, Centre},
        {{"Burr", "Base"}, Centre},
        {{"Slant", "Hole"}, Farthest},
        {{"Hole", "Slant"}, Nearest},
        {{"Q", "Datum"}, Centre},
        {{"Datum", "Hole"}, Centre},
        {{"Q"}, Centre},
        {{"Hole"}, Centre},
        {{"Slant"}, Centre},
        {{"Shaft", "Rod"}, Centre},
        {{"P", "Approach", "Q"}, Centre},
    };
    for (const bool probe : {false, true}) {
        ws.Control().probeRack = probe;
        for (const auto& [picks, contact] : cases) {
            SCOPED_TRACE(testing::PrintToString(picks) + (probe ? " with a probe" : ""));
            CItem* step = Teach(kKind, picks, From(contact));
            ASSERT_TRUE(step);
            expectSameEnds(*step);
        }
    }

    ws.Control().probeRack = false;
    CItem& step = *Teach(kKind, {"P", "Hole"}, From(Nearest));
    // The names now lead to other items than those the step was taught with, so ends remembered
    // from teaching would differ from the ones looked up here.
    ASSERT_TRUE(ws.engine.RenameItem("Hole", "Hole0", ws.engine.FindItem("Hole")));
    GivenCircle("Hole", {-6, 8, 0}, 3);
    expectSameEnds(step);
    ASSERT_TRUE(ws.engine.DeleteItem("P"));
    GivenPoint("P", {2, 1, 0});
    expectSameEnds(step);
}

TEST_F(Distance, APolarStepNamesWhatItReportsInTheProgramList) {
    using enum DistanceComponent;
    const std::pair<DistanceComponent, std::string> cases[] = {
        {Length, "L Dist"}, {Direction, "Angle"}, {Height, "Z Dist"}};
    for (const auto& [component, text] : cases) {
        const CItem& step = *Teach(kKind, {"P", "Q"}, [&](CItem& item) {
            item.Set(ItemFlag::Polar, true);
            DistanceStep{item}.SetComponent(component);
        });
        EXPECT_THAT(HandlerOf(step).GetString(CFeature::kWithName, step),
                    testing::HasSubstr("Measure Distance (" + text + ", "));
    }
}

TEST_F(Distance, ANewStepIsSetUpAsTheLatestOneButTakesItsNominalsFromThePart) {
    Teach(kKind, {"P", "Q"}, [](CItem& item) {
        DistanceStep step{item};
        step.SetComponent(DistanceComponent::Y);
        step.SetPlane(ProjectionPlane::Space);
        step.SetListsDirection(true);
        item.m_arrResult[1].m_dPlus = 0.25;
        item.m_arrResult[1].SetDigit(6);
        // This nominal must not be carried over: the new step is expected to have its own measured
        // 9, while tolerance, digits, component and plane are taken from here.
        item.m_arrResult[0].m_dNominal = 99;
    });
    ws.Control().tolerancing = false;
    const CItem& step = *Teach(kKind, {"Ball", "P"});
    EXPECT_EQ(DistanceStep{step}.Component(), DistanceComponent::Y);
    EXPECT_EQ(DistanceStep{step}.Plane(), ProjectionPlane::Space);
    EXPECT_TRUE(DistanceStep{step}.ListsDirection());
    EXPECT_EQ(step.m_arrResult[1].m_dPlus, 0.25);
    EXPECT_EQ(step.m_arrResult[1].GetDigit(), 6);
    EXPECT_EQ(step.m_arrResult[0].m_strTitle, "Y Dist");
    // Ball is at (3, 9, 6), so the Y component towards P is 9 in size, while the direction keeps
    // its sign as atan2(-9, -3).
    EXPECT_THAT(Actuals(step.m_arrResult), Near({9, std::atan2(-9, -3)}));
    EXPECT_THAT(Each(step.m_arrResult, &CResult::m_dNominal), Near({9, std::atan2(-9, -3)}));
}

TEST_F(Distance, ATextProgramMeasuresFromAnEdgeToALineAsTeachingDoes) {
    // In a text program the first source supplies the line and the second the point, so swapping
    // them changes the length. The middle of Slant, (8, 0), is 6 from Base; the middle of Base,
    // (4, -6), is 12 / 5 = 2.4 from Slant.
    const struct {
        Names sources;
        double length;
    } cases[] = {
        {{"Slant", "Base"}, 6},    // from the middle of Slant to the line of Base
        {{"Base", "Slant"}, 2.4},  // from the middle of Base to the line of Slant
        {{"Line", "Taper"}, 3},    // from the middle of Taper to a line that has no middle
    };
    for (const auto& [sources, length] : cases) {
        const CItem* step = Create(kKind, sources);
        ASSERT_TRUE(step) << testing::PrintToString(sources);
        EXPECT_EQ(DistanceStep{*step}.Case(), LinePoint);
        EXPECT_NEAR(step->m_arrResult[0].m_dActual, length, 1e-9);
    }
    EXPECT_NEAR(Teach(kKind, {"Slant", "Base"})->m_arrResult[0].m_dActual, 6, 1e-9);
    // With the order swapped, Line would have to supply the middle point, and it has none, so the
    // step is refused.
    EXPECT_FALSE(Create(kKind, {"Taper", "Line"}));
    EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre("Do not support the case!"));
}

TEST_F(Distance, TwoLinesFarApartGiveTheirTrueNearestAndFarthestPoints) {
    // 20000 apart, beyond any start value of a search for the least.
    GivenEdge("Far", {0, 19994, 0}, {8, 19994, 0});
    // The middle edge point stands 0.5 farther out than the two ends, so least and greatest have
    // different answers at this range.
    WithEdgePoints(ws.Item("Far"), {{0, 19994, 0}, {4, 19994.5, 0}, {8, 19994, 0}});
    const std::pair<DistanceExtreme, double> cases[] = {{DistanceExtreme::Least, 20000},
                                                        {DistanceExtreme::Greatest, 20000.5}};
    for (const auto& [extreme, length] : cases)
        EXPECT_THAT(Actuals(Run(*Teach(kKind, {"Base", "Far"}, From(extreme)))), Near({length}));
}

TEST_F(Distance, IsJudgedInMillimetresToItsDigitsAtEachLimit) {
    ws.Control().SetUnit(LengthUnit::Millimetre);
    ws.Control().displayDigits = 4;
    CItem& step = *Teach(kKind, {"P", "Q"});
    CResult& length = step.m_arrResult[0];
    // Lengths are stored in inches, so each millimetre value is divided by 25.4. The nominal is
    // 127 mm, with limits of 126.98 and 127.01.
    length.m_dNominal = 127 / 25.4;
    length.m_dPlus = 0.01 / 25.4;
    length.m_dMinus = 0.02 / 25.4;
    // The measured value is rounded to the four displayed digits before it is judged: 127.01004
    // becomes 127.0100 and passes, 127.0101 stays over the limit and fails. A value exactly on a
    // limit passes, even after the conversion to inches and back.
    const struct {
        double millimetres;
        bool passes;
    } cases[] = {
        {127.01, true}, {127.01004, true}, {127.0101, false},
        {126.98, true}, {126.97996, true}, {126.9799, false},
    };
    for (const auto& c : cases) {
        Move("Q", {c.millimetres / 25.4, 0, 0});
        const auto listed = Run(step);
        ASSERT_FALSE(listed.empty());
        EXPECT_EQ(listed[0].Passed(), c.passes) << c.millimetres;
        EXPECT_EQ(step.Succeeded(), c.passes) << c.millimetres;
    }
}

}  // namespace
}  // namespace kep
