/*
 * Runs the small input, selection, password and message dialogs and the file chooser as an
 * operator would. Since a modal call blocks until its dialog closes, each test first queues a turn
 * with dialogs.Expect and then opens the dialog; the turn receives a driver for the window, checks
 * it and closes it. The test then reads the result from the dialog's members or from the return
 * value. Where one dialog opens another, a turn is queued for each, in the order in which they
 * open.
 */
#include <gmock/gmock.h>

#include <QDialog>
#include <QFileSystemModel>
#include <QLineEdit>

#include "app/ui/dialogs/input_dialogs.h"
#include "app/ui/dialogs/pick_dialogs.h"
#include "tests/kit/platform/temp_installation.h"
#include "tests/kit/ui/ui_test.h"

namespace kep {
namespace {

using testing::ElementsAre;

using Dialogs = UiTest;

TEST_F(Dialogs, TheInputModeDecidesFieldsAndCharacters) {
    using enum InputMode;
    // The same text is typed in each mode and only the permitted characters arrive. Digits drops
    // the minus, the point and the unit, which turns "-1.5 mm" into "15".
    const std::pair<InputMode, const char*> cases[] = {
        {Text, "-1.5 mm"},    {Digits, "15"},    {Number, "-1.5"},
        {TwoNumbers, "-1.5"}, {File, "-1.5 mm"},
    };
    for (const auto& [mode, accepted] : cases) {
        CInputDlg input{TextId::EnterActualSizeOnX, mode};
        // The dialog opens with this text selected, so that the first key typed replaces it.
        input.m_text = "replaced by typing";
        dialogs.Expect([&](WindowDriver& dialog) {
            EXPECT_EQ(dialog.Title(), "Enter actual size on X");
            EXPECT_EQ(dialog.IsShown({Id::Value, 1}), mode == TwoNumbers);
            EXPECT_EQ(dialog.IsShown(TextId::Browse), mode == File);
            EXPECT_EQ(dialog.Window().focusWidget(), dialog.Find(Id::Value));
            EXPECT_EQ(dialog.Find(Id::Value)->property("selectedText").toString().toStdString(),
                      "replaced by typing");
            dialog.Type(Id::Value, "-1.5 mm");
            dialog.Screenshot(fmt::format("input_{}", static_cast<int>(mode)));
            dialog.Ok();
        });
        EXPECT_TRUE(input.DoModal());
        EXPECT_EQ(input.m_text, accepted);
    }
}

TEST_F(Dialogs, BrowsePutsTheChosenPathIntoTheField) {
    const TempFolder folder;
    const std::string file = folder.Write("model", "");
    CInputDlg input{"Open Model File", InputMode::File};
    // Is still running when the chooser opens: the click on Browse returns only after the second
    // turn has closed the chooser.
    dialogs.Expect([&](WindowDriver& dialog) {
        dialog.Click(TextId::Browse);
        EXPECT_EQ(dialog.TextOf(Id::Value), file);
        dialog.Ok();
    });
    // The newline acts as Enter and accepts the path.
    dialogs.Expect([&](WindowDriver& chooser) { chooser.Type("fileNameEdit", file + "\n"); });
    EXPECT_TRUE(input.DoModal());
}

TEST_F(Dialogs, SavingAddsTheDefaultExtension) {
    const TempFolder folder;
    dialogs.Expect([](WindowDriver& chooser) {
        EXPECT_THAT(chooser.EntriesOf("fileTypeCombo"),
                    ElementsAre("Programs (*.prg)", "All Files (*.*)"));
        // The filter text gives pairs of kind and patterns between bars. The patterns are split at
        // the semicolon, so *.pxt files are listed too, although the kind mentions only *.prg.
        EXPECT_THAT(chooser.Window().findChild<QFileSystemModel*>()->nameFilters(),
                    ElementsAre("*.prg", "*.pxt"));
        chooser.Screenshot("file");
        chooser.Type("fileNameEdit", "flange\n");
    });
    EXPECT_EQ(Desktop::Current().ChooseFile({FileRequest::Purpose::Save,
                                             "Programs (*.prg)|*.prg;*.pxt|All Files (*.*)|*.*||",
                                             "prg", folder.Path(), "*.prg"}),
              folder / "flange.prg");
}

// Where the default extension is whatever the type says, a name typed without one takes the
// chosen type's, and the proposed name the first type's.
TEST_F(Dialogs, SavingANameWithoutExtensionAddsTheChosenTypes) {
    const TempFolder folder;
    constexpr const char* kPictures =
        "JPEG Files (*.jpg)|*.jpg|Portable Network Graphics (*.png)|*.png|All Files (*.*)|*.*||";
    // An extension that was typed is kept, so "holes.bmp" stays as it is under the PNG type. All
    // Files has no extension to add, which leaves "noext" unchanged. An empty entry stands for
    // leaving the proposed name alone.
    const struct {
        const char* type;
        const char* typed;
        const char* saved;
    } cases[] = {
        {"JPEG Files (*.jpg)", "noext", "noext.jpg"},
        {"Portable Network Graphics (*.png)", "noext", "noext.png"},
        {"Portable Network Graphics (*.png)", "holes.bmp", "holes.bmp"},
        {"JPEG Files (*.jpg)", "", "untitled.jpg"},
        {"All Files (*.*)", "noext", "noext"},
    };
    for (const auto& c : cases) {
        dialogs.Expect([&](WindowDriver& chooser) {
            chooser.Choose("fileTypeCombo", c.type);
            if (*c.typed)
                chooser.Type("fileNameEdit", c.typed);
            // Closes the chooser through its accept slot, which works equally well when nothing
            // was typed.
            qobject_cast<QDialog*>(&chooser.Window())->accept();
        });
        EXPECT_EQ(Desktop::Current().ChooseFile({.purpose = FileRequest::Purpose::Save,
                                                 .filter = kPictures,
                                                 .defaultExtension = "*",
                                                 .folder = folder.Path(),
                                                 .name = "untitled"}),
                  folder / c.saved)
            << c.type << ", " << c.typed;
    }
}

/// The list of types shows each kind as it is written, even when the kind is the pattern itself,
/// and the dialog filters by the patterns: "*.*" takes in names without a dot too.
TEST_F(Dialogs, TheFileTypesReadAsWrittenAndFilterByTheirPatterns) {
    struct Case {
        const char* filter;
        std::vector<std::string> kinds;
        QStringList patterns;
    };
    // A kind is listed word for word, but the pattern "*.*" reaches the file model as "*", because
    // matched literally it would leave out names without a dot.
    const Case cases[] = {
        {"*.prg|*.prg||", {"*.prg"}, {"*.prg"}},
        {"*.*|*.*||", {"*.*"}, {"*"}},
        {"Statistics (*.sta)|*.sta|All Files (*.*)|*.*||",
         {"Statistics (*.sta)", "All Files (*.*)"},
         {"*.sta"}},
    };
    const TempFolder folder;
    for (const Case& c : cases) {
        dialogs.Expect([&](WindowDriver& chooser) {
            EXPECT_EQ(chooser.EntriesOf("fileTypeCombo"), c.kinds) << c.filter;
            EXPECT_EQ(chooser.Window().findChild<QFileSystemModel*>()->nameFilters(), c.patterns)
                << c.filter;
            qobject_cast<QDialog*>(&chooser.Window())->reject();
        });
        // A rejected chooser yields no path, which tests as false.
        EXPECT_FALSE(Desktop::Current().ChooseFile({.filter = c.filter, .folder = folder.Path()}));
    }
}

TEST_F(Dialogs, InputSelectOffersItsKindOfList) {
    CInputSelectDlg gage{"Diameter", CInputSelectDlg::ListKind::GageDirection};
    // Index 2 opens the list on "- X". Choosing "Math" must come back as index 4, so the member
    // serves both as input and as result.
    gage.m_index = 2;
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.TextOf(Id::Selection), "- X");
        dialog.Type(Id::Value, "2.5");
        dialog.Choose(Id::Selection, "Math");
        dialog.Ok();
    });
    EXPECT_TRUE(gage.DoModal());
    EXPECT_EQ(std::pair(gage.m_text, gage.m_index), std::pair(std::string{"2.5"}, 4));

    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_FALSE(dialog.IsShown(Id::Value));
        EXPECT_THAT(dialog.EntriesOf(Id::Selection), ElementsAre("Air", "Clamp"));
        dialog.Cancel();
    });
    // Built from plain strings the dialog has no value field, and Cancel makes DoModal return
    // false.
    EXPECT_FALSE(CInputSelectDlg("Control", std::vector<std::string>{"Air", "Clamp"}).DoModal());
}

