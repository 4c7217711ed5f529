/*
 * Checks the run header window, the windows it opens to customize fields and to delete remembered
 * values, and the operator list file that keeps all this between uses. OK sends the shown values
 * to the engine's run header and updates the file, while Cancel does neither. Tests store a list
 * before opening the window where they need one, and afterwards read the file back instead of
 * relying on what the window showed.
 */
#include <gmock/gmock.h>

#include "app/rundialogs/operator_list.h"
#include "engine/core/control.h"
#include "engine/core/program/run_header.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::MatchesRegex;

class RunHeaderDialog : public ProgramTest {
protected:
    std::filesystem::path ListFile() const { return home / "Settings/operator.pst"; }

    // Reads the list back from disk. The total starts at -1, so a total that a test finds must
    // have come from the file and not from a default. EXPECT is used because a fatal ASSERT cannot
    // stand in a function that returns a value.
    OperatorList StoredList() const {
        OperatorList list;
        list.total = -1;
        EXPECT_EQ(ReadOperatorList(ListFile(), list), LoadResult::Loaded);
        return list;
    }

    void Store(const OperatorList& list) const {
        // The Settings folder may not exist yet, and writing the list would then fail.
        std::filesystem::create_directories(ListFile().parent_path());
        ASSERT_TRUE(WriteOperatorList(ListFile(), list));
    }

    static RunHeader& Header() { return Engine().GetRunHeader(); }
};

// A program that held no header values still gets those typed into the shown rows, so that they
// reach the run's output.
TEST_F(RunHeaderDialog, FirstUseRemembersEveryFieldAndGivesTheShownOnesToTheEngine) {
    Start();
    Engine().GetControl().showHeader = false;
    dialogs.Expect([](WindowDriver& window) {
        window.Screenshot("run_header_first_use");
        // The default list has nine fields; further rows exist in the window but stay hidden.
        EXPECT_TRUE(window.IsShown("Field 9"));
        EXPECT_FALSE(window.IsShown("Field 10"));
        EXPECT_EQ(window.TextOf("Field 1"), "");
        window.Type("Field 1", "Ann");
        window.SetChecked(Id::ShowAtStartRun);
        window.Ok();
    });
    Command(CommandId::ProgramProperties);

    // A shown row left blank still gives an empty string, so positions match the field numbers.
    // Hidden rows give nothing.
    EXPECT_THAT(Header().values, ElementsAre("Ann", "", "", "", "", "", "", "", ""))
        << "the nine shown rows";
    EXPECT_EQ(Header().names[0], "Operator");
    EXPECT_EQ(Header().names[8], "Comment 3");
    EXPECT_TRUE(Engine().GetControl().showHeader);
    const OperatorList stored = StoredList();
    EXPECT_EQ(stored.total, 9);
    EXPECT_EQ(stored.titles[0], "Operator");
    EXPECT_EQ(stored.titles[8], "Comment 3");
    EXPECT_EQ(stored.values[0], "Ann");
    EXPECT_THAT(stored.remembered[0], ElementsAre("Ann"));
    // A blank value is remembered like any other: each remaining field, hidden ones included,
    // holds one empty entry, not an empty list.
    for (std::size_t field = 1; field < OperatorList::kFields; ++field)
        EXPECT_THAT(stored.remembered[field], ElementsAre("")) << field;
}

TEST_F(RunHeaderDialog, CancelChangesNeitherTheEngineNorTheList) {
    Start();
    // Both the value and the flag start opposite to what the script enters, so a leak past Cancel
    // would show in either.
    Header().values = {"Bob"};
    Engine().GetControl().showHeader = true;
    dialogs.Expect([](WindowDriver& window) {
        window.Type("Field 1", "Carl");
        window.SetChecked(Id::ShowAtStartRun, false);
        window.Cancel();
    });
    Command(CommandId::ProgramProperties);
    EXPECT_THAT(Header().values, ElementsAre("Bob"));
    EXPECT_TRUE(Engine().GetControl().showHeader);
    EXPECT_FALSE(std::filesystem::exists(ListFile()));
}

TEST_F(RunHeaderDialog, AStoredValueIsShownAsStoredAndDatesAreStamped) {
    OperatorList list;
    list.total = 3;
    list.titles[1] = "Day";
    list.types[1] = HeaderField::Date;
    list.values = {"bo", "", "lot"};
    // Deliberately out of order. The window sorts them without regard to case, giving bob's,
    // BOBBY, Zed; a plain byte comparison would put BOBBY first and bob's last.
    list.remembered[0] = {"Zed", "BOBBY", "bob's"};
    list.remembered[2] = {"lot"};
    Store(list);
    Start();
    // These differ from the stored values to show that the list wins over what the engine already
    // holds.
    Header().values = {"engine", "", "values"};

    dialogs.Expect([](WindowDriver& window) {
        window.Screenshot("run_header_remembered");
        EXPECT_THAT(window.EntriesOf("Field 1"), ElementsAre("bob's", "BOBBY", "Zed"));
        EXPECT_EQ(window.TextOf("Field 1"), "bo") << "not a remembered value that it begins";
        // A date field is filled in by the window and locked, so the operator cannot change it.
        // The stored value was empty, so the date shown is not an old one.
        EXPECT_FALSE(window.IsEnabled("Field 2"));
        EXPECT_THAT(window.TextOf("Field 2"), MatchesRegex("[0-9]+/[0-9]+/[0-9]{4}"));
        EXPECT_FALSE(window.IsShown("Field 4"));
        window.Ok();
    });
    Command(CommandId::ProgramProperties);

    EXPECT_THAT(Header().values, ElementsAre("bo", MatchesRegex("[0-9]+/[0-9]+/[0-9]{4}"), "lot"));
    EXPECT_EQ(Header().names[1], "Day");
    EXPECT_EQ(Header().types[1], HeaderField::Date);
    // The file keeps the order of entry, with the new value last; the sorting is for display only.
    EXPECT_THAT(StoredList().remembered[0], ElementsAre("Zed", "BOBBY", "bob's", "bo"));
}

