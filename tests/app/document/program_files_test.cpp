/*
 * Plays an operator who starts, opens, loads, saves and leaves programs, and checks what is asked,
 * what is written and what stays in use. A test starts the application, queues the answers, file
 * names and dialog actions it will need, and then runs a command, which uses them up while it
 * runs. Afterwards it compares the messages taken from the desktop, the document's path and
 * changed mark, the engine's steps and the bytes on disk. One scenario is repeated for two models
 * and five ways of giving a program up.
 */
#include <gmock/gmock.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QWidget>

#include "app/frames/main_frame.h"
#include "app/shell/recent_files.h"
#include "app/views/program_view.h"
#include "devbase/vision/dib.h"
#include "platform/files/files.h"
#include "tests/kit/app/plain_steps.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr const char* kSaveQuestion = "Part program has been changed. Do you want to save it?";

class ProgramFiles : public ProgramTest {
protected:
    // Only builds the path and creates nothing, so it can also name a file that must not exist. A
    // name with a slash, such as "no such folder/mine.prg", leads into a subfolder.
    std::filesystem::path File(const std::string& name) const { return home / "Program" / name; }

    /// Leaves a new program behind.
    void WriteProgram(const std::string& file, const std::string& step) {
        // The step has to be there before Save As so that the file holds it. New comes last and
        // empties the engine; since the program was just saved, it has nothing to ask about.
        AddPlainStep(step);
        desktop.WillChoose(File(file));
        Command(CommandId::SaveAs);
        Command(CommandId::New);
    }

    // The name is captured by value, because the action runs only when a later command opens the
    // dialog, after this function has returned. The list shows names without their extension:
    // "other" picks other.prg.
    void WillPick(std::string name) {
        dialogs.Expect([name](WindowDriver& dialog) {
            dialog.Choose(TextId::Program, name);
            dialog.Screenshot("load_program");
            dialog.Ok();
        });
    }
};

/// Takes the right to write in a folder away, from whoever runs the test: the administrator
/// writes everywhere, so this thread then acts as nobody for the files it opens.
class WriteProtected {
public:
    // 0555 leaves reading and entering the folder allowed, so a test can still look at its files.
    // The folder's rights are changed before the thread gives up its identity, because afterwards
    // it could no longer change them.
    explicit WriteProtected(std::filesystem::path folder) : m_folder(std::move(folder)) {
        chmod(m_folder.c_str(), 0555);
        if (geteuid() == 0)
            setfsuid(kNobody);
    }
    // Undoes the constructor in reverse: the administrator's identity has to be back before the
    // folder's rights can be changed. The effective user id is still 0 here, since setfsuid
    // changes only the id used for file access, so the condition matches the one in the
    // constructor.
    ~WriteProtected() {
        if (geteuid() == 0)
            setfsuid(0);
        chmod(m_folder.c_str(), 0755);
    }
    // A copy would give the rights back at its own end, while the first object still counts on the
    // folder being locked.
    WriteProtected(const WriteProtected&) = delete;
    WriteProtected& operator=(const WriteProtected&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    std::filesystem::path m_folder;
};

// Open takes a path from the desktop's file dialog, Load picks a name from the program list, and
// Drop hands a path straight to the application.
enum class Way { New, Open, Load, Drop, Exit };

// The parameter is the model and the way. The set-up leaves other.prg on disk to go to and an
// unsaved step "Mine" in memory to lose.
class GivingUpAProgram : public ProgramFiles,
                         public testing::WithParamInterface<std::tuple<int, Way>> {
protected:
    void SetUp() override {
        Start({.model = std::get<int>(GetParam())});
        // Written first, because WriteProgram ends with New and would take "Mine" away with it.
        WriteProgram("other.prg", "Other");
        AddPlainStep("Mine");
    }

    /// Whether "Mine" is gone, or would be. The operator's `name` is for the save dialog.
    bool GivesUp(Answer answer, const std::optional<std::filesystem::path>& name = {}) {
        const Way way = std::get<Way>(GetParam());
        // For Open, the file to open is queued before the name to save under, because Open asks
        // for its file before the question about saving comes up. Swapping the two would hand each
        // dialog the other's path.
        if (way == Way::Open)
            desktop.WillChoose(File("other.prg"));
        if (way == Way::Load)
            WillPick("other");
        desktop.WillAnswer(answer);
        if (name)
            desktop.WillChoose(*name);

        // Exit reports whether the main window agreed to close, as the steps may still be in the
        // engine then. The other ways are judged by whether "Mine" has left the engine, so what
        // Drop returns is not needed.
        switch (way) {
        case Way::New: Command(CommandId::New); break;
        case Way::Open: Command(CommandId::Open); break;
        case Way::Load: Command(CommandId::LoadProgram); break;
        case Way::Drop: App().OpenDocumentFile(File("other.prg")); break;
        case Way::Exit: return App().MainFrame().close();
        }
        return !Engine().IfItemExist("Mine");
    }
};

// The attempts build on one another: one that is refused must leave "Mine" in use and still marked
// as changed, or the next would not ask again.
TEST_P(GivingUpAProgram, NeedsASuccessfulSaveOrTheAnswerNo) {
    EXPECT_FALSE(GivesUp(Answer::Cancel));
    // The answer is Yes but no file name is queued, so the save dialog ends without a choice and
    // the program must stay.
    EXPECT_FALSE(GivesUp(Answer::Yes)) << "with the save dialog cancelled";
    // Taking the messages also empties the list, so the next check sees only the question and the
    // failure of its own attempt.
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre(kSaveQuestion, kSaveQuestion));

