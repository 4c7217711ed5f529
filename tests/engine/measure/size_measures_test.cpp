/*
 * Checks the steps that measure sizes: areas, slots, heights, lengths, intervals, wall
 * thicknesses, formula values and typed-in values. A typical test places named items, teaches a
 * step on those names, moves the items and runs the step again, so the expected number has to come
 * from the present geometry and not from teaching. Run returns the results listed for that run and
 * Actuals reduces them to plain numbers; a size that cannot be worked out leaves the list empty.
 * Positions are given relative to kAt, which is why expected machine positions add it and sizes do
 * not. Choices such as output or pairing are set in the callback handed to Teach.
 */
#include "engine/measure/sizes/area_measure.h"
#include "engine/measure/sizes/area_step.h"
#include "engine/measure/sizes/interval_step.h"
#include "engine/measure/sizes/length_step.h"
#include "engine/measure/sizes/slot_measure_step.h"
#include "engine/measure/sizes/value_step.h"
#include "tests/kit/engine/exact_shapes.h"
#include "tests/kit/engine/measure_fixture.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

/// The corners of a rectangle 4 wide and 2 high, across its diagonals.
class SizeMeasure : public MeasureFixture {
protected:
    SizeMeasure() {
        GivenPoint("A", {0, 0, 0});
        GivenPoint("B", {4, 2, 0});
        GivenPoint("C", {4, 0, 0});
        GivenPoint("D", {0, 2, 0});
    }

    // A and D stay where they are, so with the default height of 2 the area becomes twice the
    // width and the centre moves by half the change in width.
    void Widen(double width) {
        Move("B", {width, 2, 0});
        Move("C", {width, 0, 0});
    }

    // Joined in this order the outline crosses itself, and a plain shoelace sum over it gives 0
    // instead of 8. A step that took the names as they come would therefore fail the tests below.
    const Names m_corners{"A", "B", "C", "D"};
};

TEST_F(SizeMeasure, AnAreaIsReportedAsItselfOrAsTheCircleOfThatArea) {
    const struct {
        AreaOutput output;
        std::string title;
        ResultUnit unit;
        double value;
    } cases[] = {
        {AreaOutput::Area, "Area", ResultUnit::Area, 9 * kPi},
        {AreaOutput::Diameter, "Diameter", ResultUnit::Length, 6},
        {AreaOutput::Perimeter, "Perimeter", ResultUnit::Length, 6 * kPi},
    };
    for (const auto& c : cases) {
        // Back to the taught size for each case, since the previous one left the rectangle wider.
        Widen(4);
        CItem& step = *Teach(StepKind::MeasureArea, m_corners,
                             [&](CItem& item) { AreaStep{item}.SetOutput(c.output); });
        // The height is 2, so the area becomes 9 pi. A circle of that area has a radius of 3,
        // hence the diameter of 6 and the perimeter of 6 pi.
        Widen(4.5 * kPi);
        const auto listed = Run(step);
        // An assertion that stops the test, because the lines after it index the first result.
        ASSERT_THAT(Actuals(listed), Near({c.value}));
        EXPECT_EQ(listed[0].m_strTitle, c.title);
        EXPECT_EQ(listed[0].m_wUnit, c.unit);
    }
}

TEST_F(SizeMeasure, AnAreaComesFromAToolOrFromAnOutlineHoweverFlat) {
    // The tool carries its area in m_dValue[3], and the step takes it over unchanged without any
    // outline.
    Given("Blob", {KindBit::Area}).m_dValue[3] = 0.75;
    EXPECT_EQ(Teach(StepKind::MeasureArea, {"Blob"})->m_dData1, 0.75);

    CItem& step = *Teach(StepKind::MeasureArea, {"A", "B", "C"});
    EXPECT_NEAR(step.m_dData1, 4, 1e-9);
    // This puts C on the line from A to B, as 0.7 / 1.4 equals 2 / 4. Three corners in a line
    // still count as an outline, with a result of 0.
    Move("C", {1.4, 0.7, 0});
    EXPECT_THAT(Actuals(Run(step)), Near({0}));
    // The triangle now has an area of 1200, and the run lists nothing for it.
    Move("C", {1200, 0, 0});
    EXPECT_THAT(Run(step), IsEmpty());

    // Two corners enclose nothing: no area rather than an area of 0 that passes.
    Move("C", {4, 0, 0});
    EXPECT_THAT(Actuals(Run(step)), Near({4}));
    // Shortening the step's own list of names leaves A and B as its sources.
    step.m_arrName.pop_back();
    EXPECT_THAT(Run(step), IsEmpty());
    EXPECT_FALSE(step.Succeeded());
}

