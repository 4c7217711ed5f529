/*
 * Checks how image records are sorted and searched, first through plain functions and then through
 * the dialogs that show and edit them. Record 0 of a database is the layout that gives the fields
 * their titles, so the pictures are numbered from 1. Each dialog test queues a handler with
 * dialogs.Expect before DoModal, because DoModal returns only once the handler has closed the
 * window. What the user typed is then read back from the record or database the dialog was built
 * on, and the member values set before DoModal are the dialog's starting state.
 */
#include <gmock/gmock.h>

#include "app/imaging/image_database_dialogs.h"
#include "tests/kit/ui/clipping.h"
#include "tests/kit/ui/ui_test.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A layout of two text fields, Part and Lot, and records with the names and parts given.
CDataBaseI Records(std::initializer_list<std::pair<const char*, const char*>> entries) {
    // The fields are put into record 0 before the loop because the records get none of their own
    // here: SetData(0, part) relies on Add having given the new record the layout's fields. The
    // first entry becomes record 1.
    CDataBaseI database;
    CDataI& layout = *database.GetData(0);
    layout.Clear();
    layout.Add(0, "Part", "");
    layout.Add(0, "Lot", "");
    for (const auto& [name, part] : entries) {
        database.Add(name, std::string{"/pictures/"} + name);
        database.GetLastData()->SetData(0, part);
    }
    return database;
}

TEST(ImageRecordOrder, IgnoresCaseAndBlanksPutsPrefixesFirstAndEmptyNamesLast) {
    // The entries become records 1 to 5 in this order, and the expected lists hold those numbers,
    // not positions counted from 0.
    CDataBaseI database =
        Records({{"ABCD.bmp", "x"}, {"", "y"}, {" abc", "z"}, {"b.bmp", ""}, {"ABC", "w"}});
    // Sort key 0 is the file name and key n is data field n - 1. Key 1 is therefore Part, where w,
    // x, y, z belong to records 5, 1, 2, 3, and record 4 has nothing to sort by.
    const ImageRecordList byName = SortImageRecords(database, 0);
    // " abc" and "ABC" are equal keys and keep the database's order.
    EXPECT_THAT(byName.records, ElementsAre(3, 5, 1, 4, 2));
    // The keys run parallel to the record numbers and stay as they were entered: blanks and case
    // are ignored in comparing, not removed from the text.
    EXPECT_THAT(byName.keys, ElementsAre(" abc", "ABC", "ABCD.bmp", "b.bmp", ""));
    // Sorted by a data field, the record that leaves it empty is not listed; record 0 never is.
    EXPECT_THAT(SortImageRecords(database, 1).records, ElementsAre(5, 1, 2, 3));
}

TEST(ImageRecordSearch, PrefersAnEqualKeyToOneThatHoldsTheText) {
    CDataBaseI database = Records({{"gear10.bmp", "GEAR"}, {"gear.bmp", "shaft"}});
    int field = -1;
    // The key numbers are those of the sort, 0 for the file name, and the result is a record
    // number.
    EXPECT_EQ(FindImageRecord(database, "GEAR.BMP", 0, field), 2);
    // No name equals "ear1", so the search falls back on a key that contains it, gear10.bmp.
    EXPECT_EQ(FindImageRecord(database, "ear1", 0, field), 1);
    EXPECT_EQ(FindImageRecord(database, "Shaft", 1, field), 2);
    // No match gives -1, which cannot be mistaken for a record because 0 is the layout.
    EXPECT_EQ(FindImageRecord(database, "nut", 1, field), -1);
    // Over every field the first record with an equal key wins, and names its field.
    EXPECT_EQ(FindImageRecord(database, "gear", -1, field), 1);
    // The file name gear10.bmp of the same record also holds "gear" and comes earlier as key 0.
    // Getting 1 shows that the equal Part beat it.
    EXPECT_EQ(field, 1);
}

class ImageDatabaseDialogs : public UiTest {};

