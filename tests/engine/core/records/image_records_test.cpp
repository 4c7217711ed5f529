/*
 * Checks the image database, a list of records with titled, typed text fields, and the files it is
 * stored in. Record 0 of a new database is the header: records added by name and path get its
 * fields, and Customerize brings later changes of fields to the records already there. The first
 * image therefore has index 1. Files are compared byte for byte as well as read back, and one that
 * cannot be read leaves the records in memory as they were.
 */
#include "engine/core/records/image_records.h"

#include <gmock/gmock.h>

#include <regex>
#include <string>

#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

using namespace std::string_literals;

constexpr std::uint16_t kText = 0;
constexpr std::uint16_t kDate = 1;
constexpr std::uint16_t kTime = 2;

std::vector<std::string> Titles(CDataI& record) {
    std::vector<std::string> titles;
    for (int n = 0; n < record.GetSize(); ++n)
        titles.push_back(record.GetTitle(n));
    return titles;
}

TEST(ImageRecords, ANewDatabaseReadsBackAsItsHeader) {
    TempFolder folder;
    CDataBaseI written;
    ASSERT_TRUE(written.Save(folder / "images.db"));

    CDataBaseI read;
    // The record added here must vanish: Open replaces the list and does not append to it.
    read.Add("extra", "x.bmp");
    ASSERT_TRUE(read.Open(folder / "images.db"));
    EXPECT_FALSE(read.IfChanged());
    EXPECT_EQ(read.GetPath(), folder / "images.db");
    ASSERT_EQ(read.GetSize(), 1);
    CDataI& header = *read.GetData(0);
    EXPECT_THAT(Titles(header),
                testing::ElementsAre("User", "Date", "Time", "Part #.", "Serial #", "Comment"));
    const std::uint16_t types[] = {kText, kDate, kTime, kText, kText, kText};
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(header.GetType(n), types[n]);
}

TEST(ImageRecords, WritesTheDatabaseInTheArchiveLayout) {
    TempFolder folder;
    CDataBaseI base;
    // The header is cut to one field before Add, because a new record takes its fields from the
    // header as it then is.
    base.GetData(0)->ChangeSize(1);
    base.GetData(0)->SetTitle(0, "User");
    base.Add("N", "a.bmp");
    base.GetData(1)->SetData(0, "me");
    ASSERT_TRUE(base.Save(folder / "images.db"));

    // Each short string is a length byte and its text, and a record is path, name, then counted
    // lists of titles, texts and types. The s suffix keeps the zero bytes, and the literals are
    // split where a letter would otherwise be read as part of the escape, as in \x05 followed by
    // a.bmp.
    const std::string expected =
        "\x01\x00"s
        "\x02\x00"s  // version, two records
        "\xff\xff\x01\x00\x06\x00"s
        "CDataI"  // a new class, schema 1
        "\x01\x00"s
        "\x00"s
        "\x00"s  // version, no image path, no name
        "\x01\x00\x04"s
        "User"
        "\x01\x00\x00"s
        "\x01\x00\x00\x00"s
        "\x01\x80"s  // the same class again
        "\x01\x00"s
        "\x05"s
        "a.bmp"
        "\x01"s
        "N"
        "\x01\x00\x04"s
        "User"
        "\x01\x00\x02"s
        "me"
        "\x01\x00\x00\x00"s;
    EXPECT_EQ(folder.Read("images.db"), expected);
}

TEST(ImageRecords, FindsAnImageByFileNameOrPathWhateverTheCase) {
    CDataBaseI base;
    base.Add("first", "/data/shots/pic.bmp");
    base.Add("second", "C:\\shots\\other.BMP");
    // A failed search must leave the index alone, so it starts from a value that no record has.
    int index = -7;
    EXPECT_FALSE(base.SearchName("missing.bmp", index));
    EXPECT_EQ(index, -7);
    EXPECT_TRUE(base.SearchName("PIC.BMP", index));
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(base.SearchName("other.bmp", index));
    EXPECT_EQ(index, 2);
    EXPECT_TRUE(base.SearchPathA("/DATA/shots/Pic.bmp", index));
    EXPECT_EQ(index, 1);
    // The header has no image, so only an empty name finds it.
    EXPECT_TRUE(base.SearchName("", index));
    EXPECT_EQ(index, 0);
}