TEST_F(SizeMeasure, VoidsAddUpInTheBallAndMakeNoStep) {
    CTool ball;
    ball.m_dWork = 10;
    // While m_pEdge is empty the void is dropped. Had the 50 been kept, the share checked further
    // down would come out above 0.25.
    AddVoid(ball, 50);
    EXPECT_EQ(ball.m_dThreshold, 0) << "no ball has been measured";
    ball.m_pEdge.resize(8);
    AddVoid(ball, 10 * kPi);
    // With m_dWork of 10 as the radius, the ball covers 100 pi. The two voids make 25 pi, a share
    // of 0.25.
    AddVoid(ball, 15 * kPi);
    EXPECT_NEAR(ball.m_dResult3, 0.25, 1e-12);
    // The sum is now about 1079 against a ball of about 314, and the share stops at 1 instead of
    // reaching 3.4.
    AddVoid(ball, 1000);
    EXPECT_EQ(ball.m_dResult3, 1);

    const Names steps = ws.StepNames();
    // In this mode the picked corners are accepted and TeachDone succeeds, yet the list of steps
    // must stay as it was.
    ws.Control().resumeMode = WorkMode::BallTool;
    Pick(StepKind::MeasureArea, m_corners);
    EXPECT_TRUE(ws.engine.TeachDone());
    EXPECT_EQ(ws.StepNames(), steps);
}

TEST_F(SizeMeasure, ASlotOfFourCornersFollowsThePartAndCanBeTakenOver) {
    UseCmmForm();
    CItem& step = *Teach(StepKind::MeasureSlot, m_corners, ShowAllResults);
    EXPECT_NEAR(SlotMeasureStep{step}.Direction(), kHalfPi, 1e-9);
    // This slot has another slot as its only source, so it has to follow the corners through that
    // step. The loop below runs the source first.
    CItem& copy = *Teach(StepKind::MeasureSlot, {step.m_strName});

    Widen(10);
    for (CItem* slot : {&step, &copy}) {
        const auto listed = Run(*slot);
        EXPECT_THAT(Actuals(listed), Near({10, 2, kAt.x + 5, kAt.y + 1}));
        // Width and centre X have moved away from the taught 4 and 2, so they fail; height and
        // centre Y are unchanged and pass.
        EXPECT_THAT(Each(listed, &CResult::m_wPass), ElementsAre(0, 1, 0, 1));
        EXPECT_EQ(slot->m_Draw.m_fValue[3], static_cast<float>(kAt.x + 10));
    }

    Move("C", {10, 1.9, 0});  // Into B's quadrant.
    EXPECT_THAT(Run(step), IsEmpty());
    EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre("Fail to calculate Measure Slot"));
}

TEST_F(SizeMeasure, ASlotsSidesArePairedInEveryOrder) {
    UseCmmForm();
    // 5 by 10, turned by the angle whose tangent is 7/24.
    const CDPoint u{4.8, 1.4, 0}, v{-2.8, 9.6, 0};
    // S1 and S2 are the long sides and S3 and S4 the short ones, each pair drawn in mixed
    // directions, so neither name order nor drawing direction tells which sides face each other.
    GivenEdge("S1", {}, v);
    GivenEdge("S2", u + v, u);
    GivenEdge("S3", {}, u);
    GivenEdge("S4", v, u + v);
    Names sides{"S1", "S2", "S3", "S4"};
    do {
        const CItem* step = Teach(StepKind::MeasureSlot, sides);
        ASSERT_TRUE(step);
        EXPECT_THAT(Actuals(step->m_arrResult), Near({5, 10, kAt.x + 1, kAt.y + 5.5}));
    } while (std::ranges::next_permutation(sides).found);
    // A side named twice leaves no second short side, and teaching yields no step.
    EXPECT_FALSE(Teach(StepKind::MeasureSlot, {"S1", "S2", "S1", "S3"}));
}