TEST_F(ImageDatabaseDialogs, InfoStoresOnlyTheFirstTenTextFields) {
    CDataI record{"a.bmp", "/pictures/a.bmp"};
    // Twelve fields are two more than the dialog shows. The second has type 1 instead of 0, which
    // makes it visible but not editable.
    for (int i = 0; i < 12; ++i)
        record.Add(i == 1 ? 1 : 0, "Title " + std::to_string(i + 1), "old");
    CImageInfoDlg dialog{record};
    dialogs.Expect([](WindowDriver& window) {
        EXPECT_EQ(window.Title(), "/pictures/a.bmp");
        EXPECT_TRUE(window.IsShown("Field10"));
        EXPECT_FALSE(window.IsEnabled("Field2"));
        EXPECT_THAT(LayoutFaults(window.Window()), IsEmpty());
        window.Screenshot("image_info");
        // The controls count from 1 and the record's data from 0, so Field10 ends up in
        // GetData(9). Field2 is skipped because it is disabled.
        for (int i = 1; i <= 10; ++i)
            if (i != 2)
                window.Type("Field" + std::to_string(i), "new");
        window.Ok();
    });
    ASSERT_TRUE(dialog.DoModal());
    // New values alone do not count as a change of layout; the flag is for titles and the number
    // of fields.
    EXPECT_FALSE(dialog.m_layoutChanged);
    EXPECT_EQ(record.GetData(0), "new");
    EXPECT_EQ(record.GetData(1), "old");  // not a text field
    EXPECT_EQ(record.GetData(9), "new");
    EXPECT_EQ(record.GetData(10), "old");  // beyond the ten shown
}

TEST_F(ImageDatabaseDialogs, CustomizeDropsTheLastFieldsAndRetitles) {
    CDataI record{"a.bmp", "/pictures/a.bmp"};
    record.Add(0, "Part", "P1");
    record.Add(0, "Lot", "L1");
    record.Add(0, "Note", "N1");
    CImageInfoDlg dialog{record};
    dialogs.Expect([this](WindowDriver& window) {
        // This handler has to be queued before the click on Customize, since the click opens a
        // second modal dialog inside the first.
        dialogs.Expect([](WindowDriver& customize) {
            customize.Type(Id::Total, "2");
            customize.Type(Id::Title, "Part No.");
            customize.Ok();
        });
        window.Click(Id::Customize);
        // The smaller total takes effect in the open info dialog at once, before its own OK.
        EXPECT_FALSE(window.IsShown("Field3"));
        window.Ok();
    });
    ASSERT_TRUE(dialog.DoModal());
    EXPECT_TRUE(dialog.m_layoutChanged);
    // Note goes together with its value, while P1 stays with the first field under its new title.
    ASSERT_EQ(record.GetSize(), 2);
    EXPECT_EQ(record.GetTitle(0), "Part No.");
    EXPECT_EQ(record.GetData(0), "P1");
    EXPECT_EQ(record.GetTitle(1), "Lot");
}

// The header dialog shows ten fields at the most; a bare OK there keeps a record's further ones.
TEST_F(ImageDatabaseDialogs, CustomizeKeepsTheFieldsBeyondTheTenItShows) {
    CDataI record{"a.bmp", "/pictures/a.bmp"};
    for (int i = 0; i < 12; ++i)
        record.Add(0, "Title " + std::to_string(i + 1), "value " + std::to_string(i + 1));
    CImageInfoDlg dialog{record};
    dialogs.Expect([this](WindowDriver& window) {
        dialogs.Expect([](WindowDriver& customize) {
            EXPECT_EQ(customize.TextOf(Id::Total), "10");
            customize.Ok();
        });
        window.Click(Id::Customize);
        window.Ok();
    });
    ASSERT_TRUE(dialog.DoModal());
    EXPECT_FALSE(dialog.m_layoutChanged);
    ASSERT_EQ(record.GetSize(), 12);
    EXPECT_EQ(record.GetTitle(11), "Title 12");
    EXPECT_EQ(record.GetData(11), "value 12");
}

