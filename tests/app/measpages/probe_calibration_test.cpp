#include <gmock/gmock.h>

#include <fmt/format.h>
#include <QTabBar>

#include <QTest>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "app/document/document.h"
#include "app/document/view_roles.h"
#include "app/frames/main_frame.h"
#include "app/measpages/probe_calibration_pages.h"
#include "devbase/motion/motion_settings.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/machine/machine_model.h"
#include "engine/core/records/item.h"
#include "engine/devices/probe_rack.h"
#include "engine/geometry/plane.h"
#include "engine/geometry/point.h"
#include "sim/literals.h"
#include "sim/sample_part.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/engine/workstation.h"
#include "tests/kit/ui/clipping.h"

namespace kep {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr double kTipRadius = 0.4_mm;
constexpr double kBall = 10.0_mm;
constexpr double kBore = 6.0_mm;
constexpr double kPlateTop = 2.0_mm;
/// Above everything on the bench, the sphere's top included.
constexpr double kClearHeight = 15.0_mm;
/// What a calibration must find, against what the simulated probe is made of.
constexpr double kWithin = 0.001_mm;

/// A simulated stage with a touch probe, and a rack of one probe with two tips.
class ProbeCalibration : public ProgramTest {
protected:
    void StartWith(Part part, std::array<double, 3> offset = {}, int typeCode = 7) {
        Start({.model = 3000,
               .typeCode = typeCode,
               .simulated = true,
               .machine = "Probe=simulated\n",
               .part = part});
        Stage().FitProbe(
            {.tipRadius = kTipRadius, .offset = offset, .part = [part] { return part; }});
        Engine().GetControl().SetUnit(LengthUnit::Millimetre);
        Engine().GetControl().probeRack = true;
        CRack& rack = Engine().GetProbeRack();
        rack.Clear();
        CProbe probe;
        probe.SetName("Probe");
        probe.Add(CTip{.m_strName = "Master", .m_dRadius = 0.25_mm});
        probe.Add(CTip{.m_strName = "Back", .m_dRadius = 0.5_mm});
        rack.Add(probe);
    }

    /// Hands the touch to the window as the watch thread does. Where that thread watches the
    /// probe, the read-out does not, or both would take each touch.
    bool Touch(const CDPoint& from, const CDPoint& towards) {
        App().Document().SendViewMessage(&ReadOutRole::WatchProbe, false);
        if (!TouchWithProbe(Engine(), Stage(), from, towards))
            return false;
        App().MainFrame().OnProbeHit();
        return true;
    }

    /// Shows the tip page and the offset page in their sheet, lets `operate` act on it, and gives
    /// whether it ended with OK.
    bool OnTheCalibrationSheet(const std::function<void(WindowDriver&)>& operate) {
        CProbeTipCalPage tip{Engine()};
        CProbeOffsetCalPage offset{Engine()};
        CKESheet sheet{Id::ProbeCalibration};
        sheet.AddPage(tip);
        sheet.AddPage(offset);
        dialogs.Expect(operate);
        return sheet.DoModal();
    }

    void CalibrateOnTheBenchSphere(int tip = 1);
    /// The bench on the machine whose Probe page teaches with the probe, its first tip calibrated
    /// and in use, the page shown, and every set-up dialog confirmed as it comes.
    void StandOnTheProbePage() {
        StartWith(BenchPart(), {}, Edition::MultiSensor);
        CalibrateOnTheBenchSphere(0);
        Engine().GetProbeRack().GetAt(0)->ChangeTip(0);
        App().MainFrame().ShowPage(Page::Probe);
        ASSERT_TRUE(Engine().GetProbeMode());
        dialogs.Always([](WindowDriver& setUp) { setUp.Ok(); });
        desktop.TakeMessages();
    }
    void WalkTheBench();

