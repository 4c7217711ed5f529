/*
 * Teaches circle steps from circles, points and point buffers, runs them and compares the listed
 * results with sizes worked out by hand. The step has two forms, switched with UseCmmForm: the
 * plain one lists the one chosen size, while the coordinate-measuring one can also list radius,
 * circularity and centre. Nominals are set at teaching, so several tests change a source between
 * teaching and running to tell a fresh measurement from a stored one. Steps refer to their sources
 * by name, so moving a point also changes what a step taught earlier measures.
 */
#include "engine/measure/circle_measure_step.h"
#include "tests/kit/engine/exact_shapes.h"
#include "tests/kit/engine/measure_fixture.h"

#include <cmath>

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Step = CircleMeasureStep;

constexpr StepKind kKind = StepKind::MeasureCircle;

class CircleMeasure : public MeasureFixture {
protected:
    CircleMeasure() {
        // Radius 5 about (2, 3).
        GivenPoint("A", {7, 3, 1});
        // B is 3 left of and 4 above the centre, so also at distance 5. The heights of A, B and C
        // are 1, 0 and 0, and the tests expect the centre at height 1; a mean of 1/3 would fail
        // them.
        GivenPoint("B", {-1, 7, 0});
        GivenPoint("C", {2, -2, 0});
        WithEdgePoints(GivenCircle("Hole", {}, 2), {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}});
    }

    // The false selects the plain form's choice. The size is captured by value because the lambda
    // is called after this function has returned.
    static Settings Reporting(CircleSize size) {
        return [=](CItem& item) { Step{item}.ChooseSize(size, false); };
    }

    struct Size {
        CircleSize size;
        std::string title;
        double value;
    };
    /// Each size a step may report of a circle through points, which have no outline between them.
    static std::vector<Size> SizesOf(double diameter) {
        // For a diameter of 10 these are 10, 5, 31.416 and 10: without an outline, the perimeter
        // divided by pi is the diameter again.
        return {{CircleSize::Diameter, "Diameter", diameter},
                {CircleSize::Radius, "Radius", diameter / 2},
                {CircleSize::Perimeter, "Perimeter", diameter * kPi},
                {CircleSize::PerimeterDiameter, "DiameterP", diameter}};
    }
};

TEST_F(CircleMeasure, ReportsTheChosenSizeUnderItsName) {
    // The four edge points of Hole form a square in a circle of radius 1. Its outline is 4 *
    // sqrt(2) = 5.657, which divided by pi gives a DiameterP of 1.80 and not 2. Perimeter is still
    // expected from the circle itself, as 2 * pi.
    const struct {
        CircleSize size;
        std::string title;
        double value;
        EntityType figure;
    } cases[] = {
        {CircleSize::Diameter, "Diameter", 2, EntityType::Diameter},
        {CircleSize::Radius, "Radius", 1, EntityType::Radius},
        {CircleSize::Perimeter, "Perimeter", 2 * kPi, EntityType::Circle},
        {CircleSize::PerimeterDiameter, "DiameterP", 4 * std::sqrt(2) / kPi, EntityType::Circle},
    };
    for (const auto& c : cases) {
        // The loop below leaves the coordinate-measuring form on, so each case has to return to
        // the plain one before it teaches.
        UseCmmForm(false);
        CItem& step = *Teach(kKind, {"Hole"}, Reporting(c.size));
        // The actual value lies 0.2 under this nominal and the lower tolerance is 0.3, so the step
        // passes. A dialog that reset the nominal would show in the check of c.value + 0.2.
        step.m_arrResult[0].m_dNominal = c.value + 0.2;
        step.m_arrResult[0].m_dMinus = 0.3;
        HandlerOf(step).Setup(step);
        EXPECT_EQ(step.m_Draw.m_wType, c.figure);
        EXPECT_THAT(HandlerOf(step).GetString(CFeature::kWithName, step),
                    testing::HasSubstr("(" + c.title + ", "));

        // The step gains its further results at its first dialog in the other form. No dialog
        // changes what it lists, or against what.
        for (int dialogs = 0; dialogs < 3; ++dialogs) {
            // The first pass runs the step as the plain form left it; the two after it follow a
            // dialog in the other form. The list has to stay at one result even once the step
            // holds them all.
            const auto listed = Run(step);
            EXPECT_THAT(Each(listed, &CResult::m_strTitle), ElementsAre(c.title));
            EXPECT_THAT(Actuals(listed), Near({c.value}));
            EXPECT_THAT(Each(listed, &CResult::m_dNominal), Near({c.value + 0.2}));
            EXPECT_EQ(Step{step}.HasAllResults(), dialogs > 0);
            EXPECT_TRUE(step.Succeeded());
            UseCmmForm();
            HandlerOf(step).Setup(step);
        }
    }
}

