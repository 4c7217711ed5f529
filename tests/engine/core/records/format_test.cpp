/*
 * Checks the defaults of a new set of output formats, and that a stored set of only three formats
 * loads, is filled up to eight and is written back with its own bytes unchanged. The stored bytes
 * are built by hand, so they fix the layout independently of the code that writes it.
 */
#include "engine/core/records/format.h"

#include "platform/archive/archive_file.h"
#include "tests/kit/platform/hand_bytes.h"

#include <gtest/gtest.h>

namespace kep {
namespace {

using enum OutputColumn;

std::vector<OutputColumn> Columns(const CFormat& format) {
    std::vector<OutputColumn> columns;
    for (std::size_t i = 0; i < format.GetOutputCount(); ++i)
        columns.push_back(format.GetOutput(i));
    return columns;
}

TEST(Format, ANewSetHasEightFormatsOfNameTypeAndActual) {
    const CFormatArray set;
    ASSERT_EQ(set.size(), 8U);
    const CFormat& print = set[FormatTarget::Print];
    EXPECT_EQ(Columns(print), (std::vector{Name, Type, Actual}));
    EXPECT_EQ(print.GetHeaderCount(), 0U);
    EXPECT_EQ(print.m_wDelimiter, Delimiter::Space);
    EXPECT_EQ(print.m_wColumnWidth, 10);
    EXPECT_EQ(print.m_wFixedLength, 1);
    EXPECT_EQ(print.m_strStartSection, "----- New Section -----");
    EXPECT_EQ(print.m_strDataPrefix, "*");

    CFormat format;
    // Placing an item at position 3 of an empty header fills positions 0 to 2 with FileName.
    format.AddHeader(3, HeaderItem::Lot);
    ASSERT_EQ(format.GetHeaderCount(), 4U);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(format.GetHeader(i), HeaderItem::FileName);
    EXPECT_EQ(format.GetHeader(3), HeaderItem::Lot);
}

TEST(Format, AFileOfThreeFormatsIsReadAndToppedUpToEight) {
    const auto layout = [](HandBytes bytes, std::uint16_t width, std::string_view prefix) {
        // The words are, in order, the delimiter (2 is Tab), the spare 7, the width, the fixed
        // length, two switches and the DDE properties. After the two strings come counted lists:
        // two header items, 7 and 8, then three columns, 0, 3 and 9.
        bytes.U16(2).U16(7).U16(width).U16(0).U16(1).U16(1).U16(3);
        bytes.Str("== lot ==").Str(prefix).U16(2).U16(7).U16(8).U16(3).U16(0).U16(3).U16(9);
        return bytes;
    };
    // The class name is stored with the first format; the next two refer back to it.
    HandBytes file = layout(HandBytes{}.U16(3).NewClass("CFormat", 1), 12, "#");
    file = layout(file.KnownClass(1), 5, "");
    file = layout(file.KnownClass(1), 20, "$");

    CFormatArray set;
    ASSERT_EQ(LoadArchive(file.bytes, [&](Archive& ar) { ar(set); }), LoadResult::Loaded);
    ASSERT_EQ(set.size(), 8U);
    const CFormat& dde = set[FormatTarget::Dde];
    EXPECT_EQ(dde.m_wDelimiter, Delimiter::Tab);
    EXPECT_EQ(dde.m_wSpare, 7);
    EXPECT_EQ(dde.m_wColumnWidth, 20);
    EXPECT_EQ(dde.m_wFixedLength, 0);
    EXPECT_EQ(dde.m_wItemTitle, 1);
    EXPECT_EQ(dde.m_wIncludeStatistic, 1);
    EXPECT_EQ(dde.GetDdeProperties(), DdeProperties::AfterResults);
    EXPECT_EQ(dde.m_strStartSection, "== lot ==");
    EXPECT_EQ(dde.m_strDataPrefix, "$");
    EXPECT_EQ(dde.m_arrHeader, (std::vector{HeaderItem::Lot, HeaderItem::Serial}));
    EXPECT_EQ(Columns(dde), (std::vector{Name, Actual, PassFail}));
    EXPECT_EQ(set[FormatTarget::File].m_strDataPrefix, "");
    // The five formats added in loading get Nominal and PassFail as well, unlike those of a new
    // set.
    for (const FormatTarget added : {FormatTarget{3}, FormatTarget{4}, FormatTarget::Screen,
                                     FormatTarget::FeatureTable, FormatTarget{7}})
        EXPECT_EQ(Columns(set[added]), (std::vector{Name, Type, Actual, Nominal, PassFail}));

    Archive saved = Archive::ForStoring();
    saved(set);
    CFormatArray again;
    // Emptied first, so that equality can come only from what was read.
    again.RemoveAll();
    ASSERT_EQ(LoadArchive(saved.Stored(), [&](Archive& ar) { ar(again); }), LoadResult::Loaded);
    EXPECT_EQ(again, set);
    // Written back byte for byte after the count, which is now eight.
    const Bytes& stored = saved.Stored();
    // The greater size also keeps the range compared below within the stored bytes.
    ASSERT_GT(stored.size(), file.bytes.size());
    EXPECT_EQ(stored[0], 8);
    EXPECT_EQ(Bytes(stored.begin() + 2, stored.begin() + std::ssize(file.bytes)),
              Bytes(file.bytes.begin() + 2, file.bytes.end()));
}

}  // namespace
}  // namespace kep
