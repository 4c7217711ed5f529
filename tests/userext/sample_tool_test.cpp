#include <gtest/gtest.h>

#include <vector>

#include "platform/drawing/canvas.h"
#include "platform/drawing/surface.h"
#include "sim/renderer.h"
#include "userext/user_tool.h"

namespace kep {
namespace {

constexpr Size kFrame{640, 480};

/// Top row first. A colour frame shows the part in its middle byte, and in the other two a plate
/// whose edge lies 50 pixels lower, which the tool must not see.
std::vector<std::uint8_t> FrameOf(const Part& part, int bits, double blur = 0.0,
                                  double noise = 0.0) {
    const Picture picture = RenderInPixels(part, kFrame, blur, noise);
    const Picture decoy = RenderInPixels(Part{}.Plate({320, 354}, 1000, 400), kFrame);
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < kFrame.height; ++y) {
        const auto row = picture.Row(y);
        const auto lower = decoy.Row(y);
        for (int x = 0; x < kFrame.width; ++x) {
            const std::uint8_t grey = row[x];
            if (bits == 24)
                bytes.insert(bytes.end(), {lower[x], grey, lower[x]});
            else
                bytes.push_back(grey);
        }
    }
    return bytes;
}

bool Measure(const Part& part, int bits, USERTOOL_STRUCT& placement) {
    const std::vector<std::uint8_t> frame = FrameOf(part, bits);
    UserToolInit(0, placement);
    UserToolImage(frame.data(), kFrame.width, kFrame.height, bits);
    return UserToolProcess(0, placement);
}

TEST(BalloonTool, IsDrawnAndSizedFromItsPlacement) {
    USERTOOL_STRUCT placement{.x = 100.7, .y = 50.2, .x1 = 100, .y1 = 50, .x2 = 40};
    UserToolInit(0, placement);
    ASSERT_EQ(UserToolDrawCount(0), 9);
    USERTOOL_STRUCT guide;
    UserToolDraw(0, 7, guide);
    EXPECT_EQ((Rect{guide.x1, guide.y1, guide.x2, guide.y2}), (Rect{140, 50, 200, 80}));

    Point handle;
    UserToolMovePos(0, 0, handle.x, handle.y);
    EXPECT_EQ(handle, (Point{140, 50}));
    UserToolMoveSize(0, 0, 1, placement, 175, 0);
    EXPECT_EQ(placement.x2, 75);
    EXPECT_EQ(UserToolResult(0, 0), 75.0);
}

TEST(BalloonTool, MeasuresWhereTheEdgesCrossItsGuides) {
    // A level edge at y 104 meets the guides at x 192 and 408.
    const Part part = Part{}.Plate({320, 304}, 1000, 400);
    const USERTOOL_STRUCT taught{.x = 200, .y = 100, .x1 = 200, .y1 = 100, .x2 = 200};
    for (const int bits : {8, 24}) {
        USERTOOL_STRUCT placement = taught;
        ASSERT_TRUE(Measure(part, bits, placement));
        EXPECT_NEAR(UserToolResult(0, 0), 216, 1.0);
    }

    Surface surface{kFrame};
    Canvas canvas{surface};
    UserToolDrawDC(canvas);
    const auto isMarked = [&](int x) {
        return surface.GetPixel({x, 104}) == kRed || surface.GetPixel({x + 1, 104}) == kRed;
    };
    EXPECT_TRUE(isMarked(408));
    EXPECT_FALSE(isMarked(192)) << "only the points of the last search are shown";
}

TEST(BalloonTool, TakesThePointNearestEachGuideWithItsSide) {
    // On the left an edge falls 2 pixels a column, crossing column 200 at y 99.4 and column 201 at
    // 101.4: 1.2 pixels outside the guide (200 - 200 + 2 (99.4 - 100)) and 3.8 inside it, the two
    // nearest of its thirty points. The tool moves left by the first, truncated: to 198. On the
    // right a level edge at y 104.4 meets the guide at x 408.8, and the slanting scan lines there
    // cross it 2 pixels apart, so the point taken lies within a pixel of it.
    const Part part = Part{}.Polygon(
        {{170, 39.4}, {230, 159.4}, {300, 104.4}, {600, 104.4}, {600, 400}, {170, 400}});
    USERTOOL_STRUCT placement{.x = 200, .y = 100, .x1 = 200, .y1 = 100, .x2 = 200};
    const std::vector<std::uint8_t> frame = FrameOf(part, 8, 0.7, 2.0);
    UserToolInit(0, placement);
    UserToolImage(frame.data(), kFrame.width, kFrame.height, 8);
    ASSERT_TRUE(UserToolProcess(0, placement));
    EXPECT_EQ(placement.x1, 198);
    EXPECT_NEAR(UserToolResult(0, 0), 408.8 - 200, 1.0);
    // 200 - (-1.2) - dR, with dR within a pixel of 0.
    EXPECT_NEAR(placement.x2, 201, 1);
}

TEST(BalloonTool, MovesOntoEdgesThatMissItsGuides) {
    // Of an edge at y 120.25 the search sees nothing nearer the left guide than 25.5 pixels.
    USERTOOL_STRUCT placement{.x = 200, .y = 100, .x1 = 200, .y1 = 100, .x2 = 200};
    ASSERT_TRUE(Measure(Part{}.Plate({320, 320.25}, 1000, 400), 8, placement));
    EXPECT_EQ(placement.x1, 225);
    EXPECT_LT(placement.x2, 175);
}

TEST(BalloonTool, MovesNoFurtherLeftThanTheFramesEdge) {
    // An edge 20 pixels above the anchors lies 26 pixels or more outside the left guide, further
    // than the tool's 10 pixels from the frame's edge.
    USERTOOL_STRUCT placement{.x = 10, .y = 100, .x1 = 10, .y1 = 100, .x2 = 200};
    ASSERT_TRUE(Measure(Part{}.Plate({320, 280}, 1000, 400), 8, placement));
    EXPECT_EQ(placement.x1, 0);
}

TEST(BalloonTool, ChangesNothingWhenAnEdgeIsMissing) {
    USERTOOL_STRUCT placement{.x = 200, .y = 100, .x1 = 200, .y1 = 100};
    UserToolMoveSize(0, 0, 1, placement, 400, 0);
    EXPECT_FALSE(Measure(Part{}.Plate({200, 320}, 100, 400), 8, placement));
    EXPECT_EQ((Point{placement.x1, placement.x2}), (Point{200, 200}));
    EXPECT_EQ(UserToolResult(0, 0), 200.0);
}

}  // namespace
}  // namespace kep
