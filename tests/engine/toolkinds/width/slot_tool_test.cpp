/*
 * Runs the slot tool through the engine against rectangular openings drawn at known pixel
 * positions. A test places a part in the fixture's workstation, lays the tool over it and calls
 * ProcessTool, then reads the results back from the engine's current tool. The wizard test needs
 * no part, only marked positions. Sizes are given in pixels and turned into lengths by the pixel
 * size, so the expected values can be written in pixels too.
 */
#include <gmock/gmock.h>

#include <vector>

#include "tests/kit/engine/image_tools.h"

namespace kep {
namespace {

constexpr PartPoint kHere{-6.0_mm, 14.0_mm};
constexpr double kPixelX = 0.01_mm;
constexpr double kPixelY = 0.02_mm;

/// Oblong pixels, so that a length along x and one along y differ.
WorkstationSpec OblongPixels() {
    return {.optics = {.pixelWidth = kPixelX, .pixelHeight = kPixelY}};
}

class SlotTool : public testing::Test {
protected:
    // ws is built by its member initializer before this body runs, so it can be moved here. It
    // ends at -6.3 mm, 14.5 mm.
    SlotTool() { ws.StandAt(kHere.x - 0.3_mm, kHere.y + 0.5_mm); }

    /// An opening of so many pixels, about a point given in pixels.
    Part Opening(EdgeStruct center, double length, double width) {
        return Part{}.Window(SeenThere(ws, center), length * kPixelX, width * kPixelY);
    }
    CImageToolFeature& Over(Point center, ToolSize size = {60, 40}) {
        return PlaceTool(ws, ToolType::Slot, {center, size});
    }
    const CTool& Record() { return *ws.engine.GetTool(); }

