/*
 * Checks that an engine keeps its active tool within the image while it is moved, sized, turned or
 * dragged, and that tools suit, mark and reset as their kind demands. The placing cases put a tool
 * at a known spot, send one request through the engine and read back position, size or direction.
 * A request that breaks a limit is either refused whole or cut to the limit, and the expected
 * numbers tell which. Requests build on one another within a test, so their order matters. The
 * round and target cases drive the base classes directly.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/tools/base/round_tool_base.h"
#include "engine/tools/base/target_tool_base.h"
#include "tests/kit/engine/image_tools.h"

namespace kep {
namespace {

class Placing : public testing::Test {
protected:
    Workstation ws;
    // Refers into ws, which googletest builds anew for each test, so no placement carries over
    // from one test to the next.
    CEngine& engine = ws.engine;
};

// The tool's edge must stay at least one pixel inside the image. With a half width of 80, x = 80
// would put the left edge at 0 and is refused, while 81 leaves it at 1.
TEST_F(Placing, RefusesWhatWouldTakeATurnedCornerOutOfTheImage) {
    PlaceTool(ws, ToolType::Edge, {{300, 200}, {80, 30}});
    engine.MoveTool({80, 200});
    EXPECT_EQ(engine.GetToolPos(), (Point{300, 200}));
    engine.MoveTool({81, 31});
    EXPECT_EQ(engine.GetToolPos(), (Point{81, 31}));
    // From (81, 31) none of these three fits: the turn would need 80 pixels above the centre, and
    // either larger size would bring an edge to 0. Each must leave the tool as it was.
    engine.RotateTool(kQuarterTurn);
    engine.SizeTool(ToolSize{80, 31});
    engine.SizeToolRelative({1, 0});
    EXPECT_EQ(engine.GetToolDirection(), 0.0);
    EXPECT_EQ(engine.GetToolSize(), (ToolSize{80, 30}));

    // These coordinates count from the image centre with y upwards, so (0, 100) is pixel (320,
    // 140). There the turn fits, and afterwards the tool needs only its half height of 30 to the
    // left, which lets x go down to 31.
    engine.MoveTool0({0, 100});
    engine.RotateTool(kQuarterTurn);
    engine.MoveTool({31, 140});
    EXPECT_EQ(engine.GetToolPos0(), (Point{-289, 100}));
}

// The move stops with the edge one pixel inside, as at 30 + 1 = 31 on the left or 639 - 30 = 609
// on the right. The other axis then does not move at all: the step of 5 is dropped in each case
// that meets a border.
TEST_F(Placing, StopsAMoveAtTheBorderAndCarriesTheRegionAlong) {
    const struct {
        Point by;
        ImageBorder border;
        Point end;
    } cases[] = {{{-400, 5}, ImageBorder::Left, {31, 200}},
                 {{5, -400}, ImageBorder::Top, {300, 21}},
                 {{400, 5}, ImageBorder::Right, {609, 200}},
                 {{5, 400}, ImageBorder::Bottom, {300, 459}},
                 {{5, -7}, ImageBorder::None, {305, 193}}};
    for (const auto& [by, border, end] : cases) {
        PlaceTool(ws, ToolType::Edge, {{300, 200}, {30, 20}}).SetROI({0, 0, 100, 60});
        EXPECT_EQ(engine.MoveToolRelative(by), border);
        EXPECT_EQ(engine.GetToolPos(), end);
        // The region is centred on the tool again with its size of 100 by 60, then cut to 10
        // pixels inside the image. At (31, 200) it would start at x = -19 and so starts at 10.
        EXPECT_EQ(engine.GetToolROI(), Rect::Around(end, 50, 30).Intersected({10, 10, 630, 470}));
    }
}

TEST_F(Placing, HeedsTheLocksAndTheScaleOfTheDisplay) {
    PlaceTool(ws, ToolType::Edge, {{300, 200}, {30, 20}});
    engine.SetImageScale(2.0);
    engine.ScaleImage(true);
    // Display steps are divided by the scale and halves go up: 5 / 2 = 2.5 gives 3, and -3 / 2 =
    // -1.5 gives -1.
    engine.MoveToolRelativeScaled({5, -3});
    EXPECT_EQ(engine.GetToolPos(), (Point{303, 199}));
    engine.EnableToolLock(ToolLock::X, true);
    engine.MoveToolRelative({5, 7});
    EXPECT_EQ(engine.GetToolPos(), (Point{303, 206}));
    // In image pixels this takes 28 and 20 off a size of {30, 20}. That would leave {2, 0}, which
    // is raised to the least size, {5, 1}. The lock on X holds the position but not the width.
    engine.SizeToolRelativeScaled({-56, -40});
    EXPECT_EQ(engine.GetToolSize(), (ToolSize{5, 1}));
}

// The two turn constants go in place of a direction and mean one step of a third of a unit. A step
// past either end stops there, so 7.8 goes to 0 and 0.2 goes to 8, and both values stand for the
// same direction. A plain 9 lies outside the turn and is ignored.
TEST_F(Placing, TurnsInStepsRoundTheClock) {
    const struct {
        double from, request, to;
    } cases[] = {{7.5, kTurnCounterClockwise, 7.5 + 1.0 / 3},
                 {7.8, kTurnCounterClockwise, 0.0},
                 {0.2, kTurnClockwise, 8.0},
                 {1.0, 9.0, 1.0},
                 {1.0, 6.5, 6.5}};
    for (const auto& [from, request, to] : cases) {
        PlaceTool(ws, ToolType::Edge, {{300, 200}, {30, 20}, from});
        engine.RotateTool(request);
        EXPECT_EQ(engine.GetToolDirection(), to);
    }
}

// The turning grip sits at the back end of the scan axis; its box reaches 10 px to the left and
// above its centre, and not quite 10 px to the right and below.
TEST_F(Placing, FindsTheTurningGripAtTheBackOfTheScan) {
    PlaceTool(ws, ToolType::Edge, {{300, 200}, {60, 20}});
    EXPECT_TRUE(engine.IfPtInToolRotateRect({240 - 10, 200 - 10}));
    EXPECT_TRUE(engine.IfPtInToolRotateRect({240 + 9, 200 + 9}));
    EXPECT_FALSE(engine.IfPtInToolRotateRect({240 + 10, 200}));
    EXPECT_FALSE(engine.IfPtInToolRotateRect({240, 200 + 10}));

    // Turned a quarter counter-clockwise on the screen, the back end lies below the centre.
    PlaceTool(ws, ToolType::Edge, {{300, 200}, {60, 20}, kQuarterTurn});
    EXPECT_TRUE(engine.IfPtInToolRotateRect({300, 260}));
    EXPECT_FALSE(engine.IfPtInToolRotateRect({240, 200}));

    // The point asked about is a display position, so at half scale the grip of the turned tool at
    // (300, 260) answers at (150, 130).
    engine.SetImageScale(0.5);
    EXPECT_TRUE(engine.IfPtInToolRotateRect({150, 130}));
    EXPECT_FALSE(engine.IfPtInToolRotateRect({300, 260}));

    engine.SetImageScale(1.0);
    PlaceTool(ws, ToolType::Circle, {{300, 200}, {20, 60}});
    EXPECT_FALSE(engine.IfPtInToolRotateRect({240, 200})) << "a ring has no turning grip";
}

// IfToolSize also picks the handle that the following SizeTool with a point drags, so it has to
// come first. The right handle lies at 140 and its box takes in 135 but not 145.
TEST_F(Placing, KeepsTheSizeWhenAHandleIsDraggedTooFar) {
    PlaceTool(ws, ToolType::Edge, {{100, 200}, {40, 20}});
    engine.ShowTool();
    EXPECT_FALSE(engine.IfToolSize({145, 200}));
    ASSERT_TRUE(engine.IfToolSize({135, 200}));
    EXPECT_EQ(engine.GetToolMoveType(), HandleType::Right);
    // The tool grows about its centre at x = 100, so 200 would put the left edge at 0, and 199
    // leaves it at 1.
    engine.SizeTool(Point{200, 200});
    EXPECT_EQ(engine.GetToolSize().x, 40) << "the far side would leave the image";
    engine.SizeTool(Point{199, 200});
    EXPECT_EQ(engine.GetToolSize().x, 99);

    engine.EnableShowToolDots(false);
    EXPECT_FALSE(engine.IfToolSize({199, 200}));
}

TEST_F(Placing, BoundsARoundToolByItsOuterCircleAndKeepsItsBand) {
    CRoundToolBase ring{engine, {.type = ToolType::Circle}};
    ring.SetPlacement({{320, 240}, {20, 99}, 1.0});
    ring.Move({99, 100});
    EXPECT_EQ(ring.GetPos(), (Point{320, 240}));
    ring.Move({100, 100});
    EXPECT_EQ(ring.GetPos(), (Point{100, 100}));
    // The grab area is the circle itself, not the square round it. (169, 169) is about 97.6 from
    // the centre, within the radius of 99, and (171, 171) is about 100.4.
    EXPECT_TRUE(ring.IfMove({169, 169}));
    EXPECT_FALSE(ring.IfMove({171, 171}));

    ring.SetPlacement({{320, 240}, {20, 60}});
    // The outer radius keeps at least 5 beyond the inner one. Shrinking it stops at 20 + 5, and an
    // inner radius that grows to its limit of 200 pushes the outer one out to 205.
    ring.SizeRelative({0, -100});
    EXPECT_EQ(ring.GetSize(), (ToolSize{20, 25}));
    ring.SizeRelative({300, 0});
    EXPECT_EQ(ring.GetSize(), (ToolSize{200, 205}));
    ring.SetPlacement({{100, 240}, {20, 60}});
    ring.SizeRelative({300, 0});
    EXPECT_EQ(ring.GetSize().x, 100) << "no wider than the room to the left";
    ring.SetPlacement({{320, 240}, {20, 60}});

    // A ring takes no angle from this call: the scan sign is set and the direction stays 0.
    ring.Direction(3.0);
    EXPECT_TRUE(ring.GetScanSign());
    EXPECT_EQ(ring.GetDirection(), 0.0);
}

// SetPos puts the target near the border unchecked and its bounds test accepts it there, yet Move
// refuses even a step towards the middle.
TEST_F(Placing, LetsATargetLieButNotMoveBeyondTheImage) {
    CTargetToolBase target{engine, {.type = ToolType::CrossTarget}};
    target.SetPos({20, 240});
    EXPECT_TRUE(target.IfInBound(target.Get()));
    target.Move({30, 240});
    EXPECT_EQ(target.GetPos(), (Point{20, 240}));
}

TEST(ImageTool, SuitsOnlyAStepThatAsksForWhatItGives) {
    Workstation ws;
    ws.engine.EditTool(ToolType::Edge);
    EXPECT_FALSE(ws.engine.IfRightTool());
    // Kinds add up in the mask, and one match is enough: the edge tool suits once Line joins
    // Circle.
    ws.engine.AddTeachMask(KindBit::Circle);
    EXPECT_FALSE(ws.engine.IfRightTool());
    ws.engine.AddTeachMask(KindBit::Line);
    EXPECT_TRUE(ws.engine.IfRightTool());

    const struct {
        ToolType type;
        std::vector<KindBit> mask;
        bool suits;
    } cases[] = {
        {ToolType::Circle, {KindBit::Circle}, true},
        {ToolType::Circle, {KindBit::Sphere, KindBit::Area}, true},
        {ToolType::Circle, {KindBit::Line, KindBit::Plane}, false},
        {ToolType::Circle, {}, false},
        {ToolType::CrossTarget, {KindBit::Point}, true},
        {ToolType::CrossTarget, {KindBit::Circle}, false},
    };
    for (const auto& [type, mask, suits] : cases) {
        ws.engine.EditTool(type);
        // The cases share one engine, so kinds left from the case before would make a later tool
        // seem to suit.
        ws.engine.ClearMaskArray();
        for (const KindBit kind : mask)
            ws.engine.AddTeachMask(kind);
        EXPECT_EQ(ws.engine.IfRightTool(), suits) << static_cast<int>(type) << ", " << mask.size();
    }
}

TEST(ImageTool, MarksAGreyRangeInABitmapThatIsStoredBottomUp) {
    WorkstationSpec spec;
    spec.optics.imageSize = {2, 2};
    Workstation ws{Part{}.Edge({0, 0.005_mm}, 0), spec};
    ws.Camera().Snap();
    CImageToolFeature tool{ws.engine, {}};

    std::array<std::uint8_t, 12> bitmap;
    bitmap.fill(7);
    EXPECT_EQ(tool.FillHistogramArea(bitmap, {2, 2}, {}, 0, 100), 2);
    // The first six bytes are the lower row and keep their filling of 7. Both pixels of the upper
    // row are marked, which is the count of 2.
    EXPECT_EQ(bitmap, (decltype(bitmap){7, 7, 7, 7, 7, 7, 255, 0, 0, 255, 0, 0}));
    EXPECT_EQ(tool.FillHistogramArea(bitmap, {2, 3}, {}, 0, 100), 0) << "the bitmap is too short";
}

TEST(ImageTool, StartsWithItsKindsNameAndSettings) {
    const struct {
        ToolType type;
        const char* name;
        ToolSize size;
        int interval, pole, low, high;
        BytePair rank;
        double outlier;  // In percent; with the outlier type set, 3 for all but the targets.
    } kinds[] = {
        {ToolType::Edge, "Edge", {60, 40}, 2, 0, 5, 40, {0, 7}, 10.0},
        {ToolType::Edge2, "Edge", {60, 40}, 2, 0, 5, 40, {0, 7}, 10.0},
        {ToolType::Linewidth, "Linewidth", {50, 50}, 2, -1, 5, 40, {-1, -1}, 0.0},
        {ToolType::Slot, "Slot", {60, 40}, 2, 10, 5, 40, {0, 0}, 0.0},
        {ToolType::Area, "Area, Area", {60, 80}, 1, 5, 50, 255, {-1, -1}, -1},
        {ToolType::Corner, "Corner", {60, 40}, 1, 0, 5, 40, {0, 0}, 0.0},
        {ToolType::CrossTarget, "Cross Target", {50, 60}, 5, 5, -1, 50, {-1, -1}, -1},
        {ToolType::RectTarget, "Rect Target", {40, 60}, 5, 5, -1, 50, {-1, -1}, -1},
        {ToolType::CircleTarget, "Circle Target", {20, 60}, 5, 5, -1, 50, {-1, -1}, -1},
    };
    Workstation ws;
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        CImageToolFeature& tool = *ws.engine.GetToolFeature(kind.type);
        // Placed away from the starting values, so that the checks below hold only if Reset brings
        // them back.
        tool.SetPlacement({{100, 100}, {7, 9}, 3.0});
        for (const int outlierType : {0, 1}) {
            ws.Control().outlierType = outlierType;
            tool.Reset();
            EXPECT_EQ(tool.GetString(), kind.name);
            EXPECT_EQ(tool.GetPos(), (Point{320, 240}));
            EXPECT_EQ(tool.GetSize(), kind.size);
            EXPECT_EQ(tool.GetInterval(), kind.interval);
            EXPECT_EQ(tool.GetRelThreshold(), kind.high);
            // -1 where the kind's start leaves a setting as it was.
            if (kind.pole >= 0) {
                EXPECT_EQ(tool.GetPole(), kind.pole);
            }
            if (kind.low >= 0) {
                EXPECT_EQ(tool.GetFixThreshold(), kind.low);
            }
            if (kind.rank.low >= 0) {
                EXPECT_EQ(tool.GetRank(), kind.rank);
            }
            if (kind.outlier >= 0) {
                EXPECT_EQ(tool.GetOutlier(), outlierType ? 3.0 : kind.outlier);
            }
        }
    }
    // Six hundred by four hundred and forty pixels round the middle of the picture.
    EXPECT_EQ(ws.engine.GetToolFeature(ToolType::RectTarget)->GetROI(), (Rect{20, 20, 620, 460}));
}

TEST(ImageTool, FindsNothingWithoutACamera) {
    Workstation ws;
    ws.engine.AssignVision(CameraSlot::Live, nullptr);
    // The tool can still be chosen without a camera, so the failure below comes from the run
    // itself.
    ASSERT_TRUE(ws.engine.EditTool(ToolType::Edge));
    EXPECT_FALSE(ws.engine.ProcessTool());
}

}  // namespace
}  // namespace kep