    /// Teaches a step of `kind` from touches, each from a place towards another, as the operator
    /// does in the window: the command, the touches, Finish.
    const CItem& TeachFromTouches(CommandId kind,
                                  const std::vector<std::pair<CDPoint, CDPoint>>& touches) {
        Command(kind);
        EXPECT_EQ(Engine().GetMode(), WorkMode::Teach);
        // Over the part, and down to each touch's start, as the operator jogs the probe.
        const auto clear = [this](double x, double y) {
            Stage().WaitAbsPos(std::array{x, y, kClearHeight});
        };
        for (const auto& [from, towards] : touches) {
            const StagePosition at = *Stage().FlyPos();
            clear(at[0], at[1]);
            clear(from.x - stylus.x, from.y - stylus.y);
            EXPECT_TRUE(Touch(from - stylus, towards - stylus));
        }
        Strip().Click(TextId::Finish);
        EXPECT_EQ(Engine().GetMode(), WorkMode::Idle);
        return *Engine().GetItem(Engine().GetTotal() - 1);
    }

    /// Towards the centre of a ball of `radius`, from `clearance` outside it, at an elevation.
    void TouchBall(double radius, double azimuth, double elevation, const CDPoint& centre = {}) {
        const CDPoint towards{std::cos(azimuth) * std::cos(elevation),
                              std::sin(azimuth) * std::cos(elevation), std::sin(elevation)};
        const double out = radius + kTipRadius + 1.0_mm;
        const double in = radius + kTipRadius - 1.0_mm;
        ASSERT_TRUE(Touch(centre + towards * out - stylus, centre + towards * in - stylus));
    }

    /// Where the ball of the stylus in use stands from the stage's position: the touches aim the
    /// ball, so the stage goes that much short of where they say.
    CDPoint stylus{};
};

/// The command asks no password, even of a guarded machine, and shows the tip page, then the
/// offset page.
TEST_F(ProbeCalibration, TheCommandShowsTheTipThenTheOffsetPageWithoutAPassword) {
    Start({.model = 3000,
           .simulated = true,
           .machine = "Probe=simulated\n",
           .profile = "[System]\nCheck1=OPERATOR7\nCheck2=CHIEF7\n"});
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_EQ(sheet.Title(), "Probe Calibration");
        const auto* tabs = sheet.Window().findChild<QTabBar*>();
        ASSERT_NE(tabs, nullptr);
        std::vector<std::string> titles;
        for (int tab = 0; tab < tabs->count(); ++tab)
            titles.push_back(tabs->tabText(tab).toStdString());
        EXPECT_THAT(titles, ElementsAre("Tip", "Offset"));
        sheet.Cancel();
    });
    Command(CommandId::ProbeCalibration);
}

TEST_F(ProbeCalibration, TipTouchesOnTheBallGiveTheSimulatedTipRadius) {
    StartWith(Part{}.Ball({0, 0}, kBall));
    EXPECT_TRUE(OnTheCalibrationSheet([&](WindowDriver& window) {
        window.Choose(Id::Tip, 1);
        window.Type(Id::BallDiameter, "10");
        EXPECT_FALSE(window.IsEnabled(TextId::Finish));
        window.Click(Id::Start);
        EXPECT_FALSE(window.IsEnabled(Id::Start));
        EXPECT_TRUE(window.IsEnabled(Id::Stop));
        TouchBall(kBall / 2, 0, 0.5);
        TouchBall(kBall / 2, 2.1, 0.4);
        EXPECT_FALSE(window.IsEnabled(TextId::Finish));
        TouchBall(kBall / 2, 4.2, 0.6);
        TouchBall(kBall / 2, 1.0, 1.2);
        TouchBall(kBall / 2, 3.0, 1.5);
        // The page looks at the count of touches twice a second.
        ASSERT_TRUE(ServeUntil([&] { return window.TextOf(Id::Count) == "5"; }));
        EXPECT_TRUE(window.IsEnabled(TextId::Finish));
        window.Click(TextId::Finish);
        EXPECT_EQ(window.TextOf(Id::Count), "0");
        EXPECT_THAT(LayoutFaults(window.Window()), IsEmpty());
        window.Screenshot("probe_tip_calibration");
        window.Click(TextId::Save);
        window.OpenPage(TextId::TipOffset);
        window.Screenshot("probe_offset_calibration");
        window.Ok();
    }));
    Restart();
    Engine().ClearRack();
    ASSERT_TRUE(Engine().OpenProbe()) << "saved";
    const CTip& calibrated = *Engine().GetProbeRack().GetAt(0)->GetAt(1);
    std::printf("tip radius %.6f mm, ball centre %.6f %.6f %.6f mm\n", calibrated.m_dRadius * 25.4,
                calibrated.m_dPosition[0] * 25.4, calibrated.m_dPosition[1] * 25.4,
                calibrated.m_dPosition[2] * 25.4);
    EXPECT_THAT(calibrated.m_dRadius, DoubleNear(kTipRadius, kWithin));
    EXPECT_THAT(calibrated.m_dPosition[0], DoubleNear(0, kWithin));
    EXPECT_THAT(calibrated.m_dPosition[1], DoubleNear(0, kWithin));
    EXPECT_THAT(calibrated.m_dPosition[2], DoubleNear(0, kWithin));
    EXPECT_DOUBLE_EQ(Engine().GetProbeRack().GetBallRadius(), kBall / 2);
    // The first tip is left alone.
    EXPECT_EQ(Engine().GetProbeRack().GetAt(0)->GetAt(0)->m_dRadius, 0.25_mm);
    EXPECT_EQ(Engine().GetProbeCalType(), 0);
}