TEST_F(RunHeaderDialog, EveryOkKeepsThePickedValuesAndLetterCaseMakesANewEntry) {
    OperatorList list;
    list.values = {"Ann"};
    for (auto& remembered : list.remembered)
        remembered = {""};
    // This has to follow the loop, which gives every field, the first included, a single empty
    // entry.
    list.remembered[0] = {"Ann", "Bob"};
    Store(list);
    Start();

    dialogs.Expect([](WindowDriver& window) {
        window.Choose("Field 1", "Bob");
        window.Ok();
    });
    Command(CommandId::ProgramProperties);
    EXPECT_EQ(StoredList().values[0], "Bob") << "a picked value is kept without a new entry";
    EXPECT_THAT(StoredList().remembered[0], ElementsAre("Ann", "Bob"));

    dialogs.Expect([](WindowDriver& window) {
        EXPECT_EQ(window.TextOf("Field 1"), "Bob");
        // Differs from Ann only in case. Matching against remembered values respects case, unlike
        // the sorting, so a third entry appears.
        window.Type("Field 1", "ann");
        window.Ok();
    });
    Command(CommandId::ProgramProperties);
    EXPECT_THAT(StoredList().remembered[0], ElementsAre("Ann", "Bob", "ann"));
}

// A list that cannot be written is not reported, and what was typed still reaches the run.
TEST_F(RunHeaderDialog, AListThatCannotBeWrittenStillGivesTheValuesToTheEngine) {
    Start();
    std::filesystem::create_directories(ListFile());  // a folder where the file would go
    dialogs.Expect([](WindowDriver& window) {
        window.Type("Field 2", "PN-7");
        window.Ok();
    });
    Command(CommandId::ProgramProperties);
    // Fatal if there are too few values, since the next line reads the second one.
    ASSERT_GE(Header().values.size(), 2U);
    EXPECT_EQ(Header().values[1], "PN-7");
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());
}

TEST_F(RunHeaderDialog, CustomizeChoosesTheFieldsAndTheListKeepsThem) {
    Start();
    dialogs.Expect([this](WindowDriver& window) {
        // The inner script is queued just before the click that opens the customize window, while
        // the outer script is still running.
        dialogs.Expect([](WindowDriver& customize) {
            customize.Screenshot("run_header_customize");
            EXPECT_EQ(customize.TextOf(Id::Title), "Operator");
            customize.Type(Id::Total, "2");
            // The number selects the field being edited, and the title box follows it. Edits to
            // one field survive the move to another, as Shift and Last show in the stored list.
            customize.Type(TextId::Number, "2");
            EXPECT_EQ(customize.TextOf(Id::Title), "Part No.");
            customize.Type(Id::Title, "Shift");
            customize.Choose(Id::Type, "Time");
            // Numbers beyond the range are pulled to its ends: 25 edits the twentieth field,
            // stored at index 19, and 0 goes to the first.
            customize.Type(TextId::Number, "25");
            customize.Type(Id::Title, "Last");
            customize.Type(TextId::Number, "0");
            EXPECT_EQ(customize.TextOf(Id::Title), "Operator");
            customize.Ok();
        });
        window.Click(Id::Customize);
        // The open header window takes up the new layout at once: two rows, the second now a
        // locked time stamp.
        EXPECT_TRUE(window.IsShown("Field 2"));
        EXPECT_FALSE(window.IsShown("Field 3"));
        EXPECT_FALSE(window.IsEnabled("Field 2"));
        EXPECT_THAT(window.TextOf("Field 2"), MatchesRegex("[0-9]+:[0-9]{2}:[0-9]{2}"));
        window.Ok();
    });
    Command(CommandId::ProgramProperties);

    const OperatorList stored = StoredList();
    EXPECT_EQ(stored.total, 2);
    EXPECT_EQ(stored.titles[1], "Shift");
    EXPECT_EQ(stored.types[1], HeaderField::Time);
    // Fields past the total of two keep their titles, though no row shows them.
    EXPECT_EQ(stored.titles[19], "Last");

    // The customize window is cancelled but the header is confirmed, so the file is written again
    // and must not pick up the dropped title.
    dialogs.Expect([this](WindowDriver& window) {
        dialogs.Expect([](WindowDriver& customize) {
            customize.Type(Id::Title, "Nobody");
            customize.Cancel();
        });
        window.Click(Id::Customize);
        window.Ok();
    });
    Command(CommandId::ProgramProperties);
    EXPECT_EQ(StoredList().titles[0], "Operator");
}