TEST(ImageRecords, SpreadsTheEditedFieldsToEveryRecordKeepingTheirTexts) {
    CDataBaseI base;
    base.Add("a", "a.bmp");
    base.Add("b", "b.bmp");
    base.GetData(1)->SetData(0, "ann");
    base.GetData(2)->SetData(5, "note");
    // Cleared here so that the flag checked below can only come from the edits that follow.
    base.SetChangeFlag(false);

    base.GetData(0)->Add(kDate, "Checked", "header text");
    base.Customerize(0);
    EXPECT_TRUE(base.IfChanged());
    for (int n : {1, 2}) {
        CDataI& record = *base.GetData(n);
        ASSERT_EQ(record.GetSize(), 7);
        EXPECT_EQ(record.GetTitle(6), "Checked");
        EXPECT_EQ(record.GetType(6), kDate);
        // The field arrives with its title and type but not with the header's own text.
        EXPECT_EQ(record.GetData(6), "");
    }
    EXPECT_EQ(base.GetData(1)->GetData(0), "ann");

    // Any record may be the model, and fewer fields drop the last ones.
    base.GetData(2)->ChangeSize(2);
    base.GetData(2)->SetTitle(1, "When");
    base.Customerize(2);
    EXPECT_THAT(Titles(*base.GetData(0)), testing::ElementsAre("User", "When"));
    EXPECT_EQ(base.GetData(1)->GetData(0), "ann");
    EXPECT_EQ(base.GetData(0)->GetData(1), "");
}

TEST(ImageRecords, FillsOnlyTheDateAndTimeFields) {
    CDataI record{"r", "r.bmp"};
    record.Add(kText, "User", "me");
    record.Add(kDate, "Date", "");
    record.Add(kTime, "Time", "");
    record.SetDateTime();
    EXPECT_EQ(record.GetData(0), "me");
    // The first two parts of the date have no leading zero, as in 1/2/2003, while each part of the
    // time has two digits.
    EXPECT_TRUE(std::regex_match(record.GetData(1), std::regex{R"([1-9]\d?/[1-9]\d?/\d{4})"}));
    EXPECT_TRUE(std::regex_match(record.GetData(2), std::regex{R"(\d\d:\d\d:\d\d)"}));
}

TEST(ImageRecords, IgnoresIndexesOutsideTheLists) {
    CDataBaseI base;
    base.SetChangeFlag(false);
    EXPECT_FALSE(base.Delete(-1));
    EXPECT_FALSE(base.Delete(base.GetSize()));
    EXPECT_FALSE(base.IfChanged());
    EXPECT_EQ(base.GetData(1), nullptr);

    CDataI& header = *base.GetData(0);
    // The header's six fields are 0 to 5. Writing to field 6 must not add one, and reading it
    // gives an empty text.
    header.SetTitle(6, "none");
    header.SetType(-1, kDate);
    EXPECT_EQ(header.GetSize(), 6);
    EXPECT_EQ(header.GetTitle(6), "");
    EXPECT_EQ(header.GetType(-1), 0);
    EXPECT_FALSE(header.Delete(6));
}

TEST(ImageRecords, ADatabaseWithoutHeaderAddsRecordsWithoutFields) {
    TempFolder folder;
    CDataBaseI empty;
    // Clear removes the header too, so the saved file holds no record and, once it is opened, Add
    // has no fields to copy.
    empty.Clear();
    ASSERT_TRUE(empty.Save(folder / "empty.db"));

    CDataBaseI base;
    ASSERT_TRUE(base.Open(folder / "empty.db"));
    EXPECT_EQ(base.GetSize(), 0);
    EXPECT_EQ(base.GetLastData(), nullptr);
    base.Add("n", "n.bmp");
    ASSERT_EQ(base.GetSize(), 1);
    EXPECT_EQ(base.GetData(0)->GetSize(), 0);
    EXPECT_EQ(base.GetData(0)->GetImagePath(), "n.bmp");
}

TEST(ImageRecords, AFileThatCannotBeReadWholeLeavesTheRecordsAsTheyWere) {
    TempFolder folder;
    CDataBaseI base;
    base.Add("kept", "kept.bmp");
    EXPECT_FALSE(base.Open(folder / "missing.db"));
    // The path is taken over even when opening fails; only the records are kept.
    EXPECT_EQ(base.GetPath(), folder / "missing.db");
    // Two records promised, one begun.
    EXPECT_FALSE(base.Open(folder.Write("cut.db", "\x01\x00\x02\x00\xff\xff\x01\x00"s)));
    ASSERT_EQ(base.GetSize(), 2);
    EXPECT_EQ(base.GetData(1)->GetName(), "kept");
    // A failed save must not clear the flag that Add set, or the unsaved record would count as
    // stored.
    EXPECT_FALSE(base.Save(folder / "no-such-folder" / "x.db"));
    EXPECT_TRUE(base.IfChanged());
}

