/*
 * Checks the ten position groups of a PositionGroupFacet, the stored form of a single
 * PositionGroup, and the list of distinct values in a ValueFacet. A group has room for a fixed
 * number of positions, set by Init, and a separate count of those in use; most cases here turn on
 * the difference between the two. The archive tests compare exact bytes, so the order and width of
 * the stored fields are part of what is checked.
 */
#include "engine/core/lists/position_group_facet.h"
#include "engine/core/lists/position_groups.h"
#include "engine/core/lists/value_facet.h"
#include "platform/archive/archive_file.h"
#include "tests/kit/platform/hand_bytes.h"

#include <gtest/gtest.h>

namespace kep {
namespace {

TEST(PositionGroups, HoldNoMoreThanTheirLimitAndCloseTheirGaps) {
    PositionGroupFacet groups;
    ASSERT_TRUE(groups.InitPosObjGroup(4, 3));
    // The room is three, so the fourth position, x = 9, is dropped and deleting index 3 changes
    // nothing.
    for (const float x : {5, 3, 8, 9})
        groups.AddPosObjGroupItem(4, {.x = x, .y = -x});
    groups.DeletePosObjGroupItem(4, 3);
    EXPECT_EQ(groups.GetPosObjGroupTotalSize(), 3);

    groups.DeletePosObjGroupItem(4, 0);
    EXPECT_EQ(groups.GetPosObjGroupItem(4, 0)->x, 3);
    EXPECT_EQ(groups.GetPosObjGroupItem(4, 1)->x, 8);
    EXPECT_EQ(groups.GetPosObjGroupItem(4, 2), nullptr);

    groups.InitPosObjGroup(5, 1);
    // A group with a single position adds nothing to the extent: x = 100 is ignored and the range
    // stays 3 to 8.
    groups.AddPosObjGroupItem(5, {.x = 100});
    const auto [xMin, xMax, yMin, yMax] = groups.GetPosObjMinMax();
    EXPECT_EQ((std::array{xMin, xMax, yMin, yMax}), (std::array<float, 4>{3, 8, -8, -3}));

    // A size beyond the room is cut down to it, here 99 to 3, although just two positions were
    // left.
    groups.SetPosObjGroupSize(4, 99);
    EXPECT_EQ(groups.GetPosObjGroupSize(4), 3);
    EXPECT_EQ(groups.GetPosObjGroupItem(10, 0), nullptr);
}

TEST(PositionGroups, AreTakenByTheirTypeAndFreedWithTheirPositions) {
    PositionGroupFacet groups;
    groups.InitPosObjGroup(0, 5);
    // Group 0 already has room but still counts as available, since the type decides and not the
    // room.
    EXPECT_EQ(groups.GetAvailablePosObjGroup(), 0);
    for (int group = 0; group < 10; ++group)
        groups.SetPosObjGroupType(group, 7);
    EXPECT_EQ(groups.GetAvailablePosObjGroup(), -1);

    // Group 0, which was given room, loses its type; group 1 never had any and keeps type 7.
    groups.ClearAllPosObjGroup();
    EXPECT_EQ(groups.GetPosObjGroupType(0), -1);
    EXPECT_EQ(groups.GetPosObjGroupType(1), 7);
}

TEST(PositionGroups, RefuseStoredSizesThatCannotBe) {
    const auto load = [](int size, int limit) {
        PositionGroup group;
        // The 120 zero bytes are three positions of 40 bytes each, one integer and nine floats. A
        // size of 4 therefore runs out of data even with a limit of 10.
        const HandBytes file = HandBytes{}.Str("G").I32(7).I32(size).I32(limit).I32(0).Zeros(120);
        const LoadResult result = LoadArchive(file.bytes, [&](Archive& ar) { ar(group); });
        return result == LoadResult::Loaded ? group.Limit() : -1;
    };
    EXPECT_EQ(load(3, 10), 10);
    // A negative limit loads as no room at all, so -1 from the helper can only mean a refused
    // file.
    EXPECT_EQ(load(0, -4), 0);
    EXPECT_EQ(load(3, 2), -1);
    EXPECT_EQ(load(-1, 2), -1);
    EXPECT_EQ(load(4, 10), -1);
    EXPECT_EQ(load(0, 2'000'000'000), -1);
}

TEST(PositionGroups, StoreTheValuesOfTheirPositionsButNotTheirNames) {
    PositionGroup group;
    group.name = "G1";
    ASSERT_TRUE(group.Init(2));
    group.Add({42, 1, 2, 3, 4, 5, 6, 7, 8, 9, "Point1"});
    ASSERT_EQ(group.InUse().size(), 1U);
    // A copy takes the values and keeps its own name.
    EXPECT_EQ(group.InUse()[0], (CPosObj{42, 1, 2, 3, 4, 5, 6, 7, 8, 9, ""}));
    CPosObj named{.m_strName = "kept"};
    named.CopyFrom(group.InUse()[0]);
    EXPECT_EQ(named, (CPosObj{42, 1, 2, 3, 4, 5, 6, 7, 8, 9, "kept"}));

    // The name is set in place because Add drops it; without this the bytes could not show that
    // storing leaves it out.
    group.InUse()[0].m_strName = "Point1";
    Archive archive = Archive::ForStoring();
    archive(group);
    // The stored size is 1 and the limit 2, and just the position in use follows.
    HandBytes expected = HandBytes{}.Str("G1").I32(PositionGroup::kFree).I32(1).I32(2).I32(0);
    expected.I32(42);
    for (const float value : {1, 2, 3, 4, 5, 6, 7, 8, 9})
        expected.F32(value);
    EXPECT_EQ(archive.Stored(), expected.bytes);

    PositionGroup read;
    ASSERT_EQ(LoadArchive(expected.bytes, [&](Archive& ar) { ar(read); }), LoadResult::Loaded);
    ASSERT_EQ(read.InUse().size(), 1U);
    EXPECT_EQ(read.InUse()[0], (CPosObj{42, 1, 2, 3, 4, 5, 6, 7, 8, 9, ""}));
    EXPECT_EQ(read.name, "G1");
}

TEST(PositionGroups, HaveNoExtentWithoutAGroupOfTwoAndChangeOnlyWithinTheirRoom) {
    PositionGroupFacet groups;
    for (const int group : {0, 1}) {
        groups.InitPosObjGroup(group, 2);
        groups.AddPosObjGroupItem(group, {.x = 5.0F * group, .y = 1});
    }
    const auto [xMin, xMax, yMin, yMax] = groups.GetPosObjMinMax();
    // Two positions exist, but no group holds two, so the minimum stays above the maximum.
    EXPECT_EQ((std::array{xMin, xMax, yMin, yMax}),
              (std::array<float, 4>{1000, -1000, 1000, -1000}));

    groups.ChangePosObjGroupItem(0, 2, {.x = 7});
    // Index 1 lies within the room but beyond the count. The value is written, yet the count stays
    // at 1 and the item getter returns null.
    groups.ChangePosObjGroupItem(0, 1, {.x = 3});
    EXPECT_EQ(groups.GetPosObjGroupItem(0, 1), nullptr);
    EXPECT_EQ(groups.GetPosObjGroup(0)[1].x, 3);
    EXPECT_EQ(groups.GetPosObjGroupTotalSize(), 2);
}

TEST(Values, AreDistinctByLessThanTheirTolerance) {
    ValueFacet values;
    values.AddValue(1.0, 0, 0.01);
    values.AddValue(1.005, 1, 0.01);
    EXPECT_EQ(values.GetValueCount(), 1);
    // 1.005 was dropped as closer than 0.01 to 1.0, while 1.01 is just far enough.
    values.AddValue(1.01, 1, 0.01);
    ASSERT_EQ(values.GetValueCount(), 2);
    EXPECT_EQ(values.GetValue(1), 1.01);
    values.InitValues();
    EXPECT_EQ(values.GetValueCount(), 0);
}

TEST(Values, AreKeptOnlyWhileDistinctAndWhileThereIsRoom) {
    ValueFacet values;
    // Quarters and eighths are exact in binary, so 1.25 - 1.0 equals the tolerance exactly and
    // shows that an equal distance counts as distinct.
    values.AddValue(1.0, 0, 0.25);
    values.AddValue(1.125, 1, 0.25);
    values.AddValue(1.25, 2, 0.25);
    ASSERT_EQ(values.GetValueCount(), 2);
    // The index returned is the one passed in with the value, not its place in the list.
    EXPECT_EQ(values.GetValueIndex(1), 2);

    for (int i = 0; i < 200; ++i)
        values.AddValue(10 + i, i, 0.25);
    // Two values were held already, so 97 of the 200 fit.
    EXPECT_EQ(values.GetValueCount(), 99);
}

}  // namespace
}  // namespace kep
