#include "engine/devices/probe_step.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "devbase/util/constants.h"
#include "engine/core/control.h"
#include "engine/devices/probe_rack.h"
#include "engine/geometry/frame.h"
#include "engine/measure/circle_measure_step.h"
#include "engine/measure/shapes/sphere_measure_step.h"
#include "engine/steps/move_task.h"
#include "platform/threads/clock.h"
#include "tests/kit/engine/exact_shapes.h"
#include "tests/kit/engine/workstation.h"

namespace kep {
namespace {

constexpr double kTip = 1.0_mm;
constexpr double kBallRadius = CRack::kDefaultBallRadius;
constexpr PartPoint kBall{20_mm, 12_mm};
constexpr double kBallEquator = 3_mm;
constexpr PartPoint kBore{4_mm, -3_mm};
constexpr double kBoreDiameter = 8_mm;
constexpr PartPoint kSphere{-12_mm, 5_mm};
constexpr double kSphereDiameter = 10_mm;
constexpr double kSphereEquator = 2_mm;
constexpr const char* kNoTouch = "The probe touched nothing: the run stops.";
constexpr const char* kNoDirection =
    "Cannot tell where the probe touched from its approach: the run stops.";

Part Workpiece(PartPoint shift = {}, double boreDiameter = kBoreDiameter) {
    return Part{}
        .Plate({0, 0}, 80_mm, 60_mm)
        .Hole(kBore, boreDiameter)
        .Ball(kSphere, kSphereDiameter)
        .AtHeight(kSphereEquator)
        .Ball(kBall, 2 * kBallRadius)
        .AtHeight(kBallEquator)
        .Moved(shift);
}

CDPoint Direction(double azimuth, double elevation) {
    return {std::cos(azimuth) * std::cos(elevation), std::sin(azimuth) * std::cos(elevation),
            std::sin(elevation)};
}

/// From outside a sphere towards its centre, along these directions.
std::vector<std::pair<CDPoint, CDPoint>> TowardsCentre(const CDPoint& centre, double reach) {
    std::vector<std::pair<CDPoint, CDPoint>> touches;
    for (const auto& [azimuth, elevation] : std::vector<std::pair<double, double>>{
             {0, kPi / 2}, {0.3, 0.5}, {2.0, 0.6}, {3.5, 0.4}, {5.0, 0.7}, {1.1, 1.1}}) {
        const CDPoint out = Direction(azimuth, elevation);
        touches.push_back({centre + out * (reach + 2_mm), centre + out * (reach - 2_mm)});
    }
    return touches;
}

class ProbeStep : public ::testing::Test {
protected:
    ProbeStep() {
        ws.FitProbe(kTip);
        CalibrateTip();
    }

    void CalibrateTip() {
        ws.engine.ClearProbeCalArray();
        const CDPoint centre{kBall.x, kBall.y, kBallEquator};
        for (const auto& [from, towards] : TowardsCentre(centre, kBallRadius + kTip)) {
            ASSERT_TRUE(ws.Touch(from, towards));
            ws.engine.AddProbeCalPoint();
        }
        ASSERT_TRUE(ws.engine.CalculateProbeCalPos(1));
    }

    CItem& TeachCircle(const std::vector<std::string>& touches, StepKind kind) {
        ws.engine.ClearNameArray();
        ws.engine.SetMode(WorkMode::Teach);
        ws.engine.Teach(kind);
        for (const std::string& name : touches)
            EXPECT_TRUE(ws.engine.AddActiveToTeach(name)) << name;
        EXPECT_TRUE(ws.engine.TeachDone());
        return *ws.engine.GetItem(ws.engine.GetTotal() - 1);
    }

    std::vector<std::string> TouchBore() {
        std::vector<std::string> names;
        const CDPoint centre{kBore.x, kBore.y, -1.5_mm};
        for (int n = 0; n < 6; ++n) {
            const CDPoint out = Direction(0.4 + n * kPi / 3, 0);
            names.push_back(
                ws.TeachTouch(centre, centre + out * (kBoreDiameter / 2 + 1_mm)).m_strName);
        }
        return names;
    }

