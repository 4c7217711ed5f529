/*
 * Checks that touches made with a ball probe, which record the ball's centre, are moved by the tip
 * radius onto the surface of a circle, a ring in space or a sphere. The fixture makes touches
 * about a known centre and adds them to the engine as items, while a step refers to them by name.
 * The tests then either call the engine's compensation directly and look the touches up again, or
 * create the whole feature and read its diameter. The later tests cover the choice of side when
 * the touches do not show it, and the messages on failure.
 */
#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/control.h"
#include "engine/engine.h"
#include "engine/features/fitted/circle_feature.h"
#include "engine/features/fitted/circle_step.h"
#include "engine/measure/circle3d_measure.h"
#include "engine/measure/circle_measure_step.h"
#include "engine/measure/shapes/sphere_measure.h"
#include "tests/kit/engine/exact_shapes.h"
#include "tests/kit/platform/scripted_desktop.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// No coordinate is zero, so a correction made about the origin instead of the shape's centre would
// show.
constexpr CDPoint kCentre{-3, 2, 1};
constexpr double kRadius = 0.5;
constexpr double kTip = 0.04;

// Fixture that holds the engine, the desktop that collects messages, and two sets of unit
// directions: four around a level circle, and those four with the pole above them. The desktop is
// declared before the engine and so outlives it.
class ProbeCompensation : public testing::Test {
protected:
    // Lets a test choose the tip radius, or take it away: an empty value stands for no active tip.
    struct ProbingEngine : CEngine {
        std::optional<double> GetActiveTipRadius() const override { return tip; }
        std::optional<double> tip = kTip;
    };

    /// A step on touches in these directions from the centre. Each was approached askew, so its
    /// point lies only most of the way from the ball's centre to the surface.
    CItem Touched(const std::vector<CDPoint>& directions, bool inside) {
        // Inside a bore the ball's centre falls short of the surface, at 0.5 - 0.04 = 0.46 from
        // the centre; outside a boss it lies beyond, at 0.54. The recorded points are at 0.49 and
        // 0.51, three quarters of the way to the surface, so the whole tip radius cannot be read
        // off a single touch.
        const double side = inside ? -1 : 1;
        CItem step;
        step.m_strName = engine.AssignItemName(NameSlot::Circle);
        for (const CDPoint& direction : directions) {
            CItem touch;
            touch.m_strName = engine.GetTeachName();
            touch.Set({KindBit::Point, KindBit::Probe});
            touch.SetValid(true);
            (kCentre + direction * (kRadius + side * kTip)).SetValue(touch);
            (kCentre + direction * (kRadius + side * kTip / 4)).SetPoint(touch);
            step.m_arrName.push_back(touch.m_strName);
            engine.AddTeachItem(touch);
        }
        // Only the touches have been added to the engine. The step itself is handed back for the
        // test to complete or create.
        return step;
    }

    const std::vector<CDPoint> round = Ring({}, {0, 0, 1}, 1, 4);
    const std::vector<CDPoint> dome{{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}};
    ScriptedDesktop desktop;
    ProbingEngine engine;
};

TEST_F(ProbeCompensation, GivesBoresAndBossesTheirTrueDiameter) {
    // Needed here because the compensation has to happen within Create; the tests that call the
    // engine's compensation directly do without it.
    engine.GetControl().probeRack = true;
    CCircleFeature handler{engine};
    for (const bool inside : {true, false}) {
        const CItem step = Touched(round, inside);
        ASSERT_TRUE(handler.Create(step));
        // Uncorrected, the ball centres would give a diameter of 0.92 for the bore and 1.08 for
        // the boss. Both must come out as 1.
        EXPECT_NEAR(CircleStep{*engine.GetItem(step.m_strName)}.Diameter(), 2 * kRadius, 1e-12);
    }
}

TEST_F(ProbeCompensation, PutsTheTouchesOfASphereOnItsSurface) {
    for (const bool inside : {true, false}) {
        CItem step = Touched(dome, inside);
        step.m_dValue[0] = 2 * kRadius;
        // The corrected places go into the engine's items, not into the step, so each touch is
        // looked up again by its name.
        ASSERT_TRUE(engine.CalculateProbePoints(step, KindBit::Sphere));
        for (std::size_t i = 0; i < dome.size(); ++i)
            EXPECT_TRUE(
                IsAt(PointOf(*engine.GetItem(step.m_arrName[i])), kCentre + dome[i] * kRadius));
    }
}