/// Calibrates a tip on the bench's sphere, on the calibration sheet.
void ProbeCalibration::CalibrateOnTheBenchSphere(int tip) {
    const CDPoint centre{kBenchSphere.x, kBenchSphere.y, kBenchSphereCentreZ};
    const double radius = kBenchSphereDiameter / 2;
    EXPECT_TRUE(OnTheCalibrationSheet([&](WindowDriver& window) {
        window.Choose(Id::Tip, tip);
        window.Type(Id::BallDiameter, "12.7");
        window.Click(Id::Start);
        for (const auto& [azimuth, elevation] :
             {std::pair{0.0, 0.5}, {2.1, 0.4}, {4.2, 0.6}, {1.0, 1.2}, {3.0, 1.5}})
            TouchBall(radius, azimuth, elevation, centre);
        ASSERT_TRUE(ServeUntil([&] { return window.TextOf(Id::Count) == "5"; }));
        window.Click(TextId::Finish);
        window.Click(TextId::Save);
        window.Ok();
    }));
}

// The bench's sphere stands away from the stage's zero, on a stand above the plate.
TEST_F(ProbeCalibration, TipTouchesOnTheBenchSphereGiveTheTipRadiusAndTheSpheresCentre) {
    StartWith(BenchPart());
    const CDPoint centre{kBenchSphere.x, kBenchSphere.y, kBenchSphereCentreZ};
    CalibrateOnTheBenchSphere();
    const CTip& calibrated = *Engine().GetProbeRack().GetAt(0)->GetAt(1);
    RecordProperty("tip_radius_mm", std::to_string(calibrated.m_dRadius * 25.4));
    RecordProperty("centre_mm", std::to_string(calibrated.m_dPosition[0] * 25.4) + " " +
                                    std::to_string(calibrated.m_dPosition[1] * 25.4) + " " +
                                    std::to_string(calibrated.m_dPosition[2] * 25.4));
    EXPECT_THAT(calibrated.m_dRadius, DoubleNear(kTipRadius, kWithin));
    EXPECT_THAT(calibrated.m_dPosition[0], DoubleNear(centre.x, kWithin));
    EXPECT_THAT(calibrated.m_dPosition[1], DoubleNear(centre.y, kWithin));
    EXPECT_THAT(calibrated.m_dPosition[2], DoubleNear(centre.z, kWithin));
}

