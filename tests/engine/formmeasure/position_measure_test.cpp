/*
 * Teaches position steps on a hole, post, point or line width, moves the feature and checks the
 * deviation, the bonus, the verdict and the texts that come out. The fixture supplies a turned
 * frame and a hole, TeachPosition makes a step with its tolerances, Displace moves the feature,
 * and Run returns the listed results. The order matters: the feature has to stand on its basic
 * position while the step is taught and is moved afterwards. Loops share one workspace, so each
 * pass puts the feature back before it teaches again.
 */
#include "engine/core/records/format.h"
#include "engine/formmeasure/form_steps.h"
#include "platform/text/text.h"
#include "tests/kit/engine/measure_fixture.h"

namespace kep {
namespace {

using testing::SizeIs;
using Step = PositionStep;

// Lengths are held in inches while tolerances and sizes are written in millimetres: 10 mm goes in
// as 10 / 25.4 = 0.3937, and dividing a result by kMm gives millimetres again. Coordinates such as
// (3, 2) are plain inches.
constexpr double kMm = 1 / 25.4;

/// A hole or a post taught in a turned frame, then found 0.06 mm and 0.05 mm off its basic
/// position (0.0781 mm), and measured in millimetres.
class Position : public MeasureFixture {
protected:
    // The frame's X axis runs from (1, 1) towards (2, 1.5), so it rises 1 for every 2. The hole at
    // (3, 2) is (2, 1) away from the origin and so lies on that axis, at X = sqrt(5) and Y = 0.
    // Changing either item upsets the expected numbers further down.
    Position() {
        ws.Control().SetUnit(LengthUnit::Millimetre);
        GivenFrame("Datum", {1, 1, 0}, {2, 1.5, 0});
        ws.Item("Datum").SetValid(true);
        GivenCircle("Hole", {3, 2, 0}, 10 * kMm).SetValid(true);
    }