    Workstation ws{{}, OblongPixels()};
};

TEST_F(SlotTool, GivesLengthAlongXAndWidthAlongYAndTheAreaInInches) {
    const EdgeStruct center{321.4, 238.7};
    ws.Place(Opening(center, 120.5, 80.25));
    CImageToolFeature& tool = Over({320, 240});
    for (const bool outwards : {false, true}) {
        tool.SetScanSign(outwards);
        ASSERT_TRUE(ws.engine.ProcessTool()) << outwards;
        EXPECT_NEAR(Record().m_dResult1, 120.5 * kPixelX, 0.02 * kPixelX);
        EXPECT_NEAR(Record().m_dResult2, 80.25 * kPixelY, 0.02 * kPixelY);
        // Tighter than the two limits above together: errors of 0.02 pixels in both lengths would
        // change the area by 0.02 * (120.5 + 80.25), about 4 pixel areas.
        EXPECT_NEAR(Record().m_dResult3, 120.5 * 80.25 * kPixelX * kPixelY, 2 * kPixelX * kPixelY);
        EXPECT_LT(Distance(Record().GetCenter(), center), 0.02);
        ASSERT_EQ(Record().m_corners.size(), 4u);
        EXPECT_LT(Distance(Record().m_corners[1], center + EdgeStruct{-60.25, -40.125}), 0.03);
        // Right end, left end, top, bottom: a point fewer than the intervals across each band.
        ASSERT_EQ(Record().GetEdgeTotal(), 2 * 29 + 2 * 49);
        // This also fixes the order of the points: the first lies on the right end, the last on
        // the bottom.
        EXPECT_NEAR(Record().m_pEdge.front().x, center.x + 60.25, 0.02);
        EXPECT_NEAR(Record().m_pEdge.back().y, center.y + 40.125, 0.02);
        EXPECT_EQ(tool.GetDirection(), 0.0) << "the tool's own, not its last band's";
    }
}

TEST_F(SlotTool, FailsWhenABandSeesNoEdgeAndKeepsNoPointsOfTheLastPart) {
    ws.Place(Opening({320, 240}, 120, 80));
    CImageToolFeature& tool = Over({320, 240});
    ASSERT_TRUE(ws.engine.ProcessTool());
    const double length = Record().m_dResult1;

    // The bands reach 10 pixels to either side of the size: at 40 they span 30 to 50 and hold the
    // edge at 40, at 60 they span 50 to 70 and miss it.
    tool.SetSize({60, 60});  // Both bands across y lie beyond the edges.
    EXPECT_FALSE(ws.engine.ProcessTool());
    EXPECT_EQ(tool.GetEdgeTotal(), 0);
    EXPECT_EQ(ws.engine.GetToolEdgeTotal(), 0);
    // The length of the last good run stays, so the result alone does not show that a run failed.
    EXPECT_EQ(Record().m_dResult1, length);
}

TEST_F(SlotTool, TheWizardLaysTheSidesThroughTwoPositions) {
    struct Case {
        Point from;
        Point to;
        double direction;  // Turned a quarter from the way between them, not wrapped.
    };
    // Directions count eighths of a turn. The way to the right is 0 and gives 2; up the picture is
    // 2 and gives 4; down is -2 and gives 0. The way to the left counts as -4, hence -2 and not 6.
    for (const Case c : {Case{{100, 100}, {200, 100}, 2.0},
                         {{200, 100}, {100, 100}, -2.0},
                         {{100, 100}, {100, 0}, 4.0},
                         {{100, 100}, {100, 200}, 0.0}}) {
        MarkForWizard(ws, {c.from, c.to, {300, 300}, {310, 300}});
        ASSERT_TRUE(ws.engine.CanDoWizardTool(ToolType::Slot));
        ASSERT_TRUE(ws.engine.DoToolWizard(ToolType::Slot));
        EXPECT_EQ(ws.engine.GetToolPos(),
                  (Point{(c.from.x + c.to.x) / 2, (c.from.y + c.to.y) / 2}));
        EXPECT_EQ(ws.engine.GetToolSize(), (ToolSize{60, 50}));
        EXPECT_EQ(ws.engine.GetToolDirection(), c.direction);
    }
    MarkForWizard(ws, {{100, 100}, {200, 100}});
    EXPECT_FALSE(ws.engine.CanDoWizardTool(ToolType::Slot));
    ws.engine.ClearToolWizard();
    EXPECT_FALSE(ws.engine.DoToolWizard(ToolType::Slot));
}

TEST_F(SlotTool, DrawsItsBandsAboutWhatItFoundAndIsGrabbedOnThemAtScale2) {
    const EdgeStruct center{323, 242};
    ws.Place(Opening(center, 120, 80));
    Over({320, 240});
    ToolScreen screen{ws, 2.0};
    ASSERT_TRUE(ws.engine.ProcessTool());
    screen.Wipe();
    ws.engine.ShowTool();
    screen.Keep("slot_tool");

    const auto onScreen = [](EdgeStruct pixel) { return RoundToPixel(2 * pixel); };
    // The arm ends between 20 and 24 display pixels. Were it scaled with the picture, it would
    // reach 40 and mark both places.
    EXPECT_TRUE(screen.IsMarked(onScreen(center) + Point{20, 0}, 1)) << "the cross, on the display";
    EXPECT_FALSE(screen.IsMarked(onScreen(center) + Point{24, 0}, 1));
    // The outer corners of the right band, and the inner one of the top band.
    EXPECT_TRUE(screen.IsMarked(onScreen(center + EdgeStruct{70, -30}), 1));
    EXPECT_TRUE(screen.IsMarked(onScreen(center + EdgeStruct{70, 30}), 1));
    EXPECT_TRUE(screen.IsMarked(onScreen(center + EdgeStruct{50, -30}), 1));
    EXPECT_FALSE(screen.IsMarked(onScreen(center + EdgeStruct{40, 20}), 3));

    // The run found the opening at 323, 242, but the tool is still grabbed about its own place,
    // 320, 240.
    EXPECT_TRUE(ws.engine.IfToolMove(onScreen({320 + 68, 240})));
    EXPECT_TRUE(ws.engine.IfToolMove(onScreen({320, 240 - 48})));
    EXPECT_FALSE(ws.engine.IfToolMove(onScreen({320 + 72, 240})));
    // The outer and inner sides of the right band, 70 and 50 from the centre, and of the top band,
    // 50 and 30 above it.
    for (const EdgeStruct handle : {EdgeStruct{390, 240}, {370, 240}, {320, 190}, {320, 210}})
        EXPECT_TRUE(ws.engine.IfToolSize(onScreen(handle)));
}

}  // namespace
}  // namespace kep
