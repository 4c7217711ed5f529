/*
 * Checks the commands that save, load and run a matrix of parts, and the data entry that can come
 * before a run. Dialogs are scripted: each expectation is queued in the order in which the dialogs
 * appear, and the command then works through them. The load tests first put a line of five parts
 * in place of the saved grid, so that the engine's matrix tells whether the file was taken or
 * refused. The data entry tests build on the same grid and add a step, a load position and an
 * earlier record.
 */
#include <gmock/gmock.h>

#include "devbase/motion/axis_config.h"
#include "engine/steps/matrix/run_matrix.h"
#include "platform/files/files.h"
#include "tests/kit/app/plain_steps.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;

class MatrixCommands : public ProgramTest {
protected:
    void SetUp() override { Start({.model = 3000, .simulated = true}); }

    static std::filesystem::path ProgramFolder() { return Doc().GetProgramFolder(); }

    /// A grid of two rows of three parts, 0.4 apart along X.
    static void MakeGrid() {
        // The first argument picks the type, 1 for a grid and 0 for a line; the last two are the
        // rows and the parts in a row. The tests' other matrix, (0, 1, 1, 1, 5), is thus a line of
        // five. A failed ASSERT leaves only this helper, and the test that called it goes on.
        ASSERT_TRUE(Engine().CreateRunMatrix(1, 1, 1, 2, 3));
        Engine().GetRunMatrix().partPitch = {0.4, 0.3, 0};
    }
};

TEST_F(MatrixCommands, SaveMatrixWritesTheFileThatLoadMatrixOffersAndReads) {
    MakeGrid();
    desktop.WillChoose(ProgramFolder() / "board.mtx");
    Command(CommandId::SaveMatrix);
    ASSERT_TRUE(FileExists(ProgramFolder() / "board.mtx"));
    EXPECT_EQ(desktop.LastFolder(), ProgramFolder());

    // Replaces the saved grid, so that the values checked at the end can come only from the file.
    ASSERT_TRUE(Engine().CreateRunMatrix(0, 1, 1, 1, 5));
    // A matrix file whose name starts with a dot must not be offered: the list below holds "board"
    // alone, and without its extension.
    ASSERT_TRUE(SaveText(ProgramFolder() / ".hidden.mtx", ""));
    dialogs.Expect([](WindowDriver& list) {
        EXPECT_THAT(list.EntriesOf(Id::Selection), ElementsAre("board"));
        list.Choose(Id::Selection, 0);
        list.Ok();
    });
    // The set-up sheet follows and shows what was loaded; leaving it keeps that.
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_EQ(sheet.Title(), "Matrix");
        sheet.Cancel();
    });
    Command(CommandId::LoadMatrix);
    const CRunMatrix& matrix = Engine().GetRunMatrix();
    EXPECT_EQ(matrix.GetMatrixType(), MatrixType::Grid);
    EXPECT_EQ(matrix.GetGridRowCount(), 2);
    EXPECT_EQ(matrix.GetLineCount(), 3);
    // The comparison is exact, so the file has to keep the pitch without rounding.
    EXPECT_EQ(matrix.partPitch, (CDPoint{0.4, 0.3, 0}));
}

TEST_F(MatrixCommands, SaveMatrixAsksForThePasswordAndReportsAFileItCannotWrite) {
    MakeGrid();
    // With both passwords set and both levels closed, the command has to ask before it goes on to
    // the file dialog.
    ASSERT_TRUE(Settings().passwords.forSupervisor.Set("BOSS"));
    ASSERT_TRUE(Settings().passwords.forOperator.Set("CLERK"));
    Settings().passwords.supervisorOpen = false;
    Settings().passwords.operatorOpen = false;
    dialogs.Expect([](WindowDriver& password) { password.Cancel(); });
    Command(CommandId::SaveMatrix);
    EXPECT_TRUE(desktop.LastFolder().empty()) << "no file dialog after the refusal";

    // With both levels open no password dialog is expected, and the command gets as far as
    // writing.
    Settings().passwords.supervisorOpen = true;
    Settings().passwords.operatorOpen = true;
    // The folder "missing" is never made, which is what gives the system's reason in the message.
    const std::filesystem::path unwritable = ProgramFolder() / "missing" / "board.mtx";
    desktop.WillChoose(unwritable);
    Command(CommandId::SaveMatrix);
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Fail to save: " + unwritable.string() +
                                                    ": No such file or directory"));
}