/// The touches in a bore that the camera measured give how far the probe lies from the camera.
TEST_F(ProbeCalibration, TouchesInACameraBoreGiveTheSimulatedOffset) {
    const std::array<double, 3> simulated{0.30_mm, -0.20_mm, 0.05_mm};
    StartWith(Part{}.Plate({0, 0}, 20_mm, 20_mm).AtHeight(kPlateTop).Hole({1_mm, 2_mm}, kBore),
              simulated);
    Engine().GetProbeRack().GetAt(0)->GetAt(0)->m_dRadius = kTipRadius;
    CItem bore;
    bore.m_strName = "Bore";
    bore.Set(KindMask{KindBit::Circle});
    bore.m_dPoint = {1_mm, 2_mm, kPlateTop};
    Engine().AddItem(bore);

    {
        CProbeTipCalPage tip{Engine()};
        CProbeOffsetCalPage offset{Engine()};
        CKESheet sheet{Id::ProbeCalibration};
        sheet.AddPage(tip);
        sheet.AddPage(offset);
        // The stage stands where the ball's centre lies, less the probe's offset.
        const auto stage = [&](double x, double y, double z) {
            return CDPoint{x - simulated[0], y - simulated[1], z - simulated[2]};
        };
        dialogs.Expect([&](WindowDriver& window) {
            window.OpenPage(TextId::TipOffset);
            window.Click(Id::Start);
            const double z = kPlateTop - 1_mm;
            for (const double angle : {0.3, 1.9, 3.6, 5.0}) {
                const double inside = kBore / 2 - kTipRadius - 0.5_mm;
                const double beyond = kBore / 2 - kTipRadius + 0.5_mm;
                ASSERT_TRUE(Touch(
                    stage(1_mm + inside * std::cos(angle), 2_mm + inside * std::sin(angle), z),
                    stage(1_mm + beyond * std::cos(angle), 2_mm + beyond * std::sin(angle), z)));
            }
            ASSERT_TRUE(ServeUntil([&] { return window.IsEnabled(TextId::Finish); }));
            // The last touch is on the top beside the bore.
            ASSERT_TRUE(Touch(stage(8_mm, 2_mm, kPlateTop + 2_mm), stage(8_mm, 2_mm, 0)));
            window.Click(TextId::Finish);
            window.Click(TextId::Save);
            window.Ok();
        });
        EXPECT_TRUE(sheet.DoModal());
    }
    Restart();
    Engine().ClearRack();
    ASSERT_TRUE(Engine().OpenProbe()) << "saved";
    const CTip& first = *Engine().GetProbeRack().GetAt(0)->GetAt(0);
    std::printf("probe offset %.6f %.6f %.6f mm\n", first.m_dOffset[0] * 25.4,
                first.m_dOffset[1] * 25.4, first.m_dOffset[2] * 25.4);
    // The engine's offset takes the stage to the camera: the other way round.
    EXPECT_THAT(first.m_dOffset[0], DoubleNear(-simulated[0], kWithin));
    EXPECT_THAT(first.m_dOffset[1], DoubleNear(-simulated[1], kWithin));
    EXPECT_THAT(first.m_dOffset[2], DoubleNear(-simulated[2], kWithin));
}

/// Collecting touches takes the tip's radius away; every end without a fit gives it back.
TEST_F(ProbeCalibration, ACollectionThatEndsWithoutAFitKeepsTheTipsRadius) {
    StartWith(Part{}.Ball({0, 0}, kBall));
    const auto back = [] { return Engine().GetProbeRack().GetAt(0)->GetAt(1)->m_dRadius; };
    const auto collect = [&](std::function<void(WindowDriver&)> end) {
        dialogs.Expect([&](WindowDriver& window) {
            window.Choose(Id::Tip, 1);
            window.Click(Id::Start);
            TouchBall(kBall / 2, 0, 0.5);
            end(window);
        });
        Command(CommandId::ProbeCalibration);
    };
    collect([](WindowDriver& window) {
        window.Click(Id::Stop);
        EXPECT_EQ(window.TextOf(EngineText::Diameter), "1.0000");
        window.Ok();
    });
    EXPECT_EQ(back(), 0.5_mm) << "stopped";
    collect([this](WindowDriver& window) {
        TouchBall(kBall / 2, 2.1, 0.5);
        TouchBall(kBall / 2, 4.2, 0.5);  // three touches at one height fit no sphere
        ASSERT_TRUE(ServeUntil([&] { return window.IsEnabled(TextId::Finish); }));
        window.Click(TextId::Finish);
        window.Ok();
    });
    EXPECT_EQ(back(), 0.5_mm) << "a failed fit";
    collect([](WindowDriver& window) { window.Cancel(); });
    EXPECT_EQ(back(), 0.5_mm) << "the sheet closed while collecting";
    EXPECT_EQ(Engine().GetProbeCalType(), 0);
}