    /// All from one place above the sphere, as the run will touch them.
    std::vector<std::string> TouchSphere() {
        std::vector<std::string> names;
        const CDPoint centre{kSphere.x, kSphere.y, kSphereEquator};
        const double reach = kSphereDiameter / 2 + kTip;
        for (const auto& [azimuth, elevation] : std::vector<std::pair<double, double>>{
                 {0, kPi / 2}, {0.3, 0.9}, {2.0, 1.0}, {3.5, 0.8}, {5.0, 1.1}, {1.1, 1.2}})
            names.push_back(ws.TeachTouch(SphereStart(),
                                          centre + Direction(azimuth, elevation) * (reach - 0.5_mm))
                                .m_strName);
        return names;
    }
    static CDPoint SphereStart() {
        return {kSphere.x, kSphere.y, kSphereEquator + kSphereDiameter / 2 + kTip + 3_mm};
    }

    Workstation ws{Workpiece()};
};

TEST_F(ProbeStep, CalibratesTheTipOnTheBall) {
    EXPECT_NEAR(ws.engine.GetActiveTip()->m_dRadius, kTip, 1e-6);
    EXPECT_NEAR(ws.engine.GetActiveTip()->m_dPosition[0], kBall.x, 1e-6);
    EXPECT_NEAR(ws.engine.GetActiveTip()->m_dPosition[2], kBallEquator, 1e-6);
}

TEST_F(ProbeStep, MakesAProbeItemOfTheTouch) {
    const CDPoint centre{kBore.x, kBore.y, -1_mm};
    const CItem& touch = ws.TeachTouch(centre, centre + CDPoint{6_mm, 0, 0});
    EXPECT_TRUE(ws.engine.IfProbeItem(touch));
    EXPECT_EQ(touch.m_wKind, StepKind::Probe);
    // The ball's centre stops a tip radius short of the wall; the point is on the wall.
    EXPECT_NEAR(touch.m_dValue[0], kBore.x + kBoreDiameter / 2 - kTip, 1e-6);
    // The program is anchored where the stage stood for its first step.
    EXPECT_NEAR(touch.m_dScale[0], touch.m_dValue[0] - centre.x, 1e-12);
    EXPECT_NEAR(touch.m_dPoint[0], kBore.x + kBoreDiameter / 2, 1e-6);
    EXPECT_NEAR(touch.m_dPoint[1], kBore.y, 1e-6);
    EXPECT_EQ(ws.engine.GetProbeCalArraySize(), 7);
    EXPECT_FALSE(ws.engine.GetFeature(StepKind::Probe)->Edit(StepKind::Point, 0));
}

// The part lies a little elsewhere when the program runs again, and its bore is a little larger.
constexpr PartPoint kShift{0.15_mm, -0.1_mm};
constexpr double kLarger = 0.03_mm;

TEST_F(ProbeStep, MeasuresABoreAndFollowsThePart) {
    const std::string circle = TeachCircle(TouchBore(), StepKind::Circle).m_strName;
    ws.engine.SetMode(WorkMode::Idle);
    EXPECT_NEAR(ws.Diameter(circle), kBoreDiameter, 2e-6);

    ws.Place(Workpiece(kShift, kBoreDiameter + kLarger));
    ws.StandAt(kBore.x, kBore.y, -1.5_mm);
    ASSERT_TRUE(ws.Run());
    EXPECT_NEAR(ws.Diameter(circle), kBoreDiameter + kLarger, 2e-6);
    EXPECT_NEAR(ws.Item(circle).m_dPoint[0], kBore.x + kShift.x, 2e-6);
    EXPECT_NEAR(ws.Item(circle).m_dPoint[1], kBore.y + kShift.y, 2e-6);
}

TEST_F(ProbeStep, MeasuresASphereAndFollowsThePart) {
    const std::string ball = TeachCircle(TouchSphere(), StepKind::MeasureSphere).m_strName;
    ws.engine.SetMode(WorkMode::Idle);
    EXPECT_NEAR(ws.Diameter(ball), kSphereDiameter, 2e-6);
    EXPECT_NEAR(ws.Item(ball).m_dPoint[2], kSphereEquator, 2e-6);

    ws.Place(Workpiece(kShift));
    ws.StandAt(SphereStart().x, SphereStart().y, SphereStart().z);
    ASSERT_TRUE(ws.Run());
    EXPECT_NEAR(ws.Diameter(ball), kSphereDiameter, 2e-6);
    EXPECT_NEAR(ws.Item(ball).m_dPoint[0], kSphere.x + kShift.x, 2e-6);
    EXPECT_NEAR(ws.Item(ball).m_dPoint[1], kSphere.y + kShift.y, 2e-6);
    EXPECT_NEAR(ws.Item(ball).m_dPoint[2], kSphereEquator, 2e-6);
}

TEST_F(ProbeStep, ASphereInTheMachineFrameListsItsCentreInMachineCoordinatesAfterReopening) {
    ws.engine.SetType(1);
    CItem& taught = TeachCircle(TouchSphere(), StepKind::MeasureSphere);
    ws.engine.SetMode(WorkMode::Idle);
    const std::string ball = taught.m_strName;
    ASSERT_EQ(taught.m_strRefName, "MCS");
    // The program began with the stage above the sphere, far from the machine's zero.
    ASSERT_NEAR(ws.engine.GetFrameStruct(0)->origin.z, SphereStart().z, 1e-6);
    const auto centre = [&] {
        const auto& results = ws.Item(ball).m_arrResult;
        return CDPoint{results[SphereMeasureStep::kX].m_dActual,
                       results[SphereMeasureStep::kY].m_dActual,
                       results[SphereMeasureStep::kZ].m_dActual};
    };
    EXPECT_TRUE(IsAt(centre(), {kSphere.x, kSphere.y, kSphereEquator}, 2e-6));

    const auto file = ws.installation / "Program" / "sphere.prg";
    ASSERT_TRUE(ws.engine.FileSave(file));
    ws.engine.FileNew();
    ASSERT_TRUE(ws.engine.FileOpen(file));
    ws.Place(Workpiece(kShift));
    ws.StandAt(SphereStart().x, SphereStart().y, SphereStart().z);
    ASSERT_TRUE(ws.Run());
    EXPECT_TRUE(IsAt(centre(), {kSphere.x + kShift.x, kSphere.y + kShift.y, kSphereEquator}, 2e-6));
    EXPECT_NEAR(ws.Item(ball).m_arrResult[SphereMeasureStep::kSize].m_dActual, kSphereDiameter,
                2e-6);
}

// A second stylus stands aside of the first. Calibrated on the ball after the first, its touches
// are given in the first tip's frame, so a bore touched with it lies where it lies and is as large.
TEST_F(ProbeStep, ABoreTouchedWithASecondTipLiesWhereTheFirstTipFindsIt) {
    const CDPoint aside{4_mm, -2_mm, 1_mm};
    CProbe& probe = *ws.engine.GetProbeRack().GetAt(0);
    probe.Add(CTip{.m_strName = "Aside"});
    probe.ChangeTip(1);
    ws.Stage().FitProbe({.tipRadius = kTip, .offset = {aside.x, aside.y, aside.z}, .part = [] {
                             return Workpiece();
                         }});
    // The stage stands that far from where the ball is.
    ws.engine.ClearProbeCalArray();
    for (const auto& [from, towards] :
         TowardsCentre({kBall.x, kBall.y, kBallEquator}, kBallRadius + kTip)) {
        ASSERT_TRUE(ws.Touch(from - aside, towards - aside));
        ws.engine.AddProbeCalPoint();
    }
    ASSERT_TRUE(ws.engine.CalculateProbeCalPos(1));
    std::vector<std::string> names;
    const CDPoint centre{kBore.x, kBore.y, -1.5_mm};
    for (int n = 0; n < 6; ++n) {
        const CDPoint out = Direction(0.4 + n * kPi / 3, 0);
        names.push_back(
            ws.TeachTouch(centre - aside, centre + out * (kBoreDiameter / 2 + 1_mm) - aside)
                .m_strName);
    }
    const CItem& bore = TeachCircle(names, StepKind::Circle);
    EXPECT_NEAR(bore.m_dPoint[0], kBore.x, 2e-6);
    EXPECT_NEAR(bore.m_dPoint[1], kBore.y, 2e-6);
    EXPECT_NEAR(ws.Diameter(bore.m_strName), kBoreDiameter, 2e-6);
}

TEST_F(ProbeStep, ACircleInSpaceOfTouchesMadeAskewIsRefittedOnTheTouchedWall) {
    ws.engine.SetType(1);
    // From beside the bore's axis, so that no touch comes at the wall square.
    const CDPoint centre{kBore.x, kBore.y, -1.5_mm};
    const CDPoint start = centre + CDPoint{1.5_mm, 1_mm, 0};
    std::vector<std::string> touches;
    for (int n = 0; n < 6; ++n) {
        const CDPoint out = Direction(0.4 + n * kPi / 3, 0);
        touches.push_back(
            ws.TeachTouch(start, centre + out * (kBoreDiameter / 2 + 1_mm)).m_strName);
    }
    // Without the probe's compensation each touch stands off the wall by its askew approach.
    ws.Control().probeRack = false;
    const CItem& raw = TeachCircle(touches, StepKind::MeasureCircle3D);
    EXPECT_GT(std::abs(raw.m_arrResult[CircleMeasureStep::kSize].m_dActual - kBoreDiameter), 1e-4);

    ws.Control().probeRack = true;
    const CItem& ring = TeachCircle(touches, StepKind::MeasureCircle3D);
    ws.engine.SetMode(WorkMode::Idle);
    const auto& results = ring.m_arrResult;
    ASSERT_EQ(results.size(), CircleMeasureStep::kResultCount);
    EXPECT_NEAR(results[CircleMeasureStep::kSize].m_dActual, kBoreDiameter, 2e-6);
    EXPECT_NEAR(results[CircleMeasureStep::kX].m_dActual, centre.x, 2e-6);
    EXPECT_NEAR(results[CircleMeasureStep::kY].m_dActual, centre.y, 2e-6);
    EXPECT_NEAR(results[CircleMeasureStep::kZ].m_dActual, centre.z, 2e-6);
}

TEST_F(ProbeStep, ARunOffsetMovesTheTouchsTarget) {
    // Taught from the bore's centre along +Y, the tip's centre stops 3 mm on. Shifted by 1 mm in X,
    // the approach heads for a point 1 mm to the right of that: the axes need not arrive together,
    // so the touch is found on the wall somewhere to the right of the taught one.
    const CDPoint centre{kBore.x, kBore.y, -1.5_mm};
    CItem& touch = ws.TeachTouch(centre, centre + CDPoint{0, 6_mm, 0});
    ASSERT_NEAR(touch.m_dValue[0], centre.x, 1e-6);
    ws.StandAt(centre.x, centre.y, centre.z);
    RUN_STRUCT run;
    run.m_dOffset = {1_mm, 0, 0};
    ASSERT_TRUE(ws.engine.GetFeature(StepKind::Probe)->Run(touch, run));
    const double right = touch.m_dValue[0] - centre.x;
    EXPECT_GT(right, 0.5_mm);
    EXPECT_LT(right, 1.5_mm);
    EXPECT_NEAR(std::hypot(right, touch.m_dValue[1] - centre.y), kBoreDiameter / 2 - kTip, 1e-6);
    EXPECT_NEAR(*ws.Stage().FlyPos(kAxisX), centre.x, 1e-6);
}

// However few places the approach was seen at before the probe triggered (a look that a busy
// machine made late, a start right at the wall), the touch is the wall, a tip radius on; an
// approach too short to tell its direction is no touch, never the ball's centre taken for the wall.
TEST_F(ProbeStep, ATouchSeenLateOrFromRightAtTheWallStillAllowsForTheTip) {
    const CDPoint centre{kBore.x, kBore.y, -1.5_mm};
    CItem& touch = ws.TeachTouch(centre, centre + CDPoint{0, 6_mm, 0});
    const double stops = kBore.y + kBoreDiameter / 2 - kTip;
    ASSERT_NEAR(touch.m_dValue[1], stops, 1e-6);
    // The first look at the probe after `late` is armed comes when the approach is long over.
    bool late = false;
    ws.Stage().FitProbe({.tipRadius = kTip, .part = [&late] {
                             if (std::exchange(late, false))
                                 Sleep(Milliseconds{500});
                             return Workpiece();
                         }});
    struct Case {
        double shortOf;
        bool late;
        bool touches;
    };
    for (const Case& c : {Case{2_mm, false, true}, Case{2_mm, true, true},
                          Case{0.005_mm, false, true}, Case{0.0005_mm, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.shortOf << (c.late ? " late" : ""));
        ws.StandAt(centre.x, stops - c.shortOf, centre.z);
        late = c.late;
        RUN_STRUCT run;
        EXPECT_EQ(ws.engine.GetFeature(StepKind::Probe)->Run(touch, run), c.touches);
        EXPECT_EQ(touch.IsValid(), c.touches);
        if (!c.touches) {
            EXPECT_THAT(ws.desktop.TakeMessages(), testing::ElementsAre(kNoDirection));
            continue;
        }
        EXPECT_THAT(ws.desktop.TakeMessages(), testing::IsEmpty());
        EXPECT_NEAR(touch.m_dValue[1], stops, 1e-6);
        EXPECT_NEAR(touch.m_dPoint[1], kBore.y + kBoreDiameter / 2, 1e-6);
        EXPECT_NEAR(touch.m_dPoint[0], kBore.x, 1e-6);
    }
}

TEST_F(ProbeStep, FailsWhenTheProbeNeverTriggersAndComesBack) {
    const CDPoint centre{kBore.x, kBore.y, -1.5_mm};
    CItem& touch = ws.TeachTouch(centre, centre + CDPoint{0, 6_mm, 0});
    ws.engine.StartMoveThread(2);
    ASSERT_TRUE(ws.engine.IfInMoveThread());

    // Nothing is there any more to touch.
    ws.Place(Part{}.Plate({0, 0}, 80_mm, 60_mm).Hole(kBore, 30_mm));
    ws.StandAt(centre.x, centre.y, centre.z);
    const TimePoint before = Now();
    RUN_STRUCT run;
    EXPECT_FALSE(ws.engine.GetFeature(StepKind::Probe)->Run(touch, run));
    EXPECT_GE(Since(before), Milliseconds{15000});
    EXPECT_FALSE(touch.IsValid());
    EXPECT_THAT(ws.desktop.TakeMessages(), testing::ElementsAre(kNoTouch));
    EXPECT_NEAR(*ws.Stage().FlyPos(kAxisY), centre.y, 1e-6);
    EXPECT_FALSE(ws.engine.IfMoveThreadPaused());
    EXPECT_EQ(ws.Stage().GetModeType(), 0);
    for (const int axis : {kAxisX, kAxisY, kAxisZ})
        EXPECT_EQ(ws.Stage().MoveSpeed(axis), ws.Stage().GetAxisConfig(axis).speed) << axis;

    // The move thread still moves.
    ws.engine.AddMoveThreadTask({.type = TaskType::Move, .position = {1_mm, 2_mm, 0, 0}});
    ASSERT_TRUE(WaitUntil([&] { return ws.engine.IfMoveThreadDone(); }, 10s));
    EXPECT_NEAR(*ws.Stage().FlyPos(kAxisX), 1_mm, 1e-4);
    ws.engine.StopMoveThread();
}

}  // namespace
}  // namespace kep
