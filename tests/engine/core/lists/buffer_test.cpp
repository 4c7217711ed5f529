/*
 * Checks the numbered buffers of points and measurements that a BufferFacet holds. Buffers come
 * into being when something is added, and a number stands for a place in the list, so removing one
 * shifts those behind it. Entries are looked up by name, by index or by a walk that the facet
 * itself remembers between calls. Points can also be written out as text.
 */
#include "engine/core/lists/buffer_facet.h"
#include "engine/core/lists/buffer_set.h"
#include "tests/kit/platform/temp_installation.h"

#include <gtest/gtest.h>

namespace kep {
namespace {

CBufferPoint PointNamed(std::string name, double x, double y = 0, double z = 0) {
    return {.m_strName = std::move(name), .x = x, .y = y, .z = z};
}

TEST(Buffers, AreCreatedOnDemandAndRenumberedOnRemoval) {
    BufferFacet buffers;
    EXPECT_EQ(buffers.GetPointBufferSize(5), 0);
    buffers.ClearPointBuffer(false, 5);
    EXPECT_FALSE(buffers.DeletePointBuffer("P", 5));
    EXPECT_FALSE(buffers.IfPointBufferCreated());

    // Adding to buffer 2 also creates 0 and 1. Removing buffer 0 then makes the old buffer 2
    // number 1, with its point.
    buffers.AddPointBuffer(PointNamed("P", 1), 2, false);
    EXPECT_EQ(buffers.GetPointBufferSize(-1), 3);
    buffers.ClearPointBuffer(true, 0);
    EXPECT_EQ(buffers.GetPointBufferSize(-1), 2);
    EXPECT_EQ(buffers.GetPointBufferSize(1), 1);

    // Clearing measurement buffer 3 creates 0 to 3, unlike the point buffer above, while merely
    // reading a huge number creates nothing.
    buffers.ClearMeasBuffer(false, 3);
    EXPECT_EQ(buffers.GetMeasBufferSize(-1), 4);
    EXPECT_EQ(buffers.GetMeasBuffer(0, 2'000'000'000), nullptr);
    EXPECT_EQ(buffers.GetMeasBufferSize(-1), 4);
}

TEST(Buffers, ReplacingChangesOnlyTheValuesOfTheFirstNamesake) {
    BufferFacet buffers;
    buffers.AddMeasBuffer({StepKind::MeasureCircle, "M", "first", 1.0, 1}, 0, true);
    buffers.AddMeasBuffer({StepKind::MeasureCircle, "M", "second", 2.0, 1}, 0, false);
    // With true, the first "M" takes the new numbers but keeps its kind and text. "m" matches no
    // name, as case counts, and is appended.
    buffers.AddMeasBuffer({StepKind::MeasureAngle, "M", "third", 3.0, 0}, 0, true);
    buffers.AddMeasBuffer({StepKind::MeasureAngle, "m", "fourth", 4.0, 0}, 0, true);

    ASSERT_EQ(buffers.GetMeasBufferSize(0), 3);
    EXPECT_EQ(*buffers.GetMeasBuffer(0, 0),
              (CBufferMeas{StepKind::MeasureCircle, "M", "first", 3.0, 0}));
    EXPECT_TRUE(buffers.DeleteMeasBuffer("M", 0));
    EXPECT_EQ(buffers.GetMeasBuffer(0, 0)->m_strText, "second");
}

TEST(Buffers, AWalkStaysInItsBufferAndSurvivesItsRemoval) {
    BufferFacet buffers;
    for (const double x : {1, 2, 3})
        buffers.AddPointBuffer(PointNamed("P", x), 1, false);
    EXPECT_EQ(buffers.EnumeratePointBuffer(true, 0), nullptr);
    EXPECT_EQ(buffers.EnumeratePointBuffer(true, 1)->x, 1);
    // Without a restart the buffer number is ignored: the walk goes on in buffer 1, and ends once
    // that is removed.
    EXPECT_EQ(buffers.EnumeratePointBuffer(false, 0)->x, 2);
    buffers.ClearPointBuffer(true, 1);
    EXPECT_EQ(buffers.EnumeratePointBuffer(false, 0), nullptr);
}

TEST(Buffers, PointsAreSavedAsText) {
    const TempFolder folder;
    BufferFacet buffers;
    buffers.AddPointBuffer(PointNamed("A", 1, 2, 3), 0, false);
    buffers.AddPointBuffer(PointNamed("B", 4.56789, -5, 0), 0, false);
    ASSERT_TRUE(buffers.SavePointBuffer(folder / "a.pts", 0));
    // Values are rounded to four decimals, 4.56789 to 4.5679, and names are left out.
    EXPECT_EQ(folder.Read("a.pts"),
              "2, 0\r\n1.0000, 2.0000, 3.0000\r\n4.5679, -5.0000, 0.0000\r\n");
    EXPECT_FALSE(buffers.SavePointBuffer(folder / "a.pts/b.pts", 0));
}

}  // namespace
}  // namespace kep