TEST_F(MatrixCommands, LoadMatrixNamesAFileItRefusesAndKeepsTheMatrix) {
    MakeGrid();
    desktop.WillChoose(ProgramFolder() / "board.mtx");
    Command(CommandId::SaveMatrix);
    const std::string whole = home.Read(ProgramFolder() / "board.mtx");
    // Only the last eight bytes are gone, so most of the file reads well before the end comes too
    // early. A loader that filled the engine's matrix while reading would leave part of the grid
    // behind.
    home.Write(ProgramFolder() / "board.mtx", whole.substr(0, whole.size() - 8));
    ASSERT_TRUE(Engine().CreateRunMatrix(0, 1, 1, 1, 5));
    dialogs.Expect([](WindowDriver& list) {
        list.Choose(Id::Selection, 0);
        list.Ok();
    });
    // The set-up sheet follows a refused file too, so it needs an answer here as well.
    dialogs.Expect([](WindowDriver& sheet) { sheet.Cancel(); });
    Command(CommandId::LoadMatrix);
    EXPECT_THAT(desktop.TakeMessages(),
                ElementsAre("Fail to open: " + (ProgramFolder() / "board.mtx").string() +
                            ": unexpected end of file"));
    EXPECT_EQ(Engine().GetRunMatrix().GetMatrixType(), MatrixType::Line);
    EXPECT_EQ(Engine().GetRunMatrix().GetLineCount(), 5);
}

TEST_F(MatrixCommands, LoadMatrixFromAnEmptyFolderChangesNothing) {
    MakeGrid();
    dialogs.Expect([](WindowDriver& list) {
        EXPECT_THAT(list.EntriesOf(Id::Selection), IsEmpty());
        // OK with nothing to choose ends the command. No set-up sheet is queued, because none
        // follows.
        list.Ok();
    });
    Command(CommandId::LoadMatrix);
    EXPECT_EQ(Engine().GetRunMatrix().GetLineCount(), 3);
}

// A matrix file may bring the program that belongs to it. That program replaces the operator's
// only as Open would: after the save question, whose Cancel leaves the matrix as it was too; and
// then the window names the file that the program came from, so that Save does not write it over
// the file before.
TEST_F(MatrixCommands, LoadMatrixAsksBeforeItsProgramReplacesUnsavedWork) {
    AddPlainStep("Board1");
    AddPlainStep("Board2");
    ASSERT_TRUE(Engine().FileSave(ProgramFolder() / "board.prg"));
    // Of the three lines only the last makes a step, so the program loads as the single step R1.
    ASSERT_TRUE(SaveText(ProgramFolder() / "strip.pxt",
                         "DIM X AS DOUBLE\r\nX=0\r\nR1 = CONSTRUCTION.MATH X = 2.5 * 4\r\n"));

    struct Case {
        std::string program;
        Answer answer;
        std::vector<std::string> steps;  // after the command
        std::string named;               // the file that the window names afterwards
        int mineSaved;                   // steps of the operator's file afterwards
    };
    // The operator's file holds one step, Mine, and Unsaved exists only in memory. Yes writes both
    // to mine.prg before board.prg replaces them, hence 2; No drops Unsaved and leaves 1; Cancel
    // keeps both steps in memory and 1 in the file. After the text program strip.pxt the window
    // names no file.
    const Case cases[] = {
        {"board.prg", Answer::Cancel, {"Mine", "Unsaved"}, "mine.prg", 1},
        {"board.prg", Answer::No, {"Board1", "Board2"}, "board.prg", 1},
        {"board.prg", Answer::Yes, {"Board1", "Board2"}, "board.prg", 2},
        {"strip.pxt", Answer::No, {"R1"}, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program + " " + std::to_string(static_cast<int>(c.answer)));
        MakeGrid();
        CRunMatrix& matrix = Engine().GetRunMatrix();
        matrix.programName = c.program;
        matrix.EnableOptionConf(MatrixConfig::OpenProgram, true);
        // The program's name and the option to open it travel in the file, so both are set before
        // saving. The grid of three goes with them.
        ASSERT_TRUE(Engine().SaveRunMatrix(ProgramFolder() / "board.mtx"));

        // The operator's own program, saved once and changed since, beside a matrix of one line.
        Doc().SetModifiedFlag(false);
        ASSERT_TRUE(Doc().NewProgram());
        AddPlainStep("Mine");
        desktop.WillChoose(ProgramFolder() / "mine.prg");
        Command(CommandId::SaveAs);
        ASSERT_EQ(Doc().GetPathName(), ProgramFolder() / "mine.prg");
        AddPlainStep("Unsaved");
        ASSERT_TRUE(Engine().CreateRunMatrix(0, 1, 1, 1, 5));
        // Throws away what the preparation reported, so that the check after the command sees its
        // question alone.
        desktop.TakeMessages();

        dialogs.Expect([](WindowDriver& list) {
            list.Choose(Id::Selection, "board");
            list.Ok();
        });
        const bool replaced = c.answer != Answer::Cancel;
        // The set-up sheet comes only when the load goes ahead; after Cancel a queued sheet would
        // find no dialog to answer.
        if (replaced)
            dialogs.Expect([](WindowDriver& sheet) { sheet.Cancel(); });
        desktop.WillAnswer(c.answer);
        Command(CommandId::LoadMatrix);

        EXPECT_THAT(desktop.TakeMessages(), ElementsAre(Tr(TextId::AskSaveProgram)));
        std::vector<std::string> steps;
        for (int line = 0; line < Engine().GetTotal(); ++line)
            steps.push_back(Engine().GetItem(line)->m_strName);
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(Doc().GetPathName(),
                  c.named.empty() ? std::filesystem::path{} : ProgramFolder() / c.named);
        // A program just loaded counts as unchanged, while after Cancel the operator's work must
        // still count as unsaved.
        EXPECT_EQ(Doc().IsModified(), !replaced);
        // 3 is the grid from the file, 5 the line made just before the command.
        EXPECT_EQ(Engine().GetRunMatrix().GetLineCount(), replaced ? 3 : 5);
        // Reads the operator's file back from disk, since the steps in memory do not show whether
        // the answer wrote it.
        ASSERT_TRUE(Engine().FileOpen(ProgramFolder() / "mine.prg"));
        EXPECT_EQ(Engine().GetTotal(), c.mineSaved);
    }
    // Nor does it come while a program runs or a step is being taught.
    for (const WorkMode busy : {WorkMode::Run, WorkMode::Teach}) {
        // Sets the mode directly, without a run or a lesson, and it is put back to idle before the
        // next mode is tried.
        Engine().SetMode(busy);
        EXPECT_FALSE(IsEnabled(CommandId::LoadMatrix));
        Engine().SetMode(WorkMode::Idle);
    }
}