TEST_F(ProbeCalibration, SaveOnTheOffsetPageWritesTheOffsetThatARestartReads) {
    StartWith(Part{});
    Engine().GetProbeRack().GetAt(0)->GetAt(0)->m_dOffset = {0.25, -0.5, 0.125};
    dialogs.Expect([](WindowDriver& window) {
        window.OpenPage(TextId::TipOffset);
        EXPECT_EQ(window.TextOf("Y"), "-12.7000");
        window.Click(TextId::Save);
        window.Cancel();
    });
    Command(CommandId::ProbeCalibration);
    Restart();
    Engine().ClearRack();
    ASSERT_TRUE(Engine().OpenProbe());
    EXPECT_EQ(Engine().GetProbeRack().GetAt(0)->GetAt(0)->m_dOffset,
              (std::array<double, 3>{0.25, -0.5, 0.125}));
}

// A folder where the rack's file stands: each page's Save says which file and why.
TEST_F(ProbeCalibration, SaveOnEitherPageNamesTheFileThatCannotBeWrittenAndWhy) {
    StartWith(Part{});
    const std::filesystem::path file = Engine().RackFile();
    std::filesystem::remove(file);
    ASSERT_TRUE(std::filesystem::create_directories(file / "inside"));
    dialogs.Expect([](WindowDriver& window) {
        window.Click(TextId::Save);
        window.OpenPage(TextId::TipOffset);
        window.Click(TextId::Save);
        window.Cancel();
    });
    Command(CommandId::ProbeCalibration);
    const std::string told = "Fail to save: " + file.string() + ": Is a directory";
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre(told, told));
}

TEST_F(ProbeCalibration, AProgramWithoutCirclesLeavesNothingToStartOnTheOffsetPage) {
    StartWith(Part{});
    dialogs.Expect([](WindowDriver& window) {
        window.OpenPage(TextId::TipOffset);
        EXPECT_FALSE(window.IsEnabled(Id::Start));
        window.Cancel();
    });
    Command(CommandId::ProbeCalibration);
}

/// Teaches, on the bench, a plane on the block's upper top and one on the plate, a circle in one of
/// the plate's through-holes and one around the sphere's equator, with the active tip, and checks
/// their figures against the bench's.
void ProbeCalibration::WalkTheBench() {
    // A plane's set-up, where it asks for one, is kept as it stands.
    dialogs.Always([](WindowDriver& setUp) { setUp.Ok(); });
    const double top = kBenchStepHeight;
    // Down onto the tops from above everything, towards the sphere from well off it, and out to
    // the hole's wall from its middle.
    const auto down = [](double x, double y, double z) {
        return std::pair{CDPoint{x, y, kClearHeight}, CDPoint{x, y, z - 1_mm}};
    };
    const auto around = [](const CDPoint& centre, double radius, bool inside) {
        std::vector<std::pair<CDPoint, CDPoint>> touches;
        for (const double angle : {0.3, 1.9, 3.6, 5.0}) {
            const CDPoint out{std::cos(angle), std::sin(angle), 0};
            if (inside)
                touches.emplace_back(centre, centre + out * (radius + 0.5_mm));
            else
                touches.emplace_back(centre + out * (radius + 5.6_mm), centre);
        }
        return touches;
    };
    const PartPoint hole{-kSamplePitch / 2, 0};
    const CDPoint sphere{kBenchSphere.x, kBenchSphere.y, kBenchSphereCentreZ};
    const std::string block =
        TeachFromTouches(CommandId::Plane, {down(42_mm, -4_mm, top), down(48_mm, -4_mm, top),
                                            down(48_mm, 4_mm, top), down(42_mm, 4_mm, top)})
            .m_strName;
    const std::string equator =
        TeachFromTouches(CommandId::Circle, around(sphere, kBenchSphereDiameter / 2, false))
            .m_strName;
    const std::string plate =
        TeachFromTouches(CommandId::Plane, {down(-8_mm, -4_mm, 0), down(8_mm, -4_mm, 0),
                                            down(8_mm, 4_mm, 0), down(hole.x, 4.5_mm, 0)})
            .m_strName;
    const std::string bore =
        TeachFromTouches(CommandId::Circle,
                         around({hole.x, hole.y, -1_mm}, kSampleHoleDiameter / 2, true))
            .m_strName;
    const auto item = [](const std::string& name) -> const CItem& {
        const CItem* found = Engine().GetItem(name);
        if (!found)
            throw std::out_of_range{"no step " + name};
        return *found;
    };
    const auto mm = [](double inches) { return std::to_string(inches * 25.4); };
    // A plane's height where it was touched, and how far its normal leans from the vertical.
    const auto heightOf = [](const CItem& step, double x, double y) {
        CDPlane plane;
        plane.GetPlane(step);
        return std::abs(plane.SignedDistance({x, y, 0}));
    };
    const auto lean = [](const CItem& step) {
        CDPlane plane;
        plane.GetPlane(step);
        return std::hypot(plane.normal.x, plane.normal.y) / plane.normal.Length();
    };
    const auto check = [&] {
        const CItem& upper = item(block);
        const CItem& lower = item(plate);
        const CItem& wall = item(bore);
        const CItem& ball = item(equator);
        const double blockTop = heightOf(upper, 45_mm, 0);
        const double plateTop = heightOf(lower, 0, 0);
        RecordProperty("block_plane_z_mm", mm(blockTop));
        RecordProperty("plate_plane_z_mm", mm(plateTop));
        RecordProperty("hole_mm", mm(wall.m_dPoint[0]) + " " + mm(wall.m_dPoint[1]) + " D " +
                                      mm(wall.m_dValue[0]));
        RecordProperty("equator_mm", mm(ball.m_dPoint[0]) + " " + mm(ball.m_dPoint[1]) + " " +
                                         mm(ball.m_dPoint[2]) + " D " + mm(ball.m_dValue[0]));
        EXPECT_NEAR(blockTop, top, kWithin);
        EXPECT_NEAR(plateTop, 0.0, kWithin);
        EXPECT_LT(lean(upper), 1e-6);
        EXPECT_LT(lean(lower), 1e-6);
        EXPECT_NEAR(wall.m_dPoint[0], hole.x, kWithin);
        EXPECT_NEAR(wall.m_dPoint[1], hole.y, kWithin);
        EXPECT_NEAR(wall.m_dValue[0], kSampleHoleDiameter, kWithin);
        EXPECT_NEAR(ball.m_dPoint[0], sphere.x, kWithin);
        EXPECT_NEAR(ball.m_dPoint[1], sphere.y, kWithin);
        EXPECT_NEAR(ball.m_dPoint[2], sphere.z, kWithin);
        EXPECT_NEAR(ball.m_dValue[0], kBenchSphereDiameter, kWithin);
    };
    check();
}

