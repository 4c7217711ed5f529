#include <gmock/gmock.h>

#include "engine/steps/matrix/run_matrix.h"
#include "platform/files/files.h"
#include "tests/kit/app/plain_steps.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class MatrixCommands : public ProgramTest {
protected:
    void SetUp() override { Start({.model = 3000, .simulated = true}); }

    static std::filesystem::path ProgramFolder() { return Doc().GetProgramFolder(); }

    /// A grid of two rows of three parts, 0.4 apart along X.
    static void MakeGrid() {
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

    ASSERT_TRUE(Engine().CreateRunMatrix(0, 1, 1, 1, 5));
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
    EXPECT_EQ(matrix.partPitch, (CDPoint{0.4, 0.3, 0}));
}

TEST_F(MatrixCommands, SaveMatrixAsksForThePasswordAndReportsAFileItCannotWrite) {
    MakeGrid();
    ASSERT_TRUE(Settings().passwords.forSupervisor.Set("BOSS"));
    ASSERT_TRUE(Settings().passwords.forOperator.Set("CLERK"));
    Settings().passwords.supervisorOpen = false;
    Settings().passwords.operatorOpen = false;
    dialogs.Expect([](WindowDriver& password) { password.Cancel(); });
    Command(CommandId::SaveMatrix);
    EXPECT_TRUE(desktop.LastFolder().empty()) << "no file dialog after the refusal";

    Settings().passwords.supervisorOpen = true;
    Settings().passwords.operatorOpen = true;
    desktop.WillChoose(ProgramFolder() / "missing" / "board.mtx");
    Command(CommandId::SaveMatrix);
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Fail to save"));
}

TEST_F(MatrixCommands, LoadMatrixFromAnEmptyFolderChangesNothing) {
    MakeGrid();
    dialogs.Expect([](WindowDriver& list) {
        EXPECT_THAT(list.EntriesOf(Id::Selection), IsEmpty());
        list.Ok();
    });
    Command(CommandId::LoadMatrix);
    EXPECT_EQ(Engine().GetRunMatrix().GetLineCount(), 3);
}

TEST_F(MatrixCommands, RunMatrixRunsOverTheMatrixOutsideTheMatrixOperation) {
    MakeGrid();
    AddPlainStep("A");
    for (const int operation : {0, 1}) {
        SCOPED_TRACE(operation);
        Settings().general.operation = operation;
        const auto before = Stage().TruePosition();
        Command(CommandId::RunMatrix);
        EXPECT_EQ(Engine().GetRunType(), RunType::Matrix);
        EXPECT_EQ(Engine().GetMode(), WorkMode::Run);
        EXPECT_EQ(Stage().TruePosition(), before) << "no move before the run";
        Window().Click(TextId::Cancel);
        ASSERT_EQ(Engine().GetMode(), WorkMode::Idle);
    }
    // There the parts are named first, in the data entry that is not built yet.
    Settings().general.operation = 2;
    EXPECT_FALSE(IsEnabled(CommandId::RunMatrix));
    EXPECT_TRUE(IsEnabled(CommandId::ArrayRun));
}

}  // namespace
}  // namespace kep
