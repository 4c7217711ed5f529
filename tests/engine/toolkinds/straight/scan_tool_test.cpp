/*
 * Checks the scan tool, an edge finder with a single scan line, against simulated edges: how near
 * it comes through real lenses, how it fails, how the wizard lays it and where it is drawn. The
 * fixture's Workstation starts without a part, so each test places its own before ProcessTool.
 * Along lays the tool, and the outcome is read back from the engine.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "tests/kit/engine/image_tools.h"

namespace kep {
namespace {

constexpr PartPoint kHere{-13.0_mm, 5.0_mm};
constexpr double kPixel = 0.01_mm;

/// Material lies ahead of a tool that scans at `scanAngle`.
Part EdgeAcross(PartPoint through, double scanAngle) {
    return Part{}.Edge(through, scanAngle - 90_deg);
}

/// In pixels, from the edge through a machine position whose normal lies at an angle.
double OffEdge(Workstation& ws, EdgeStruct found, PartPoint through, double normal) {
    const EdgeStruct d = found - SeenAt(ws, through);
    // Picture y runs down while machine y runs up, hence the minus: the normal (cos, sin) appears
    // as (cos, -sin). At 90 degrees, a point 3 pixels lower is 3 off.
    return std::abs(d.x * std::cos(normal) - d.y * std::sin(normal));
}

class ScanTool : public testing::Test {
protected:
    ScanTool() { ws.StandAt(kHere.x + 0.4_mm, kHere.y + 0.2_mm); }

    CImageToolFeature& Along(PartPoint center, double scanAngle) {
        ws.engine.EditTool(ToolType::Scan);
        ws.engine.ResetTool();
        // The size is read after ResetTool, so one left by an earlier use does not carry over.
        return PlaceToolOver(ws, ToolType::Scan, center, ws.engine.GetToolSize(), scanAngle);
    }

    Workstation ws;
};

TEST_F(ScanTool, FindsAnEdgeAlongAnAxisToAPixelThroughARealLens) {
    // One scan line has no neighbours to average its noise with.
    constexpr double kLimits[] = {0.07, 0.26, 1.0};
    // Each camera needs its entry in kLimits, which is in pixels; the error stays in machine units
    // until it is divided by kPixel.
    for (std::size_t camera = 0; camera < std::size(kRealCameras); ++camera) {
        UseCamera(ws, kRealCameras[camera]);
        std::mt19937 dice{9};
        std::uniform_real_distribution<double> within{-1.0, 1.0};
        double worst = 0.0;
        for (int trial = 0; trial < 24; ++trial) {
            const double scanAngle = trial % 4 * 90_deg;
            const double normal = scanAngle + 5_deg * within(dice);
            const PartPoint through = kHere + PartPoint{within(dice), within(dice)} * 0.2_mm;
            ws.Place(EdgeAcross(through, normal));
            Along(kHere, scanAngle);
            ASSERT_TRUE(ws.engine.ProcessTool());
            ASSERT_EQ(ws.engine.GetToolEdgeTotal(), 1) << "one scan line";
            const PartPoint found{ws.engine.GetToolMachinePos().x, ws.engine.GetToolMachinePos().y};
            worst =
                std::max(worst, std::abs((found - through).Dot(PartPoint{1, 0}.Turned(normal))));
        }
        RecordProperty("worst_pixels " + std::to_string(camera), std::to_string(worst / kPixel));
        EXPECT_LE(worst / kPixel, kLimits[camera]) << "camera " << camera;
    }
}

TEST_F(ScanTool, FailsWithoutAnEdgeAndKeepsItsLengthWhenSized) {
    ws.Place(EdgeAcross(kHere, 0));
    CImageToolFeature& tool = Along(kHere, 0);
    ASSERT_TRUE(ws.engine.ProcessTool());
    ws.Place(Part{});
    EXPECT_FALSE(ws.engine.ProcessTool());
    EXPECT_EQ(tool.GetEdgeTotal(), 0);

    // Neither an absolute nor a relative size takes hold: the tool stays 50 by 1.
    ws.engine.SizeTool(ToolSize{80, 20});
    tool.SizeRelative({30, 30});
    EXPECT_EQ(ws.engine.GetToolSize(), (ToolSize{50, 1}));
}

TEST_F(ScanTool, TheWizardTurnsItAcrossTheEdgeAtTheFirstMark) {
    ws.Place(EdgeAcross(kHere, 120_deg));
    const Point onEdge = RoundToPixel(SeenAt(ws, kHere));
    // The first mark alone counts; the other two are dropped, which leaves a total of 1.
    MarkForWizard(ws, {onEdge, {100, 100}, {200, 100}});
    ASSERT_TRUE(ws.engine.DoToolWizard(ToolType::Scan));
    EXPECT_EQ(ws.engine.GetToolPos(), onEdge);
    const double turn = DirectionToRadians(ws.engine.GetToolDirection());
    // The remainder by half a turn accepts either sense across the edge: 300 degrees passes as 120
    // does.
    EXPECT_NEAR(std::remainder(turn - 120_deg, kPi), 0.0, 5_deg);
    EXPECT_EQ(ws.engine.GetToolWizardTotal(), 1);
    ASSERT_TRUE(ws.engine.ProcessTool());
    EXPECT_LT(OffEdge(ws, ws.engine.GetTool()->GetCenter(), kHere, 120_deg), 0.5);

    ws.engine.ClearToolWizard();
    EXPECT_FALSE(ws.engine.DoToolWizard(ToolType::Scan));
}

TEST_F(ScanTool, IsDrawnAndTurnedWhereItScansAtScale2) {
    constexpr double kAngle = 30_deg;
    const PartPoint center = SeenThere(ws, {300, 250});
    const auto onScreen = [&](double along) {
        return RoundToPixel(2 * SeenAt(ws, center + PartPoint{along, 0}.Turned(kAngle) * kPixel));
    };
    // The edge lies 20 pixels ahead of the centre, so a tool that merely returned its own centre
    // would fail.
    const PartPoint onEdge = center + PartPoint{20 * kPixel, 0}.Turned(kAngle);
    ws.Place(EdgeAcross(onEdge, kAngle));
    Along(center, kAngle);
    ToolScreen screen{ws, 2.0};
    ASSERT_TRUE(ws.engine.ProcessTool());
    ws.engine.ShowTool();
    screen.Keep("scan_tool_turned");

    EXPECT_LT(OffEdge(ws, ws.engine.GetTool()->GetCenter(), onEdge, kAngle), 0.5);
    for (const int along : {-40, 40})
        EXPECT_TRUE(screen.IsMarked(onScreen(along), 1)) << along;
    EXPECT_FALSE(screen.IsMarked(onScreen(60), 2)) << "it ends at 50";
    // The turning handle is at the rear end, where the scan starts.
    EXPECT_TRUE(ws.engine.IfPtInToolRotateRect(onScreen(-50)));
    EXPECT_FALSE(ws.engine.IfPtInToolRotateRect(onScreen(50)));

    // Turning it to where a corner would leave the image changes nothing.
    ws.engine.MoveTool({50, 240});
    ws.engine.RotateTool(2.0);
    EXPECT_EQ(ws.engine.GetToolDirection(), 2.0);
    // The tool reaches 50 pixels each way. Upright at x = 50 it fits, but at 4.0, which is 180
    // degrees, it would reach x = 0, the border of the picture.
    ws.engine.RotateTool(4.0);
    EXPECT_EQ(ws.engine.GetToolDirection(), 2.0);
}

}  // namespace
}  // namespace kep