TEST_F(ImageDatabaseDialogs, SearchShowsTheHitAndKeepsTheEditsOfTheRecordBefore) {
    CDataBaseI database = Records({{"b.bmp", "bolt"}, {"a.bmp", "axle"}});
    CImageSearchDlg dialog{database};
    // m_current is a record number, not a row of the list: record 1 is b.bmp, which the list
    // sorted by name shows second.
    dialog.m_current = 1;
    dialogs.Expect([](WindowDriver& window) {
        EXPECT_THAT(window.EntriesOf(Id::Field), ElementsAre("File Name", "Part", "Lot"));
        EXPECT_THAT(window.EntriesOf(Id::FileName), ElementsAre("a.bmp", "b.bmp"));
        EXPECT_EQ(window.TextOf("Field1"), "bolt");
        // This edit is still only typed when the search moves on to another record, so the move
        // itself has to store it in record 1.
        window.Type("Field2", "lot 7");
        window.Type("SearchText", "AXLE");
        window.Click(Id::SearchAll);
        // The hit lies in Part, so the dialog switches its sort field to Part and the list shows
        // parts instead of file names.
        EXPECT_EQ(window.TextOf(Id::Field), "Part");
        EXPECT_THAT(window.EntriesOf(Id::FileName), ElementsAre("axle", "bolt"));
        EXPECT_EQ(window.TextOf("Field1"), "axle");
        window.Screenshot("image_search");
        window.Ok();
    });
    ASSERT_TRUE(dialog.DoModal());
    EXPECT_EQ(dialog.m_current, 2);
    EXPECT_EQ(database.GetData(1)->GetData(1), "lot 7");
}

TEST_F(ImageDatabaseDialogs, AShorterListKeepsTheShownRecordAndSparesTheTemplate) {
    CDataBaseI database = Records({{"a.bmp", "axle"}, {"b.bmp", ""}, {"c.bmp", ""}});
    CImageSearchDlg dialog{database};
    // Record 3 has no Part, so sorting by that field leaves it without a row of its own in the
    // list.
    dialog.m_current = 3;
    dialogs.Expect([](WindowDriver& window) {
        window.Choose(Id::Field, 1);  // by Part: only a.bmp is listed
        EXPECT_THAT(window.EntriesOf(Id::FileName), ElementsAre("axle"));
        window.Type("Field2", "lot 3");
        window.Ok();
    });
    ASSERT_TRUE(dialog.DoModal());
    // The edit must follow the record shown, not the list's only row. Record 0 is checked as well
    // because text stored there would alter the layout.
    EXPECT_EQ(dialog.m_current, 3);
    EXPECT_EQ(database.GetData(3)->GetData(1), "lot 3");
    EXPECT_EQ(database.GetData(0)->GetData(0), "");
    EXPECT_EQ(database.GetData(0)->GetData(1), "");
}

TEST_F(ImageDatabaseDialogs, CancelPutsBackEveryRecord) {
    CDataBaseI database = Records({{"b.bmp", "bolt"}, {"a.bmp", "axle"}});
    CImageSearchDlg dialog{database};
    dialog.m_current = 1;
    dialogs.Expect([](WindowDriver& window) {
        window.Type("Field1", "changed");
        // Moving to a.bmp stores the first edit in record 1, so Cancel has two records to restore
        // and not just the one on show.
        window.Choose(Id::FileName, 0);  // a.bmp; b.bmp keeps the edit until Cancel
        EXPECT_EQ(window.TextOf("Field1"), "axle");
        window.Type("Field1", "changed too");
        window.Cancel();
    });
    EXPECT_FALSE(dialog.DoModal());
    EXPECT_EQ(database.GetData(1)->GetData(0), "bolt");
    EXPECT_EQ(database.GetData(2)->GetData(0), "axle");
}

}  // namespace
}  // namespace kep