    // Here the save dialog does give a name, but its folder does not exist, so it is the writing
    // that fails. A failed save must count as no save at all.
    EXPECT_FALSE(GivesUp(Answer::Yes, File("no such folder/mine.prg")));
    EXPECT_THAT(
        desktop.TakeMessages(),
        ElementsAre(kSaveQuestion, "Fail to save: " + File("no such folder/mine.prg").string() +
                                       ": No such file or directory"));
    EXPECT_TRUE(Doc().IsModified());

    EXPECT_TRUE(GivesUp(Answer::Yes, File("mine.prg")));
    // After Exit the window is closed, and after the other ways another program is in use.
    // Starting again with mine.prg brings them to the same state and shows that the file really
    // holds "Mine".
    Restart({.splash = false, .program = File("mine.prg")});
    ASSERT_TRUE(Engine().IfItemExist("Mine"));

    AddPlainStep("Later");
    // The bytes are read before the answer No, so that comparing them afterwards shows that
    // "Later" was dropped and not written.
    const std::string saved = home.Read(File("mine.prg"));
    EXPECT_TRUE(GivesUp(Answer::No));
    EXPECT_EQ(home.Read(File("mine.prg")), saved);
}

// Two models times five ways give ten runs.
INSTANTIATE_TEST_SUITE_P(EveryWay, GivingUpAProgram,
                         testing::Combine(testing::Values(30, 3000),
                                          testing::Values(Way::New, Way::Open, Way::Load, Way::Drop,
                                                          Way::Exit)));

TEST_F(ProgramFiles, SmallAndSeriesOneModelsNeverAsk) {
    for (const int model : {1, 10}) {
        Start({.model = model});
        AddPlainStep("Mine");
        // The mark is set explicitly, so that the silence below comes from the model and not from
        // a program that counts as unchanged.
        Doc().SetModifiedFlag();
        EXPECT_TRUE(App().CanExit());
        Command(CommandId::New);
        EXPECT_EQ(Engine().GetTotal(), 0);
        EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
    }
}

// Both files are written while the folder still allows it, and mine.prg last, which makes it the
// document's path.
TEST_F(ProgramFiles, AFailedSaveSaysSoKeepsTheMarkAndTouchesNoFile) {
    Start();
    const auto folder = home / "Program" / "locked";
    ASSERT_TRUE(MakeFolder(folder));
    AddPlainStep("Old");
    desktop.WillChoose(folder / "older.prg");
    Command(CommandId::SaveAs);
    desktop.WillChoose(folder / "mine.prg");
    Command(CommandId::SaveAs);
    const std::string older = home.Read(folder / "older.prg");
    const std::string mine = home.Read(folder / "mine.prg");
    // Changes the program after its bytes were noted, so a write that got through would show as a
    // difference.
    AddPlainStep("Mine");
    ASSERT_TRUE(Doc().IsModified());

    {
        // The lock lasts to the end of this block. Within it, Save tries the current file, and
        // Save As tries one file that exists and one that does not.
        const WriteProtected locked{folder};
        Command(CommandId::Save);
        for (const char* name : {"older.prg", "new.prg"}) {
            desktop.WillChoose(folder / name);
            Command(CommandId::SaveAs);
        }
    }
    const auto refusal = [&](const char* name) {
        return "Fail to save: " + (folder / name).string() + ": Permission denied";
    };
    EXPECT_THAT(desktop.TakeMessages(),
                ElementsAre(refusal("mine.prg"), refusal("older.prg"), refusal("new.prg")));
    EXPECT_TRUE(Doc().IsModified());
    // A refused Save As must not move the document to the name it could not write.
    EXPECT_EQ(Doc().GetPathName(), folder / "mine.prg");
    EXPECT_EQ(home.Read(folder / "older.prg"), older);
    EXPECT_EQ(home.Read(folder / "mine.prg"), mine);
    // The two entries are older.prg and mine.prg; a third would be something that a failed save
    // left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator{folder}, {}), 2)
        << "no new or temporary file";

    // With the rights back, a plain Save works without a dialog, as the path is still mine.prg.
    // The bytes now differ because they include the step "Mine".
    Command(CommandId::Save);
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_NE(home.Read(folder / "mine.prg"), mine);
}