/// A new step reports the size that the last circle reported, whichever form each was taught in;
/// the radius, a result of its own in the coordinate-measuring form, leaves the diameter first.
TEST_F(CircleMeasure, ANewStepTakesTheLastStepsSizeAcrossTheForms) {
    const struct {
        bool lastInCmmForm;
        CircleSize last;
        std::string reported;
    } cases[] = {
        {false, CircleSize::Perimeter, "Perimeter"},
        {false, CircleSize::PerimeterDiameter, "DiameterP"},
        {false, CircleSize::Radius, "Diameter"},
        {true, CircleSize::Perimeter, "Perimeter"},
        {true, CircleSize::PerimeterDiameter, "DiameterP"},
    };
    for (const auto& c : cases) {
        UseCmmForm(c.lastInCmmForm);
        Teach(kKind, {"Hole"},
              [&](CItem& item) { Step{item}.ChooseSize(c.last, c.lastInCmmForm); });
        // The second step is taught in the opposite form to the first, so the size has to carry
        // over between forms and not just within one.
        UseCmmForm(!c.lastInCmmForm);
        CItem& step = *Teach(kKind, {"Hole"});
        EXPECT_EQ(Step{step}.ChosenSize(!c.lastInCmmForm).has_value(), true);
        // The first result is compared because the coordinate-measuring form may list others after
        // it.
        EXPECT_EQ(Run(step).front().m_strTitle, c.reported)
            << "after " << (c.lastInCmmForm ? "the coordinate form's " : "the plain form's ")
            << c.reported;
    }
}

TEST_F(CircleMeasure, WithoutEdgePointsTheOutlineIsTakenToBeTheCircle) {
    GivenCircle("Bare", {1, 1, 0}, 10);
    const struct {
        CircleSize size;
        std::string title;
        double value;
    } cases[] = {
        {CircleSize::Perimeter, "Perimeter", 10.5 * kPi},
        {CircleSize::PerimeterDiameter, "DiameterP", 10.5},
    };
    for (const auto& c : cases) {
        CItem& step = *Teach(kKind, {"Bare"}, Reporting(c.size));
        // The source grows from 10 to 10.5 after the first step is taught, so a run that kept the
        // taught size would report 10 * pi.
        ws.Item("Bare").m_dValue[0] = 10.5;
        const auto listed = Run(step);
        EXPECT_THAT(Each(listed, &CResult::m_strTitle), ElementsAre(c.title));
        EXPECT_THAT(Actuals(listed), Near({c.value}));
        EXPECT_EQ(Step{step}.ChosenSize(false), c.size);
    }
}

TEST_F(CircleMeasure, ItsCentreIsInMachineCoordinatesOnlyForTheBaseFrame) {
    UseCmmForm();
    const CItem& inBase = *Teach(kKind, {"A", "B", "C"});
    EXPECT_THAT(Each(inBase.m_arrResult, &CResult::m_strTitle),
                ElementsAre("Diameter", "Radius", "Circularity", "X", "Y", "Z"));
    EXPECT_THAT(Actuals(inBase.m_arrResult), Near({10, 5, 0, kAt.x + 2, kAt.y + 3, kAt.z + 1}));

    GivenFrame("MCS2", {3, 5, 0}, {3, 6, 0});
    // The frame has its origin at (3, 5) and its X axis along the machine's +Y. The centre (2, 3,
    // 1) is (-1, -2, 1) from that origin, which reads as X = -2, Y = 1 and Z = 1 in the frame.
    EXPECT_THAT(Actuals(Teach(kKind, {"A", "B", "C"})->m_arrResult), Near({10, 5, 0, -2, 1, 1}));
}

