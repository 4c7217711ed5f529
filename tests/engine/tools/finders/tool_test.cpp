/*
 * Checks how an array of tools loads, saves, copies and removes its entries. AppendRecord and
 * TwoTools lay out archive bytes by hand for a given schema; Load runs them through
 * CToolArray::Serialize, and Saved runs the same function in the storing direction. The hand-made
 * bytes serve as input and also as the expected result of saving, so a change of the stored format
 * must be matched in those two helpers. The last tests work in memory, on positions about the
 * image centre and on the independence of a copied array.
 */
#include <gtest/gtest.h>

#include <limits>
#include <utility>

#include "engine/tools/finders/tool_array.h"
#include "platform/archive/archive_file.h"
#include "tests/kit/platform/hand_bytes.h"

namespace kep {
namespace {

// Appends one tool's fields in stored order. Neighbouring fields get different values, so that two
// swapped ones show up against the expected ToolFields.
void AppendRecord(HandBytes& file, int schema, std::uint32_t number,
                  const Rect& region = {1, 2, 3, 4}) {
    file.U16(2);
    // The number takes 32 bits from schema 3 on and 16 before; the wrong width would shift every
    // field behind it.
    schema >= 3 ? file.U32(number) : file.U16(number);
    // The vertical size comes before the horizontal one: 60 loads as m_wSizeY and 40 as m_wSizeX.
    file.U16(310).U16(250).U16(60).U16(40).U16(7).F64(1.5);
    file.F64(11).F64(12).F64(13).F64(21).F64(22).F64(23).F64(5).F64(9.5).U16(10).U16(40);
    file.F64(0.5).F64(6).U16(0x0410).U16(0b0'10'11'110'00'01'11'10).U16(99).U16(0x0803).U16(4);
    file.U16(0x0201).U16(6).I32(region.left).I32(region.top).I32(region.right).I32(region.bottom);
    // Schema 1 ends without the offsets, so they load as zero.
    if (schema >= 2)
        file.I32(-10).I32(20);
}

/// The tools 9 and 7, in that order; the second with that inner region.
Bytes TwoTools(int schema, const Rect& region = {1, 2, 3, 4}) {
    HandBytes file;
    // The count of 2 closes the head. Each tool follows as key, class tag and record, the key
    // being text from schema 3 on and a 16-bit number before.
    file.U16(schema).Zeros(16).U16(2);
    (schema >= 3 ? file.Str("9") : file.U16(9)).NewClass("CTool", 1);
    AppendRecord(file, schema, 9);
    (schema >= 3 ? file.Str("7") : file.U16(7)).KnownClass(1);
    // The second tool refers back to the class by the index 1 that the first one introduced. Only
    // this record takes the caller's region.
    AppendRecord(file, schema, 7, region);
    return file.bytes;
}

LoadResult Load(std::span<const std::uint8_t> bytes, CToolArray& tools) {
    return LoadArchive(bytes, [&](Archive& ar) { tools.Serialize(ar); });
}

// Takes the array by value, so storing works on a copy and leaves the caller's array alone.
Bytes Saved(CToolArray tools) {
    Archive ar = Archive::ForStoring();
    tools.Serialize(ar);
    return ar.Stored();
}

TEST(ToolRecords, LoadFromEverySchema) {
    for (const int schema : {1, 2, 3}) {
        CToolArray tools;
        ASSERT_EQ(Load(TwoTools(schema), tools), LoadResult::Loaded) << schema;
        ASSERT_TRUE(tools.IfExist(7));
        const ToolFields expected{.m_wType = ToolType::Circle,
                                  .m_dwNumber = 7,
                                  .m_lOffsetX = schema >= 2 ? -10 : 0,
                                  .m_lOffsetY = schema >= 2 ? 20 : 0,
                                  .m_wX = 310,
                                  .m_wY = 250,
                                  .m_wSizeY = 60,
                                  .m_wSizeX = 40,
                                  .m_wPole = 7,
                                  .m_dDirection = 1.5,
                                  .m_rcROI = {1, 2, 3, 4},
                                  .m_dCenterX = 11,
                                  .m_dCenterY = 12,
                                  .m_dCenterZ = 13,
                                  .m_dResult1 = 21,
                                  .m_dResult2 = 22,
                                  .m_dResult3 = 23,
                                  .m_dOutlier = 5,
                                  .m_dStartAngle = 0.5,
                                  .m_dEndAngle = 6,
                                  .m_dThreshold = 9.5,
                                  .m_wFixThreshold = 10,
                                  .m_wRelThreshold = 40,
                                  .m_wRank = 0x0803,
                                  .m_wInterval = 4,
                                  .m_wContrast = 0x0201,
                                  .m_wColor = 6,
                                  .m_wFlags = 0x0410,
                                  .m_wMode = 0x5E1E,
                                  .m_wAux = 99};
        EXPECT_EQ(*tools.Lookup(7), expected) << schema;
    }
}

// Image pixels, and as far beyond the picture as a drag reaches: what lies farther, as in a
// damaged record, comes in at that reach.
TEST(ToolRecords, KeepTheirInnerRegionWithinTheReachOfAnImage) {
    constexpr int kMost = std::numeric_limits<int>::max();
    const std::pair<Rect, Rect> cases[] = {
        {{-20, 5, 65535, 300}, {-20, 5, 65535, 300}},
        {{-kMost, -70000, 70000, kMost}, {-65535, -65535, 65535, 65535}},
    };
    // Each side is limited by itself: -70000 comes in as -65535, while a stored 65535 already lies
    // on the limit and stays.
    for (const auto& [stored, loaded] : cases) {
        CToolArray tools;
        ASSERT_EQ(Load(TwoTools(3, stored), tools), LoadResult::Loaded);
        EXPECT_EQ(tools.Lookup(7)->m_rcROI, loaded);
    }
}

TEST(ToolRecords, ReadTheirOptionsFromTheStoredBits) {
    CToolArray tools;
    Load(TwoTools(3), tools);
    CTool& tool = *tools.Lookup(9);
    EXPECT_EQ(tool.GetPolarity(), Polarity::Falling);
    EXPECT_EQ(tool.GetNoiseFilter(), NoiseFilter::Mean7);
    EXPECT_EQ(tool.GetCircle(), CircleFit::Inner);
    EXPECT_EQ(tool.GetEdgeType(), EdgeType::TwoStage);
    EXPECT_EQ(tool.GetFocusType(), FocusType::Laser);
    EXPECT_EQ(tool.GetMultipLine(), 2);
    EXPECT_EQ(tool.GetRank(), (BytePair{3, 8}));
    EXPECT_TRUE(tool.GetFlag(ToolFlag::ScanSign) && tool.GetFlag(ToolFlag::InView));

    tool.SetEdgeType(AreaShape::Disc);
    // Only the three-bit group of the edge type changes, from 110 to 001; the other options packed
    // into the same word must survive.
    EXPECT_EQ(tool.m_wMode, 0b0'10'11'001'00'01'11'10);
}

TEST(ToolRecords, SaveInTheNewestSchemaAndInTheOrderLoaded) {
    // Schema 1 is left out because its offsets load as 0, which would not save as the -10 and 20
    // in TwoTools(3).
    for (const int schema : {2, 3}) {
        CToolArray tools;
        Load(TwoTools(schema), tools);
        EXPECT_EQ(Saved(tools), TwoTools(3));
    }
}

TEST(ToolRecords, AreRefusedWhenCutShort) {
    const Bytes file = TwoTools(3);
    // Runs through every proper prefix, from no bytes to one short of the whole, with a fresh
    // array each time.
    for (std::size_t length = 0; length < file.size(); ++length) {
        CToolArray tools;
        EXPECT_EQ(Load(std::span{file}.first(length), tools), LoadResult::Damaged) << length;
    }
}

TEST(ToolRecords, KeepTheirPlaceAboutTheImageCentreThroughACopy) {
    CTool taught;
    taught.SetPos({330, 200});
    // The centre is (320, 240), so the tool lies 10 to the right of it and 40 above.
    taught.UpdateOffsets({640, 480});
    taught.m_corners = {{1, 2}};
    taught.m_strName = "Tool1";

    CToolArray tools;
    CTool& filed = tools.SetAt(5, {});
    filed = taught;
    // Half of 1281 counts as 640, so the same offsets give (640 + 10, 480 - 40).
    tools.UpdatePositions(1281, 960);
    EXPECT_EQ(filed.GetPos(), (Point{650, 440}));
    EXPECT_EQ(filed.m_corners, taught.m_corners);
    EXPECT_EQ(filed.m_strName, "");
}

TEST(ToolRecords, AreRemovedByNumberFromOneCopyOnly) {
    CToolArray tools;
    for (const std::uint32_t number : {0, 1, 2})
        tools.SetAt(number, {});
    const CToolArray backup = tools;
    // Of these only 1 goes: tool 0 stays although its removal is asked for, and 8 was never filed.
    // Two tools remain.
    for (const std::uint32_t number : {0, 1, 8})
        tools.RemoveKey(number);
    EXPECT_TRUE(tools.IfExist(0) && !tools.IfExist(1) && tools.IfExist(2));
    EXPECT_EQ(tools.size(), 2u);
    EXPECT_NE(backup.Lookup(1), nullptr);
    // The copy holds tools of its own, so the same number leads to different objects.
    EXPECT_NE(backup.Lookup(2), tools.Lookup(2));
}

}  // namespace
}  // namespace kep
