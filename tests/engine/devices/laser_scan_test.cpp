#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "engine/core/control.h"
#include "engine/core/handlers/feature.h"
#include "engine/devices/laser_area.h"
#include "engine/devices/laser_line.h"
#include "engine/devices/laser_line_scan.h"
#include "engine/devices/laser_settings.h"
#include "sim/sim_laser.h"
#include "tests/kit/engine/workstation.h"

namespace kep {
namespace {

constexpr double kTop = 1.0_mm;
constexpr double kGrooveDepth = 0.5_mm;
constexpr double kGrooveWidth = 2.0_mm;
constexpr PartPoint kGroove{6.0_mm, -3.0_mm};
constexpr double kStep = 0.05_mm;
constexpr int kPoints = 200;

Part Grooved() {
    return Part{}
        .Plate({5_mm, -3_mm}, 40_mm, 30_mm)
        .AtHeight(kTop)
        .Plate(kGroove, kGrooveWidth, 30_mm)
        .AtHeight(kTop - kGrooveDepth);
}

WorkstationSpec WithLaser(bool streams) {
    return {.beforeStart = [streams](CEngine& engine) {
        auto* stage = dynamic_cast<SimStage*>(engine.Motion());
        auto* camera = dynamic_cast<CSimCamera*>(engine.Vision(CameraSlot::Live));
        engine.AssignLaser(std::make_unique<CSimLaser>(
            *stage, [camera] { return camera->GetPart(); }, SimLaserSpec{.streams = streams}));
    }};
}

constexpr double kStageZ = 0.2_mm;
constexpr int kCount = 20;

/// From the stage's Z or the reading alone, with the spot's offsets taken off or not.
void ForEachWayOfGivingHeights(const std::function<void(int zDataType, bool useOffset)>& scan) {
    for (const int zDataType : {0, 1}) {
        for (const bool useOffset : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "Z data type " << zDataType << ", offset " << useOffset);
            scan(zDataType, useOffset);
        }
    }
}

/// Along the plate's top from x = 10 mm, unfiltered, the spot 1 and 2 mm off in X and Y and its
/// height 0.05 mm plus 0.01 mm.
void ScanThePlateWithOffsets(LASER_STRUCT& laser, double stageZ, int count, int zDataType,
                             bool useOffset) {
    laser.start = {10_mm, kGroove.y, stageZ};
    laser.pointCount = static_cast<std::uint16_t>(count);
    laser.stepX = kStep;
    laser.stepY = 0;
    laser.medianFilter = 0;
    laser.averageFilter = 0;
    laser.zDataType = static_cast<std::uint16_t>(zDataType);
    laser.useOffset = useOffset ? 1 : 0;
    laser.offsetX = 1_mm;
    laser.offsetY = 2_mm;
    laser.offsetZ = 0.05_mm;
    laser.extraOffsetZ = 0.01_mm;
}

/// What comes off the positions and heights of a scan: the spot's offsets, when they are in use.
std::array<double, 3> OffsetsTakenOff(const LASER_STRUCT& laser) {
    if (laser.useOffset == 0)
        return {0.0, 0.0, 0.0};
    return {laser.offsetX, laser.offsetY, laser.offsetZ + laser.extraOffsetZ};
}

class LaserScan : public ::testing::TestWithParam<bool> {
protected:
    /// Across the groove, from 5 mm before it to 5 mm after.
    CLaserLine& ScanAcross() {
        LASER_STRUCT& laser = ws.engine.GetLaser();
        laser.start = {kGroove.x - 5_mm, kGroove.y, 0.0};
        laser.pointCount = kPoints;
        laser.stepX = kStep;
        laser.stepY = 0;
        ws.StandAt(laser.start[0], laser.start[1], laser.start[2]);
        EXPECT_TRUE(ws.engine.DoLineScan(*ws.engine.GetFeature(StepKind::Probe), laser));
        return *ws.engine.GetLaserLine(ws.engine.GetLaserLineTotal() - 1);
    }