TEST_F(CircleMeasure, ARounderPartThanTheTaughtOnePasses) {
    UseCmmForm();
    ws.Item("Hole").m_dValue[1] = 0.004;
    CItem& step = *Teach(kKind, {"Hole"}, [](CItem& item) {
        ShowAllResults(item);
        item.m_arrResult[Step::kCircularity].m_dPlus = 0.005;
    });
    // The part was taught at 0.004, yet the limits run from 0 to 0.005. Were 0.004 the nominal,
    // 0.006 would be just 0.002 over it and would pass.
    for (const auto& [circularity, passes] : {std::pair{0.001, true}, {0.006, false}}) {
        ws.Item("Hole").m_dValue[1] = circularity;
        Run(step);
        EXPECT_EQ(step.Succeeded(), passes);
    }
}

TEST_F(CircleMeasure, TheFitTypeAppliesToSeveralSources) {
    std::vector<CDPoint> twoRings = Ring({}, {0, 0, 1}, 1.0, 8);
    for (const CDPoint& point : Ring({}, {0, 0, 1}, 1.1, 8))
        twoRings.push_back(point);
    GivenBuffer("Scan", twoRings);
    // An empty buffer adds no points but makes a second source, which is what brings the fit type
    // into play.
    GivenBuffer("More", {});
    for (const auto& [fit, diameter] :
         {std::pair{CircleFit::Inner, 2.0}, {CircleFit::Outer, 2.2}}) {
        // The init capture is needed because C++17 does not let a lambda capture a structured
        // binding directly.
        const Settings choose = [fit = fit](CItem& item) { Step{item}.SetFit(fit); };
        EXPECT_NEAR(Step{*Teach(kKind, {"Scan", "More"}, choose)}.Diameter(), diameter, 1e-7);
        // With one source the fit type has no effect: both choices give about 2.1, between the
        // rings' diameters of 2.0 and 2.2.
        EXPECT_NEAR(Step{*Teach(kKind, {"Scan"}, choose)}.Diameter(), 2.1, 0.005);
    }
}

TEST_F(CircleMeasure, PointsInARowReportNothing) {
    for (const StepKind kind : {kKind, StepKind::MeasureCircle3D}) {
        // Puts C back on the circle, since the previous kind left it in the row and teaching needs
        // a circle that can be fitted.
        Move("C", {2, -2, 0});
        CItem& step = *Teach(kind, {"A", "B", "C"});
        // This is the midpoint of A and B, so the three points are in line in space as well as
        // seen from above.
        Move("C", {3, 5, 0.5});
        EXPECT_THAT(Run(step), IsEmpty());
        EXPECT_FALSE(step.IsValid() || step.Succeeded());
    }
    EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre("Fail to fit the circle!"));
}

TEST_F(CircleMeasure, EachHoleOfABatchGetsItsOwnNominalPosition) {
    UseCmmForm();
    GivenCircle("Next", {0.0005, 4, 0}, 2);
    int dialogs = 0;
    ws.engine.onSetup = [&](CItem& item) {
        ShowAllResults(item);
        // Counts the dialog and accepts it in one expression: the counter is at least 1 after the
        // increment, so the answer is true.
        return ++dialogs > 0;
    };
    ws.engine.AddSelection(ws.engine.FindItem("Hole"));
    ws.engine.AddSelection(ws.engine.FindItem("Next"));
    ASSERT_TRUE(ws.engine.TeachSelection(kKind));
    EXPECT_EQ(dialogs, 1);
    // These are the nominals of the second hole. Had it taken over those of Hole, which lies at
    // the origin, Y would be kAt.y and not 4 more.
    EXPECT_THAT(Each(Run(LastStep()), &CResult::m_dNominal),
                Near({2, 1, 0, kAt.x + 0.0005, kAt.y + 4, kAt.z}));
}

