/*
 * Checks that duplicated steps land in the right place, get the right names and still refer to the
 * right sources. The first tests teach steps on a simulated plate with holes, duplicate them as a
 * grid, a ring or a single image copy, and mostly run the program so that the copies must find
 * real holes. The later ones build sketched steps without a part and look at stored results and
 * names. Copies are appended after the existing steps, so tests reach them by line number, counted
 * from 0.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

#include "engine/core/handlers/feature.h"
#include "engine/core/records/item_array.h"
#include "engine/tools/base/placement.h"
#include "engine/tools/finders/tool.h"
#include "sim/literals.h"
#include "tests/kit/engine/sketch_program.h"
#include "tests/kit/engine/workstation.h"

namespace kep {
namespace {

using testing::ElementsAre;

// One image pixel in machine units: in the image copy test below, 50 pixels make 0.5 mm. Used as
// the tolerance for measured positions.
constexpr double kPixel = 0.01_mm;
constexpr double kHoleDiameter = 2.0_mm;

// A grid of holes away from the stage's origin, three along X and two along Y.
constexpr PartPoint kCorner{12.0_mm, -9.0_mm};
constexpr double kPitchX = 5.0_mm;
constexpr double kPitchY = 4.0_mm;

// Column and row count from 0, so GridHole(2, 1) lies at 22, -5 mm.
PartPoint GridHole(int column, int row) {
    return {kCorner.x + column * kPitchX, kCorner.y + row * kPitchY};
}

// The plate is centred on the grid, whose columns stand at 12, 17 and 22 mm and whose rows at -9
// and -5 mm, so every hole lies well inside its border.
Part GridPart() {
    Part part = Part{}.Plate({17.0_mm, -7.0_mm}, 24.0_mm, 16.0_mm);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            part = part.Hole(GridHole(column, row), kHoleDiameter);
    return part;
}

TEST(Duplicating, AGridOfCopiesRunsAtEachPlace) {
    Workstation ws{GridPart()};
    ws.StandAt(1.0_mm, 2.0_mm);
    const CItem& circle = ws.TeachCircleAt(GridHole(0, 0));
    // Copied as a string, so the check after the duplication does not depend on the taught item.
    const std::string hit = circle.m_arrName.at(0);
    ws.engine.SelectAll();
    // The grid counts its source: 3 by 2 places make five copies next to the one taught circle.
    ASSERT_TRUE(ws.engine.DuplicateGroups(
        {.columns = 3, .rows = 2, .offset = CDPoint{kPitchX, kPitchY, 0}}));

    ASSERT_EQ(ws.engine.GetTotal(), 6);
    EXPECT_THAT(ws.StepNames(),
                ElementsAre("Circle1", "Circle2", "Circle3", "Circle4", "Circle5", "Circle6"));
    // Each copy measures a fresh internal hit of its own.
    std::set<std::string> hits{hit};
    // The set starts with the source's hit, so an insertion fails if a copy shares a hit with the
    // source or with another copy.
    for (int line = 1; line < 6; ++line) {
        const CItem& copy = *ws.engine.GetItem(line);
        ASSERT_EQ(copy.m_arrName.size(), 1u);
        EXPECT_TRUE(hits.insert(copy.m_arrName[0]).second) << copy.m_arrName[0];
        EXPECT_NE(ws.engine.GetTeachItem(copy.m_arrName[0]), nullptr);
    }

    // Along a row first.
    ws.Place(GridPart());
    // The run starts from another place than the teaching did, and each step must still find its
    // own hole.
    ws.StandAt(0.0, 0.0);
    ASSERT_TRUE(ws.Run()) << testing::PrintToString(ws.desktop.TakeMessages());
    for (int n = 0; n < 6; ++n) {
        const CItem& step = *ws.engine.GetItem(n);
        // Step 4, for example, is column 1 of row 1 and belongs at 17, -5 mm.
        EXPECT_NEAR(step.m_dPoint[0], GridHole(n % 3, n / 3).x, kPixel) << n;
        EXPECT_NEAR(step.m_dPoint[1], GridHole(n % 3, n / 3).y, kPixel) << n;
        EXPECT_NEAR(step.m_dValue[0], kHoleDiameter, 2 * kPixel) << n;
    }
}

TEST(Duplicating, ACopyAfterADatumRunsAtItsPlace) {
    Workstation ws{GridPart()};
    ws.StandAt(1.0_mm, 2.0_mm);
    const CItem& origin = ws.TeachToolAt(ToolType::Circle, GridHole(0, 1));
    ws.TeachToolAt(ToolType::Circle, GridHole(2, 1));
    // Empties the list of sources first, so that the datum rests on the one step named next.
    ws.engine.ClearNameArray();
    ws.engine.AddActiveToTeach(origin.m_strName);
    ASSERT_TRUE(ws.engine.GetFeature(StepKind::Zero)->EndTeach(true));
    ws.TeachCircleAt(GridHole(1, 1));
    // Its hit is an internal item whose number is below the datum's line.
    ws.TeachCircleAt(GridHole(0, 0));
    ASSERT_EQ(ws.engine.GetTotal(), 5);
    ws.engine.AddSelection(4);
    // One column and one row still make one copy, set off by the offset: the total goes from 5 to
    // 6. The copy lands on GridHole(1, 0), a real hole that the run can measure.
    ASSERT_TRUE(
        ws.engine.DuplicateGroups({.columns = 1, .rows = 1, .offset = CDPoint{kPitchX, 0, 0}}));
    ASSERT_EQ(ws.engine.GetTotal(), 6);

    ws.StandAt(0.0, 0.0);
    ASSERT_TRUE(ws.Run()) << testing::PrintToString(ws.desktop.TakeMessages());
    const CItem& source = *ws.engine.GetItem(4);
    const CItem& copy = *ws.engine.GetItem(5);
    EXPECT_NEAR(copy.m_dValue[0], kHoleDiameter, 2 * kPixel);
    // Only the difference between copy and source is checked, so the place of the datum's origin
    // does not matter.
    EXPECT_NEAR(copy.m_dPoint[0] - source.m_dPoint[0], kPitchX, kPixel);
    EXPECT_NEAR(copy.m_dPoint[1] - source.m_dPoint[1], 0, kPixel);
}

TEST(Duplicating, ACopiedHitMovesByTheOffsetInTheFrameOfItsStep) {
    Workstation ws{GridPart()};
    ws.StandAt(1.0_mm, 2.0_mm);
    // Two datums, each from a hole of its own.
    for (const PartPoint hole : {GridHole(0, 1), GridHole(2, 1)}) {
        const CItem& origin = ws.TeachToolAt(ToolType::Circle, hole);
        ws.engine.ClearNameArray();
        ws.engine.AddActiveToTeach(origin.m_strName);
        ASSERT_TRUE(ws.engine.GetFeature(StepKind::Zero)->EndTeach(true));
    }
    // The circle stands after the second datum, but its hit is the first internal item, so the
    // copy's hit gets a number that, read as a line, stands within the first.
    ws.TeachCircleAt(GridHole(0, 0));
    ASSERT_EQ(ws.engine.GetTotal(), 5);
    ASSERT_EQ(ws.engine.GetTeachItems().GetCount(), 1);
    ws.engine.AddSelection(4);
    ASSERT_TRUE(
        ws.engine.DuplicateGroups({.columns = 1, .rows = 1, .offset = CDPoint{kPitchX, 0, 0}}));
    ASSERT_EQ(ws.engine.GetTotal(), 6);

    // Hits are not steps with a line of their own; they are looked up by the name that the step
    // keeps in m_arrName.
    const CItem* hit = ws.engine.GetTeachItem(ws.engine.GetItem(4)->m_arrName.at(0));
    const CItem* copied = ws.engine.GetTeachItem(ws.engine.GetItem(5)->m_arrName.at(0));
    ASSERT_TRUE(hit && copied);
    // The copy needs a hit of its own, or the offsets below would compare one item with itself.
    ASSERT_NE(hit, copied);
    CDPoint from;
    from.GetScale(*hit);
    CDPoint to;
    to.GetScale(*copied);
    // No run comes between, so this is the stored point as the duplication wrote it, and the
    // tolerance can be far below a pixel.
    EXPECT_NEAR(to.x - from.x, kPitchX, 1e-9);
    EXPECT_NEAR(to.y - from.y, 0, 1e-9);
    EXPECT_NEAR(to.z - from.z, 0, 1e-9);
}

// Switch 1 counts the source's number on, 2 puts the copy's place in the row before the source's
// name and 3 puts it behind. The source is place 1, so the first copy carries a 2.
TEST(Duplicating, NamesCopiesByTheGridNameSwitch) {
    const struct {
        int gridName;
        std::vector<std::string> names;
    } cases[] = {
        {1, {"Circle1", "Circle2", "Circle3"}},
        {2, {"Circle1", "2-Circle1", "3-Circle1"}},
        {3, {"Circle1", "Circle1-2", "Circle1-3"}},
    };
    for (const auto& c : cases) {
        // Each case needs a fresh program, since the copies of the one before would take up names.
        Workstation ws{GridPart()};
        ws.TeachCircleAt(GridHole(0, 0));
        ws.engine.SelectAll();
        ws.Control().gridName = c.gridName;
        ASSERT_TRUE(
            ws.engine.DuplicateGroups({.columns = 3, .rows = 1, .offset = CDPoint{kPitchX, 0, 0}}));
        EXPECT_EQ(ws.StepNames(), c.names) << c.gridName;
    }
}

TEST(Duplicating, ASingleCopyOrNoneWhenOneCountIsZero) {
    Workstation ws{GridPart()};
    ws.TeachCircleAt(GridHole(0, 0));
    ws.engine.SelectAll();
    // Both counts at zero still give one copy at the offset, the same as one by one.
    ASSERT_TRUE(
        ws.engine.DuplicateGroups({.columns = 0, .rows = 0, .offset = CDPoint{kPitchX, 0, 0}}));
    ASSERT_EQ(ws.engine.GetTotal(), 2);
    EXPECT_NEAR(ws.engine.GetItem(1)->m_dPoint[0] - ws.engine.GetItem(0)->m_dPoint[0], kPitchX,
                1e-9);
    // With one count at zero and the other not, the call succeeds but adds nothing.
    ASSERT_TRUE(
        ws.engine.DuplicateGroups({.columns = 3, .rows = 0, .offset = CDPoint{kPitchX, 0, 0}}));
    EXPECT_EQ(ws.engine.GetTotal(), 2);
}

// Four holes on a bolt circle around a centre hole, where the program starts and so the base
// frame has its origin.
constexpr double kBoltRadius = 8.0_mm;

// Quarter turns counted anticlockwise from the X axis: 8, 0, then 0, 8, then -8, 0 and 0, -8 mm.
PartPoint BoltHole(int n) {
    const double angle = n * std::numbers::pi / 2;
    return {kBoltRadius * std::cos(angle), kBoltRadius * std::sin(angle)};
}

Part BoltPart() {
    Part part = Part{}.Plate({0, 0}, 22.0_mm, 22.0_mm).Hole({0, 0}, 4.0_mm);
    for (int n = 0; n < 4; ++n)
        part = part.Hole(BoltHole(n), kHoleDiameter);
    return part;
}

TEST(Duplicating, ARingTurnsToolStepsAndTheFeaturesOnThemFollow) {
    Workstation ws{BoltPart()};
    ws.TeachToolAt(ToolType::Circle, {0, 0});
    CItem& tool = ws.TeachToolAt(ToolType::Circle, BoltHole(0));
    CTool& record = *ws.engine.GetTool(tool.m_dwTool);
    // Close to the wrap on purpose: directions count eight to a full turn, so 90 degrees add 2,
    // and 7 + 2 comes out as 1.
    record.m_dDirection = 7.0;
    ws.engine.ClearNameArray();
    ws.engine.AddActiveToTeach(tool.m_strName);
    // A feature that rests on the tool step by name, so copying has to point it at the copied
    // tool.
    ASSERT_TRUE(ws.engine.GetFeature(StepKind::MeasureCircle)->EndTeach(true));
    ASSERT_EQ(ws.engine.GetTotal(), 3);

    ws.engine.AddSelection(1);
    ws.engine.AddSelection(2);
    // For a ring, columns is the number of copies without the source, and the offset's X is the
    // angle between neighbours in degrees. Three copies of two steps bring the total from 3 to 9.
    ASSERT_TRUE(ws.engine.DuplicateGroups({.pattern = DuplicateLayout::Pattern::Ring,
                                           .columns = 3,
                                           .rows = 0,
                                           .offset = CDPoint{90, 0, 0}}));
    ASSERT_EQ(ws.engine.GetTotal(), 9);
    const double directions[] = {7.0, 1.0, 3.0, 5.0};
    for (int n = 0; n < 4; ++n) {
        const CItem& copy = *ws.engine.GetItem(1 + 2 * n);
        const CItem& measure = *ws.engine.GetItem(2 + 2 * n);
        EXPECT_EQ(copy.m_wKind, StepKind::Tool);
        EXPECT_THAT(measure.m_arrName, ElementsAre(copy.m_strName)) << n;
        EXPECT_NEAR(ws.engine.GetTool(copy.m_dwTool)->m_dDirection, directions[n], 1e-9) << n;
    }

    ws.StandAt(3.0_mm, -2.0_mm);
    ASSERT_TRUE(ws.Run()) << testing::PrintToString(ws.desktop.TakeMessages());
    for (int n = 0; n < 4; ++n) {
        const CItem& copy = *ws.engine.GetItem(1 + 2 * n);
        EXPECT_NEAR(copy.m_dPoint[0], BoltHole(n).x, kPixel) << n;
        EXPECT_NEAR(copy.m_dPoint[1], BoltHole(n).y, kPixel) << n;
    }
}

TEST(Duplicating, AnImageCopyMovesTheToolTheWayTheImageShowsIt) {
    // A second hole beside the first, within one view.
    const PartPoint first{10.0_mm, -6.0_mm};
    const PartPoint second{first.x + 0.5_mm, first.y - 0.3_mm};
    Workstation ws{Part{}.Plate(first, 12.0_mm, 12.0_mm).Hole(first, 0.6_mm).Hole(second, 0.6_mm)};
    const CItem& tool = ws.TeachToolAt(ToolType::Circle, first);
    // Taken by value, to hold the point and tool number from before the duplication.
    const CItem source = tool;
    ws.engine.SelectAll();

    // The operator puts the tool over the second hole, which lies 30 pixels lower in the image:
    // image y points down.
    const auto [x, y] = ws.engine.GetImageCenter();
    ASSERT_TRUE(ws.engine.PlaceTool({{x + 50, y + 30}, ws.engine.GetToolSize(), 0.0}));
    ASSERT_TRUE(ws.engine.DuplicateSingle(DuplicateNaming::ByName));
    ASSERT_EQ(ws.engine.GetTotal(), 2);
    const CItem& copy = *ws.engine.GetItem(1);
    // The copy has a tool record of its own, so shifting it leaves the source's tool where it was.
    EXPECT_NE(copy.m_dwTool, source.m_dwTool);
    EXPECT_EQ(ws.engine.GetTool(copy.m_dwTool)->m_wX,
              ws.engine.GetTool(source.m_dwTool)->m_wX + 50);
    EXPECT_NEAR(copy.m_dPoint[0], source.m_dPoint[0] + 0.5_mm, 1e-9);
    // 30 pixels down in the image are 0.3 mm towards negative Y on the machine.
    EXPECT_NEAR(copy.m_dPoint[1], source.m_dPoint[1] - 0.3_mm, 1e-9);

    ws.StandAt(0.0, 0.0);
    ASSERT_TRUE(ws.Run()) << testing::PrintToString(ws.desktop.TakeMessages());
    EXPECT_NEAR(ws.engine.GetItem(1)->m_dPoint[0], second.x, kPixel);
    EXPECT_NEAR(ws.engine.GetItem(1)->m_dPoint[1], second.y, kPixel);
}

TEST(Duplicating, RefusesAToolCentreOutsideTheImage) {
    Workstation ws{GridPart()};
    const CItem source = ws.TeachToolAt(ToolType::Circle, GridHole(0, 0));
    const int x = ws.engine.GetTool(source.m_dwTool)->m_wX;
    const int width = ws.engine.ToolCamera().GetImageWidth();
    // Shifting by -x puts the centre at 0, which is refused, while the accepted copy below has its
    // centre exactly at the image width: the lower limit is excluded and the upper one included.
    EXPECT_FALSE(ws.engine.DuplicateTool(source, 0, CDPoint{-1.0 * x, 0, 0}, 0));
    EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre("Tool location is out of bound"));
    EXPECT_TRUE(ws.engine.DuplicateTool(source, 0, CDPoint{1.0 * (width - x), 0, 0}, 0));
    EXPECT_EQ(ws.engine.GetTool(ws.engine.GetItem(2)->m_dwTool)->m_wX, width);
}

using DuplicatingSteps = SketchProgram;

// A distance from a point before the block to one inside it grows as the copy moves away; a
// distance within the block does not.
TEST_F(DuplicatingSteps, ADistanceToAStepBeforeTheBlockGrowsByTheOffset) {
    // The offset is 3, 4. State 0 grows by its full length of 5, state 1 by the X part of 3 and
    // state 2 by the Y part of 4. Swapping the sources does not turn the growth into a loss.
    const struct {
        std::uint32_t state;
        std::vector<std::string> sources;
        double grown;
    } cases[] = {
        {0, {"Before", "Inside"}, 5.0},
        {1, {"Before", "Inside"}, 3.0},
        {2, {"Inside", "Before"}, 4.0},
        {0, {"Inside", "Also"}, 0.0},
    };
    for (const auto& c : cases) {
        // All the cases share one engine, so it is emptied first, from the end, where no later
        // step can depend on the one deleted.
        while (engine.GetTotal() > 0)
            engine.DeleteItem(engine.GetTotal() - 1);
        AddPoint("Before");
        AddPoint("Inside");
        AddPoint("Also");
        CItem& distance = Add(Sketch(StepKind::MeasureDistance, "Dist1", {}, c.sources));
        distance.m_dwState = c.state;
        distance.m_arrResult.resize(1);
        distance.m_arrResult[0].m_dActual = 10.0;
        distance.m_arrResult[0].m_dNominal = 9.5;
        Select({1, 2, 3});
        ASSERT_TRUE(engine.DuplicateGroups({.offset = CDPoint{3.0, 4.0, 0}}));
        ASSERT_EQ(engine.GetTotal(), 7);
        const CItem& copy = *engine.GetItem(6);
        ASSERT_EQ(copy.m_arrResult.size(), 1u);
        EXPECT_DOUBLE_EQ(copy.m_arrResult[0].m_dActual, 10.0 + c.grown) << c.state;
        // The nominal value grows along with the actual one, so their difference of 0.5 is kept.
        EXPECT_DOUBLE_EQ(copy.m_arrResult[0].m_dNominal, 9.5 + c.grown) << c.state;
        EXPECT_EQ(copy.m_arrResult[0].m_strName, copy.m_strName);
    }
}

// Copies named after their source take its letters up to the first digit and count on from the
// number that follows.
TEST_F(DuplicatingSteps, CopiesNamedByNameCountOnFromTheSourcesNumber) {
    for (const char* name : {"Circle12", "Line", "P3a", "7x"})
        AddPoint(name);
    // Not selected; it is there to occupy a name that the copies of "P3a" would reach.
    AddPoint("P4");
    Select({0, 1, 2, 3});
    ws.Control().gridName = 1;
    ASSERT_TRUE(engine.DuplicateGroups({.columns = 3, .offset = CDPoint{1.0, 0, 0}}));
    // Counting begins at the source's own number and skips names in use: Circle12 is taken, so 13
    // follows, while P3 is free because the source is called P3a, and the next copy passes over P4
    // to P5. A name without digits starts at 1.
    EXPECT_THAT(ws.StepNames(), ElementsAre("Circle12", "Line", "P3a", "7x", "P4", "Circle13",
                                            "Line1", "P3", "7", "Circle14", "Line2", "P5", "8"));
}

}  // namespace
}  // namespace kep