TEST_F(SizeMeasure, HeightsBetweenPointsAndPlanes) {
    Move("A", {0, 0, -0.2});
    Move("B", {4, 2, 0.2});
    Move("C", {4, 0, 0.5});
    GivenPlane("Base", 0, 0, 0);
    // At C, 4 along X, the ramp is 3 high and C is at 0.5. The gap of 2.5 is taken at right angles
    // to the ramp: 2.5 / 1.25 = 2.
    GivenPlane("Ramp", 0.75, 0, 0);
    // With its stored point cleared, the lid still has to give 1.25 from the offset of the plane.
    GivenPlane("Lid", 0, 0, 1.25).m_dPoint = {};
    // The points of this plane lie 0.2, 0.2 and 0.5 away from the base. Their mean distance is
    // 0.3, whereas a signed mean would be about 0.17.
    GivenPlane("Rough", 0, 0, 0).m_arrName = {"A", "B", "C"};
    const std::pair<Names, double> cases[] = {
        {{"A", "C"}, 0.7},  {{"C", "A"}, 0.7},        {{"Ramp", "C"}, 2},
        {{"C", "Ramp"}, 2}, {{"Base", "Rough"}, 0.3}, {{"Base", "Lid"}, 1.25},
    };
    for (const auto& [sources, height] : cases) {
        CItem& step = *Teach(StepKind::MeasureHeight, sources,
                             [](CItem& item) { item.m_arrResult[0].m_dFactor = 2; });
        // The factor of 2 must not scale the height, and a second run must not build on the first.
        for (const int run : {1, 2}) {
            EXPECT_THAT(Actuals(Run(step)), Near({height})) << sources[0] << sources[1] << run;
            EXPECT_TRUE(step.Succeeded());
        }
    }

    CItem& created = *Create(StepKind::MeasureHeight, {"A", "C"});
    EXPECT_NEAR(created.m_arrResult[0].m_dNominal, 0.7, 1e-9);
    // The height is a distance without sign: from -0.2 to -3 is 2.8, which is 2.1 over the nominal
    // of 0.7.
    Move("C", {4, 0, -3});
    Run(created);
    EXPECT_NEAR(created.m_arrResult[0].m_dDeviation, 2.1, 1e-9);
}

TEST_F(SizeMeasure, TheHeightOfOnePointIsMeasuredOnlyInARun) {
    CItem& step = *Teach(StepKind::MeasureHeight, {"A"});
    EXPECT_EQ(ws.engine.GetResultTotal(), 0);
    Move("A", {0, 0, 0.5});
    EXPECT_THAT(Actuals(Run(step)), Near({kAt.z + 0.5}));
}

