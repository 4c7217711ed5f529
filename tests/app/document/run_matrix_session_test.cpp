/*
 * Runs the program through whole sessions on a temporary home folder and checks what becomes of
 * the run matrix file when a session closes and the next one starts. The matrix goes from the
 * engine to the settings folder at the close and back at the start, so each test changes the
 * engine or the files between those two moments. The larger model is used wherever a file is
 * expected, and the smaller one to show that none is written.
 */
#include <gmock/gmock.h>

#include "engine/steps/matrix/run_matrix.h"
#include "platform/files/files.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

class RunMatrixSession : public ProgramTest {};

TEST_F(RunMatrixSession, TheLargerModelsKeepTheMatrixBetweenSessions) {
    Start({.model = 5000});
    ASSERT_TRUE(Engine().CreateRunMatrix(1, 1, 1, 2, 3));
    Engine().GetRunMatrix().partPitch = {0.4, 0.3, 0};
    Engine().GetRunMatrix().firstAlignment = {0.2, 0.1, 0};
    Restart();
    // Fetched again after the restart, so the values below come from the file and not from the
    // matrix set up above.
    const CRunMatrix& matrix = Engine().GetRunMatrix();
    EXPECT_EQ(matrix.GetMatrixType(), MatrixType::Grid);
    EXPECT_EQ(matrix.GetGridRowCount(), 2);
    EXPECT_EQ(matrix.GetLineCount(), 3);
    EXPECT_EQ(matrix.partPitch, (CDPoint{0.4, 0.3, 0}));
    EXPECT_EQ(matrix.firstAlignment, (CDPoint{0.2, 0.1, 0}));
    EXPECT_TRUE(FileExists(home.Path() / "Settings" / "matrix.pst")) << "in the program's folder";
    EXPECT_FALSE(FileExists(home.Path() / "Program" / "matrix.pst")) << "not among the programs";
}

TEST_F(RunMatrixSession, AMatrixKeptAmongThePartProgramsMovesOnce) {
    Start({.model = 5000});
    ASSERT_TRUE(Engine().CreateRunMatrix(1, 1, 1, 2, 3));
    Exit();
    const auto settings = home.Path() / "Settings" / "matrix.pst";
    const auto programs = home.Path() / "Program" / "matrix.pst";
    // Puts the file that the close has just written where only the start's move can bring it back
    // from.
    std::filesystem::rename(settings, programs);
    Restart();
    EXPECT_EQ(Engine().GetRunMatrix().GetLineCount(), 3);
    EXPECT_TRUE(FileExists(settings));
    EXPECT_FALSE(FileExists(programs));

    // Once moved, a file of that name among the programs is left alone.
    ASSERT_TRUE(Engine().CreateRunMatrix(1, 1, 1, 2, 5));
    ASSERT_TRUE(Engine().SaveRunMatrix(programs));
    // The copy among the programs has 5 lines and the engine is back to 3, so the count after the
    // restart tells which file was read.
    ASSERT_TRUE(Engine().CreateRunMatrix(1, 1, 1, 2, 3));
    Restart();
    EXPECT_EQ(Engine().GetRunMatrix().GetLineCount(), 3);
    EXPECT_TRUE(FileExists(programs));
}

// The close saves the matrix over its file: one that the start could not read is kept aside.
TEST_F(RunMatrixSession, ADamagedMatrixIsNamedAndKeptAsideBeforeTheCloseSavesOverIt) {
    Start({.model = 5000});
    ASSERT_TRUE(Engine().CreateRunMatrix(1, 1, 1, 2, 3));
    Exit();
    const auto file = home.Path() / "Settings" / "matrix.pst";
    const std::string whole = home.Read(file);
    // Half of the bytes keep the beginning readable while the end is missing.
    const std::string cut = whole.substr(0, whole.size() / 2);
    home.Write(file, cut);
    Restart();
    EXPECT_THAT(desktop.TakeMessages(),
                testing::ElementsAre(
                    testing::AllOf(testing::StartsWith("Fail to open file: " + file.string() +
                                                       ": it is not a whole run matrix"),
                                   testing::HasSubstr("matrix.pst.damaged"))));
    // The damaged file gives no partial matrix: the session starts with an empty one.
    EXPECT_EQ(Engine().GetRunMatrix().GetMaxPartCount(), 0);
    Exit();
    EXPECT_EQ(home.Read("Settings/matrix.pst.damaged"), cut);
}

TEST_F(RunMatrixSession, AMatrixThatCannotBeKeptIsLogged) {
    Start({.model = 5000});
    ASSERT_TRUE(Engine().CreateRunMatrix(1, 1, 1, 2, 3));
    // A folder where the file belongs, which no file can replace.
    std::filesystem::create_directories(home.Path() / "Settings" / "matrix.pst" / "in the way");
    // The capture must begin before the exit, since the save that fails belongs to the close.
    testing::internal::CaptureStderr();
    Exit();
    EXPECT_THAT(testing::internal::GetCapturedStderr(),
                testing::HasSubstr("the run matrix could not be saved"));
}

TEST_F(RunMatrixSession, TheSmallerOnesWriteNone) {
    Start({.model = 3000});
    Engine().CreateRunMatrix(0, 1, 1, 1, 4);
    Exit();
    EXPECT_FALSE(FileExists(home.Path() / "Settings" / "matrix.pst"));
    EXPECT_FALSE(FileExists(home.Path() / "Program" / "matrix.pst"));
}

}  // namespace
}  // namespace kep
