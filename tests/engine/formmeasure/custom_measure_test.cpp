/*
 * Checks the custom measure, which turns four sources, points or planes, into one signed height or
 * angle. The fixture builds a datum frame and the points H0 to H3; a typical test teaches a step
 * for one quantity, moves the points and runs the step again, so a value left over from teaching
 * would show. Settings go in through CustomStep, and the outcome is read from the listed results
 * and from the step itself. Sources have to exist before teaching, and moves have to come before
 * the run that reads them.
 */
#include "devbase/util/constants.h"
#include "engine/core/control.h"
#include "engine/formmeasure/form_steps.h"
#include "engine/output/measurement_columns.h"
#include "engine/output/result_facet.h"
#include "tests/kit/engine/measure_fixture.h"

#include <array>
#include <cmath>

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

constexpr StepKind kKind = StepKind::MeasureCustom;

/// Four heights in a datum frame, at different places along X and Y.
class Custom : public MeasureFixture {
protected:
    Custom() {
        GivenFrame("Datum", {1, 1, 0}, {2, 1, 0});
        ws.Item("Datum").SetValid(true);
        Heights(1.0, 0.8, 2.0, 2.5);
    }

    // The first call creates H0 to H3 and marks them valid; later calls move the same points, so a
    // step that names them sees the new heights. X and Y are written again too, so a test that
    // shifts a point sideways must do so after this call.
    void Heights(double d0, double d1, double d2, double d3) {
        const double d[] = {d0, d1, d2, d3};
        for (int i = 0; i < 4; ++i) {
            const std::string name = "H" + std::to_string(i);
            const CDPoint at{1.0 + i, 1.0 + 0.5 * i, d[i]};
            if (ws.engine.GetItem(name))
                Move(name, at);
            else
                GivenPoint(name, at).SetValid(true);
        }
    }
    // Dereferences what Teach returns, which is null when teaching is refused, so use it only with
    // sources that can be taught.
    CItem& TeachCustom(CustomQuantity quantity, const Names& sources = {"H0", "H1", "H2", "H3"}) {
        return *Teach(kKind, sources, [quantity](CItem& item) {
            CustomStep{item}.SetQuantity(quantity);
            MeasureStep{item}.SetToleranceMode(MeasureStep::kPlusMinus);
        });
    }
    // An empty list has already failed the size check; the 0 only avoids reading past the end and
    // cannot turn into a pass where 0 is the expected value.
    double Value(CItem& step) {
        const auto listed = Run(step);
        EXPECT_THAT(listed, SizeIs(1));
        return listed.empty() ? 0 : listed[0].m_dActual;
    }
};

TEST_F(Custom, HeightsAndTiltsOfFourPoints) {
    CItem& step = TeachCustom(CustomQuantity::HeightStep);
    EXPECT_EQ(step.m_arrResult[0].m_strTitle, "DH");
    Heights(1.0, 0.8, 2.0, 2.5);
    EXPECT_NEAR(Value(step), -0.7, 1e-12);

    CustomStep{step}.SetQuantity(CustomQuantity::HeightDelta);
    // Regrouped as (2.0 - 2.5) - (1.0 - 0.8), this is the same -0.7 that HeightStep gives.
    EXPECT_NEAR(Value(step), (2.0 - 1.0) - (2.5 - 0.8), 1e-12);

    CustomStep{step}.SetQuantity(CustomQuantity::Tilt);
    // H2 and H3 are level, so their angle is 0; H0 and H1 give atan(0.16 / 0.16), which is
    // subtracted and leaves -45 degrees.
    Heights(0.16, 0, 0.3, 0.3);
    EXPECT_NEAR(Value(step), -kPi / 4, 1e-12);
    EXPECT_EQ(step.m_arrResult[0].m_strTitle, "LBT");
    EXPECT_EQ(step.m_arrResult[0].m_wUnit, ResultUnit::Angle);

    // Over the points' own spacings in Y: 0.5 each way.
    CustomStep{step}.SetQuantity(CustomQuantity::TiltMeasured);
    Heights(0.5, 0, 0, 0.5);
    EXPECT_NEAR(Value(step), std::atan(-1.0) - std::atan(1.0), 1e-12);
    CustomStep{step}.SetQuantity(CustomQuantity::TiltSigned);
    // Here the spacing keeps its sign, 1.0 - 1.5 = -0.5, and the second angle is taken from the
    // first. For these heights both forms come to -90 degrees.
    EXPECT_NEAR(Value(step), std::atan(0.5 / -0.5) - std::atan(-0.5 / -0.5), 1e-12);
}

TEST_F(Custom, PointsLevelInYTiltOverTheFirstSpacingsDefault) {
    // H1 moved level in Y with H0: the first spacing of LBT1 and LBT2 is then 0.16.
    CItem& step = TeachCustom(CustomQuantity::TiltMeasured);
    Heights(0.16, 0, 0.3, 0.3);
    Move("H1", {2.0, 1.0, 0});
    const struct {
        CustomQuantity quantity;
        double value;
    } cases[] = {{CustomQuantity::TiltMeasured, -kPi / 4}, {CustomQuantity::TiltSigned, kPi / 4}};
    // The two results differ only in sign, because TiltMeasured subtracts the first angle from the
    // second and TiltSigned does the reverse.
    for (const auto& c : cases) {
        CustomStep{step}.SetQuantity(c.quantity);
        EXPECT_NEAR(Value(step), c.value, 1e-12) << static_cast<int>(c.quantity);
    }
}