TEST_F(ProgramFiles, ARunningProgramIsNeitherReplacedNorLeft) {
    Start();
    WriteProgram("other.prg", "Other");
    // The mode is set by hand, so nothing has to run for the refusals to be tested.
    Engine().SetMode(WorkMode::Run);
    EXPECT_FALSE(App().OpenDocumentFile(File("other.prg")));
    EXPECT_FALSE(App().CanExit());
    EXPECT_THAT(desktop.TakeMessages(), testing::Each("Stop running program first!"));
    for (const CommandId id : {CommandId::New, CommandId::Open, CommandId::LoadProgram})
        EXPECT_FALSE(IsEnabled(id));
    // A running program refuses to be left, so the mode goes back to idle before the test ends.
    Engine().SetMode(WorkMode::Idle);
}

// "part.v2.prg" keeps its inner dot, while "a.prg.prg" loses one of its two equal extensions and
// is written as "a.prg".
TEST_F(ProgramFiles, OnlyADoubledExtensionIsCut) {
    Start();
    for (const auto& [typed, written] :
         {std::pair{"part.v2.prg", "part.v2.prg"}, {"a.prg.prg", "a.prg"}}) {
        desktop.WillChoose(File(typed));
        Command(CommandId::SaveAs);
        EXPECT_TRUE(FileExists(File(written)));
        EXPECT_EQ(Doc().GetPathName(), File(written));
    }
    // The recent files outlast a restart. They stand newest first, under the names written and not
    // the names typed.
    Restart();
    EXPECT_THAT(App().Recent().Files(), ElementsAre(File("a.prg"), File("part.v2.prg")));
}

TEST_F(ProgramFiles, SaveAfterALoadNeverWritesOverTheEarlierProgram) {
    Start();
    WriteProgram("first.prg", "First");
    WriteProgram("second.PRG", "Second");
    // One byte is too little for a program, so loading it ends with "unexpected end of file".
    home.Write(File("damaged.prg"), "\x06");
    const std::string first = home.Read(File("first.prg"));

    // After loading "second" the path is second.PRG, so Save goes there. Loading "damaged" fails
    // and the path stays first.prg, so Save writes the program still in use over its own file,
    // which gives the same bytes.
    for (const auto& [name, path] :
         {std::pair{"second", File("second.PRG")}, {"damaged", File("first.prg")}}) {
        ASSERT_TRUE(App().OpenDocumentFile(File("first.prg")));
        WillPick(name);
        Command(CommandId::LoadProgram);
        EXPECT_EQ(Doc().GetPathName(), path);
        Command(CommandId::Save);
        EXPECT_EQ(home.Read(File("first.prg")), first);
    }
    EXPECT_THAT(
        desktop.TakeMessages(),
        ElementsAre("Fail to open: " + File("damaged.prg").string() + ": unexpected end of file"));
}

// Where the file's own layout shows damage, the program in use stays and the cause is named: a
// unit that is none of the four, or bytes after the last record, as a count that damage made
// smaller leaves.
TEST_F(ProgramFiles, AProgramThatItsLayoutShowsDamagedIsRefusedAndNamed) {
    Start();
    WriteProgram("whole.prg", "Other");
    const std::string whole = home.Read(File("whole.prg"));
    // Guards the offset used below: if the layout began differently, the test would stop here and
    // not damage some other byte.
    ASSERT_EQ(whole.substr(0, 4), "\x03KEP");
    constexpr std::size_t kUnit = 7;  // after the tag, the reserved text and the version
    std::string unit = whole;
    unit[kUnit] = '\x04';
    AddPlainStep("Mine");
    // The zero is appended as a character. As the string literal "\0" it would add nothing, since
    // such a literal ends at its first zero.
    const std::pair<std::string, std::string> kDamaged[] = {
        {unit, "a length unit that is none of inch, millimetre, mil and micrometre"},
        {whole + '\0', "the file goes on after the program's last record"},
    };
    for (const auto& [bytes, cause] : kDamaged) {
        home.Write(File("damaged.prg"), bytes);
        // No lets the opening go on without a save, so what keeps "Mine" is the refusal of the
        // file and not a cancelled question.
        desktop.WillAnswer(Answer::No);
        desktop.WillChoose(File("damaged.prg"));
        Command(CommandId::Open);
        EXPECT_THAT(desktop.TakeMessages(),
                    ElementsAre(kSaveQuestion,
                                "Fail to open: " + File("damaged.prg").string() + ": " + cause));
        EXPECT_TRUE(Engine().IfItemExist("Mine")) << cause;
        // One step means that nothing of the damaged file was added beside "Mine" before the fault
        // was found.
        EXPECT_EQ(Engine().GetTotal(), 1) << cause;
    }
}