TEST_F(MatrixCommands, RunMatrixRunsOverTheMatrixOutsideTheMatrixOperation) {
    MakeGrid();
    AddPlainStep("A");
    // Operation 2, which the data entry tests below use, is left out: there the command asks for
    // entries and may move the stage first.
    for (const int operation : {0, 1}) {
        SCOPED_TRACE(operation);
        Settings().general.operation = operation;
        const auto before = Stage().TruePosition();
        Command(CommandId::RunMatrix);
        EXPECT_EQ(Engine().GetRunType(), RunType::Matrix);
        EXPECT_EQ(Engine().GetMode(), WorkMode::Run);
        EXPECT_EQ(Stage().TruePosition(), before) << "no move before the run";
        Window().Click(TextId::Cancel);
        // The next pass starts another run, so this one must have ended.
        ASSERT_EQ(Engine().GetMode(), WorkMode::Idle);
    }
    EXPECT_TRUE(IsEnabled(CommandId::ArrayRun));
}

// The grid with operation 2 set, where running the matrix first opens the data entry dialog and
// can drive to the load position. The record is filled in beforehand, so the tests can tell
// entered values from kept ones.
class DataEntry : public MatrixCommands {
protected:
    void SetUp() override {
        MatrixCommands::SetUp();
        MakeGrid();
        AddPlainStep("A");
        Settings().general.operation = 2;
        CRunMatrix& matrix = Engine().GetRunMatrix();
        matrix.EnableOption(MatrixOption::LoadPart, true);
        matrix.loadPosition = {2.5, -1.5, 0.5};
        // The last text is empty on purpose, to show that the dialog puts its default in its
        // place.
        Doc().GetDataEntry() = {.texts = {"Ann", "PN-7", "blue", ""},
                                .numbers = {1, 0, 0, 1, 0},
                                .printSummary = true,
                                .printSlide = 1};
    }

    // Names in the order of the dialog's list: the three parts of the first row, then those of the
    // second, so that index 4 is the middle part of the second row.
    static std::vector<std::string> PartNames() {
        CRunMatrix& matrix = Engine().GetRunMatrix();
        std::vector<std::string> names;
        for (int part = 0; part < 3; ++part)
            names.push_back(matrix.GetPart(0, 0, part)->name);
        for (int part = 0; part < 3; ++part)
            names.push_back(matrix.GetPart(0, 1, part)->name);
        return names;
    }
};