    Workstation ws{Grooved(), WithLaser(GetParam())};
};

TEST_P(LaserScan, GivesTheDepthAndWidthOfAGroove) {
    const CLaserLine& line = ScanAcross();
    EXPECT_GE(line.GetSize(), kPoints - 2);
    EXPECT_EQ(line.GetDataType(), LaserData::Points);
    double depth = 0;
    ASSERT_TRUE(line.Measure(LaserMeasure::Depth, nullptr, depth));
    EXPECT_NEAR(depth, kGrooveDepth, 1e-6);
    double width = 0;
    ASSERT_TRUE(line.Measure(LaserMeasure::Width, nullptr, width));
    EXPECT_NEAR(width, kGrooveWidth, 1.5 * kStep);
    // Each point is where the stage stood: the groove's floor lies at its place.
    int inGroove = 0;
    for (int i = 0; i < line.GetSize(); ++i) {
        const CPointObj4& point = *line.GetAt(i);
        if (std::abs(point.x - kGroove.x) < kGrooveWidth / 2 - 3 * kStep) {
            ++inGroove;
            EXPECT_NEAR(point.z, kTop - kGrooveDepth, 1e-9) << i;
        }
    }
    EXPECT_GT(inGroove, 30);
}

TEST(LaserScanPlan, RunsTheStageForTheScanTimeAndTenPercentBeyondTheLastPoint) {
    // Ten points 0.01 apart at 35 readings a second: 314.29 ms for 0.11, so 0.35 a second; the
    // same capped by a largest speed of 0.1; and a rate of 0 taken as 20.
    struct Case {
        double rate, maxSpeed, speed, rateAfter;
    };
    for (const auto& [rate, maxSpeed, speed, rateAfter] :
         {Case{35, 2, 0.35, 35}, Case{35, 0.1, 0.1, 35}, Case{0, 2, 10 * 1.1 * 0.01 / 0.55, 20}}) {
        SCOPED_TRACE(testing::Message() << "rate " << rate << ", largest speed " << maxSpeed);
        Workstation ws{Grooved(), WithLaser(false)};
        LASER_STRUCT& laser = ws.engine.GetLaser();
        laser.start = {kGroove.x - 5_mm, kGroove.y, 0.0};
        laser.pointCount = 10;
        laser.stepX = 0.01;
        laser.stepY = 0;
        laser.timeInterval = rate;
        laser.averageCount = 1;
        laser.maxSpeed = maxSpeed;
        ws.StandAt(laser.start[0], laser.start[1], laser.start[2]);
        ASSERT_TRUE(ws.engine.DoLineScan(*ws.engine.GetFeature(StepKind::Probe), laser));
        EXPECT_NEAR(ws.Stage().MoveSpeed(0), speed, 1e-12);
        EXPECT_EQ(laser.timeInterval, rateAfter);
        // The stage goes on to the end of its move.
        ws.engine.Motion()->WaitMoveDone();
        EXPECT_NEAR(ws.engine.GetFlyPos(0), laser.start[0] + 0.11, 1e-6);
        const CLaserLine& line = *ws.engine.GetLaserLine(ws.engine.GetLaserLineTotal() - 1);
        EXPECT_EQ(line.GetSize(), 10);
        EXPECT_DOUBLE_EQ(line.GetSpacing(), 0.01);
    }
}

TEST(LaserScanPlan, PacesTheStageAndTimesTheScanToTheWholeMillisecond) {
    // Ten points 0.01 apart at 35 readings a second, one reading each. Polled: 314.29 ms for the
    // 0.11 of the move, so 0.35 a second, and twice that time, 628 ms, to take them. Streamed:
    // 257.14 ms, at 0.11 / 257.14 * 900 = 0.385 a second on each axis or * 950 on both; a reading
    // every 25 ms and 1.5 times as long to wait for the burst. A largest speed of 0.1 makes each
    // time 3.5 or 3.85 times as long: 2200 ms and 990 ms, whole, though their products come out a
    // hair below.
    struct Case {
        bool streamed;
        double rate, stepX, stepY, maxSpeed;
        bool common;
        double speedX, speedY;
        long long limit, interval, streamLimit;
    };
    for (const Case& c : {
             Case{false, 35, 0.01, 0, 0, false, 0.35, 0, 628, 0, 0},
             Case{false, 35, 0.01, 0, 0.1, false, 0.1, 0, 2200, 0, 0},
             Case{false, 0, 0.01, 0, 0, false, 0.2, 0, 1100, 0, 0},
             Case{false, 35, 0.006, 0.008, 0, true, 0.35, 0.35, 628, 0, 0},
             Case{false, 35, 0.006, 0.008, 0, false, 0.21, 0.28, 628, 0, 0},
             Case{true, 35, 0.01, 0, 0, false, 0.385, 0, 257, 25, 385},
             Case{true, 35, 0.01, 0, 0, true, 0.11 / (900.0 / 35) * 95, 0.11 / (900.0 / 35) * 95,
                  257, 25, 385},
             Case{true, 35, 0.01, 0, 0.1, false, 0.1, 0, 990, 99, 1485},
         }) {
        SCOPED_TRACE(testing::Message()
                     << (c.streamed ? "streamed" : "polled") << ", rate " << c.rate << ", step ("
                     << c.stepX << ", " << c.stepY << "), largest speed " << c.maxSpeed);
        LASER_STRUCT laser;
        laser.pointCount = 10;
        laser.averageCount = 1;
        laser.timeInterval = c.rate;
        laser.stepX = c.stepX;
        laser.stepY = c.stepY;
        laser.maxSpeed = c.maxSpeed;
        const LineScanPace pace = c.streamed ? StreamedLineScanPace(laser, c.common)
                                             : PolledLineScanPace(laser, c.common);
        EXPECT_NEAR(pace.speedX, c.speedX, 1e-12);
        EXPECT_NEAR(pace.speedY, c.speedY, 1e-12);
        EXPECT_EQ(pace.limit.count(), c.limit);
        if (c.streamed) {
            EXPECT_EQ(pace.interval.count(), c.interval);
            EXPECT_EQ(pace.streamLimit.count(), c.streamLimit);
        }
    }
}

TEST(LaserScanPlan, WithoutASensorMakesUpARisingLineThatHalvesAfterItsMiddle) {
    Workstation ws{Grooved()};
    ASSERT_EQ(ws.engine.Laser(), nullptr);
    LASER_STRUCT& laser = ws.engine.GetLaser();
    laser.pointCount = 4;
    laser.stepX = 0.01;
    laser.medianFilter = 1;  // no filtering
    laser.averageFilter = 1;
    ws.engine.GetControl().scanDataFormat = 0;
    ASSERT_TRUE(ws.engine.DoLineScan(*ws.engine.GetFeature(StepKind::Probe), laser));
    const CLaserLine& line = *ws.engine.GetLaserLine(ws.engine.GetLaserLineTotal() - 1);
    ASSERT_EQ(line.GetSize(), 4);
    EXPECT_THAT((std::array{line.GetAtf(0), line.GetAtf(1), line.GetAtf(2), line.GetAtf(3)}),
                ::testing::ElementsAre(0.0, 1.25, 2.5, 1.875));
}

TEST(LaserScanPlan, WithoutASensorGivesHeightsByTheZDataTypeToo) {
    // Four made-up readings 0, 1.25, 2.5 / 2 and 3.75 for a line of points, at a Z of 0.3.
    for (const int zDataType : {0, 1}) {
        SCOPED_TRACE(zDataType);
        Workstation ws{Grooved()};
        LASER_STRUCT& laser = ws.engine.GetLaser();
        laser.start = {0.0, 0.0, 0.3};
        laser.pointCount = 4;
        laser.stepX = 0.01;
        laser.medianFilter = 1;
        laser.averageFilter = 1;
        laser.zDataType = zDataType;
        ASSERT_TRUE(ws.engine.DoLineScan(*ws.engine.GetFeature(StepKind::Probe), laser));
        const CLaserLine& line = *ws.engine.GetLaserLine(ws.engine.GetLaserLineTotal() - 1);
        ASSERT_EQ(line.GetSize(), 4);
        const double z = zDataType == 0 ? 0.3 : 0.0;
        for (int i = 0; i < 4; ++i) {
            const double reading = std::array{0.0, 1.25, 1.25, 3.75}[i];
            EXPECT_NEAR(line.GetAt(i)->value, reading, 1e-12) << i;
            EXPECT_NEAR(line.GetAt(i)->z, reading + z, 1e-12) << i;
        }
        EXPECT_NEAR(laser.meanPosition[2], 6.25 / 4 + z, 1e-12);
    }
}

TEST_P(LaserScan, GivesHeightsFromTheStageOrTheReadingAloneAndTakesOffTheSpotsOffsets) {
    // On the plate's top, 1 mm up, with the stage at Z 0.2 mm: the sensor reads 0.8 mm. The
    // height is the reading plus the stage's Z, or the reading alone; with the offset switch on,
    // the spot's offsets come off the positions and the heights.
    ForEachWayOfGivingHeights([&](int zDataType, bool useOffset) {
        LASER_STRUCT& laser = ws.engine.GetLaser();
        ScanThePlateWithOffsets(laser, kStageZ, kCount, zDataType, useOffset);
        ws.StandAt(laser.start[0], laser.start[1], laser.start[2]);
        ASSERT_TRUE(ws.engine.DoLineScan(*ws.engine.GetFeature(StepKind::Probe), laser));
        CLaserLine& line = *ws.engine.GetLaserLine(ws.engine.GetLaserLineTotal() - 1);
        const auto [offsetX, offsetY, offsetZ] = OffsetsTakenOff(laser);
        EXPECT_NEAR(line.StartPosition()[0], laser.start[0] - offsetX, 1e-9);
        EXPECT_NEAR(line.StartPosition()[1], laser.start[1] - offsetY, 1e-9);
        EXPECT_NEAR(line.StartPosition()[2], kStageZ - offsetZ, 1e-9);
        const double height = zDataType == 0 ? kTop - offsetZ : kTop - kStageZ;
        ASSERT_GE(line.GetSize(), kCount - 2);
        for (int i = 0; i < line.GetSize(); ++i) {
            SCOPED_TRACE(i);
            const CPointObj4& point = *line.GetAt(i);
            EXPECT_NEAR(point.value, (kTop - kStageZ) * 25.4, 1e-6);
            EXPECT_NEAR(point.z, height, 1e-6);
            EXPECT_NEAR(point.y, kGroove.y - offsetY, 1e-6);
            EXPECT_NEAR(point.x, laser.start[0] + i * kStep - offsetX, kStep);
        }
        EXPECT_NEAR(laser.meanPosition[2], height, 1e-6);
        ASSERT_TRUE(ws.engine.Motion()->WaitMoveDone());
    });
}

INSTANTIATE_TEST_SUITE_P(PolledAndStreamed, LaserScan, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Streamed" : "Polled"; });

/// A sensor whose driver neither calls the start of its bursts nor says when one has ended.
class SilentBurstLaser : public CSimLaser {
public:
    using CSimLaser::CSimLaser;
    bool IfStreamEventEnded() override { return false; }
};

WorkstationSpec WithASilentBurstLaser() {
    return {.beforeStart = [](CEngine& engine) {
        auto* stage = dynamic_cast<SimStage*>(engine.Motion());
        auto* camera = dynamic_cast<CSimCamera*>(engine.Vision(CameraSlot::Live));
        engine.AssignLaser(std::make_unique<SilentBurstLaser>(
            *stage, [camera] { return camera->GetPart(); },
            SimLaserSpec{.streams = true, .reportsBurstStart = false}));
    }};
}

TEST(LaserScanWithASilentBurst, WaitsOneAndAHalfTimesTheBurstAndSpreadsItsReadingsAlongTheMove) {
    // On the plate's top, 1 mm up, with the stage at Z 0.2 mm: the sensor reads 0.8 mm. Twenty
    // points at 35 readings a second take 20 * 900 / 35 = 514 ms; the wait gives up at 771 ms.
    // With no positions from the driver, the readings lie evenly from where the stage started.
    ForEachWayOfGivingHeights([&](int zDataType, bool useOffset) {
        Workstation ws{Grooved(), WithASilentBurstLaser()};
        LASER_STRUCT& laser = ws.engine.GetLaser();
        ScanThePlateWithOffsets(laser, kStageZ, kCount, zDataType, useOffset);
        EXPECT_EQ(StreamedLineScanPace(laser, false).streamLimit, 771ms);
        ws.StandAt(laser.start[0], laser.start[1], laser.start[2]);
        const TimePoint began = Now();
        ASSERT_TRUE(ws.engine.DoLineScan(*ws.engine.GetFeature(StepKind::Probe), laser));
        EXPECT_GE(Since(began), 771ms);
        const CLaserLine& line = *ws.engine.GetLaserLine(ws.engine.GetLaserLineTotal() - 1);
        const auto [offsetX, offsetY, offsetZ] = OffsetsTakenOff(laser);
        const double height = zDataType == 0 ? kTop - offsetZ : kTop - kStageZ;
        ASSERT_EQ(line.GetSize(), kCount);
        const double last = line.GetAt(kCount - 1)->x;
        for (int i = 0; i < kCount; ++i) {
            SCOPED_TRACE(i);
            const CPointObj4& point = *line.GetAt(i);
            EXPECT_NEAR(point.value, (kTop - kStageZ) * 25.4, 1e-6);
            EXPECT_NEAR(point.z, height, 1e-6);
            EXPECT_NEAR(point.y, kGroove.y - offsetY, 1e-6);
            const double first = laser.start[0] - offsetX;
            EXPECT_NEAR(point.x, first + i * (last - first) / (kCount - 1), 1e-6);
        }
        EXPECT_GT(last, laser.start[0] - offsetX + (kCount - 1) * kStep / 2);
        EXPECT_NEAR(laser.meanPosition[2], height, 1e-6);
        EXPECT_NEAR(laser.meanReading, (kTop - kStageZ) * 25.4, 1e-6);
    });
}

TEST(LaserScanWithASilentBurst, KeepsTheReadingsOfALineOfHeightValuesAndTheStartPosition) {
    Workstation ws{Grooved(), WithASilentBurstLaser()};
    ws.engine.GetControl().scanDataFormat = 0;
    LASER_STRUCT& laser = ws.engine.GetLaser();
    ScanThePlateWithOffsets(laser, kStageZ, kCount, 0, false);
    laser.meanReading = 7.0;
    ws.StandAt(laser.start[0], laser.start[1], laser.start[2]);
    ASSERT_TRUE(ws.engine.DoLineScan(*ws.engine.GetFeature(StepKind::Probe), laser));
    const CLaserLine& line = *ws.engine.GetLaserLine(ws.engine.GetLaserLineTotal() - 1);
    ASSERT_EQ(line.GetDataType(), LaserData::Values);
    ASSERT_EQ(line.GetSize(), kCount);
    for (int i = 0; i < kCount; ++i)
        EXPECT_NEAR(line.GetAtf(i), (kTop - kStageZ) * 25.4, 1e-6) << i;
    // The means stay where the scan started, and the mean reading as it was.
    EXPECT_NEAR(laser.meanPosition[0], laser.start[0], 1e-9);
    EXPECT_NEAR(laser.meanPosition[2], kStageZ, 1e-9);
    EXPECT_EQ(laser.meanReading, 7.0);
}

/// Where a busy computer takes the scan's thread away: in the sensor's reading (just before it
/// reads or just after) for as long as the stage takes to cover several steps, or between two polls
/// of the stage's position for about one step. The stage covers a step in 28.6 ms.
enum class Stall { InTheReading, BetweenPolls };

/// Stalls every few readings.
class BusyLaser : public CSimLaser {
public:
    static constexpr int kStallEvery = 26;
    static constexpr Milliseconds kStall = 100ms;

    using CSimLaser::CSimLaser;

    bool Read(int samples, double& reading) override {
        const int stall = stalls && ++m_reads % kStallEvery == 0 ? m_reads / kStallEvery : 0;
        if (stall % 2 == 1)
            Sleep(kStall);
        const bool seen = CSimLaser::Read(samples, reading);
        if (stall > 0 && stall % 2 == 0)
            Sleep(kStall);
        return seen;
    }

    bool stalls = false;

private:
    int m_reads = 0;
};

/// What a reading at `x` on the groove's line gives, or none on a wall.
std::optional<double> ReadingAcrossTheGroove(double x) {
    const double fromWall = std::abs(std::abs(x - kGroove.x) - kGrooveWidth / 2);
    if (fromWall < kStep / 2)
        return std::nullopt;
    const bool inGroove = std::abs(x - kGroove.x) < kGrooveWidth / 2;
    return (inGroove ? kTop - kGrooveDepth : kTop) * 25.4;
}

class LaserScanOnABusyComputer : public ::testing::TestWithParam<std::tuple<LaserData, Stall>> {
protected:
    Workstation ws{Grooved(), {.beforeStart = [](CEngine& engine) {
                       auto* stage = dynamic_cast<SimStage*>(engine.Motion());
                       auto* camera = dynamic_cast<CSimCamera*>(engine.Vision(CameraSlot::Live));
                       engine.AssignLaser(std::make_unique<BusyLaser>(
                           *stage, [camera] { return camera->GetPart(); }));
                   }}};
};

TEST_P(LaserScanOnABusyComputer, TakesEverySampleAtItsPlace) {
    const auto [format, stall] = GetParam();
    ws.engine.GetControl().scanDataFormat = format == LaserData::Points ? 1 : 0;
    dynamic_cast<BusyLaser&>(*ws.engine.Laser()).stalls = stall == Stall::InTheReading;
    // A thread that serves while it waits does so between polls.
    TimePoint lastStall = Now();
    bool stalling = false;
    const ServeWhileWaiting busy{[&] {
        if (stall != Stall::BetweenPolls || stalling || Since(lastStall) < 5ms)
            return;
        stalling = true;
        Sleep(40ms);
        lastStall = Now();
        stalling = false;
    }};

    LASER_STRUCT& laser = ws.engine.GetLaser();
    laser.start = {kGroove.x - 5_mm, kGroove.y, 0.0};
    laser.pointCount = kPoints;
    laser.stepX = kStep;
    laser.stepY = 0;
    // Unfiltered, so that each value is one reading.
    laser.medianFilter = 0;
    laser.averageFilter = 0;
    ws.StandAt(laser.start[0], laser.start[1], laser.start[2]);
    ASSERT_TRUE(ws.engine.DoLineScan(*ws.engine.GetFeature(StepKind::Probe), laser));
    const CLaserLine& line = *ws.engine.GetLaserLine(ws.engine.GetLaserLineTotal() - 1);
    // And the stage goes on to the end of the scan's move.
    ASSERT_TRUE(ws.engine.Motion()->WaitMoveDone());
    EXPECT_NEAR(ws.engine.GetFlyPos(kAxisX),
                LineScanEnd(laser.start, laser.stepX, laser.stepY, kPoints)[0], 1e-6);

    ASSERT_EQ(line.GetSize(), kPoints);
    for (int i = 0; i < kPoints; ++i) {
        SCOPED_TRACE(i);
        const double place = laser.start[0] + i * kStep;
        if (format == LaserData::Points) {
            EXPECT_NEAR(line.GetAt(i)->x, place, kStep / 2);
            EXPECT_NEAR(line.GetAt(i)->y, kGroove.y, 1e-9);
        }
        if (const std::optional<double> expected = ReadingAcrossTheGroove(place)) {
            EXPECT_NEAR(line.ReadingAt(i), *expected, 1e-6);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    PointsAndValues, LaserScanOnABusyComputer,
    ::testing::Combine(::testing::Values(LaserData::Points, LaserData::Values),
                       ::testing::Values(Stall::InTheReading, Stall::BetweenPolls)),
    [](const auto& info) {
        return std::string{std::get<0>(info.param) == LaserData::Points ? "Points" : "Values"} +
               (std::get<1>(info.param) == Stall::InTheReading ? "StallingInTheReading"
                                                               : "StallingBetweenPolls");
    });

// A line of bare values has no positions: a place where the sensor read nothing keeps its entry,
// marked as holding no reading, so that every later value stays at its own place.
TEST(LaserScanOfValues, MarksEachPlaceOverAHoleAsHoldingNoReading) {
    constexpr PartPoint kHole{6.0_mm, -3.0_mm};
    constexpr double kHoleDiameter = 2.0_mm;
    Workstation ws{
        Part{}.Plate({5_mm, -3_mm}, 40_mm, 30_mm).AtHeight(kTop).Hole(kHole, kHoleDiameter),
        WithLaser(false)};
    ws.engine.GetControl().scanDataFormat = 0;
    LASER_STRUCT& laser = ws.engine.GetLaser();
    laser.start = {kHole.x - 3_mm, kHole.y, 0.0};
    laser.pointCount = 120;
    laser.stepX = kStep;
    laser.stepY = 0;
    ws.StandAt(laser.start[0], laser.start[1], laser.start[2]);
    ASSERT_TRUE(ws.engine.DoLineScan(*ws.engine.GetFeature(StepKind::Probe), laser));
    const CLaserLine& line = *ws.engine.GetLaserLine(ws.engine.GetLaserLineTotal() - 1);
    ASSERT_EQ(line.GetDataType(), LaserData::Values);
    ASSERT_EQ(line.GetSize(), 120);
    int blind = 0;
    for (int i = 0; i < line.GetSize(); ++i) {
        const double from = std::abs(laser.start[0] + i * kStep - kHole.x);
        if (from < kHoleDiameter / 2 - 2 * kStep) {
            ++blind;
            EXPECT_FALSE(line.HasReading(i)) << i;
        } else if (from > kHoleDiameter / 2 + 2 * kStep) {
            ASSERT_TRUE(line.HasReading(i)) << i;
            EXPECT_NEAR(line.HeightAt(i), kTop, 1e-6) << i;
        }
    }
    EXPECT_GT(blind, 30);
    double peakToValley = -1;
    ASSERT_TRUE(line.Measure(LaserMeasure::PeakToValley, nullptr, peakToValley));
    EXPECT_NEAR(peakToValley, 0.0, 1e-6);
}

}  // namespace
}  // namespace kep