TEST_F(ProgramFiles, ACutFileLeavesTheOpenProgramAsItWasAndSaysWhatIsWrong) {
    Start();
    WriteProgram("whole.prg", "Other");
    const std::string whole = home.Read(File("whole.prg"));
    home.Write(File("cut.prg"), whole.substr(0, whole.size() / 2));
    AddPlainStep("Mine");
    // Saving in between gives the document a path and one stored step. "Unsaved" then adds a
    // second step and the changed mark, so path, mark and steps can each be seen to survive.
    desktop.WillChoose(File("mine.prg"));
    Command(CommandId::SaveAs);
    AddPlainStep("Unsaved");

    desktop.WillAnswer(Answer::No);
    desktop.WillChoose(File("cut.prg"));
    Command(CommandId::Open);
    EXPECT_THAT(desktop.TakeMessages(),
                ElementsAre(kSaveQuestion, "Fail to open: " + File("cut.prg").string() +
                                               ": unexpected end of file"));
    EXPECT_EQ(Engine().GetTotal(), 2);
    EXPECT_TRUE(Engine().IfItemExist("Unsaved"));
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(Doc().GetPathName(), File("mine.prg"));
    // The list that the view shows must keep its two rows as well, not just the engine its steps.
    EXPECT_EQ(Doc().FindView<CProgramView>()->Model().rowCount(), 2);
    EXPECT_EQ(home.Read(File("whole.prg")), whole);
}

// New names the program Part1 with no file; saving it proposes that name in the program folder,
// and the file opened again holds the program, unmarked.
TEST_F(ProgramFiles, ANewProgramIsSavedAsPart1AndOpensBackTheSame) {
    Start();
    Command(CommandId::New);
    EXPECT_EQ(Doc().GetTitle(), "Part1");
    EXPECT_EQ(Doc().GetPathName(), "");

    AddPlainStep("Kept");
    ASSERT_TRUE(Doc().IsModified());
    desktop.WillChoose(File("kept.prg"));
    // This is Save and not Save As: with an empty path it has to ask for a name by itself.
    Command(CommandId::Save);
    EXPECT_EQ(desktop.LastFolder(), home / "Program");
    EXPECT_EQ(desktop.LastName(), "Part1.prg");
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Doc().GetPathName(), File("kept.prg"));

    Command(CommandId::New);
    // Makes sure the step is gone from memory, so that finding it after Open proves it came from
    // the file.
    EXPECT_FALSE(Engine().IfItemExist("Kept"));
    desktop.WillChoose(File("kept.prg"));
    Command(CommandId::Open);
    EXPECT_EQ(desktop.LastFolder(), home / "Program");
    EXPECT_THAT(desktop.LastFilter(), testing::HasSubstr("*.prg"));
    EXPECT_TRUE(Engine().IfItemExist("Kept"));
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Doc().GetPathName(), File("kept.prg"));
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty()) << "nothing changed, nothing asked";
}

// A picture larger than the preview's usual room is shown whole, at its stored size.
TEST_F(ProgramFiles, TheLoadListShowsAProgramsPictureAtItsOwnSize) {
    Start();
    // The picture is put straight into the engine, from where saving the program takes it into the
    // file.
    Engine().GetProgramDib() = CDib{{500, 360}, 24};
    WriteProgram("pictured.prg", "Step");
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Choose(TextId::Program, "pictured");
        const auto* area = dialog.Window().findChild<QWidget*>("Picture");
        ASSERT_NE(area, nullptr);
        EXPECT_GE(area->width(), 500);
        EXPECT_GE(area->height(), 360);
        dialog.Screenshot("load_program_picture");
        dialog.Cancel();
    });
    Command(CommandId::LoadProgram);
}

