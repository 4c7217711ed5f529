/*
 * Checks how drag handles are laid out, hit and dragged for each tool outline shape. Most cases
 * build a plain tool value at one fixed place, ask HandlesOf for its handles and feed one of them
 * with a pointer position to ApplyDrag, so they need no engine. Points are written as offsets from
 * the tool's place, which keeps the expected numbers small. The hit test alone goes through
 * CToolOutline and an engine, because it depends on the display scale and on the handle remembered
 * from the last hit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/engine.h"
#include "engine/tools/base/placement.h"
#include "engine/tools/finders/tool.h"
#include "engine/tools/outline/outline_shapes.h"
#include "engine/tools/outline/tool_outline.h"

namespace kep {
namespace {

using enum OutlineShape;

constexpr Point kAt{300, 200};

CTool ToolOf(ToolSize size, double direction = 0.0) {
    CTool tool;
    tool.SetPos(kAt);
    tool.SetSize(size.x, size.y);
    tool.m_dDirection = direction;
    tool.m_wPole = 5;
    return tool;
}

std::vector<Point> Offsets(OutlineShape shape, const CTool& tool, double ratio = 1.0) {
    std::vector<Point> offsets;
    for (const CToolHandle& handle : HandlesOf(shape, tool, ratio))
        offsets.push_back(handle.position - kAt);
    return offsets;
}

// Works on its own copy of the tool, so a case can compare the result with the tool it started
// from. The handle is passed as it lay before the drag, and at() throws if the shape has no handle
// of that index.
CTool Dragged(OutlineShape shape, CTool tool, int handle, Point offset) {
    ApplyDrag(shape, {handle, HandlesOf(shape, tool, 1.0).at(handle), kAt + offset}, tool);
    return tool;
}

TEST(Outline, TurnsItsHandlesWithTheToolAndFlattensThemWithThePixels) {
    EXPECT_EQ(Offsets(ScanArea, ToolOf({40, 20})),
              (std::vector<Point>{{40, 20}, {0, 20}, {0, -20}, {40, -20}, {40, 0}}));
    // Y grows downwards, so a quarter turn takes (x, y) to (y, -x): the corner (40, 20) goes to
    // (20, -40).
    const std::vector<Point> upright = Offsets(ScanArea, ToolOf({40, 20}, kQuarterTurn));
    EXPECT_EQ(upright.front(), (Point{20, -40}));
    EXPECT_EQ(upright.back(), (Point{0, -40}));
    // A disc takes its radius from the second size, here 50, and the ratio of 2 halves only the
    // vertical offsets, to 25.
    EXPECT_EQ(Offsets(Disc, ToolOf({30, 50}), 2.0),
              (std::vector<Point>{{50, 0}, {0, 25}, {-50, 0}, {0, -25}}));
}

// A grip is hit within 5 display pixels of its scaled place, left and top inclusive.
TEST(Outline, IsHitAtItsHandlesOnTheScaledDisplay) {
    CEngine engine;
    CToolOutline outline{engine};
    outline.Enable(true);
    outline.SetShape(ScanArea);
    outline.Update(ToolOf({40, 20}));
    engine.SetImageScale(0.5);
    EXPECT_EQ(outline.HitTest({170 - 5, 110}), 0) << "(340, 220) at half scale";
    EXPECT_EQ(outline.HitTest({170, 110 - 5}), 0);
    EXPECT_EQ(outline.HitTest({170 + 5, 110}), std::nullopt);
    EXPECT_EQ(outline.HitTest({170, 110 + 5}), std::nullopt);
    EXPECT_EQ(outline.HitTest({340, 220}), std::nullopt) << "the unscaled place";

    // Handle 4 lies at (340, 200), which is (170, 100) at half scale. Its neighbours, 10 display
    // pixels above and below, are out of reach.
    EXPECT_EQ(outline.HitTest({170, 100}), 4);
    const std::optional<HandleType> lastHit = outline.GetActiveMoveType();
    ASSERT_TRUE(lastHit);
    EXPECT_EQ(outline.HitTest({10, 10}), std::nullopt);
    EXPECT_EQ(outline.GetActiveMoveType(), lastHit) << "a miss keeps the handle last hit";

    engine.SetImageScale(1.0);
    outline.Update(ToolOf({2, 2}));
    EXPECT_EQ(outline.HitTest({301, 201}), 0) << "the first of the handles that overlap";

    CToolOutline disabled{engine};
    disabled.SetShape(ScanArea);
    disabled.Update(ToolOf({2, 2}));
    EXPECT_TRUE(disabled.Handles().empty());
    EXPECT_EQ(disabled.HitTest(kAt), std::nullopt);
}

TEST(Outline, DoesNotJumpWhenAHandleIsOnlyPickedUp) {
    const CTool tool = ToolOf({40, 60});
    for (const OutlineShape shape :
         {ScanArea, Rectangle, Ring, Slot, ScanLine, RectTarget, CrossTarget, Disc}) {
        const std::vector<Point> offsets = Offsets(shape, tool);
        for (int handle = 0; handle < std::ssize(offsets); ++handle)
            EXPECT_EQ(Dragged(shape, tool, handle, offsets[handle]), tool)
                << "shape " << static_cast<int>(shape) << ", handle " << handle;
    }
}

// Limits show in pairs of cases. A ring with an inner radius of 30 ignores an outer one of 35 but
// takes 36. A slot dragged to 42 on its 30 side gets a pole of 42 - 30 = 12, while a pull to 150
// stops at 30. A scan line dragged to 22 becomes 44 long, twice the offset.
TEST(Outline, SizesEachShapeWithinItsLimits) {
    const struct {
        OutlineShape shape;
        int handle;
        Point to;
        ToolSize size;
        int pole = 5;
    } cases[] = {
        {ScanArea, 3, {55, -12}, {55, 12}},   {Rectangle, 1, {9, 70}, {30, 70}},
        {Ring, 0, {35, 0}, {30, 50}},         {Ring, 0, {36, 0}, {30, 36}},
        {Ring, 5, {0, 12}, {12, 50}},         {Disc, 1, {0, 3}, {5, 7}},
        {Slot, 2, {-42, 0}, {30, 50}, 12},    {Slot, 1, {0, 150}, {30, 50}, 30},
        {Slot, 4, {2, 0}, {10, 50}},          {ScanLine, 1, {-22, 9}, {44, 50}},
        {RectTarget, 2, {-3, -80}, {15, 75}}, {CrossTarget, 3, {0, 4}, {30, 10}},
        {CircleTarget, 2, {0, 70}, {30, 65}}, {TurningBand, 0, {8, 21}, {30, 21}},
    };
    for (const auto& [shape, handle, to, size, pole] : cases) {
        const CTool tool = Dragged(shape, ToolOf({30, 50}), handle, to);
        EXPECT_EQ((ToolSize{tool.m_wSizeX, tool.m_wSizeY}), size) << static_cast<int>(shape);
        EXPECT_EQ(tool.m_wPole, pole);
    }
}

// The opposite side stays put while centre and half size are whole pixels, so the full width must
// be even. Dragging to 41 would give 30 + 41 = 71 and changes nothing; 42 gives 72, a half size of
// 36 about x = 306.
TEST(Outline, MovesOneSideOfARectangleWithARegionInEvenSteps) {
    const CTool tool = ToolOf({30, 50});
    EXPECT_EQ(Dragged(RectangleAndRegion, tool, 0, {41, 0}), tool);
    const CTool wider = Dragged(RectangleAndRegion, tool, 0, {42, 0});
    EXPECT_EQ(wider.m_wX - wider.m_wSizeX, kAt.x - 30);
    EXPECT_EQ(wider.m_wX + wider.m_wSizeX, kAt.x + 42);
    const CTool taller = Dragged(RectangleAndRegion, tool, 3, {0, -60});
    EXPECT_EQ(taller.m_wY - taller.m_wSizeY, kAt.y - 60);
    EXPECT_EQ(taller.m_wY + taller.m_wSizeY, kAt.y + 50);
    EXPECT_EQ(Dragged(RectangleAndRegion, tool, 5, {0, 90}).m_rcROI.bottom, kAt.y + 90);
}

// Directions run counter-clockwise from the right with eight units to a turn, so straight up is 2
// and straight down is 6.
TEST(Outline, TurnsACrossTowardsThePointer) {
    EXPECT_EQ(Dragged(TurningCross, ToolOf({40, 40}), 1, {0, -10}).m_dDirection, 2.0);
    EXPECT_EQ(Dragged(TurningCross, ToolOf({40, 40}), 1, {0, 10}).m_dDirection, 6.0);
}

TEST(Outline, WidensAnArcAboutItsMiddleEvenAcrossTheHalfTurn) {
    CTool arc = ToolOf({10, 100});
    arc.m_dStartAngle = 0.5;
    arc.m_dEndAngle = 3.5;
    ASSERT_EQ(ArcCenter(arc), (kAt + Point{0, 100}));
    // Gives a drag offset from the tool's place for a point seen from the arc's centre, which lies
    // 100 pixels below that place.
    const auto towards = [](double direction, double radius) {
        return Point{0, 100} + TurnedOffset(radius, 0, direction);
    };
    constexpr int kOuterStart = 4;
    constexpr int kMiddleEnd = 5;

    // The end moves from 3.5 to 4.5, so the start goes from 0.5 to -0.5 and the middle stays at 2.
    // One pixel at radius 100 is about 0.013 units, hence the tolerance of 0.02.
    const CTool wider = Dragged(Arc, arc, kMiddleEnd, towards(4.5, 100));
    EXPECT_NEAR(wider.m_dEndAngle, 4.5, 0.02);
    EXPECT_NEAR(wider.m_dStartAngle, -0.5, 0.02);
    EXPECT_EQ(wider.m_wSizeY, 100);
    EXPECT_EQ(Dragged(Arc, arc, kMiddleEnd, towards(2.05, 100)), arc) << "too short";
    // The outer edge lies half the band's width, 10, beyond the middle radius, so pulling it to
    // 150 leaves 140.
    EXPECT_NEAR(Dragged(Arc, arc, kOuterStart, towards(1.0, 150)).m_wSizeY, 140, 1);
    EXPECT_EQ(Dragged(Arc, arc, 0, {0, 25}).m_wSizeX, 25);
}

}  // namespace
}  // namespace kep