TEST_F(SizeMeasure, EachPointOfABufferHasAHeightAndTheWorstJudgesTheStep) {
    // With a nominal of 0, heights up to 0.15 either way pass, so 0.2 fails.
    const auto allow = [](CItem& item) {
        item.m_arrResult[0].m_dPlus = item.m_arrResult[0].m_dMinus = 0.15;
    };
    GivenPlane("Base", 0, 0, 0.1);
    GivenBuffer("Cloud", {{0, 0, 0.1}, {4, 0, -0.1}, {4, 4, 0.1}, {0, 4, -0.1}});
    GivenBuffer("Row", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});

    // Positive towards the machine's origin, which lies below.
    for (const Names& sources : {Names{"Base", "Cloud"}, Names{"Cloud", "Base"}}) {
        CItem& step = *Teach(StepKind::MeasureHeight, sources, allow);
        const auto listed = Run(step);
        // Four heights in the order of the points, then the worst of them as a fifth result. A
        // point at -0.1 lies 0.2 below the plane at 0.1, which counts as positive.
        EXPECT_THAT(Actuals(listed), Near({0, 0.2, 0, 0.2, 0.2}));
        EXPECT_THAT(Each(listed, &CResult::m_wPass), ElementsAre(1, 0, 1, 0, 0));
        EXPECT_FALSE(step.Succeeded());
    }
    // Without a plane among its sources the step fits one through the points themselves. Here that
    // is the level at 0, and no fifth result is listed.
    CItem& alone = *Teach(StepKind::MeasureHeight, {"Cloud"}, allow);
    EXPECT_THAT(Actuals(Run(alone)), Near({-0.1, 0.1, -0.1, 0.1}));
    EXPECT_TRUE(alone.Succeeded());

    CItem& noPlane = *Teach(StepKind::MeasureHeight, {"Row"});
    // Clears what teaching may have reported, so that the message checked below comes from the
    // run.
    ws.desktop.TakeMessages();
    EXPECT_THAT(Run(noPlane), IsEmpty());
    EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre("Fail to fit the plane!"));
    EXPECT_FALSE(noPlane.Succeeded());
}

TEST_F(SizeMeasure, ALengthRunsAlongAPathOrRoundAnArc) {
    GivenPoint("Far", {7, 5, 12});
    // The 4 is the diameter, as East lies 2 from the centre. A quarter turn to North is therefore
    // pi long, and the 10 degrees to Nearly are 2 * pi / 18, the shorter way round.
    GivenCircle("Round", {1, 1, 0}, 4);
    GivenPoint("East", {3, 1, 0});
    GivenPoint("North", {1, 3, 0});
    // 350 degrees on from East, which is 10 short of a full turn.
    GivenPoint("Nearly", {1 + 2 * std::cos(-kPi / 18), 1 + 2 * std::sin(-kPi / 18), 0});
    // A path adds up the legs as seen in XY: Far is 12 higher, but its leg counts as hypot(3, 3).
    // The X, Y and Z choices give the extent along one axis instead.
    const struct {
        Names sources;
        LengthValue choice;
        double value;
    } cases[] = {
        {{"A", "B"}, LengthValue::Path, std::hypot(4, 2)},
        {{"A", "B", "Far"}, LengthValue::Path, std::hypot(4, 2) + std::hypot(3, 3)},
        {{"A", "B", "Far"}, LengthValue::X, 7},
        {{"A", "B", "Far"}, LengthValue::Y, 5},
        {{"A", "B", "Far"}, LengthValue::Z, 12},
        {{"Round", "East", "North"}, LengthValue::Path, kPi},
        {{"Round", "East", "Nearly"}, LengthValue::Path, 2 * kPi / 18},
    };
    for (const auto& [sources, choice, value] : cases) {
        CItem& step = *Teach(StepKind::MeasureLength, sources,
                             [choice](CItem& item) { LengthStep{item}.SetChoice(choice); });
        EXPECT_THAT(Actuals(Run(step)), Near({value})) << step.m_strName;
        EXPECT_EQ(step.m_arrResult[0].m_strTitle, "Length");
    }
    // Seven steps were taught in the loop, so the sixth from the end is the path over A, B and
    // Far. Its position is the mean of the three points.
    EXPECT_TRUE(IsAt(PointOf(ws.Item(ws.StepNames()[ws.StepNames().size() - 6])) - kAt,
                     {11.0 / 3, 7.0 / 3, 4}));

    // Along the axes of a datum that runs along the machine's Y.
    GivenPoint("First", {});
    GivenFrame("Datum", {1, 1, 0}, {1, 2, 0});
    // From A to B is 4 along the machine's X and 2 along its Y, so a result of 2 shows that the
    // datum's X was used.
    CItem& turned = *Teach(StepKind::MeasureLength, {"A", "B"},
                           [](CItem& item) { LengthStep{item}.SetChoice(LengthValue::X); });
    EXPECT_THAT(Actuals(Run(turned)), Near({2}));
}