// The first tip calibrated on the bench's sphere, and the bench touched with it.
TEST_F(ProbeCalibration, OnTheBenchThePlanesAndCirclesOfTouchesHaveTheBenchsFigures) {
    StartWith(BenchPart());
    CalibrateOnTheBenchSphere(0);
    Engine().GetProbeRack().GetAt(0)->ChangeTip(0);
    WalkTheBench();
    App().MainFrame().ShowPage(Page::Result);
    Window().Screenshot("probe_bench_results");
}

// A second stylus stands aside of the first: calibrated on the sphere after the first, its touches
// are given in the first tip's frame, planes and circles alike, so the bench reads the same.
TEST_F(ProbeCalibration, ASecondTipOnTheBenchReadsWhatTheFirstReads) {
    StartWith(BenchPart());
    CalibrateOnTheBenchSphere(0);
    stylus = {2.0_mm, -1.5_mm, 0.5_mm};
    Stage().FitProbe({.tipRadius = kTipRadius,
                      .offset = {stylus.x, stylus.y, stylus.z},
                      .part = [] { return BenchPart(); }});
    CalibrateOnTheBenchSphere(1);
    Engine().GetProbeRack().GetAt(0)->ChangeTip(1);
    WalkTheBench();
}

// On the Probe page a position kept while a step is taught, and one kept outside a teach, hold
// where the stage stands in every axis, though the move thread last read it on its way there.
TEST_F(ProbeCalibration, APositionKeptOnTheProbePageHoldsWhereTheStageStands) {
    ASSERT_NO_FATAL_FAILURE(StandOnTheProbePage());
    const CDPoint places[] = {{-kSamplePitch / 2, 0, -1_mm}, {12_mm, -7_mm, 3.25_mm}};
    for (const bool teaching : {false, true}) {
        if (teaching)
            Command(CommandId::Circle);
        for (const CDPoint& at : places) {
            SCOPED_TRACE(testing::Message() << (teaching ? "teaching " : "") << at.x / 1_mm << " "
                                            << at.y / 1_mm << " " << at.z / 1_mm);
            const StagePosition now = *Stage().FlyPos();
            Stage().WaitAbsPos(std::array{now[0], now[1], kClearHeight});
            Stage().WaitAbsPos(std::array{at.x, at.y, kClearHeight});
            Stage().WaitAbsPos(std::array{at.x, at.y, at.z});
            const int lines = Engine().GetTotal();
            Command(CommandId::EnterTool);
            const CItem* kept = teaching ? Engine().GetTeachItem(Engine().GetPickedNames().back())
                                         : Engine().GetItem(lines);
            ASSERT_TRUE(kept);
            EXPECT_EQ(kept->m_wKind, StepKind::MoveTo);
            const std::array expected{at.x, at.y, at.z};
            for (std::size_t axis = 0; axis < expected.size(); ++axis)
                EXPECT_NEAR(kept->m_dPoint[axis], expected[axis], 1e-6) << "axis " << axis;
            if (!teaching) {
                // The read-out follows the stage on its own timer.
                QTest::qWait(500);
                Window().Screenshot(at.z < 0 ? "probe_move_to_below" : "probe_move_to_above");
            }
        }
    }
}

