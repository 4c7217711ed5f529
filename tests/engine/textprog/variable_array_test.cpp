/*
 * Checks a container of named variables through its lookups and its archive form. Names are tested
 * in memory first, then hand-built bytes go through Load, which fixes the file version before
 * reading. Byte layouts here are exact, so a changed field width or list order breaks these tests.
 */
#include "engine/textprog/variable_array.h"
#include "platform/archive/archive_file.h"
#include "tests/kit/platform/hand_bytes.h"

#include <gtest/gtest.h>

namespace kep {
namespace {

LoadResult Load(const Bytes& bytes, int fileVersion, CVariableArray& variables) {
    return LoadArchive(bytes, [&](Archive& ar) {
        // Must come before the read: versions 4 and 6 lay out the same container differently.
        ar.SetFileVersion(fileVersion);
        ar(variables);
    });
}

TEST(Variables, NamesAreBlindToCaseButNotToBlanks) {
    CVariableArray variables;
    variables.AddInt(" Längé ", 1);
    // Matches the first entry, so nothing is added and the value stays 1, not 2.
    variables.AddInt("LÄNGÉ", 2);
    EXPECT_EQ(variables.GetIntCount(), 1);
    EXPECT_FALSE(variables.LookupInt(" Längé "));

    // The trailing blank keeps this from matching, yet it is then found as "längé", behind the
    // older entry until that is deleted.
    variables.AddInt("längé ", 3);
    EXPECT_EQ(variables.GetIntCount(), 2);
    EXPECT_EQ(variables.GetInt("längé")->integer, 1);
    variables.DeleteInt("längé");
    EXPECT_EQ(variables.GetInt("längé")->integer, 3);
}

TEST(Variables, OneNameMayHaveSeveralKinds) {
    CVariableArray variables;
    variables.AddString("X", "text");
    variables.AddBool("X", 1);
    variables.AddInt("X", 5);
    EXPECT_EQ(variables.LookUp("x"), VariableKind::Integer);
    // LookUp reports the integer first, while Get hands back the string.
    EXPECT_EQ(variables.Get("x")->text, "text");

    double untouched = 9;
    variables.ChangeDouble("X", 1.5);
    EXPECT_FALSE(variables.GetDouble("X", untouched));
    EXPECT_EQ(untouched, 9);

    // The name comes from an entry that this very call removes; all three kinds must go.
    variables.Delete(variables.GetInt("X")->GetName());
    EXPECT_EQ(variables.Get("X"), nullptr);
}

TEST(Variables, SaveBackByteForByte) {
    HandBytes file;
    file.U16(5).U16(1).NewClass("CVariable", 1);
    file.U16(5).Str("N").U16(1).I32(-7).Zeros(24).Str("");
    // Two empty lists, then one point that refers back to the class named above.
    file.U16(0).U16(0).U16(1).KnownClass(1);
    file.U16(5).Str("P").U16(4).I32(0).F64(1).F64(2).F64(3).Str("");
    file.U16(1).KnownClass(1).U16(5).Str("S").U16(5).I32(0).Zeros(24).Str("lot 4");

    CVariableArray variables;
    ASSERT_EQ(Load(file.bytes, 6, variables), LoadResult::Loaded);
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(variables.GetPoint("p", x, y, z));
    EXPECT_EQ(z, 3);
    EXPECT_EQ(variables.GetString("s")->text, "lot 4");

    Archive archive = Archive::ForStoring();
    archive(variables);
    EXPECT_EQ(archive.Stored(), file.bytes);
}

TEST(Variables, OlderProgramsHaveNeitherVersionsNorStrings) {
    HandBytes file;
    file.U16(0).U16(1).NewClass("CVariable", 1).Str("D").U16(2).I32(0).F64(2.5).Zeros(16);
    file.U16(0).U16(0);

    CVariableArray variables;
    // Loading must drop this entry even though the file holds no string list.
    variables.AddString("Stale", "");
    ASSERT_EQ(Load(file.bytes, 4, variables), LoadResult::Loaded);
    EXPECT_EQ(variables.GetDouble("D")->x, 2.5);
    EXPECT_EQ(variables.GetStringCount(), 0);
}

TEST(Variables, AListWithAHoleIsDamaged) {
    CVariableArray variables;
    // One entry is promised but its tag is null; the eight zero bytes are the four other lists,
    // empty, so the data does not simply run out.
    EXPECT_EQ(Load(HandBytes{}.U16(5).U16(1).U16(0).Zeros(8).bytes, 6, variables),
              LoadResult::Damaged);
}

}  // namespace
}  // namespace kep