// The save question is answered Yes and a name is queued too, so the missing file is due to the
// cancelled password prompt and not to a cancelled save dialog.
TEST_F(ProgramFiles, APasswordBlocksSaving) {
    Start({.profile = "[System]\nCheck1=SECRET\n"});
    AddPlainStep("Mine");
    dialogs.Expect([](WindowDriver& prompt) { prompt.Cancel(); });
    desktop.WillAnswer(Answer::Yes);
    desktop.WillChoose(File("mine.prg"));
    EXPECT_FALSE(App().CanExit());
    EXPECT_FALSE(FileExists(File("mine.prg")));
}

TEST_F(ProgramFiles, AProgramOfAnotherCalibrationAsksWhichToMeasureWith) {
    Start(
        {.profile = "[Optics]\nCalibration1=Wide 0.002 0.002\nCalibration6=Near 0.0005 0.0005\n"});
    // The program is taught at 0.00052, which is neither of the two lenses' sizes, so opening it
    // has to ask.
    Engine().GetControl().pixelX = Engine().GetControl().pixelY = 0.00052;
    WriteProgram("fine.prg", "Step");

    // Finding a calibration takes the lens nearest to 0.00052: 0.0005 is off by 0.00002 and 0.002
    // by 0.00148. Lenses count from 0, so Calibration6 is lens 5. A lens of -1 leaves the current
    // lens unchecked.
    const struct {
        Id choice;
        double pixel;
        int lens;
    } cases[] = {{Id::UseCurrentCalibration, 0.002, 0},
                 {Id::FindACalibration, 0.0005, 5},
                 // Last, since it keeps the program's sizes in the last lens of the table.
                 {Id::UseProgramCalibration, 0.00052, -1}};
    for (const auto& each : cases) {
        Restart();
        dialogs.Expect([&](WindowDriver& dialog) {
            dialog.Click(each.choice);
            dialog.Screenshot("calibration_choice");
            dialog.Ok();
        });
        ASSERT_TRUE(App().OpenDocumentFile(File("fine.prg")));
        EXPECT_EQ(Engine().GetControl().pixelX, each.pixel);
        if (each.lens >= 0) {
            EXPECT_EQ(Settings().optics.curLens, each.lens);
        }
        // The choice may have moved the current lens to 5. Put back to 0, the next round again
        // starts from the lens of 0.002.
        Settings().optics.curLens = 0;
    }
}

/// A program of this very calibration opens without a question; Escape keeps the current one.
TEST_F(ProgramFiles, EscapeOrTheSameCalibrationKeepsTheCurrentOne) {
    Start(
        {.profile = "[Optics]\nCalibration1=Wide 0.002 0.002\nCalibration6=Near 0.0005 0.0005\n"});
    WriteProgram("same.prg", "Step");
    Restart();
    ASSERT_TRUE(App().OpenDocumentFile(File("same.prg")));
    EXPECT_EQ(Engine().GetControl().pixelX, 0.002);

    Engine().GetControl().pixelX = Engine().GetControl().pixelY = 0.00052;
    WriteProgram("fine.prg", "Fine");
    Restart();
    dialogs.Expect([](WindowDriver& dialog) {
        // A choice is clicked before Escape to show that it is dropped. Were it applied, the size
        // would be 0.0005 and the lens 5.
        dialog.Click(Id::FindACalibration);
        dialog.Press(Qt::Key_Escape);
    });
    ASSERT_TRUE(App().OpenDocumentFile(File("fine.prg")));
    EXPECT_EQ(Engine().GetControl().pixelX, 0.002);
    EXPECT_EQ(Settings().optics.curLens, 0);
}

/// A lens measured again comes out a hair off the old figure, too little to ask about; the
/// programs taught before then measure with the new figure, not with the one they carry.
TEST_F(ProgramFiles, ARecalibratedLensMeasuresTheProgramsTaughtBeforeIt) {
    Start({.profile = "[Optics]\nCalibration1=Wide 0.002 0.002\n"});
    WriteProgram("taught.prg", "Step");
    // The new figures go into the lens table and into the control in use. Across and down differ,
    // 0.002004 against 0.002003, so a mix-up of the two would show.
    Settings().optics.lenses[0].pixelX = 0.002004;
    Settings().optics.lenses[0].pixelY = 0.002003;
    Engine().GetControl().pixelX = 0.002004;
    Engine().GetControl().pixelY = 0.002003;
    Restart();
    ASSERT_TRUE(App().OpenDocumentFile(File("taught.prg")));
    EXPECT_EQ(Engine().GetControl().pixelX, 0.002004);
    EXPECT_EQ(Engine().GetControl().pixelY, 0.002003);
}

}  // namespace
}  // namespace kep