TEST(OperatorList, AnEarlyFileGivesOnlyTheRememberedValuesOfNineFields) {
    TempFolder folder;
    // The length is given because the string holds a zero byte, at which a plain literal would be
    // cut off. The same goes for the pieces in the loop, whose last characters run from 'a' for
    // field 0 to 'i' for field 8.
    std::string early{"\2\0", 2};
    for (int field = 0; field < 9; ++field)
        early += std::string{"\1\0\1", 3} + static_cast<char>('a' + field);
    folder.Write("operator.pst", early);
    OperatorList list;
    ASSERT_EQ(ReadOperatorList(folder / "operator.pst", list), LoadResult::Loaded);
    EXPECT_EQ(list.total, 9);
    EXPECT_EQ(list.titles[0], "Operator");
    EXPECT_THAT(list.remembered[0], ElementsAre("a"));
    EXPECT_THAT(list.remembered[8], ElementsAre("i"));
    EXPECT_TRUE(list.remembered[9].empty());

    folder.Write("operator.pst", "");
    // Cleared so that a failed read which still filled in values would be noticed.
    list.remembered[0].clear();
    EXPECT_NE(ReadOperatorList(folder / "operator.pst", list), LoadResult::Loaded);
    EXPECT_TRUE(list.remembered[0].empty());
}

}  // namespace
}  // namespace kep

namespace kep {
namespace {

// Without a list the delete dialog starts from the defaults: Escape writes nothing, OK writes
// them whole.
TEST_F(RunHeaderDialog, DeleteWithoutAListWritesTheDefaultsOnOkOnly) {
    Start();
    // The Escape pass has to come first. After the OK pass the list exists, and the check that
    // Escape wrote none would fail.
    for (const bool confirm : {false, true}) {
        // Scripts are used in the order in which windows open: the header takes this one, and its
        // click on Delete opens the window that takes the next. The header is cancelled, so any
        // file comes from the delete window alone.
        dialogs.Expect([](WindowDriver& header) {
            header.Click(TextId::Delete);
            header.Cancel();
        });
        dialogs.Expect([confirm](WindowDriver& remove) {
            EXPECT_THAT(remove.EntriesOf("Field"),
                        ElementsAre("Operator", "Part No.", "Lot No.", "Serial No.", "For", "By",
                                    "Comment 1", "Comment 2", "Comment 3"));
            if (confirm)
                remove.Ok();
            else
                remove.Press(Qt::Key_Escape);
        });
        Command(CommandId::ProgramProperties);
        EXPECT_EQ(std::filesystem::exists(ListFile()), confirm);
    }
    const OperatorList stored = StoredList();
    EXPECT_EQ(stored.total, 9);
    EXPECT_EQ(stored.titles[0], "Operator");
    // No field has even the empty entry that OK in the header window would have added.
    EXPECT_THAT(stored.remembered, Each(testing::IsEmpty()));
}

TEST_F(RunHeaderDialog, DeleteTakesARememberedValueOffItsFieldAndTheListKeepsThat) {
    OperatorList list;
    list.values = {"Ann", "P-7"};
    list.remembered[0] = {"Ann", "Bob", "Carl"};
    list.remembered[1] = {"P-7"};
    Store(list);
    Start();
    // Resumes after the delete window has closed. The header's own list already lacks Bob, and
    // cancelling the header does not bring him back.
    dialogs.Expect([](WindowDriver& header) {
        header.Click(TextId::Delete);
        EXPECT_THAT(header.EntriesOf("Field 1"), ElementsAre("Ann", "Carl"));
        header.Cancel();
    });
    dialogs.Expect([](WindowDriver& remove) {
        EXPECT_EQ(remove.Title(), "Header");
        EXPECT_THAT(remove.EntriesOf("Entries"), ElementsAre("Ann", "Bob", "Carl"));
        remove.Choose("Entries", 1);
        remove.Click(TextId::Delete);
        EXPECT_THAT(remove.EntriesOf("Entries"), ElementsAre("Ann", "Carl"));
        // The third field has no remembered values, so its list is empty, and the click on Delete
        // must leave the other fields alone.
        remove.Choose("Field", 2);
        EXPECT_THAT(remove.EntriesOf("Entries"), testing::IsEmpty());
        remove.Click(TextId::Delete);  // nothing to take off
        remove.Screenshot("delete_entries");
        remove.Ok();
    });
    Command(CommandId::ProgramProperties);
    const OperatorList stored = StoredList();
    EXPECT_THAT(stored.remembered[0], ElementsAre("Ann", "Carl"));
    EXPECT_THAT(stored.remembered[1], ElementsAre("P-7"));
}

}  // namespace
}  // namespace kep