TEST_F(CircleMeasure, ATiltedCircleIsMeasuredInItsOwnPlane) {
    const auto ring = Ring({2, 3, 1}, {0, 1, 1}, 2, 3);
    for (std::size_t i = 0; const char* name : {"A", "B", "C"})
        Move(name, ring[i++]);
    CItem& plain =
        *Teach(StepKind::MeasureCircle3D, {"A", "B", "C"}, Reporting(CircleSize::Radius));
    EXPECT_EQ(plain.m_Draw.m_wType, EntityType::Circle3D);

    UseCmmForm();
    // The step was taught in the plain form. A dialog in the other form must leave Radius in the
    // first place, still with the value 2.
    HandlerOf(plain).Setup(plain);
    EXPECT_THAT(Actuals(Run(plain)), Near({2}));
    EXPECT_EQ(plain.m_arrResult[0].m_strTitle, "Radius");

    // In the machine's coordinates, as a flat circle or a point measured there.
    const CItem& full =
        *Teach(StepKind::MeasureCircle3D, {"A", "B", "C"}, Reporting(CircleSize::Diameter));
    EXPECT_THAT(Actuals(full.m_arrResult), Near({4, 2, 0, kAt.x + 2, kAt.y + 3, kAt.z + 1}));

    // A larger ring, elsewhere and tilted the other way, fails where the taught one passed.
    const auto other = Ring({-1, 4, 2}, {1, 0, 1}, 2.5, 3, 0.4);
    for (std::size_t i = 0; const char* name : {"A", "B", "C"})
        Move(name, other[i++]);
    // This is the step held as full, the last one taught. Its nominal diameter stays 4, so the new
    // ring's 5 makes it fail.
    CItem& again = LastStep();
    Run(again);
    EXPECT_THAT(Actuals(again.m_arrResult), Near({5, 2.5, 0, kAt.x - 1, kAt.y + 4, kAt.z + 2}));
    EXPECT_FALSE(again.Succeeded());
}

TEST_F(CircleMeasure, ThreePointsGiveTheCircleThroughThemAndItsAdjustedSize) {
    for (const auto& c : SizesOf(10)) {
        // Factor and offset apply to the listed value alone: a diameter of 10 is listed as 2 * 10
        // + 0.5 = 20.5, while m_dData1 keeps the measured 10.
        CItem& step = *Teach(kKind, {"A", "B", "C"}, [&](CItem& item) {
            Step{item}.ChooseSize(c.size, false);
            item.m_arrResult[0].m_dFactor = 2;
            item.m_arrResult[0].m_dOffset = 0.5;
        });
        EXPECT_TRUE(IsAt(PointOf(step), kAt + CDPoint{2, 3, 1}, 1e-9));
        EXPECT_EQ(Step{step}.PointCount(), 3);
        EXPECT_NEAR(Step{step}.Circularity(), 0, 1e-9);
        const auto listed = Run(step);
        EXPECT_THAT(Each(listed, &CResult::m_strTitle), ElementsAre(c.title));
        EXPECT_THAT(Actuals(listed), Near({2 * c.value + 0.5}));
        EXPECT_NEAR(step.m_dData1, c.value, 1e-9);
        EXPECT_EQ(step.m_strTitle, c.title);
    }
}

TEST_F(CircleMeasure, TwoPointsMakeNoCircle) {
    EXPECT_FALSE(Teach(kKind, {"A", "B"}));
    EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre("Fail to fit the circle!"));
}

TEST_F(CircleMeasure, ATextProgramsCircleHasEveryResultButListsItsFormsOwn) {
    CItem& plain = *Create(kKind, {"A", "B", "C"});
    // Create stores the full set of results even in the plain form, but the run lists just the
    // diameter.
    EXPECT_EQ(plain.m_arrResult.size(), Step::kResultCount);
    EXPECT_THAT(Actuals(Run(plain)), Near({10}));

    UseCmmForm();
    CItem& full = *Create(kKind, {"A", "B", "C"});
    ShowAllResults(full);
    EXPECT_THAT(Actuals(Run(full)), Near({10, 5, 0, kAt.x + 2, kAt.y + 3, kAt.z + 1}));
    EXPECT_EQ(full.m_arrResult[Step::kCircularity].m_dMinus, 0);
}

TEST_F(CircleMeasure, ACircleInSpaceReportsEachChosenSize) {
    // Radius 2 about (1, -1, 3), in a plane turned 45 degrees about X.
    const auto ring = Ring({1, -1, 3}, {0, 1, 1}, 2, 3);
    for (std::size_t i = 0; const char* name : {"A", "B", "C"})
        Move(name, ring[i++]);
    for (const auto& c : SizesOf(4)) {
        CItem& step = *Teach(StepKind::MeasureCircle3D, {"A", "B", "C"}, Reporting(c.size));
        EXPECT_TRUE(IsAt(PointOf(step), kAt + CDPoint{1, -1, 3}, 1e-9));
        const auto listed = Run(step);
        EXPECT_THAT(Each(listed, &CResult::m_strTitle), ElementsAre(c.title));
        EXPECT_THAT(Actuals(listed), Near({c.value})) << c.title;
        // A circle in space taught in the plain form holds the chosen result and no others, unlike
        // the flat circle made by Create.
        EXPECT_EQ(step.m_arrResult.size(), 1);
    }
}

}  // namespace
}  // namespace kep