TEST_F(SizeMeasure, IntervalsWithinAndBetweenPairs) {
    using enum IntervalStatistic;
    using enum IntervalPairing;
    // Bars 1, 2 and 6 wide, with their middles at 0.5, 11 and 23.
    std::vector<CDPoint> row;
    // The last point, at 99, has no partner and must not affect any value. The direction has
    // length 1, so distances along it are kept.
    for (const double along : {0, 1, 10, 12, 20, 26, 99})
        row.push_back(CDPoint{0.6, 0.8, 0} * along);
    WithEdgePoints(Given("Comb", {KindBit::EdgeTool}), row);
    const struct {
        IntervalPairing pairing;
        IntervalStatistic statistic;
        std::string title;
        double value;
    } cases[] = {
        {WithinPairs, Average, "Average", 3}, {WithinPairs, Least, "Min", 1},
        {WithinPairs, Greatest, "Max", 6},    {BetweenPairs, Average, "Average", 11.25},
        {BetweenPairs, Least, "Min", 10.5},   {BetweenPairs, Greatest, "Max", 12},
    };
    for (const auto& c : cases) {
        const auto listed = Run(*Teach(StepKind::MeasureInterval, {"Comb"}, [&](CItem& item) {
            IntervalStep{item}.SetPairing(c.pairing);
            IntervalStep{item}.SetStatistic(c.statistic);
        }));
        ASSERT_THAT(Actuals(listed), Near({c.value}));
        EXPECT_EQ(listed[0].m_strTitle, c.title);
    }

    // After the widening, the middles of the sides A to D and B to C lie 7 apart, while each side
    // is still 2 long.
    CItem& pitch = *Teach(StepKind::MeasureInterval, {"A", "D", "B", "C"});
    Widen(7);
    EXPECT_THAT(Actuals(Run(pitch)), Near({7}));
    // Three points make one pair and a leftover, too few for a distance between pairs.
    pitch.m_arrName.pop_back();
    EXPECT_THAT(Run(pitch), IsEmpty());
}

TEST_F(SizeMeasure, ThicknessPairsThePointsOfTwoCircleTools) {
    UseCmmForm();
    const CDPoint centre{3, -2, 0};
    const auto ring = [&](const std::vector<double>& radii) {
        std::vector<CDPoint> points;
        // The angle lives across the whole loop and grows by one radian per point, so points with
        // the same index on two rings lie on the same ray.
        for (double angle = 0; const double radius : radii) {
            points.push_back(centre + CDPoint{std::cos(angle), std::sin(angle), 0} * radius);
            angle += 1;
        }
        return points;
    };
    // The sixth point, at radius 1, has no counterpart on the outer ring. If it were used, the
    // values below would be far off.
    WithEdgePoints(Given("Inside", {KindBit::CircleTool}), ring({10, 10, 10, 10, 10, 1}));
    WithEdgePoints(Given("Outside", {KindBit::CircleTool}, centre), ring({11, 11, 11, 11, 11}));
    CItem& step = *Teach(StepKind::MeasureThickness, {"Inside", "Outside"}, ShowAllResults);

    // Against the inner radius of 10 the walls are 2, 2.5, 1.5, 2 and 2.5. The results are their
    // mean, least and greatest, in that order; the wall was 1 when taught.
    WithEdgePoints(ws.Item("Outside"), ring({12, 12.5, 11.5, 12, 12.5}));
    EXPECT_THAT(Actuals(Run(step)), Near({2.1, 1.5, 2.5}));
    EXPECT_FALSE(step.Succeeded());
    // With only four points on the outer ring the run gives no result, although four pairs could
    // still be formed.
    WithEdgePoints(ws.Item("Outside"), ring({12, 12, 12, 12}));
    EXPECT_THAT(Run(step), IsEmpty());
}