TEST(ImageRecords, ARecordFileHoldsTheRecordAlone) {
    TempFolder folder;
    CDataI record{"Mine", "p.bmp"};
    record.Add(kTime, "T", "9");
    ASSERT_TRUE(record.Save(folder / "fields.rec"));
    // The layout is that of a record in a database, but without the record count and the class tag
    // in front.
    EXPECT_EQ(folder.Read("fields.rec"),
              "\x01\x00\x05"s
              "p.bmp"
              "\x04"s
              "Mine"
              "\x01\x00\x01"s
              "T"
              "\x01\x00\x01"s
              "9"
              "\x01\x00\x02\x00"s);
    CDataI read;
    ASSERT_TRUE(read.Open(folder / "fields.rec"));
    EXPECT_EQ(read.GetName(), "Mine");
    EXPECT_EQ(read.GetType(0), kTime);
    EXPECT_FALSE(read.Open(folder / "none.rec"));
}

// Every part of every record comes back as written: a title longer than a one-byte length, a type
// that means nothing to the program, an empty record, and the order of records and fields.
TEST(ImageRecords, EveryFieldOfEveryRecordReadsBackAsWritten) {
    TempFolder folder;
    CDataBaseI written;
    // Added before the first image record, so that the record gets this seventh field too.
    written.GetData(0)->Add(7, std::string(300, 'T'), "header default");
    written.Add("first", "C:\\shots\\a.bmp");
    written.GetData(1)->SetData(0, "Ann");
    // 70000 characters are more than a two-byte length can say, so this text needs a longer form
    // than the title does.
    written.GetData(1)->SetData(6, std::string(70000, 'd'));
    // A ready-made record is added as it is, without the header's fields.
    written.Add(std::make_unique<CDataI>("bare", ""));
    ASSERT_TRUE(written.Save(folder / "images.db"));

    CDataBaseI read;
    ASSERT_TRUE(read.Open(folder / "images.db"));
    ASSERT_EQ(read.GetSize(), 3);
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        CDataI& want = *written.GetData(r);
        CDataI& got = *read.GetData(r);
        EXPECT_EQ(got.GetName(), want.GetName());
        EXPECT_EQ(got.GetImagePath(), want.GetImagePath());
        ASSERT_EQ(got.GetSize(), want.GetSize());
        for (int n = 0; n < want.GetSize(); ++n) {
            EXPECT_EQ(got.GetType(n), want.GetType(n));
            EXPECT_EQ(got.GetTitle(n), want.GetTitle(n));
            EXPECT_EQ(got.GetData(n), want.GetData(n));
        }
    }
    // Fixed values are checked as well, since the loop would also pass if both sides had lost the
    // type.
    EXPECT_EQ(read.GetData(1)->GetType(6), 7);
    EXPECT_EQ(read.GetData(2)->GetSize(), 0);
}

// A record file cut short, or one of another class, is refused whole and the record stays.
TEST(ImageRecords, ADamagedRecordFileIsRefusedAndTheRecordKept) {
    TempFolder folder;
    CDataI source{"Mine", "p.bmp"};
    source.Add(kText, "User", "me");
    ASSERT_TRUE(source.Save(folder / "whole.rec"));
    const std::string bytes = folder.Read("whole.rec");
    CDataI record{"Kept", "k.bmp"};
    record.Add(kDate, "Date", "1/2/2003");
    // Every length short of the whole file is tried, from 0 up. The record is checked after each
    // one, since a partial read would show in its name, size or text.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        EXPECT_FALSE(record.Open(folder.Write("cut.rec", bytes.substr(0, cut)))) << cut;
        EXPECT_EQ(record.GetName(), "Kept");
        ASSERT_EQ(record.GetSize(), 1);
        EXPECT_EQ(record.GetData(0), "1/2/2003");
    }
    // Two titles, one text and two types: a record whose fields do not agree.
    const std::string disagreeing =
        "\x01\x00\x00\x00\x02\x00\x01"s
        "A\x01"s
        "B\x01\x00\x01"s
        "x\x02\x00\x00\x00\x00\x00"s;
    EXPECT_FALSE(record.Open(folder.Write("odd.rec", disagreeing)));
    EXPECT_EQ(record.GetName(), "Kept");
    EXPECT_EQ(record.GetData(0), "1/2/2003");

    CDataBaseI base;
    base.Add("kept", "kept.bmp");
    ASSERT_TRUE(base.Save(folder / "whole.db"));
    const std::string database = folder.Read("whole.db");
    for (std::size_t cut = 0; cut < database.size(); ++cut) {
        EXPECT_FALSE(base.Open(folder.Write("cut.db", database.substr(0, cut)))) << cut;
        // The two are the header and the kept record.
        EXPECT_EQ(base.GetSize(), 2);
    }
}

}  // namespace
}  // namespace kep