TEST_F(Dialogs, ListSelectOpensOnTheLastEntryAtMost) {
    CListSelectDlg list{TextId::SelectAnItem, {"Red", "Green", "Blue"}};
    // Lies beyond the three entries and is brought down to the last one, index 2.
    list.m_index = 7;
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.TextOf(Id::Selection), "Blue");
        dialog.Choose(Id::Selection, 1);
        dialog.Screenshot("list_select");
        dialog.Ok();
    });
    EXPECT_TRUE(list.DoModal());
    EXPECT_EQ(list.SelectedText(), "Green");

    CListSelectDlg empty{TextId::SelectAnItem, {}};
    // A member function serves as the whole turn, called on the driver. OK must also work on an
    // empty list and then give an empty text.
    dialogs.Expect(&WindowDriver::Ok);
    EXPECT_TRUE(empty.DoModal());
    EXPECT_EQ(empty.SelectedText(), "");
}

TEST_F(Dialogs, BrowseAnswersWithProgramLinesNotPositions) {
    const std::vector<CBrowseToolDlg::Line> labels = {{4, "Start"}, {19, "Again"}};
    const struct {
        int preselected, picked, chosen;
    } cases[] = {{19, -1, 19}, {19, 0, 4}, {1, -1, -1}};
    for (const auto& each : cases) {
        CBrowseToolDlg browse{"Goto", labels, each.preselected};
        dialogs.Expect([&](WindowDriver& dialog) {
            if (each.picked >= 0)
                dialog.Choose(Id::Selection, each.picked);
            dialog.Ok();
        });
        EXPECT_TRUE(browse.DoModal());
        EXPECT_EQ(browse.ChosenLine(), each.chosen);
    }
}

