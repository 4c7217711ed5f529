#include "engine/devices/probe_rack.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "engine/core/control.h"
#include "engine/core/records/item.h"
#include "engine/devices/probe_facet.h"
#include "engine/engine.h"
#include "engine/geometry/probe_point.h"
#include "platform/threads/clock.h"
#include "tests/kit/platform/hand_bytes.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

using ::testing::ElementsAre;

void Write(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream{file, std::ios::binary}.write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// One probe with two tips, the second active, on a ball of 0.125.
Bytes RackFile() {
    HandBytes file;
    file.U16(0).U16(0).U16(9).F64(0.125);
    file.U16(1).NewClass("CProbe", 1).U16(0).Str("Star").U16(3).U16(1);
    const auto tip = [&](const char* name, double radius, double x) {
        file.U16(0).Str(name).U16(4).U16(5).F64(radius).F64(0.5).U16(2);
        for (int axis = 0; axis < 3; ++axis)
            file.F64(-1).F64(axis == 0 ? x : 7).F64(axis == 0 ? x - 1 : 0);
    };
    file.U16(2).NewClass("CTip", 1);
    tip("Master", 0.02, 1);
    file.KnownClass(3);
    tip("Side", 0.03, 4);
    return file.bytes;
}

TEST(ProbeRack, ReadsAHandWrittenFileSavesItBackAndRefusesADamagedOne) {
    TempInstallation installation;
    const auto file = installation->SettingsFolder() / "probe.cfg";
    const Bytes bytes = RackFile();
    Write(file, bytes);

    CRack rack;
    ASSERT_TRUE(rack.Open(file));
    EXPECT_EQ(rack.GetBallRadius(), 0.125);
    ASSERT_EQ(rack.GetSize(), 1);
    const CProbe& probe = *rack.GetAt(0);
    EXPECT_EQ(probe.GetName(), "Star");
    EXPECT_EQ(probe.GetType(), 3);
    EXPECT_EQ(rack.GetActiveTipIndex(), 1);
    const CTip& side = *rack.GetActiveProbe()->GetActiveTip();
    EXPECT_EQ(side.m_strName, "Side");
    EXPECT_EQ(side.m_dRadius, 0.03);
    EXPECT_EQ(side.m_wLensIndex, 2);
    EXPECT_EQ(side.m_wReservedB, 5);
    EXPECT_THAT(side.m_dPosition, ElementsAre(4, 7, 7));
    EXPECT_THAT(side.m_dOffset, ElementsAre(3, 0, 0));

    const auto copy = installation->SettingsFolder() / "copy.cfg";
    ASSERT_TRUE(rack.Save(copy));
    std::ifstream saved{copy, std::ios::binary};
    EXPECT_EQ(Bytes(std::istreambuf_iterator<char>{saved}, {}), bytes);

    for (const std::size_t cut : {std::size_t{3}, std::size_t{40}, bytes.size() - 1}) {
        Write(file, Bytes(bytes.begin(), bytes.begin() + cut));
        CRack kept;
        kept.Add({});
        EXPECT_FALSE(kept.Open(file)) << cut;
        EXPECT_EQ(kept.GetSize(), 1) << cut;
        EXPECT_EQ(kept.GetBallRadius(), 0.25);
    }
}

TEST(ProbeRack, SelectsNothingOutsideItsLists) {
    CRack rack;
    EXPECT_EQ(rack.GetActiveProbe(), nullptr);
    EXPECT_EQ(rack.GetActiveTipIndex(), 0);
    CProbe probe;
    for (int n = 0; n < 5; ++n)
        probe.Add({});
    probe.Delete(5);
    EXPECT_EQ(probe.GetSize(), 5);
    probe.ChangeTip(7);
    EXPECT_EQ(probe.GetActiveTip(), nullptr);
}

TEST(ProbeRack, RecordsAPathPointOnlyWhenItIsFarEnoughAndLateEnough) {
    CRack rack;
    rack.SetPathDelay(100ms);
    const auto path = [&] {
        std::vector<double> xs;
        for (const CPointObj& point : rack.GetPathPoints())
            xs.push_back(point.x);
        return xs;
    };
    rack.AddPathPoint({1, 0, 0});
    rack.AddPathPoint({1.005, 0, 0});  // too near, and it starts the clock again
    rack.AddPathPoint({1.02, 0, 0});   // too soon
    EXPECT_THAT(path(), ElementsAre(1));
    Sleep(110ms);
    rack.AddPathPoint({1.02, 0, 0});
    EXPECT_THAT(path(), ElementsAre(1, 1.02));
}

std::vector<CDPoint> OnSphere(const CDPoint& centre, double radius) {
    std::vector<CDPoint> points;
    for (const auto& [x, y, z] :
         std::vector<std::array<double, 3>>{{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0.6, 0.8}}) {
        points.push_back(centre + CDPoint{x, y, z} * radius);
    }
    return points;
}

TEST(ProbeRack, CalibratesATipOnTheBall) {
    CRack rack;
    CProbe probe;
    probe.Add({});
    probe.Add({});
    rack.Add(probe);
    ASSERT_TRUE(rack.Calibrate(0, 0, OnSphere({2, 3, -1}, 1.25)));
    ASSERT_TRUE(rack.Calibrate(0, 1, OnSphere({2.5, 3, -1.5}, 0.45)));
    const CTip& first = *rack.GetAt(0)->GetAt(0);
    const CTip& second = *rack.GetAt(0)->GetAt(1);
    EXPECT_NEAR(first.m_dRadius, 1.0, 1e-12);
    EXPECT_THAT(first.m_dOffset, ElementsAre(0, 0, 0));
    EXPECT_NEAR(second.m_dRadius, 0.2, 1e-12);
    EXPECT_NEAR(second.m_dOffset[0], 0.5, 1e-12);
    EXPECT_NEAR(second.m_dOffset[2], -0.5, 1e-12);
    const std::vector<CDPoint> four = OnSphere({}, 1);
    EXPECT_FALSE(rack.Calibrate(0, 1, std::span(four).first(3)));
    EXPECT_FALSE(rack.Calibrate(0, 2, OnSphere({}, 1)));
}

class ProbeTouch : public ::testing::Test {
protected:
    ProbeTouch() {
        engine.SetPath(installation->SettingsFolder());
        CProbe probe;
        CTip master;
        master.m_dRadius = 0.5;
        probe.Add(master);
        CTip side;
        side.m_dRadius = 0.5;
        side.m_dOffset = {0.25, -1, 0};
        probe.Add(side);
        engine.GetProbeRack().Add(probe);
    }

    void Touch(const CDPoint& trigger) {
        for (int axis = 0; axis < 3; ++axis)
            engine.SetTriggerPos(axis, Axis(trigger, axis));
        engine.AddProbeCalPoint();
    }
    static double Axis(const CDPoint& p, int axis) {
        return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
    }
    CDPoint ProbePos() const {
        return {engine.GetProbePos(0), engine.GetProbePos(1), engine.GetProbePos(2)};
    }

    TempInstallation installation;
    CEngine engine;
};

TEST_F(ProbeTouch, KeepsTheLastTwentyDistinctPositionsOfTheApproach) {
    engine.AddProbePathList({1, 1, 1});
    engine.AddProbePathList({1, 1, 1.00005});
    EXPECT_EQ(engine.GetProbePathSize(), 1);
    engine.AddProbePathList({1, 1, 1.0002});
    EXPECT_EQ(engine.GetProbePathSize(), 2);
    for (int n = 0; n < 25; ++n)
        engine.AddProbePathList({2, 0, 0.1 * n});
    EXPECT_EQ(engine.GetProbePathSize(), 20);
}

TEST_F(ProbeTouch, GoesOneTipRadiusOnAlongTheApproach) {
    for (const double z : {8.0, 7.0, 6.0})
        engine.AddProbePathList({0, 0, z});
    engine.SetTriggerPos(0, 0);
    engine.SetTriggerPos(1, 0);
    engine.SetTriggerPos(2, 5);
    ASSERT_TRUE(engine.CalculateProbePos());
    EXPECT_NEAR(ProbePos().z, 4.5, 1e-12);
    EXPECT_NEAR(ProbePos().x, 0, 1e-12);

    // The second tip's touches are given for the first.
    engine.ChangeTip(1);
    ASSERT_TRUE(engine.CalculateProbePos());
    EXPECT_NEAR(ProbePos().x, -0.25, 1e-12);
    EXPECT_NEAR(ProbePos().y, 1, 1e-12);

    engine.GetTip(0, 1)->m_dRadius = 0;
    EXPECT_TRUE(engine.CalculateProbePos());
    EXPECT_NEAR(ProbePos().z, 5, 1e-12);

    engine.ClearProbePathList();
    engine.AddProbePathList({0, 0, 6});
    engine.SetTriggerPos(2, 3);
    EXPECT_FALSE(engine.CalculateProbePos());
    EXPECT_EQ(ProbePos().z, 3);
}

// By hand the probe is lifted, carried across and lowered onto the part, all within one watch: the
// approach is the last straight run into the part, not the way there.
TEST_F(ProbeTouch, TheApproachIsTheLastStraightRunIntoThePart) {
    const std::vector<CDPoint> lifted{{0, 0, 5.5}, {0, 0, 7}, {0, 0, 8}};
    const std::vector<CDPoint> across{{1, 0, 8}, {2, 0, 8}, {3, 0, 8}, {4, 0, 8}};
    const std::vector<CDPoint> lowered{{4, 0, 7}, {4, 0, 6}, {4, 0, 5.8}};
    for (const auto* run : {&lifted, &across, &lowered})
        for (const CDPoint& at : *run)
            engine.AddProbePathList(at);
    engine.SetTriggerPos(0, 4);
    engine.SetTriggerPos(1, 0);
    engine.SetTriggerPos(2, 5.5);
    ASSERT_TRUE(engine.CalculateProbePos());
    EXPECT_NEAR(ProbePos().x, 4, 1e-12);
    EXPECT_NEAR(ProbePos().z, 5, 1e-12) << "one tip radius below the ball's centre";

    // Seen late, the stage has run on past the latch: the latch, behind it on the same line, is
    // still this approach, which began above.
    engine.AddProbePathList({4, 0, 5.3});
    engine.AddProbePathList({4, 0, 5.5});
    ASSERT_TRUE(engine.CalculateProbePos());
    EXPECT_NEAR(ProbePos().z, 5, 1e-12);

    // Lifted straight off after a touch and lowered onto the same place again: the approach came
    // down from the top of the lift, though the path starts where the probe was let go.
    engine.ClearProbePathList();
    for (const double z : {5.4, 6.0, 7.0, 6.5, 6.0, 5.7})
        engine.AddProbePathList({4, 0, z});
    engine.SetTriggerPos(2, 5.5);
    ASSERT_TRUE(engine.CalculateProbePos());
    EXPECT_NEAR(ProbePos().z, 5, 1e-12);

    // Seen late on a curve: the stage has run on past the latch, off the line it came down on.
    // The ball still came from above.
    engine.ClearProbePathList();
    const CDPoint latch{4.02, 0, 5.5};
    const CDPoint past{4, 0, 5.3};
    for (const CDPoint& at : {CDPoint{4.6, 0, 8}, CDPoint{4.4, 0, 6.5}, past, latch})
        engine.AddProbePathList(at);
    engine.SetTriggerPos(0, latch.x);
    ASSERT_TRUE(engine.CalculateProbePos());
    const CDPoint below = latch + (past - latch) * (0.5 / (past - latch).Length());
    EXPECT_NEAR(ProbePos().x, below.x, 1e-12);
    EXPECT_NEAR(ProbePos().z, below.z, 1e-12) << "below the ball, not above";
    engine.SetTriggerPos(0, 4);

    // The last place seen on the way across, a little off the line down, is no part of the run:
    // with a fine tip, it would tilt the surface found off the ball's centre.
    engine.GetTip(0, 0)->m_dRadius = 0.02;
    engine.ClearProbePathList();
    for (const CDPoint& at : {CDPoint{3.9996, 0, 8}, CDPoint{4, 0, 8}, CDPoint{4, 0, 6.5},
                              CDPoint{4, 0, 5.8}, CDPoint{4, 0, 5.5}})
        engine.AddProbePathList(at);
    ASSERT_TRUE(engine.CalculateProbePos());
    EXPECT_NEAR(ProbePos().x, 4, 1e-9);
    EXPECT_NEAR(ProbePos().z, 5.48, 1e-9);
    // Seen as the stage turned down, one place of the run lies a little off its line and draws
    // the line fitted beside the latch.
    engine.ClearProbePathList();
    for (const CDPoint& at : {CDPoint{4.0006, 0, 8}, CDPoint{4, 0, 7.98}, CDPoint{4, 0, 7},
                              CDPoint{4, 0, 6.5}, CDPoint{4, 0, 6}, CDPoint{4, 0, 5.5}})
        engine.AddProbePathList(at);
    ASSERT_TRUE(engine.CalculateProbePos());
    EXPECT_NEAR(ProbePos().x, 4, 0.00001) << "under the ball's centre";
    engine.GetTip(0, 0)->m_dRadius = 0.5;

    // Lowered between two looks: the last place seen on the way across stood above the latch.
    engine.ClearProbePathList();
    for (const auto* run : {&lifted, &across})
        for (const CDPoint& at : *run)
            engine.AddProbePathList(at);
    engine.AddProbePathList({4, 0, 5.5});
    ASSERT_TRUE(engine.CalculateProbePos());
    EXPECT_NEAR(ProbePos().x, 4, 1e-12);
    EXPECT_NEAR(ProbePos().z, 5, 1e-12);
}

// A move in two legs comes in along the second: the surface is one tip radius on from the ball's
// centre along that leg, however slight the bend and however short the leg.
TEST_F(ProbeTouch, AnApproachInTwoLegsIsTakenAlongTheLast) {
    const CDPoint latch{0, 0, 5.5};
    for (const double degrees : {3.5, 10.0, 20.0, 29.0})
        for (const double last : {0.6, 2.0}) {
            SCOPED_TRACE(testing::Message() << degrees << " degrees, last leg " << last);
            const double bend = degrees * std::numbers::pi / 180;
            const CDPoint corner{0, 0, latch.z + last};
            engine.ClearProbePathList();
            for (double along = 4; along > 0; along -= 0.5)
                engine.AddProbePathList(
                    {corner.x - along * std::sin(bend), 0, corner.z + along * std::cos(bend)});
            for (double above = last; above > 0.1; above -= 0.25)
                engine.AddProbePathList({0, 0, latch.z + above});
            engine.AddProbePathList(latch);
            engine.SetTriggerPos(0, latch.x);
            engine.SetTriggerPos(1, latch.y);
            engine.SetTriggerPos(2, latch.z);
            ASSERT_TRUE(engine.CalculateProbePos());
            EXPECT_NEAR(ProbePos().x, 0, 1e-9);
            EXPECT_NEAR(ProbePos().z, 5, 1e-9);
        }

    // Crept in at a slant, each step a few counts of the scale: the steps' own directions wander,
    // the run's does not.
    engine.ClearProbePathList();
    constexpr double kCount = 0.0005;
    const CDPoint step{0.0021, 0, 0.0013};
    for (int steps = 20; steps > 0; --steps)
        engine.AddProbePathList({std::round(step.x * steps / kCount) * kCount, 0,
                                 latch.z + std::round(step.z * steps / kCount) * kCount});
    engine.AddProbePathList(latch);
    ASSERT_TRUE(engine.CalculateProbePos());
    const CDPoint surface = latch - step * (0.5 / step.Length());
    EXPECT_NEAR(ProbePos().x, surface.x, 0.001);
    EXPECT_NEAR(ProbePos().z, surface.z, 0.001);
}

TEST_F(ProbeTouch, CalibratesTheActiveTipOnTheBall) {
    engine.GetProbeRack().SetBallRadius(0.25);
    const std::vector<CDPoint> touches = OnSphere({1, 2, 3}, 1.25);
    Touch(touches[0]);
    Touch(touches[1]);
    EXPECT_FALSE(engine.CalculateProbeCalPos(1));
    Touch(touches[2]);
    Touch(touches[3]);
    ASSERT_TRUE(engine.CalculateProbeCalPos(1));
    EXPECT_NEAR(engine.GetActiveTip()->m_dRadius, 1.0, 1e-12);
    EXPECT_NEAR(engine.GetActiveTip()->m_dPosition[2], 3, 1e-12);
    EXPECT_THAT(engine.GetActiveTip()->m_dOffset, ElementsAre(0, 0, 0));

    // Around the ball's equator.
    engine.ClearProbeCalArray();
    for (const CDPoint& touch : std::span(touches).first(3))
        Touch(touch);
    ASSERT_TRUE(engine.CalculateProbeCalPos(0));
    EXPECT_NEAR(engine.GetActiveTip()->m_dRadius, 1.0, 1e-9);
}

TEST_F(ProbeTouch, TakesTheTipsOffsetFromACameraCircle) {
    CItem circle;
    circle.m_strName = "Bore";
    circle.m_dPoint = {1.5, 2.5, -0.75};
    engine.AddItem(circle);
    engine.SetProbePos(2, -0.5);
    for (const CDPoint& touch : {CDPoint{3, 2, -1}, CDPoint{1, 4, -1}, CDPoint{-1, 2, -1}})
        Touch(touch);
    EXPECT_FALSE(engine.CalculateProbeOffset(0));
    Touch({7, 7, -0.5});
    ASSERT_TRUE(engine.CalculateProbeOffset(0));
    EXPECT_NEAR(engine.GetActiveTip()->m_dOffset[0], -0.5, 1e-12);
    EXPECT_NEAR(engine.GetActiveTip()->m_dOffset[1], -0.5, 1e-12);
    EXPECT_NEAR(engine.GetActiveTip()->m_dOffset[2], 0.25, 1e-12);
    EXPECT_FALSE(engine.CalculateProbeOffset(1));
}

TEST(ProbeRackFile, GivesAnEngineWithoutARackTheDefaultProbe) {
    TempInstallation installation;
    CEngine engine;
    engine.SetPath(installation->SettingsFolder());
    engine.GetControl().probeRack = true;
    engine.Start();
    EXPECT_THAT(engine.GetProbeNames(), ElementsAre("Probe"));
    EXPECT_THAT(engine.GetTipNames(), ElementsAre("Master", "Back", "Right", "Front", "Left"));
    CRack saved;
    ASSERT_TRUE(saved.Open(installation->SettingsFolder() / "probe.cfg"));
    EXPECT_EQ(saved.GetAt(0)->GetSize(), 5);
}

TEST(ProbeRackFile, LeavesARackThatHoldsAProbeAsItWas) {
    TempInstallation installation;
    const auto file = installation->SettingsFolder() / "probe.cfg";
    Write(file, RackFile());
    const auto written = std::filesystem::last_write_time(file);
    CEngine engine;
    engine.SetPath(installation->SettingsFolder());
    engine.GetControl().probeRack = true;
    engine.Start();
    EXPECT_THAT(engine.GetProbeNames(), ElementsAre("Star"));
    EXPECT_THAT(engine.GetTipNames(), ElementsAre("Master", "Side"));
    EXPECT_EQ(std::filesystem::file_size(file), RackFile().size());
    EXPECT_EQ(std::filesystem::last_write_time(file), written);
}

}  // namespace
}  // namespace kep
