/*
 * Checks how a LoopFacet steps through counted, nested, file and pattern loops. A loop is opened
 * with its start line and closed with its end; each GetLoopOffset call then moves the innermost
 * loop on by one pass and gives the line to return to and the offset to apply. The first pass has
 * already run by then, so a loop of n passes yields n - 1 offsets.
 */
#include "engine/core/loops/loop_facet.h"
#include "engine/core/records/run_records.h"

#include <gmock/gmock.h>

namespace kep {
namespace {

using testing::ElementsAre;

TEST(Loops, ACountedLoopRunsItsCountOfPasses) {
    LoopFacet loops;
    loops.AddStartLoop(4);
    ASSERT_TRUE(loops.AddEndLoop(9, 3, {1.5, 0, -0.25}));

    std::vector<LoopOffset> offsets;
    // Three passes give two offsets, once and twice the step: 1.5 and then 3 in the first value.
    while (!loops.IfLastLoopDone()) {
        const LoopPass pass = loops.GetLoopOffset().value();
        EXPECT_EQ(pass.line, 4);
        offsets.push_back(pass.offset);
    }
    EXPECT_THAT(offsets, ElementsAre(LoopOffset{1.5, 0, -0.25}, LoopOffset{3, 0, -0.5}));
    EXPECT_EQ(loops.GetLoopNumber().count, 3);
    EXPECT_EQ(loops.GetLoopNumber().current, 3);
}

TEST(Loops, ACountOfZeroNeverEnds) {
    LoopFacet loops;
    loops.AddStartLoop(0);
    loops.AddEndLoop(1, 0, {});
    loops.GetLoopOffset();
    EXPECT_FALSE(loops.IfLastLoopDone());
    // A count of 0 is held as -1, meaning without end.
    EXPECT_EQ(loops.GetLoopNumber().count, -1);
}

TEST(Loops, NestedLoopsAddTheirOffsets) {
    LoopFacet loops;
    loops.AddStartLoop(1);
    loops.AddEndLoop(8, 5, {10, 0, 0});
    loops.SetLoopFlag(true);
    loops.GetLoopOffset();
    // The new loop is number 1, counted from 0, and starts with a flag of its own; the outer flag
    // returns when it is removed.
    EXPECT_EQ(loops.AddStartLoop(3), 1);
    EXPECT_FALSE(loops.GetLoopFlag());
    loops.AddEndLoop(6, 5, {0, 1, 0});
    loops.GetLoopOffset();

    // The outer loop is in pass 2 and adds 1 * 10, the inner one in pass 3 and adds 2 * 1.
    EXPECT_EQ(loops.GetLoopOffset()->offset, (LoopOffset{10, 2, 0}));
    EXPECT_EQ(loops.GetLoopString(), " (2, 3)");
    loops.RemoveLastLoop();
    EXPECT_TRUE(loops.GetLoopFlag());
    EXPECT_EQ(loops.GetLoopString(), " (2)");
}

TEST(Loops, NothingHappensOutsideALoop) {
    LoopFacet loops;
    loops.RemoveLastLoop();
    EXPECT_FALSE(loops.AddEndLoop(1, 2, {}));
    EXPECT_FALSE(loops.GetLoopOffset());
    EXPECT_FALSE(loops.IfLastLoopDone());
    EXPECT_EQ(loops.GetLoopString(), "");
}

TEST(Loops, AFileLoopAdvancesOnlyToAPointOfItsList) {
    LoopFacet loops;
    loops.AddStartLoop(2);
    loops.AddFileLoopPoint({1, 2, 3});
    loops.ChangeFileLoopPoint(0, {4, 5, 6});
    // A point beyond the list gives nothing and leaves the pass number alone.
    EXPECT_FALSE(loops.GetFileLoopPoint(1));
    EXPECT_EQ(loops.GetLoopNumber().current, 1);

    const LoopPass pass = loops.GetFileLoopPoint(0).value();
    EXPECT_EQ(pass.line, 2);
    EXPECT_EQ(pass.offset, (LoopOffset{4, 5, 6}));
    EXPECT_EQ(loops.GetLoopNumber().current, 2);
}

// The first cell is the pass run before the loop's end is reached.
TEST(Loops, ARectangularPatternVisitsEveryCellRowByRow) {
    LoopFacet loops;
    loops.AddStartLoop(0);
    // Three columns by two rows make six cells, five of them after the first pass. The third
    // spacing, 7, never shows in an offset.
    loops.AddPatternEndLoop(LoopPattern::Rectangle, 5, 3, 2, 0, {1, 10, 7});
    std::vector<LoopOffset> offsets;
    while (!loops.IfLastLoopDone())
        offsets.push_back(loops.GetLoopOffset()->offset);
    EXPECT_THAT(offsets, ElementsAre(LoopOffset{1, 0, 0}, LoopOffset{2, 0, 0}, LoopOffset{0, 10, 0},
                                     LoopOffset{1, 10, 0}, LoopOffset{2, 10, 0}));
}

TEST(Loops, ACircularPatternVisitsItsLastRowAndColumn) {
    LoopFacet loops;
    loops.AddStartLoop(0);
    // Every cell of the 2 x 2 grid has the circle's centre as a corner.
    loops.AddPatternEndLoop(LoopPattern::Circle, 5, 2, 2, 2, {1, 1, 0});
    std::vector<LoopOffset> offsets;
    // The walk may also be ended by the empty result instead of by asking for the last pass.
    while (const auto pass = loops.GetLoopOffset())
        offsets.push_back(pass->offset);
    EXPECT_THAT(offsets,
                ElementsAre(LoopOffset{1, 0, 0}, LoopOffset{0, 1, 0}, LoopOffset{1, 1, 0}));
}

TEST(Loops, ACircularPatternSkipsTheCellsOutsideItsCircleAndEnds) {
    LoopFacet loops;
    loops.AddStartLoop(0);
    // A cell is kept if one of its corners lies inside the circle of centre (5, 5) and radius 5.
    // In the first row, cell 2 has corner (3, 1), at 4 + 16 = 20 < 25, but cell 8 has at best (8,
    // 1), at 9 + 16 = 25.
    loops.AddPatternEndLoop(LoopPattern::Circle, 5, 11, 11, 10, {1, 1, 0});
    std::vector<double> firstRow;
    while (const auto pass = loops.GetLoopOffset()) {
        if (pass->offset[1] == 0)
            firstRow.push_back(pass->offset[0]);
    }
    // The corners (2, 1) and (8, 1) lie on the circle, not inside it.
    EXPECT_THAT(firstRow, ElementsAre(2, 3, 4, 5, 6, 7));
}

}  // namespace
}  // namespace kep