TEST_F(SizeMeasure, ASizeIsJudgedInTheUnitOfItsFormula) {
    ws.Control().unit = LengthUnit::Mil;
    for (const ResultUnit unit : {ResultUnit::Length, ResultUnit::Angle, ResultUnit::Area}) {
        const std::string name = "Sum" + std::to_string(static_cast<int>(unit));
        CItem& math = Given(name, {KindBit::Math});
        // State 2 of the formula holds the unit that the size takes over for its result.
        math.SetState(2, static_cast<int>(unit));
        math.m_dData1 = 0.5;
        CItem& step = *Teach(StepKind::MeasureSize, {name});

        // Teaching took 0.5 as the nominal. The new value shows up in the actual alone and is not
        // converted to mils.
        ws.Item(name).m_dData1 = 0.75;
        const auto listed = Run(step);
        ASSERT_THAT(Actuals(listed), Near({0.75}));
        EXPECT_EQ(listed[0].m_wUnit, unit);
        EXPECT_EQ(listed[0].m_dNominal, 0.5);
        EXPECT_FALSE(step.Succeeded());

        HandlerOf(step).GetSetup(step, 0);
        ASSERT_THAT(SetupLines(), SizeIs(5));
        EXPECT_EQ(SetupLines()[0],
                  unit == ResultUnit::Angle ? "Measure Size" : "Measure Size (mil)");
    }
}

TEST_F(SizeMeasure, AnInputIsMadeAtOnceAndJudgedAsItWasEntered) {
    // No source is picked: accepting the edit already appends the step.
    ASSERT_EQ(ws.engine.Edit(StepKind::MeasureInput), TeachResult::Accepted);
    CItem& step = LastStep();
    ASSERT_EQ(step.m_wKind, StepKind::MeasureInput);
    ValueStep{step}.SetValue(10.02);
    CResult& result = step.m_arrResult.at(0);
    result.m_dNominal = 10;
    // The factor must leave the entered value alone; multiplied by it, the actual would be 30.06.
    result.m_dFactor = 3;
    // The value is 0.02 over its nominal, so a plus tolerance of 0.01 rejects it and one of 0.05
    // lets it pass.
    for (const double plus : {0.01, 0.05}) {
        result.m_dPlus = plus;
        EXPECT_THAT(Actuals(Run(step)), Near({10.02}));
        EXPECT_EQ(step.Succeeded(), plus > 0.02);
    }

    HandlerOf(step).GetSetup(step, 0);
    EXPECT_THAT(SetupLines()[0], testing::StartsWith(step.m_strName + " (Cartesian"));
    InputMeasureStep{step}.SetHasZone(true);
    HandlerOf(step).GetSetup(step, 0);
    EXPECT_EQ(SetupLines()[0], "Measure Input");
}

TEST_F(SizeMeasure, ASquareOutlineHasItsAreaInEveryOrder) {
    const struct {
        AreaOutput output;
        double value;
    } cases[] = {{AreaOutput::Area, 4}, {AreaOutput::Diameter, 4 / std::sqrt(kPi)}};
    Widen(2);
    // Raising one corner must not change the area, which is taken in XY. It does lift the centre,
    // by 0.5 / 4 = 0.125.
    Move("D", {0, 2, 0.5});
    for (const auto& c : cases) {
        Names corners = m_corners;
        // next_permutation reaches all 24 orders only when it starts from the sorted one.
        std::ranges::sort(corners);
        do {
            CItem& step = *Teach(StepKind::MeasureArea, corners,
                                 [&](CItem& item) { AreaStep{item}.SetOutput(c.output); });
            EXPECT_THAT(Actuals(Run(step)), Near({c.value})) << testing::PrintToString(corners);
            EXPECT_TRUE(IsAt(PointOf(step), kAt + CDPoint{1, 1, 0.125}, 1e-9));
        } while (std::ranges::next_permutation(corners).found);
    }
}

