/*
 * Teaches angle steps from points, edges, axes and planes and checks the calculation chosen, the
 * angle's fold and sign, the mode applied to it, and the verdict against nominal and tolerances.
 * The fixture lays out named features at known directions; a test then creates a step from those
 * names and reads its first result, or changes a source or limit and runs the step again. Results
 * are held in radians, so kDegree converts them on the way in and out. From line to line,
 * counterclockwise counts as positive, and in the acute mode a size past 90 becomes its supplement
 * without a sign.
 */
#include "devbase/util/constants.h"
#include "engine/measure/angle_step.h"
#include "tests/kit/engine/measure_fixture.h"

#include <cmath>
#include <optional>

namespace kep {
namespace {

using enum AngleCase;

constexpr StepKind kKind = StepKind::MeasureAngle;
constexpr double kDegree = kPi / 180;

// A length of 0 gives the origin whatever the direction, which is how R0 comes to lie on the
// vertex V.
CDPoint Towards(double degrees, double length = 1) {
    return {length * std::cos(degrees * kDegree), length * std::sin(degrees * kDegree), 0};
}

class Angle : public MeasureFixture {
protected:
    Angle() {
        GivenPoint("V", {});
        GivenPoint("Down", {0, -2, 0});
        // P and Q of one number lie on the same ray from V at radii 2 and 5, and the edge L runs
        // along that ray from 1 to 3. Points and edges therefore give the same angles, and none of
        // the edges reaches the crossing itself.
        for (const int degrees : {10, 40, 130}) {
            GivenPoint("P" + std::to_string(degrees), Towards(degrees, 2));
            GivenPoint("Q" + std::to_string(degrees), Towards(degrees, 5));
            GivenEdge("L" + std::to_string(degrees), Towards(degrees), Towards(degrees, 3));
        }
        // Five evenly spaced points on the 25 degree ray, at 0 to 4 from V. Their middle is at
        // length 2, where the fitted line's point is expected.
        for (const int i : {0, 1, 2, 3, 4})
            GivenPoint("R" + std::to_string(i), Towards(25, i));
        GivenAxis("Up", KindBit::Line3D, {}, {0, 0, 1});
        // The direction has length 2 and falls by 1, so it stands at 120 degrees to Up, which
        // folds to 60, and at 30 degrees to the Floor.
        GivenAxis("Stay", KindBit::Line3D, {1, 0, 0}, {std::sqrt(3), 0, -1});
        GivenPlane("Floor", 0, 0, 0);
        const double slope = std::tan(5 * kDegree);
        // The touches lie on the Ramp's own plane, z = slope * x: at x = 2 the height is 2 *
        // slope, and at x = 0 it is 0 whatever y is.
        GivenBuffer("Touches", {{0, 0, 0}, {2, 0, 2 * slope}, {0, 3, 0}});
        GivenPlane("Ramp", slope, 0, 0).m_arrName = {"Touches"};
        // 100 degrees is past the square, so the fold shows: the acute reading is 180 - 100 = 80,
        // and an unfolded one stays 100.
        Given("Oval", {KindBit::Point, KindBit::Ellipse}).m_dValue[2] = 100 * kDegree;
    }

