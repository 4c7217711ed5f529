/*
 * Runs the corner tool on a simulated right-angled tip and checks the points it collects, where it
 * is drawn at scale 2 and how two wizard marks lay it. Each test builds its own Workstation, so no
 * state passes between them. The points must be copied before ShowTool, which empties the tool's
 * list.
 */
#include <gmock/gmock.h>

#include "tests/kit/engine/image_tools.h"

namespace kep {
namespace {

constexpr PartPoint kTip{6.0_mm, -3.0_mm};
constexpr double kPixel = 0.01_mm;

/// A right-angled tip that points along X.
Part Tip(PartPoint at) {
    return Part{}.Polygon({at, at + PartPoint{-2.0_mm, 2.0_mm}, at + PartPoint{-2.0_mm, -2.0_mm}});
}

TEST(CornerTool, ItsStepHoldsThePointsOfBothLegsOfThePartThatWasRun) {
    Workstation ws{Tip(kTip)};
    const CItem& step = ws.TeachToolAt(ToolType::Corner, kTip);
    // The part runs 10 and 5 pixels away from where it was taught, so points left over from
    // teaching would miss.
    const PartPoint tip = kTip + PartPoint{0.1_mm, 0.05_mm};
    ws.Place(Tip(tip));
    ASSERT_TRUE(ws.Run());

    const auto& points = ws.engine.GetTool(step.m_dwTool)->m_pEdge;
    ASSERT_GT(points.size(), 75U);
    // Both legs slope back at 45 degrees, so a point lies as far behind the tip as it lies to its
    // side.
    for (const EdgeStruct point : points)
        EXPECT_NEAR(tip.x - point.x, std::abs(point.y - tip.y), kPixel / 2);
}

TEST(CornerTool, IsDrawnWhereItScansAtScale2AndThenDropsItsPoints) {
    Workstation ws{Tip(kTip).Turned(30_deg, kTip)};
    ws.StandAt(kTip.x, kTip.y);
    CImageToolFeature& tool = PlaceToolOver(ws, ToolType::Corner, kTip, {70, 35}, 30_deg);
    ToolScreen screen{ws, 2.0};
    ASSERT_TRUE(ws.engine.ProcessTool());
    const auto points = tool.Get().m_pEdge;
    ws.engine.ShowTool();
    screen.Keep("corner_tool");

    EXPECT_EQ(tool.GetEdgeTotal(), 0);
    EXPECT_TRUE(screen.IsMarked(TruncateToPixel(2 * points[points.size() / 3])));
    for (const int side : {-1, 1}) {
        const PartPoint outline = kTip + PartPoint{50, side * 35.0}.Turned(30_deg) * kPixel;
        EXPECT_TRUE(screen.IsMarked(RoundToPixel(2 * SeenAt(ws, outline)), 2));
    }
}

TEST(CornerTool, TheWizardSpansTwoPoints) {
    Workstation ws;
    MarkForWizard(ws, {{100, 100}, {200, 100}});
    ASSERT_TRUE(ws.engine.DoToolWizard(ToolType::Corner));
    const CImageToolFeature& tool = *ws.engine.GetActiveTool();
    EXPECT_EQ(tool.GetPos(), (Point{150, 100}));
    // Half of the 100 pixels between the marks goes to either side; direction 2.0 is 90 degrees,
    // square to their line.
    EXPECT_EQ(tool.GetSize(), (ToolSize{25, 50}));
    EXPECT_EQ(tool.GetDirection(), 2.0);
}

}  // namespace
}  // namespace kep
