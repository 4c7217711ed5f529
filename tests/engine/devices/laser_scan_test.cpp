#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/control.h"
#include "engine/core/handlers/feature.h"
#include "engine/devices/laser_area.h"
#include "engine/devices/laser_line.h"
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

INSTANTIATE_TEST_SUITE_P(PolledAndStreamed, LaserScan, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Streamed" : "Polled"; });

}  // namespace
}  // namespace kep