    // Runs the step anew, so the result kept in the step is refreshed too and a test may check its
    // verdict afterwards.
    double Degrees(CItem& step) { return Run(step).at(0).m_dActual / kDegree; }
};

TEST_F(Angle, EveryCaseInBothPickOrders) {
    const struct {
        Names picks;
        AngleCase sources;
        // Reversing the picks changes the sign only where two directed lines are compared and the
        // angle is within the square: L10 to L40 is 30, back is -30. Three points carry no sign,
        // and L10 to L130 folds from 120 to 60 both ways.
        double forwards, backwards;
        // The tilt between Floor and Ramp is out of the XY plane, so those rows ask for the angle
        // in space.
        ProjectionPlane plane = ProjectionPlane::XY;
    } cases[] = {
        {{"P10", "V", "P40"}, ThreePoints, 30, 30},
        {{"P10", "V", "P130"}, ThreePoints, 60, 60},
        {{"Down", "V", "P10"}, ThreePoints, 80, 80},
        {{"P10", "Q10", "P40", "Q40"}, FourPoints, 30, -30},
        {{"L10", "L40"}, TwoLines, 30, -30},
        {{"L10", "L130"}, TwoLines, 60, 60},
        {{"R0", "R1", "R2", "R3", "R4"}, FittedLine, 25, 25},
        {{"Up", "Stay"}, TwoAxes, 60, 60},
        {{"Stay", "Floor"}, AxisPlane, 30, 30},
        {{"Floor", "Ramp"}, TwoPlanes, 5, 5, ProjectionPlane::Space},
        {{"Ramp"}, OneFeature, 5, 5, ProjectionPlane::Space},
        {{"Oval"}, OneFeature, 80, 80},
    };
    for (const auto& c : cases) {
        // A row with a single pick reads the same reversed, so it is simply taught twice.
        const Names reversed{c.picks.rbegin(), c.picks.rend()};
        for (const auto& [picks, degrees] :
             {std::pair{c.picks, c.forwards}, {reversed, c.backwards}}) {
            SCOPED_TRACE(testing::PrintToString(picks));
            CItem* step =
                Teach(kKind, picks, [&](CItem& item) { AngleStep{item}.SetPlane(c.plane); });
            ASSERT_TRUE(step);
            EXPECT_EQ(AngleStep{*step}.Case(), c.sources);
            EXPECT_NEAR(Degrees(*step), degrees, 1e-7);
            // Relies on the order of the AngleCase enumerators: the cases up to FittedLine yield a
            // point as well as an angle, those after it only the angle. A new enumerator must be
            // placed with that in mind.
            EXPECT_EQ(step->Has(KindBit::Point), c.sources <= FittedLine);
            if (step->Has(KindBit::Point)) {
                // The crossing cases put their point at V, the origin of the layout; the fitted
                // line puts it at the middle of its points. The fixture shifts the layout by kAt,
                // so the expected point is shifted too.
                const CDPoint point = c.sources == FittedLine ? Towards(25, 2) : CDPoint{};
                EXPECT_NEAR(PointOf(*step).Distance(kAt + point, ProjectionPlane::XY), 0, 1e-9);
            }
        }
    }
}

TEST_F(Angle, TheModeChoosesAmongTheAnglesOfTheCrossing) {
    // Indexed by the mode's number, from the folded 80: 80, 360 - 80, 180 - 80, 180 + 80, 90 - 80,
    // 90 + 80. Number 6 leaves the angle unfolded, hence 100 again.
    const double reported[] = {80, 280, 100, 260, 10, 170, 100};
    for (int mode = 0; const double degrees : reported) {
        const CItem& step = *Teach(kKind, {"Oval"}, [&](CItem& item) {
            // The counter advances inside the callback, so the expected values stay in step only
            // if the callback runs once for each step taught.
            AngleStep{item}.SetMode(static_cast<AngleMode>(mode++));
        });
        EXPECT_NEAR(step.m_arrResult[0].m_dActual / kDegree, degrees, 1e-9);
    }
}

TEST_F(Angle, AFittedLineIsTaughtInTheFrameThatItIsRunIn) {
    // The frame's axis points at 15 degrees, so the line at 25 reads 25 - 15 = 10.
    GivenFrame("Datum", {1, 1, 0}, CDPoint{1, 1, 0} + Towards(15));
    CItem& step = *Teach(kKind, {"R0", "R1", "R2", "R3", "R4"});
    EXPECT_NEAR(step.m_arrResult[0].m_dNominal / kDegree, 10, 1e-7);
    // A later frame turned by 90 degrees would make the line read -65 if the run took it up; the
    // step must stay with the frame it was taught in.
    GivenFrame("Later", {}, {0, 1, 0});
    EXPECT_NEAR(Degrees(step), 10, 1e-7);
}

TEST_F(Angle, ALegWithoutLengthGivesNoAngle) {
    CItem& atVertex = *Teach(kKind, {"P10", "V", "P40"});
    CItem& ofLines = *Teach(kKind, {"P10", "Q10", "V", "P40"});
    // P40 now coincides with V, so the second leg of both steps, V to P40 in either case, has no
    // direction. The run must list no result rather than an angle of zero.
    Move("P40", {});
    EXPECT_TRUE(Run(atVertex).empty());
    EXPECT_TRUE(Run(ofLines).empty());
}

TEST_F(Angle, ATextProgramMeasuresTheFirstFourOfManyPoints) {
    // Down is the fifth point and is ignored; the first four form the two lines at 10 and 40
    // degrees.
    EXPECT_NEAR(Degrees(*Create(kKind, {"P10", "Q10", "P40", "Q40", "Down"})), 30, 1e-7);
    const Names steps = ws.StepNames();
    EXPECT_FALSE(Create(kKind, {"P10", "V"})) << "two points make no angle";
    // A refused step must leave nothing behind in the program.
    EXPECT_EQ(ws.StepNames(), steps);
}

TEST_F(Angle, TheLegsOfTwoLinesAreDrawnThroughTheVertex) {
    // The drawn size is taken from each source line: a leg reaches that far to both sides of the
    // vertex. L10 with size 1 ends at 190 and 10 degrees, L40 with size 2 at 220 and 40.
    ws.Item("L10").m_Draw.m_dSize = 1;
    ws.Item("L40").m_Draw.m_dSize = 2;
    const CItem& step = *Teach(kKind, {"L10", "L40"});
    for (int number = 1;
         const CDPoint& end : {Towards(190), Towards(10), Towards(220, 2), Towards(40, 2)}) {
        // Draw points are numbered from 1, two to a leg, with the end opposite the line's
        // direction first.
        CDPoint drawn;
        drawn.GetDraw(number++, step);
        EXPECT_NEAR(drawn.Distance(kAt + end, ProjectionPlane::XY), 0, 1e-5);
    }
}

TEST_F(Angle, TheModeAppliesToTheFoldedAngleOfTwoLines) {
    GivenEdge("L20", Towards(20), Towards(20, 3));
    const struct {
        Names lines;
        AngleMode mode;
        double degrees;
    } cases[] = {
        {{"L10", "L130"}, AngleMode::Acute, 60},  // +120 between the normals
        {{"L10", "L130"}, AngleMode::HalfTurnLess, 120},
        {{"L130", "L10"}, AngleMode::Acute, 60},  // -120
        {{"L130", "L10"}, AngleMode::HalfTurnLess, 120},
        {{"L40", "L20"}, AngleMode::Acute, -20},  // clockwise and acute: keeps its sign
        // The turns and quarters are taken of the angle's size, so that each lies in its range.
        {{"L40", "L20"}, AngleMode::FullTurnLess, 340},
        {{"L40", "L20"}, AngleMode::HalfTurnLess, 160},
        {{"L40", "L20"}, AngleMode::HalfTurnPlus, 200},
        {{"L40", "L20"}, AngleMode::QuarterLess, 70},
        {{"L40", "L20"}, AngleMode::QuarterPlus, 110},
        {{"L20", "L40"}, AngleMode::QuarterLess, 70},
        {{"L40", "L20"}, static_cast<AngleMode>(6), -20},
    };
    for (const auto& c : cases) {
        CItem& step = *Teach(kKind, c.lines, [&](CItem& item) { AngleStep{item}.SetMode(c.mode); });
        EXPECT_NEAR(step.m_arrResult[0].m_dActual / kDegree, c.degrees, 1e-7)
            << testing::PrintToString(c.lines) << static_cast<int>(c.mode);
    }
}

TEST_F(Angle, ThreePointsInEitherTurnReportTheSameAngle) {
    // V stays in the middle in both orders, so only the sense of the turn changes. Unlike two
    // lines, three points give 30 either way, and 180 - 30 = 150 in the other mode.
    for (const Names& picks : {Names{"P10", "V", "P40"}, Names{"P40", "V", "P10"}}) {
        CItem& acute =
            *Teach(kKind, picks, [](CItem& item) { AngleStep{item}.SetMode(AngleMode::Acute); });
        EXPECT_NEAR(AngleStep{acute}.Angle() / kDegree, 30, 1e-9);
        EXPECT_NEAR(Degrees(acute), 30, 1e-9);
        CItem& obtuse = *Teach(
            kKind, picks, [](CItem& item) { AngleStep{item}.SetMode(AngleMode::HalfTurnLess); });
        EXPECT_NEAR(Degrees(obtuse), 150, 1e-9);
    }
}

// Turning clockwise from an upright to the base, a square corner folds to just under -90 or
// to just under +90 as the noise of the edges falls: both are the same two lines. A clockwise
// nominal keeps the corner on its side; one without a sign judges the size, and takes a clockwise
// reading through the fold where that lies within its tolerance.
TEST_F(Angle, ASquareCornerPassesOnEitherSideOfTheFold) {
    GivenEdge("Base", Towards(0), Towards(0, 3));
    GivenEdge("Past", Towards(90.001), Towards(90.001, 3));
    GivenEdge("Short", Towards(89.999), Towards(89.999, 3));
    // Turning from Past to the Base is -90.001, which folds to +89.999; from Short it is -89.999
    // and stays. Read through the fold, -89.999 becomes 180 - 89.999 = 90.001, and 89.999 becomes
    // 89.999 - 180 = -90.001, each within the 0.01 tolerance.
    const struct {
        std::string taught, run;
        std::optional<double> typed;
        double degrees;
    } cases[] = {
        {"Past", "Short", std::nullopt, 90.001},   // taught at +89.999
        {"Short", "Past", std::nullopt, -90.001},  // taught at -89.999
        {"Past", "Short", 90, 90.001},             // through the fold, on the nominal's side
        {"Short", "Past", -90, -90.001},
        {"Past", "Past", 90, 89.999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.taught + " then " + c.run);
        CItem& step = *Teach(kKind, {c.taught, "Base"},
                             [](CItem& item) { AngleStep{item}.SetMode(AngleMode::Acute); });
        CResult& angle = step.m_arrResult[0];
        if (c.typed)
            angle.m_dNominal = angle.m_dBaseNominal = *c.typed * kDegree;
        angle.m_dPlus = angle.m_dMinus = 0.01 * kDegree;
        // Swapping the source's name makes the taught step measure the other edge, while its
        // nominal and limits stay.
        step.m_arrName[0] = c.run;
        const CResult listed = Run(step).at(0);
        EXPECT_NEAR(listed.m_dActual / kDegree, c.degrees, 1e-7);
        EXPECT_TRUE(listed.Passed());
    }
}

// Away from the square corner the fold is no seam: a clockwise angle keeps its sign, and a nominal
// typed without one judges it by its size; a corner five degrees off fails on either side, and an
// acute angle never reads as its supplement.
TEST_F(Angle, OnlyASquareCornerIsReadThroughTheFold) {
    GivenEdge("Base", Towards(0), Towards(0, 3));
    for (const int degrees : {60, 85, 95})
        GivenEdge("At" + std::to_string(degrees), Towards(degrees), Towards(degrees, 3));
    // At85 against 90 would be 95 through the fold, still outside the 0.5 tolerance, so it stays
    // -85. At95 folds to 85, but a clockwise nominal holds it on its own side as 85 - 180 = -95
    // even though that fails.
    const struct {
        std::string run;
        double typed, degrees;
        bool passes;
    } cases[] = {
        {"At60", 60, -60, true},   {"At60", -60, -60, true}, {"At60", 90, -60, false},
        {"At85", 90, -85, false},  {"At95", 90, 85, false},  {"At85", -90, -85, false},
        {"At95", -90, -95, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.run + " against " + std::to_string(c.typed));
        CItem& step = *Teach(kKind, {c.run, "Base"},
                             [](CItem& item) { AngleStep{item}.SetMode(AngleMode::Acute); });
        CResult& angle = step.m_arrResult[0];
        angle.m_dNominal = angle.m_dBaseNominal = c.typed * kDegree;
        angle.m_dPlus = angle.m_dMinus = 0.5 * kDegree;
        const CResult listed = Run(step).at(0);
        EXPECT_NEAR(listed.m_dActual / kDegree, c.degrees, 1e-7);
        EXPECT_EQ(listed.Passed(), c.passes);
    }
}

TEST_F(Angle, TheAdjustmentAppliesAfterTheModeAndTheStepKeepsWhatWasMeasured) {
    CItem& step = *Teach(kKind, {"P10", "V", "P40"}, [](CItem& item) {
        // The measured 30 times 2 plus 0 is listed as 60, while m_dData1 keeps the 30 from before
        // the adjustment.
        item.m_arrResult[0].m_dFactor = 2;
        item.m_arrResult[0].m_dOffset = 0;
    });
    EXPECT_NEAR(Degrees(step), 60, 1e-9);
    EXPECT_NEAR(step.m_dData1 / kDegree, 30, 1e-9);
    EXPECT_EQ(step.m_arrResult[0].m_wUnit, ResultUnit::Angle);
}

TEST_F(Angle, IsJudgedInDegreesToItsDigitsAtEachLimit) {
    // With four digits a deviation of 0.0100 equals the limit and passes, whereas 0.0101 fails.
    // The rounding also keeps floating-point noise from failing a part exactly on its limit.
    ws.Control().displayDigits = 4;
    CItem& step = *Teach(kKind, {"P10", "V", "P40"});
    CResult& angle = step.m_arrResult[0];
    angle.m_dNominal = 30 * kDegree;
    angle.m_dPlus = angle.m_dMinus = 0.01 * kDegree;
    const struct {
        double degrees;
        bool passes;
    } cases[] = {{30.01, true}, {30.0101, false}, {29.99, true}, {29.9899, false}};
    for (const auto& c : cases) {
        // P10 stays at 10 degrees, so placing P40 at 10 + 30.01 makes the angle 30.01.
        Move("P40", Towards(10 + c.degrees, 2));
        EXPECT_NEAR(Degrees(step), c.degrees, 1e-9);
        EXPECT_EQ(step.m_arrResult[0].Passed(), c.passes) << c.degrees;
    }
}

TEST_F(Angle, AModeChosenInTheSetUpCarriesTheNominalWithIt) {
    GivenEdge("L20", Towards(20), Towards(20, 3));
    // L40 to L20 is -20, and each mode works on its size: 360 - 20, 180 - 20, 180 + 20, 90 - 20,
    // 90 + 20. Were the nominal left behind at the taught angle, the deviation would not be zero.
    const struct {
        AngleMode mode;
        double degrees;
    } cases[] = {
        {AngleMode::FullTurnLess, 340}, {AngleMode::HalfTurnLess, 160},
        {AngleMode::HalfTurnPlus, 200}, {AngleMode::QuarterLess, 70},
        {AngleMode::QuarterPlus, 110},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The nominal is taken from the part before the set-up, in the mode of the step before.
        CItem& step =
            *Teach(kKind, {"L40", "L20"}, [&](CItem& item) { AngleStep{item}.SetMode(c.mode); });
        EXPECT_NEAR(step.m_arrResult[0].m_dNominal / kDegree, c.degrees, 1e-9);
        EXPECT_TRUE(step.Succeeded());
        const CResult listed = Run(step).at(0);
        EXPECT_NEAR(listed.m_dActual / kDegree, c.degrees, 1e-9);
        EXPECT_NEAR(listed.m_dDeviation, 0, 1e-9);
        EXPECT_TRUE(listed.Passed());
    }
}

TEST_F(Angle, ANominalTypedInTheSetUpIsKeptAndOneTypedEarlierFollowsTheMode) {
    CItem& step = *Teach(kKind, {"P10", "V", "P40"});  // 30 degrees
    // Stands in for the operator's set-up: an optional typed nominal, then a mode. The calls below
    // build on one another, as each starts from the nominal and mode the previous one left in the
    // step.
    const auto setUp = [&](std::optional<double> typed, AngleMode mode) {
        ws.engine.onSetup = [&](CItem& item) {
            if (typed)
                item.m_arrResult[0].m_dNominal = *typed * kDegree;
            AngleStep{item}.SetMode(mode);
            return true;
        };
        EXPECT_TRUE(HandlerOf(step).Setup(step));
        // The hook refers to this call's parameters, so it must not outlive the call.
        ws.engine.onSetup = nullptr;
        return step.m_arrResult[0].m_dNominal / kDegree;
    };
    EXPECT_NEAR(setUp(150.2, AngleMode::HalfTurnLess), 150.2, 1e-9);
    // Leaving HalfTurnLess undoes it first: 180 - 150.2 = 29.8. In the same way 29.9 becomes 90 +
    // 29.9 = 119.9, and from there 360 - 29.9 = 330.1.
    EXPECT_NEAR(setUp(std::nullopt, AngleMode::Acute), 29.8, 1e-9);
    EXPECT_NEAR(setUp(29.9, AngleMode::Acute), 29.9, 1e-9);
    EXPECT_NEAR(setUp(std::nullopt, AngleMode::QuarterPlus), 119.9, 1e-9);
    EXPECT_NEAR(setUp(std::nullopt, AngleMode::FullTurnLess), 330.1, 1e-9);
    // Past what the set-up offers the angle is not folded, so the nominal cannot follow it.
    EXPECT_NEAR(setUp(std::nullopt, static_cast<AngleMode>(6)), 330.1, 1e-9);
}

}  // namespace
}  // namespace kep