TEST_F(Dialogs, RenameShowsTheOldNameAndReturnsTheNew) {
    CRenameDlg rename;
    rename.m_oldName = "Circle1";
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.TextOf(Id::OldName), "Circle1");
        // Holds a letter outside ASCII, so the name also has to survive the way from the widget's
        // text to a std::string.
        dialog.Type(Id::NewName, "Bohrung ø4");
        dialog.Screenshot("rename");
        dialog.Ok();
    });
    EXPECT_TRUE(rename.DoModal());
    EXPECT_EQ(rename.m_newName, "Bohrung ø4");
}

TEST_F(Dialogs, APasswordIsHiddenCapitalisedAndNeverCarriedOver) {
    // One object is shown twice. The second time OK is pressed without typing, and the result must
    // be empty rather than the "AB-1" of the first time.
    CPasswordDlg password;
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.Title(), "Welcome to KEP");
        dialog.Type(Id::EnterYourPassword, "ab-1");
        const auto* edit = qobject_cast<QLineEdit*>(dialog.Find(Id::EnterYourPassword));
        // The display text is what the operator sees, and it must not reveal the digit.
        EXPECT_FALSE(edit->displayText().contains('1'));
        dialog.Ok();
    });
    EXPECT_TRUE(password.DoModal());
    EXPECT_EQ(password.m_password, "AB-1");

    dialogs.Expect(&WindowDriver::Ok);
    EXPECT_TRUE(password.DoModal());
    EXPECT_EQ(password.m_password, "");
}

TEST_F(Dialogs, EnterGivesTheAnswerNamedAsTheDefaultOrTheFirst) {
    // Without a preferred answer Enter takes the first button, Yes; with No preferred it takes No.
    for (const auto& [preferred, entered] :
         {std::pair{std::optional<Answer>{}, Answer::Yes}, {Answer::No, Answer::No}}) {
        dialogs.Expect([](WindowDriver& box) { box.Press(Qt::Key_Return); });
        EXPECT_EQ(Desktop::Current().Show({.text = "Start it?",
                                           .buttons = Buttons::YesNo,
                                           .severity = Severity::Question,
                                           .byDefault = preferred}),
                  entered);
    }
}

TEST_F(Dialogs, EscapeDeclinesAQuestion) {
    // Escape takes the mildest answer on offer: No where there are two buttons, but Cancel rather
    // than No where there are three.
    for (const auto& [buttons, declined] :
         {std::pair{Buttons::YesNo, Answer::No}, {Buttons::YesNoCancel, Answer::Cancel}}) {
        dialogs.Expect([](WindowDriver& box) {
            box.Screenshot("question");
            box.Press(Qt::Key_Escape);
        });
        EXPECT_EQ(ShowMessage(Tr(TextId::AskSaveProgram), buttons, Severity::Question), declined);
    }
}

}  // namespace
}  // namespace kep