// Touched by hand on the Probe page: the operator teaches a plane and lowers the probe onto the
// plate at three places, a little on into it, as the joystick does; the read-out's own watch takes
// each touch. Each touch stands on the plate's top where it was touched, not a tip's radius above
// at the ball's centre, and the page shows it so.
TEST_F(ProbeCalibration, TouchesByHandOnTheProbePageStandOnTheSurfaceTouched) {
    ASSERT_NO_FATAL_FAILURE(StandOnTheProbePage());
    Command(CommandId::Plane);
    ASSERT_EQ(Engine().GetMode(), WorkMode::Teach);
    const CDPoint places[] = {{-8_mm, -4_mm, 0}, {8_mm, -4_mm, 0}, {8_mm, 4_mm, 0}};
    // While the stage moves, the window goes on: the read-out follows it on its timer.
    const auto jog = [this](double x, double y, double z) {
        Stage().SetAbsPos(std::array{x, y, z});
        ASSERT_TRUE(ServeUntil([&] { return Stage().IfMoveDone(); }));
    };
    // A touch by hand takes its direction from the last straight run of the read-out's samples,
    // so it is as good as they are: where the machine is slow, as under a sanitizer, they are few,
    // and one taken as the stage turned down tilts the run by a few thousandths of a radian, which
    // moves the surface along the plate by a micrometre or two. A wrong side or the ball's centre
    // would be a tip's radius off.
    constexpr double kByHand = 0.005_mm;
    for (const CDPoint& place : places) {
        SCOPED_TRACE(testing::Message() << place.x / 1_mm << " " << place.y / 1_mm);
        const StagePosition now = *Stage().FlyPos();
        jog(now[0], now[1], kClearHeight);
        jog(place.x, place.y, kClearHeight);
        const int touches = Engine().GetTeachTotal();
        jog(place.x, place.y, place.z + kTipRadius - 0.2_mm);
        ASSERT_TRUE(ServeUntil([&] { return Engine().GetTeachTotal() == touches + 1; }))
            << "the read-out took the touch";
        const CItem& touch = *Engine().GetTeachItem(touches);
        EXPECT_NEAR(touch.m_dPoint[0], place.x, kByHand);
        EXPECT_NEAR(touch.m_dPoint[1], place.y, kByHand);
        EXPECT_NEAR(touch.m_dPoint[2], place.z, kByHand) << "the surface, not the ball's centre";
        QTest::qWait(300);
        Window().Screenshot(fmt::format("probe_by_hand_{}", touches + 1));
    }
    Strip().Click(TextId::Finish);
    ASSERT_EQ(Engine().GetMode(), WorkMode::Idle);
    CDPlane plane;
    plane.GetPlane(*Engine().GetItem(Engine().GetTotal() - 1));
    EXPECT_NEAR(plane.SignedDistance({0, 0, 0}), 0, kWithin) << "the plate's top";
    Window().Screenshot("probe_by_hand_plane");
}