TEST_F(SizeMeasure, ASlotOfFourCornersIsMeasuredInAnyOrder) {
    Widen(10);
    Move("B", {10, 4, 0});
    Move("D", {0, 4, 0});
    Names corners = m_corners;
    std::ranges::sort(corners);
    do {
        CItem& step = *Teach(StepKind::MeasureSlot, corners);
        const SlotMeasureStep slot{step};
        EXPECT_NEAR(slot.Width(), 10, 1e-9) << testing::PrintToString(corners);
        EXPECT_NEAR(slot.Height(), 4, 1e-9);
        EXPECT_NEAR(slot.Direction(), kHalfPi, 1e-9);
        EXPECT_TRUE(IsAt(PointOf(step), kAt + CDPoint{5, 2, 0}, 1e-9));
        // Width is the one result listed here; the height and the direction are read from the step
        // itself.
        EXPECT_THAT(Actuals(Run(step)), Near({10}));
    } while (std::ranges::next_permutation(corners).found);

    // 10 by 4 turned by 20 degrees about (3, 1): still one corner in each quadrant, the short
    // sides now rising at 110 degrees, whose slope's arctangent is -70 degrees.
    const double c = std::cos(20 * kPi / 180), s = std::sin(20 * kPi / 180);
    // u runs along the 10 and v along the 4. Seen from the centre, the corner at (5, -2) starts at
    // about -21.8 degrees and ends at about -1.8, so a slightly larger turn would take it out of
    // its quadrant.
    for (const auto& [corner, u, v] :
         {std::tuple{"A", 5, 2}, {"B", -5, 2}, {"C", -5, -2}, {"D", 5, -2}})
        Move(corner, {3 + c * u - s * v, 1 + s * u + c * v, 0});
    // The loop before ended by wrapping round to the sorted order, so all the orders are tried
    // again without another sort.
    do {
        CItem& step = *Teach(StepKind::MeasureSlot, corners);
        const SlotMeasureStep slot{step};
        EXPECT_NEAR(slot.Width(), 10, 1e-9) << testing::PrintToString(corners);
        EXPECT_NEAR(slot.Height(), 4, 1e-9);
        EXPECT_NEAR(slot.Direction(), -70 * kPi / 180, 1e-9);
        EXPECT_TRUE(IsAt(PointOf(step), kAt + CDPoint{3, 1, 0}, 1e-9));
    } while (std::ranges::next_permutation(corners).found);

    // Two of these lie level with the centre, in no quadrant.
    Move("A", {0, 0, 0});
    Move("B", {0, 2, 0});
    Move("C", {0, 4, 0});
    Move("D", {10, 2, 0});
    EXPECT_FALSE(Teach(StepKind::MeasureSlot, m_corners));
    EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre("Fail to calculate Measure Slot"));
}

TEST_F(SizeMeasure, WhileItsFormulaIsReplacedTheSizeNamesIt) {
    Given("Sum", {KindBit::Math});
    CItem& step = *Teach(StepKind::MeasureSize, {"Sum"});
    ws.engine.SetMode(WorkMode::Modify);
    ws.engine.SetModifyIndex(0);
    HandlerOf(step).GetSetup(step, 0);
    EXPECT_THAT(SetupLines(), ElementsAre(step.m_strName, "Measure Size", "Measure Size 1: Sum"));
    // With this name in place of Sum the line stops after its number. The setup has to be asked
    // for again, as its lines are those of the last call.
    step.m_arrName[0] = ".12";
    HandlerOf(step).GetSetup(step, 0);
    EXPECT_EQ(SetupLines().back(), "Measure Size 1");
}

TEST_F(SizeMeasure, ASlotsCentreIsGivenInTheDatumOfItsLine) {
    UseCmmForm();
    const CItem& before = *Teach(StepKind::MeasureSlot, m_corners);
    GivenFrame("Datum", {1, 1, 0}, {1, 2, 0});  // X along the machine's Y
    // The machine centre (2, 1) is one along X from the datum's origin. As the datum's X points
    // along the machine's Y, that reads as (0, -1). The slot taught earlier keeps its machine
    // position.
    CItem& after = *Teach(StepKind::MeasureSlot, m_corners);
    EXPECT_THAT(Actuals(before.m_arrResult), Near({4, 2, kAt.x + 2, kAt.y + 1}));
    EXPECT_THAT(Actuals(after.m_arrResult), Near({4, 2, 0, -1}));
    // The slot now spans 1 to 5, so the width stays 4 and the centre moves to (3, 1), which is (0,
    // -2) in the datum.
    Move("A", {1, 0, 0});
    Move("D", {1, 2, 0});
    Widen(5);
    // The run lists the width alone, but the step updates all four of its stored results.
    EXPECT_THAT(Actuals(Run(after)), Near({4}));
    EXPECT_THAT(Actuals(after.m_arrResult), Near({4, 2, 0, -2}));
}