TEST_F(Custom, AnUnsetSpacingReadsBackAsItsDefault) {
    CItem& step = TeachCustom(CustomQuantity::Tilt);
    for (const double unset : {0.0, 5e-11}) {
        CustomStep{step}.SetSpacings(unset, unset);
        // 0.16 over the first default and 0.0352 over the second are both 45 degrees, so the
        // difference is 0 only if both defaults are in use.
        Heights(0.16, 0, 0.0352, 0);
        EXPECT_NEAR(Value(step), 0, 1e-12);
        EXPECT_EQ(CustomStep{step}.FirstSpacing(), CustomStep::kFirstSpacing);
        EXPECT_EQ(CustomStep{step}.SecondSpacing(), CustomStep::kSecondSpacing);
    }
}

TEST_F(Custom, HeightsStayInTheStepsOwnFrame) {
    CItem& step = TeachCustom(CustomQuantity::Tilt);
    const double before = Value(step);
    GivenFrame("Later", {0, 0, 0}, {1, 0, 1});  // Tilted: heights in it differ.
    // The probe stands where H3 does. The assertion below makes sure the new frame changes its
    // height, without which an unchanged tilt would prove nothing.
    CDPoint probe = kAt + CDPoint{4, 2.5, 2.5};
    const double height = probe.z;
    ws.engine.GetFrame("Later", probe);
    ASSERT_GT(std::abs(probe.z - height), 0.1);
    EXPECT_NEAR(Value(step), before, 1e-12);
}

TEST_F(Custom, TheAngleBetweenTwoPlanes) {
    GivenPlane("Floor", 0, 0, 0).SetValid(true);
    GivenPlane("Ramp", 1, 0, 0).SetValid(true);
    // Slopes of 0 and 1 enclose atan(1), 45 degrees. H0 and H1 bring the sources to the four that
    // teaching asks for.
    CItem& step = TeachCustom(CustomQuantity::PlaneAngle, {"Floor", "Ramp", "H0", "H1"});
    EXPECT_NEAR(step.m_arrResult[0].m_dActual, kPi / 4, 1e-12);

    // Still four names but only one plane, so it is the kind of source that fails, not the count.
    step.m_arrName = {"Floor", "H0", "H1", "H2"};
    RUN_STRUCT run;
    ws.engine.SetMode(WorkMode::Run);
    EXPECT_FALSE(HandlerOf(step).Run(step, run));
    ws.engine.SetMode(WorkMode::Idle);
    EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre("Need two planes"));
}

TEST_F(Custom, AHeightOrTiltIsJudgedAndPrintedWithItsSign) {
    // A step down of 0.7 is not the step up of 0.7 that was asked for, nor is a tilt the other
    // way; around a nominal of 0 each side has its own limit.
    const double tilt = std::atan(0.16 / 0.16);  // d0 - d1 = 0.16 over the first spacing.
    const struct {
        CustomQuantity quantity;
        std::array<double, 4> d;
        double value, nominal, plus, minus;
        bool passes;
    } cases[] = {
        {CustomQuantity::HeightStep, {1.0, 0.8, 2.0, 2.5}, -0.7, 0.7, 0.01, 0.01, false},
        {CustomQuantity::HeightStep, {1.0, 0.8, 2.0, 2.5}, -0.7, -0.7, 0.01, 0.01, true},
        {CustomQuantity::HeightStep, {1.0, 0.8, 2.0, 1.83}, -0.03, 0, 0.05, 0.01, false},
        {CustomQuantity::HeightStep, {1.0, 0.8, 2.0, 1.77}, 0.03, 0, 0.05, 0.01, true},
        {CustomQuantity::Tilt, {0.16, 0, 0.3, 0.3}, -tilt, tilt, 0.001, 0.001, false},
        {CustomQuantity::Tilt, {0.16, 0, 0.3, 0.3}, -tilt, -tilt, 0.001, 0.001, true},
    };
    // In the rows around 0 the limits are -0.01 and +0.05: -0.03 falls below the lower one and
    // fails, while 0.03 stays inside the upper one and passes.
    for (const auto& c : cases) {
        CItem& step = TeachCustom(c.quantity);
        Heights(c.d[0], c.d[1], c.d[2], c.d[3]);
        CResult& first = step.m_arrResult[0];
        first.m_dNominal = first.m_dBaseNominal = c.nominal;
        first.m_dPlus = c.plus;
        first.m_dMinus = c.minus;
        const auto listed = Run(step);
        ASSERT_THAT(listed, SizeIs(1));
        const std::string which = first.m_strTitle + " " + std::to_string(c.value) + " against " +
                                  std::to_string(c.nominal);
        EXPECT_NEAR(listed[0].m_dActual, c.value, 1e-12) << which;
        EXPECT_EQ(first.Passed(), c.passes) << which;
        EXPECT_EQ(listed[0].Passed(), c.passes) << which;
        EXPECT_EQ(step.Succeeded(), c.passes) << which;
        const std::string printed =
            MeasurementColumns{ws.engine, ws.engine.GetFormat(FormatTarget::File), listed[0]}.Text(
                OutputColumn::Actual);
        EXPECT_EQ(printed.find('-') != std::string::npos, c.value < 0) << which << ": " << printed;
        ws.engine.CorrectResults(kCorrectMeanShift);
        EXPECT_EQ(ws.engine.GetResult(0)->Passed(), c.passes) << which << ", corrected";
    }
}

TEST_F(Custom, TooFewOrInvalidInputsMeasureNothing) {
    CItem& step = TeachCustom(CustomQuantity::HeightStep);
    // Shortened only after teaching, which would not accept three points.
    step.m_arrName.pop_back();
    EXPECT_THAT(Run(step), IsEmpty());
    step.m_arrName.push_back("H3");
    ws.Item("H3").SetValid(false);
    EXPECT_THAT(Run(step), IsEmpty());
    EXPECT_FALSE(step.IsValid());
}

}  // namespace
}  // namespace kep