// A program taught with the probe on the Probe page of the machine that has one, and run again from
// elsewhere: a Move To into the hole and the bore touched from there; the sphere's equator, each
// touch's start kept as a position while the circle is taught. The run reads both as teaching did.
TEST_F(ProbeCalibration, AProgramTaughtOnTheBenchRunsAndReadsItAgain) {
    ASSERT_NO_FATAL_FAILURE(StandOnTheProbePage());
    // Over everything and down to `at`, and the position kept.
    const auto keepPosition = [this](const CDPoint& at) {
        const StagePosition now = *Stage().FlyPos();
        Stage().WaitAbsPos(std::array{now[0], now[1], kClearHeight});
        Stage().WaitAbsPos(std::array{at.x, at.y, kClearHeight});
        Stage().WaitAbsPos(std::array{at.x, at.y, at.z});
        Command(CommandId::EnterTool);
    };
    const auto out = [](double angle) { return CDPoint{std::cos(angle), std::sin(angle), 0}; };
    constexpr std::array kAngles{0.3, 1.9, 3.6, 5.0};
    const CDPoint bore{-kSamplePitch / 2, 0, -1_mm};
    keepPosition(bore);
    ASSERT_EQ(Engine().GetTotal(), 1);
    Command(CommandId::Circle);
    for (const double angle : kAngles)
        ASSERT_TRUE(Touch(bore, bore + out(angle) * (kSampleHoleDiameter / 2 + 0.5_mm)));
    Strip().Click(TextId::Finish);
    ASSERT_EQ(Engine().GetMode(), WorkMode::Idle);
    const CDPoint sphere{kBenchSphere.x, kBenchSphere.y, kBenchSphereCentreZ};
    Command(CommandId::Circle);
    for (const double angle : kAngles) {
        const CDPoint from = sphere + out(angle) * (kBenchSphereDiameter / 2 + 5.6_mm);
        keepPosition(from);
        ASSERT_TRUE(Touch(from, sphere));
    }
    Strip().Click(TextId::Finish);
    ASSERT_EQ(Engine().GetMode(), WorkMode::Idle);
    ASSERT_EQ(Engine().GetTotal(), 3) << "the Move To and the two circles";
    const std::string hole = Engine().GetItem(1)->m_strName;
    const std::string equator = Engine().GetItem(2)->m_strName;

    const auto check = [&](const std::string& when) {
        const auto mm = [](double inches) { return std::to_string(inches * 25.4); };
        for (const auto& [name, centre, diameter] :
             {std::tuple{hole, bore, kSampleHoleDiameter},
              std::tuple{equator, sphere, kBenchSphereDiameter}}) {
            SCOPED_TRACE(when + " " + name);
            const CItem& circle = *Engine().GetItem(name);
            RecordProperty(when + "_" + name + "_mm", mm(circle.m_dPoint[0]) + " " +
                                                          mm(circle.m_dPoint[1]) + " D " +
                                                          mm(circle.m_dValue[0]));
            EXPECT_TRUE(circle.IsValid());
            EXPECT_NEAR(circle.m_dPoint[0], centre.x, kWithin);
            EXPECT_NEAR(circle.m_dPoint[1], centre.y, kWithin);
            EXPECT_NEAR(circle.m_dValue[0], diameter, kWithin);
        }
        EXPECT_THAT(desktop.TakeMessages(), IsEmpty()) << when;
    };
    check("taught");

    Stage().WaitAbsPos(std::array{0.0, 0.0, kClearHeight});
    for (const std::string& name : {hole, equator})
        Engine().GetItem(name)->SetValid(false);
    ASSERT_TRUE(RunProgram());
    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle) << "the run ended, not paused";
    // The run went round the sphere and touched from where teaching did: the last start.
    const StagePosition at = *Stage().FlyPos();
    const CDPoint last = sphere + out(kAngles.back()) * (kBenchSphereDiameter / 2 + 5.6_mm);
    EXPECT_NEAR(at[0], last.x, kWithin);
    EXPECT_NEAR(at[1], last.y, kWithin);
    Window().Screenshot("probe_bench_program_run");
    check("run");
}

}  // namespace
}  // namespace kep