TEST_F(DataEntry, NamesThePartsAndKeepsWhatWasEnteredBeforeTheRun) {
    dialogs.Expect([](WindowDriver& entry) {
        entry.Screenshot("data_entry");
        EXPECT_EQ(entry.Title(), "Data Entry");
        EXPECT_THAT(entry.EntriesOf("Parts"), ElementsAre("ID", "ID", "ID", "ID", "ID", "ID"));
        EXPECT_EQ(entry.TextOf("Technician"), "Ann");
        EXPECT_EQ(entry.TextOf("Part Number"), "PN-7");
        EXPECT_EQ(entry.TextOf("Option4Text"), "blue");
        EXPECT_EQ(entry.TextOf("ExtraText"), "X") << "an empty text keeps the default";
        EXPECT_TRUE(entry.IsChecked("2nd Test"));
        EXPECT_TRUE(entry.IsChecked("07480"));
        // A chosen line takes the serial number typed, and OK writes it into the last one.
        entry.Type("Serial Number", "S1");
        entry.Choose("Parts", 1);
        entry.Type("Serial Number", "S2");
        entry.Choose("Parts", 3);
        entry.Choose("Parts", 4);
        EXPECT_THAT(entry.EntriesOf("Parts"), ElementsAre("ID", "S1", "ID", "S2", "S2", "ID"));
        entry.Type("Serial Number", "S3");
        entry.SetChecked("07506");
        EXPECT_FALSE(entry.IsChecked("07480")) << "one option at a time";
        entry.Type("Technician", "Bob");
        entry.Click("1st Test");
        entry.Ok();
    });
    Command(CommandId::RunMatrix);
    EXPECT_EQ(Engine().GetMode(), WorkMode::Run);
    EXPECT_THAT(PartNames(), ElementsAre("ID", "S1", "ID", "S2", "S3", "ID"));
    const DataEntryRecord& record = Doc().GetDataEntry();
    // The default X is stored in place of the empty text, although nobody typed it.
    EXPECT_THAT(record.texts, ElementsAre("Bob", "PN-7", "blue", "X"));
    // The ones at indexes 0 and 3 have gone and a one stands at index 2: that is the change from
    // 2nd Test to 1st Test and from 07480 to 07506.
    EXPECT_THAT(record.numbers, ElementsAre(0, 0, 1, 0, 0));
    EXPECT_TRUE(record.printSummary);
    EXPECT_EQ(record.printSlide, 1);
    for (const auto& [axis, at] : {std::pair{kAxisX, 2.5}, {kAxisY, -1.5}, {kAxisZ, 0.5}})
        EXPECT_NEAR(Stage().TruePosition()[axis], at, 1e-4) << "the slides are loaded there";
    // Driving to the load position does not use up the option, so the next run loads there again.
    EXPECT_TRUE(Engine().GetRunMatrix().IfOptionEnabled(MatrixOption::LoadPart));
    Window().Click(TextId::Cancel);
    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle);
}

TEST_F(DataEntry, CancelStoresNothingAndRunsNothing) {
    dialogs.Expect([](WindowDriver& entry) {
        entry.Type("Serial Number", "S1");
        // This puts S1 on a line of the dialog's list; the check on the part names shows that the
        // matrix itself is not touched before OK.
        entry.Choose("Parts", 2);
        entry.Type("Technician", "Bob");
        entry.Cancel();
    });
    Command(CommandId::RunMatrix);
    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle);
    EXPECT_THAT(PartNames(), Each(testing::Eq("ID")));
    EXPECT_THAT(Doc().GetDataEntry().texts, ElementsAre("Ann", "PN-7", "blue", ""));
    EXPECT_TRUE(Engine().GetRunMatrix().IfOptionEnabled(MatrixOption::LoadPart));
}

// The load position comes from the matrix file; one that the stage cannot reach is not driven to.
TEST_F(DataEntry, ALoadPositionBeyondTheTravelIsNotDrivenTo) {
    // The value is finite, so a test for infinity alone would let it through. Y and Z are within
    // reach, yet the stage must not move along them either.
    Engine().GetRunMatrix().loadPosition = {1e308, -1.5, 0.5};
    const auto before = Stage().TruePosition();
    dialogs.Expect([](WindowDriver& entry) { entry.Cancel(); });
    Command(CommandId::RunMatrix);
    EXPECT_EQ(Stage().TruePosition(), before);
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre(testing::HasSubstr("outside the travel")));
}

}  // namespace
}  // namespace kep