TEST_F(SizeMeasure, LongIntervalsAndThickWallsKeepTheirLeastValue) {
    // Intervals of 1500 and 1600, gaps of 100001 and 100002: beyond the start values of a search.
    for (int i = 0; const double x : {0, 1500, 3000, 4600})
        GivenPoint("W" + std::to_string(i++), {x, 0, 0});
    CItem& pitch = *Teach(StepKind::MeasureInterval, {"W0", "W1", "W2", "W3"}, [](CItem& item) {
        IntervalStep{item}.SetStatistic(IntervalStatistic::Least);
    });
    EXPECT_THAT(Actuals(Run(pitch)), Near({1500}));

    UseCmmForm();
    const auto ring = [](const std::vector<double>& radii) {
        std::vector<CDPoint> points;
        for (double angle = 0; const double radius : radii) {
            points.push_back(CDPoint{std::cos(angle), std::sin(angle), 0} * radius);
            angle += 1;
        }
        return points;
    };
    WithEdgePoints(Given("Bore", {KindBit::CircleTool}), ring({10, 10, 10, 10, 10}));
    WithEdgePoints(Given("Rim", {KindBit::CircleTool}), ring({10, 10, 10, 10, 10}));
    CItem& wall = *Teach(StepKind::MeasureThickness, {"Bore", "Rim"}, ShowAllResults);
    // Less the bore's 10, three walls are 100001 and two are 100002, which makes the mean
    // 100001.4.
    WithEdgePoints(ws.Item("Rim"), ring({100011, 100012, 100011, 100012, 100011}));
    EXPECT_THAT(Actuals(Run(wall)), Near({100001.4, 100001, 100002}, 1e-6));
}

TEST_F(SizeMeasure, AnAreaIsJudgedInSquareMillimetresToItsDigits) {
    ws.Control().SetUnit(LengthUnit::Millimetre);
    ws.Control().displayDigits = 4;
    constexpr double kSquareInch = 25.4 * 25.4;  // 645.16 mm2
    CItem& step = *Teach(StepKind::MeasureArea, m_corners);
    CResult& area = step.m_arrResult[0];
    EXPECT_EQ(area.m_wUnit, ResultUnit::Area);
    // Nominal and tolerances are held in square inches whatever unit is displayed. The limits are
    // therefore 645.16 plus and minus 0.5, that is 645.66 and 644.66 square millimetres.
    area.m_dNominal = 1;
    area.m_dPlus = 0.5 / kSquareInch;
    area.m_dMinus = 0.5 / kSquareInch;
    // Both limits themselves pass, and 0.0001 beyond them fails, which is one step in the last of
    // the four displayed digits.
    const struct {
        double squareMillimetres;
        bool passes;
    } cases[] = {{645.66, true}, {645.6601, false}, {644.66, true}, {644.6599, false}};
    for (const auto& c : cases) {
        // Converting to inches and back can leave a tiny rounding error in the area, so a size
        // right on a limit depends on being judged to the displayed digits.
        Widen(c.squareMillimetres / kSquareInch / 2);  // 2 high
        const auto listed = Run(step);
        ASSERT_THAT(listed, SizeIs(1));
        EXPECT_NEAR(listed[0].m_dActual * kSquareInch, c.squareMillimetres, 1e-9);
        EXPECT_EQ(listed[0].Passed(), c.passes) << c.squareMillimetres;
    }
}

}  // namespace
}  // namespace kep