    struct Tolerances {
        PositionCondition condition = PositionCondition::Regardless;
        FeatureOfSize feature = FeatureOfSize::Hole;
        double plus = 0.1, minus = 0;  ///< of the size of 10 mm
        double zone = 0.05;
    };
    // The tolerances are captured by value and written in inches while the step is being taught.
    // The position gets two digits; a test with a finer zone raises them on the returned step
    // before it runs.
    CItem& TeachPosition(const Tolerances& t, const std::string& feature = "Hole") {
        return *Teach(StepKind::MeasurePosition, {feature}, [t](CItem& item) {
            Step step{item};
            step.SetCondition(t.condition);
            step.SetFeature(t.feature);
            CResult& size = item.m_arrResult[Step::kSize];
            size.m_dNominal = 10 * kMm;
            size.m_dPlus = t.plus * kMm;
            size.m_dMinus = t.minus * kMm;
            CResult& position = item.m_arrResult[Step::kPosition];
            position.m_dPlus = t.zone * kMm;
            position.SetDigit(2);
        });
    }
    // Offsets count from the place (3, 2) and not from where the feature stands, so calls do not
    // add up and (0, 0) puts it back. They run along the machine's axes, not those of the turned
    // frame.
    void Displace(const std::string& name, double dx, double dy, double size) {
        Move(name, CDPoint{3 + dx * kMm, 2 + dy * kMm, 0});
        ws.Item(name).m_dValue[0] = size * kMm;
    }
};

// The bonus is the distance of the size from one of its limits. For a hole, Maximum counts from
// the smallest size and Least from the largest; for a post it is the other way round. With limits
// of 10 and 10.1, a hole of 10.09 earns 0.09 or 0.01. At 10.15 it is outside its limits and earns
// nothing.
TEST_F(Position, TheSizeOfAFeatureEarnsItsDepartureFromTheMaterialLimit) {
    using enum PositionCondition;
    using enum FeatureOfSize;
    const struct {
        PositionCondition condition;
        FeatureOfSize feature;
        double plus, minus, size;
        double bonus;
    } cases[] = {
        {Maximum, Hole, 0.1, 0, 10.04, 0.04}, {Maximum, Hole, 0.1, 0, 10.09, 0.09},
        {Least, Hole, 0.1, 0, 10.09, 0.01},   {Least, Hole, 0.1, 0, 10.04, 0.06},
        {Maximum, Hole, 0.1, 0, 10.15, 0},    {Maximum, Post, 0, 0.1, 9.96, 0.04},
        {Maximum, Post, 0, 0.1, 9.91, 0.09},  {Least, Post, 0, 0.1, 9.91, 0.01},
        {Regardless, Hole, 0.1, 0, 10.04, 0},
    };
    for (const auto& c : cases) {
        // The pass before has left the hole displaced. Without this reset the new step would be
        // taught there, and its deviation would no longer be the 0.0781 mm expected below.
        Displace("Hole", 0, 0, 10);
        CItem& step = TeachPosition({c.condition, c.feature, c.plus, c.minus});
        Displace("Hole", 0.06, 0.05, c.size);
        const auto listed = Run(step);
        ASSERT_THAT(listed, SizeIs(1));
        const CResult& position = listed[0];
        const bool passes = std::hypot(0.06, 0.05) <= 0.05 + c.bonus;
        EXPECT_NEAR(position.m_dActual / kMm, std::hypot(0.06, 0.05), 1e-9);
        // In a position result m_dMinus carries the bonus and m_dNominal the zone widened by it:
        // 0.05 + 0.04 = 0.09, against which 0.0781 passes.
        EXPECT_NEAR(position.m_dMinus / kMm, c.bonus, 1e-9) << c.size;
        EXPECT_NEAR(position.m_dNominal / kMm, 0.05 + c.bonus, 1e-9) << c.size;
        EXPECT_EQ(position.Passed(), passes) << c.size;
        EXPECT_EQ(step.Succeeded(), passes) << "the step's verdict outside the CMM form";
    }
}

TEST_F(Position, TheZoneIsRoundedInTheUnitShown) {
    // 0.05 mm is 0.00 inches at two digits.
    CItem& step = TeachPosition({});
    // The offsets give 0.04 mm, inside the zone, and further down 0.0583 mm, outside it. At two
    // digits in inches both would read 0.00 and could not be told apart.
    Displace("Hole", 0.024, 0.032, 10);
    const auto listed = Run(step);
    ASSERT_THAT(listed, SizeIs(1));
    EXPECT_TRUE(listed[0].Passed());
    Displace("Hole", 0.03, 0.05, 10);
    EXPECT_FALSE(Run(step).at(0).Passed());
    EXPECT_FALSE(step.Succeeded());
}

TEST_F(Position, ARegardlessZonePassesUpToItsLimitAndFailsByTheExcess) {
    const struct {
        double zone, dx, dy;
        bool passes;
        double excess;
    } cases[] = {
        // On the limit, where the floating-point error may put the distance a hair beyond it.
        {0.625, 0.375, 0.5, true, 0},
        {1.0, 0.6, 0.8, true, 0},
        {0.025, 0.007, 0.024, true, 0},
        {0.05, 0.03, 0.05, false, std::sqrt(0.0034) - 0.05},
    };
    for (const auto& c : cases) {
        Displace("Hole", 0, 0, 10);
        CItem& step = TeachPosition({.zone = c.zone});
        step.m_arrResult[Step::kPosition].SetDigit(4);
        // Across the turned frame's axes: the radial distance is the same in any frame.
        Displace("Hole", c.dx, c.dy, 10);
        const auto listed = Run(step);
        ASSERT_THAT(listed, SizeIs(1));
        EXPECT_NEAR(listed[0].m_dActual / kMm, std::hypot(c.dx, c.dy), 1e-9);
        EXPECT_EQ(listed[0].Passed(), c.passes) << c.zone;
        // The excess is expected unrounded: 0.0583095 - 0.05 = 0.0083095. The four-digit value
        // 0.0083 would already miss the 1e-6 allowed.
        EXPECT_NEAR(listed[0].m_dOutTol / kMm, c.excess, 1e-6) << c.zone;
    }
}

// A shift of 0.5 mm along the machine's Y splits into 0.5 s = 0.2236 along the frame's X and 0.5 c
// = 0.4472 along its Y. SetAcrossY chooses which of the two parts counts; the other is ignored.
TEST_F(Position, ALineWidthIsPositionedAcrossItsLinesAlone) {
    // The frame is turned from the machine by the angle whose tangent is 1/2.
    const double c = 2 / std::sqrt(5.0), s = 1 / std::sqrt(5.0);
    GivenPoint("Width", {3, 2, 0}).Set(KindBit::Linewidth);
    ws.Item("Width").m_dValue[0] = 10 * kMm;
    ws.Item("Width").SetValid(true);
    const struct {
        bool acrossY;
        double offset;
    } cases[] = {{false, 0.5 * s}, {true, 0.5 * c}};
    for (const auto& k : cases) {
        Displace("Width", 0, 0, 10);
        CItem& step = TeachPosition({}, "Width");
        Step{step}.SetAcrossY(k.acrossY);
        Displace("Width", 0, 0.5, 10);
        const auto listed = Run(step);
        ASSERT_THAT(listed, SizeIs(1));
        EXPECT_NEAR(listed[0].m_dActual / kMm, k.offset, 1e-9) << k.acrossY;
    }
}

TEST_F(Position, AStepOfABatchIsNotSetUpAndTakesThePositionFoundAsBasic) {
    const int hole = ws.engine.FindItem("Hole");
    const auto teach = [&](bool confirmed) {
        ws.engine.ClearSelection();
        ws.engine.AddSelection(hole);
        int dialogs = 0;
        ws.engine.onSetup = [&](CItem&) { return ++dialogs, true; };
        Pick(StepKind::MeasurePosition, {"Hole"});
        EXPECT_TRUE(ws.engine.GetFeature(StepKind::MeasurePosition)->EndTeach(confirmed));
        // The handler refers to the local counter, so it has to be removed before this lambda
        // returns; a later call would write to a variable that no longer exists.
        ws.engine.onSetup = nullptr;
        ws.engine.SetMode(WorkMode::Idle);
        return dialogs;
    };

    EXPECT_EQ(teach(false), 0);
    CItem& batched = LastStep();
    // The hole lies on the frame's X axis, sqrt(5) from its origin.
    EXPECT_NEAR(batched.m_arrResult[Step::kBasicX].m_dNominal, std::sqrt(5.0), 1e-12);
    EXPECT_NEAR(batched.m_arrResult[Step::kBasicY].m_dNominal, 0, 1e-12);
    EXPECT_NEAR(batched.m_arrResult[Step::kPosition].m_dActual, 0, 1e-12);
    EXPECT_TRUE(batched.m_arrLine.empty());
    EXPECT_EQ(ws.engine.GetSelectionTotal(), 1) << "the selection is left to the next step";

    EXPECT_EQ(teach(true), 1);
    EXPECT_THAT(LastStep().m_arrLine, testing::ElementsAre(hole));
    EXPECT_EQ(ws.engine.GetSelectionTotal(), 0);
}

// A point is judged by its zone even under None: 0.03 and 0.03 give 0.0424 mm, within 0.05. A hole
// under None gets no verdict: its result does not count as passed, yet the step still succeeds.
TEST_F(Position, APointIsAPlainZoneAndNoConditionJudgesNothing) {
    GivenPoint("Mark", {3, 2, 0}).SetValid(true);
    CItem& point = TeachPosition({.condition = PositionCondition::None}, "Mark");
    Move("Mark", {3 + 0.03 * kMm, 2 + 0.03 * kMm, 0});
    EXPECT_TRUE(Run(point).at(0).Passed());

    CItem& hole = TeachPosition({.condition = PositionCondition::None});
    ws.Control().outputNoTolerance = true;
    const auto listed = Run(hole);
    ASSERT_THAT(listed, SizeIs(1));
    EXPECT_FALSE(listed[0].Passed());
    EXPECT_TRUE(hole.Succeeded()) << "a position without tolerance stops nothing";
}

TEST_F(Position, OnlyTheShownAxesCountAndTheRunOffsetMovesTheBasicPosition) {
    CItem& step = TeachPosition({}, "Hole");
    // Showing X alone narrows the deviation to its X part, 0.5 / sqrt(5) = 0.2236 mm out of 0.5
    // mm. It also adds Basic X to the list, behind the position.
    step.m_arrResult[Step::kBasicX].SetOutput(OutputFlag::Shown);
    // Along the machine's Y, which the frame turns by the angle whose tangent is 1/2.
    Displace("Hole", 0, 0.5, 10);
    const auto listed = Run(step);
    ASSERT_THAT(listed, SizeIs(2));
    EXPECT_EQ(listed[1].m_strTitle, "Basic X");
    EXPECT_NEAR(listed[0].m_dActual / kMm, 0.5 / std::sqrt(5), 1e-9);

    const CDPoint basic = Step{step}.Basic();
    RUN_STRUCT run;
    // An offset belongs to one run. If it stayed in the step, the basic position would drift
    // further with each run.
    run.m_dOffset = {0.5 * kMm, 0, 0};
    Run(step, run);
    EXPECT_EQ(Step{step}.Basic().x, basic.x);
    EXPECT_EQ(Step{step}.BasicInForce().x, basic.x) << "put back after the run";
}

TEST_F(Position, ADatumOfSizeAddsItsBonusWhenAskedTo) {
    // The bore of 20.04 mm is 0.04 above its smallest size of 20, while the hole stands at exactly
    // 10 and earns nothing itself. The verdict therefore rests on the datum: 0.0781 fails against
    // 0.05 and passes against 0.09.
    GivenCircle("Bore", {0, 0, 0}, 20.04 * kMm).SetValid(true);
    ws.Item("Datum").m_arrName = {"Bore"};
    CItem& step = TeachPosition({.condition = PositionCondition::Maximum});
    CResult& datum = step.m_arrResult[Step::kDatumA];
    datum.m_dNominal = 20 * kMm;
    datum.m_dPlus = 0.1 * kMm;
    datum.m_dMinus = 0;
    Displace("Hole", 0.06, 0.05, 10);
    EXPECT_FALSE(Run(step).at(0).Passed()) << "without the datum's bonus";
    EXPECT_TRUE(Step{step}.DatumHasSize());

    // The reference leads into the step's own results, so this changes the step that runs next.
    datum.SetOutput(OutputFlag::Bonus);
    const auto listed = Run(step);
    EXPECT_NEAR(listed.at(0).m_dMinus / kMm, 0.04, 1e-9);
    EXPECT_TRUE(listed.at(0).Passed());
}

// The step pane and the result list give a position one deviation, worked out one way: the hole's
// distance from its basic position.
TEST_F(Position, TheStepPaneShowsTheDeviationThatTheResultListShows) {
    CItem& step = TeachPosition({.zone = 0.1});
    step.m_arrResult[Step::kPosition].SetDigit(4);
    Displace("Hole", 0.03, 0.04, 10);
    const auto listed = Run(step);
    ASSERT_THAT(listed, SizeIs(1));
    CFormat& screen = ws.engine.GetFormat(FormatTarget::Screen);
    screen.m_arrOutput = {OutputColumn::Deviation};
    const std::string deviation = Trim(ws.engine.GetStep(FormatTarget::Screen, listed[0]));
    EXPECT_EQ(deviation, "0.0500");
    ASSERT_TRUE(HandlerOf(step).GetSetup(step, 0));
    const auto shown = SetupLines();
    const auto line = std::ranges::find_if(
        shown, [](const std::string& text) { return text.starts_with("Dev."); });
    ASSERT_NE(line, shown.end());
    EXPECT_THAT(*line, testing::MatchesRegex("Dev\\.: +" + deviation + " .*"));
}

TEST_F(Position, TheSetupListShowsTheBonusOnlyWhereTheSizeEarnsOne) {
    using enum PositionCondition;
    // Maximum needs two lines more than Regardless, or one more in the compact layout. SetupLines
    // gives the lines of the latest GetSetup call, so the second count does not include the first.
    const struct {
        PositionCondition condition;
        std::size_t lines, compactLines;
    } cases[] = {{None, 2, 2}, {Regardless, 5, 4}, {Maximum, 7, 5}};
    for (const auto& c : cases) {
        CItem& step = TeachPosition({.condition = c.condition});
        ASSERT_TRUE(HandlerOf(step).GetSetup(step, 1));
        const auto shown = SetupLines();
        ASSERT_THAT(shown, SizeIs(c.lines)) << static_cast<int>(c.condition);
        EXPECT_EQ(shown[0], "Measure Position");
        if (c.condition == Regardless) {
            EXPECT_THAT(shown, testing::Contains(testing::HasSubstr("Dev.")));
        }
        ASSERT_TRUE(HandlerOf(step).GetSetup(step, CFeature::kCompactLayout));
        EXPECT_THAT(SetupLines(), SizeIs(c.compactLines));
    }
}

}  // namespace
}  // namespace kep