TEST_F(ProbeCompensation, CorrectsTheTouchesOfARingInSpaceOrASphereAboutItsCentre) {
    C3DCircleMeasureFeature ring{engine};
    CSphereMeasureFeature sphere{engine};
    // The table is constant, but the handler is held by reference, so a feature may still be
    // created through it.
    const struct {
        KindBit shape;
        CFeature& handler;
        std::vector<CDPoint> directions;
    } cases[] = {
        // Turned 45 degrees about X: seen from above, the ring looks narrower than it is.
        {KindBit::Circle3D, ring, Ring({}, {0, 1, 1}, 1, 6)},
        {KindBit::Sphere, sphere, {dome[0], dome[1], dome[2], dome[3], {0, 0, -1}, dome[4]}},
    };
    for (const auto& [shape, handler, directions] : cases) {
        for (const bool inside : {true, false}) {
            CItem step = Touched(directions, inside);
            // Unlike a fresh step, this one already holds its centre and diameter, and the touches
            // are corrected against them.
            kCentre.SetPoint(step);
            step.m_dValue[0] = 2 * kRadius;
            ASSERT_TRUE(engine.CorrectProbePoints(step, shape));
            for (std::size_t i = 0; i < directions.size(); ++i)
                EXPECT_TRUE(IsAt(PointOf(*engine.GetItem(step.m_arrName[i])),
                                 kCentre + directions[i] * kRadius, 1e-12))
                    << handler.GetItemName() << (inside ? " inside " : " outside ") << i;
        }

        // Measured from four touches and points that need no compensation.
        engine.GetControl().probeRack = true;
        // For the sphere these four touches all lie at the height of its centre and could not fix
        // it along Z by themselves; the two plain points at its poles do that.
        CItem step = Touched({directions.begin(), directions.begin() + 4}, false);
        for (std::size_t i = 4; i < directions.size(); ++i) {
            CItem point;
            point.m_strName = engine.GetTeachName();
            // Without the Probe bit the point counts as measured on the surface. It is placed at
            // the true radius and must not be shifted by the tip.
            point.Set({KindBit::Point});
            point.SetValid(true);
            (kCentre + directions[i] * kRadius).SetPoint(point);
            step.m_arrName.push_back(point.m_strName);
            engine.AddTeachItem(point);
        }
        ASSERT_TRUE(handler.Create(step));
        // Compensated once, against a shape fitted to the touches as they came.
        EXPECT_NEAR(CircleMeasureStep{*engine.GetItem(step.m_strName)}.Diameter(), 2 * kRadius,
                    1e-5)
            << handler.GetItemName();
    }
}

// The ball centres run on a circle of radius 4, which fits two shapes: 4 + 1 = 5 for a bore of 10
// mm, or 4 - 1 = 3 for a boss of 6 mm. The step's diameter decides: above the path's 8 mm the
// touches were inside, below it outside.
TEST_F(ProbeCompensation, TakesTheSideFromTheStepsDiameterWhereTheTouchesDoNotTellIt) {
    // A 10 mm bore and a 6 mm boss touched with a 2 mm ball, whose hits hold only the balls'
    // centres, on a path of 8 mm either way.
    engine.GetControl().probeRack = true;
    engine.tip = 1.0;
    CCircleFeature circle{engine};
    CSphereMeasureFeature sphere{engine};
    const auto touched = [&](const std::vector<CDPoint>& directions, double known) {
        CItem step;
        step.m_strName = engine.AssignItemName(NameSlot::Circle);
        step.m_dValue[0] = known;
        for (const CDPoint& direction : directions) {
            CItem touch;
            touch.m_strName = engine.GetTeachName();
            touch.Set({KindBit::Point, KindBit::Probe});
            // All three places stored below are the same, so nothing in the touch shows from which
            // side the ball met the surface.
            touch.SetValid(true);
            (kCentre + direction * 4.0).SetValue(touch);
            (kCentre + direction * 4.0).SetPoint(touch);
            (kCentre + direction * 4.0).SetScale(touch);
            step.m_arrName.push_back(touch.m_strName);
            engine.AddTeachItem(touch);
        }
        return step;
    };
    for (const double diameter : {10.0, 6.0}) {
        const CItem step = touched(round, diameter);
        ASSERT_TRUE(circle.Create(step));
        EXPECT_NEAR(CircleStep{*engine.GetItem(step.m_strName)}.Diameter(), diameter, 1e-9);

        CItem ball = touched(dome, diameter);
        ASSERT_TRUE(engine.CalculateProbePoints(ball, KindBit::Sphere));
        EXPECT_NEAR((PointOf(*engine.GetItem(ball.m_arrName[0])) - kCentre).Length(), diameter / 2,
                    1e-9);
    }
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());

    // A fresh step has no diameter: the bore is not measured as 8 mm, and the operator is told.
    const CItem fresh = touched(round, 0.0);
    // A diameter of 0 must not be taken as smaller than 8, which would make this a boss. Creation
    // fails instead, first with the reason and then with the failed fit.
    EXPECT_FALSE(circle.Create(fresh));
    EXPECT_THAT(desktop.TakeMessages(),
                ElementsAre("Cannot tell whether the probe touched inside or outside!",
                            "Fail to fit the circle!"));
}

// Two touches are too few for a ring in space and four too few for a sphere, and each refusal
// brings its own message, in the order of the calls.
TEST_F(ProbeCompensation, ComplainsOnlyOfTooFewTouches) {
    EXPECT_FALSE(engine.CalculateProbePoints(Touched({dome[0], dome[1]}, true), KindBit::Circle3D));
    EXPECT_FALSE(engine.CalculateProbePoints(Touched(round, true), KindBit::Sphere));
    EXPECT_THAT(desktop.TakeMessages(),
                ElementsAre("Fail to fit the circle!", "No enough points for fitting!"));

    // With no tip radius the circle is refused without a message, while a line width still
    // succeeds.
    engine.tip.reset();
    EXPECT_FALSE(engine.CalculateProbePoints(Touched(round, true), KindBit::Circle));
    EXPECT_TRUE(engine.CalculateProbePoints(Touched(round, true), KindBit::Linewidth));
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
}

}  // namespace
}  // namespace kep
