/*
 * Changes the run matrix through its selection dialog and checks what the engine holds afterwards.
 * A test starts with a grid of two by three, queues the operator's input with dialogs.Expect,
 * issues the SelectMatrix command and reads the matrix back from the engine. Part names serve as
 * the marker: a matrix that is built anew gives its parts the name "ID", so a name set by the test
 * survives only if the parts were kept or their names carried over. Later dialogs in a test start
 * from the matrix that the earlier ones left.
 */
#include <gmock/gmock.h>

#include "app/shell/system_settings.h"
#include "engine/core/control.h"
#include "engine/steps/matrix/run_matrix.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

class SelectMatrixDialog : public ProgramTest {
protected:
    // Asks the engine on each use, so a test reads the matrix as the last command left it.
    static CRunMatrix& Matrix() { return Engine().GetRunMatrix(); }

    /// A grid of two rows of three, whose first part is named.
    void StartWithGrid(ProgramSpec spec = {}) {
        // The program has to be up before the matrix can be made in its engine. The last two
        // numbers are the rows and columns that the dialog shows later.
        Start(std::move(spec));
        ASSERT_TRUE(Engine().CreateRunMatrix(1, 1, 1, 2, 3));
        Matrix().GetPart(0, 0, 0)->name = "first";
    }
};

TEST_F(SelectMatrixDialog, ABareOkOrCancelKeepsThePartsAndACountBuildsThemAnew) {
    StartWithGrid();
    dialogs.Expect([](WindowDriver& window) {
        window.Screenshot("select_matrix_grid");
        EXPECT_EQ(window.Title(), "Selection");
        EXPECT_EQ(window.TextOf(Id::Row), "2");
        EXPECT_EQ(window.TextOf(Id::Column), "3");
        EXPECT_FALSE(window.IsShown("Sub Grid Row"));
        EXPECT_FALSE(window.IsShown(Id::Size));
        window.Ok();
    });
    // The dialog came up filled from the matrix, and OK with the same numbers is no change, so the
    // named part is still there.
    Command(CommandId::SelectMatrix);
    EXPECT_EQ(Matrix().GetPart(0, 0, 0)->name, "first");

    // Both the kind and a count are changed before Cancel, so a dialog that wrote either one early
    // would be caught.
    dialogs.Expect([](WindowDriver& window) {
        window.Type(Id::Column, "5");
        window.Choose(Id::Type, "Wafer");
        window.Cancel();
    });
    Command(CommandId::SelectMatrix);
    EXPECT_EQ(Matrix().GetMatrixType(), MatrixType::Grid);
    EXPECT_EQ(Matrix().GetPart(0, 0, 0)->name, "first");

    // Going from three columns to four is a real change: the parts are made anew and "first" gives
    // way to "ID", while the untouched row count stays 2.
    dialogs.Expect([](WindowDriver& window) {
        window.Type(Id::Column, "4");
        window.Ok();
    });
    Command(CommandId::SelectMatrix);
    EXPECT_EQ(Matrix().GetGridRowCount(), 2);
    EXPECT_EQ(Matrix().GetLineCount(), 4);
    EXPECT_EQ(Matrix().GetPart(0, 0, 0)->name, "ID");
}

TEST_F(SelectMatrixDialog, EachKindBuildsFromItsOwnFields) {
    StartWithGrid();
    dialogs.Expect([](WindowDriver& window) {
        // The line takes over the grid's three columns as its proposal, but its row field is
        // hidden and the two rows must not linger in the result.
        window.Choose(Id::Type, "Line");
        EXPECT_FALSE(window.IsShown(Id::Row));
        EXPECT_EQ(window.TextOf(Id::Column), "3");
        window.Type(Id::Column, "5");
        window.Ok();
    });
    Command(CommandId::SelectMatrix);
    EXPECT_EQ(Matrix().GetMatrixType(), MatrixType::Line);
    EXPECT_EQ(Matrix().GetGridRowCount(), 1) << "a line keeps one row";
    EXPECT_EQ(Matrix().GetLineCount(), 5);

    dialogs.Expect([](WindowDriver& window) {
        window.Choose(Id::Type, "Grid in Grid");
        window.Screenshot("select_matrix_grid_in_grid");
        // For this kind Row and Column count the panels and the sub grid counts the parts in one:
        // 2 by 2 gives 4 panels, with 3 rows of 4 parts in each.
        window.Type(Id::Row, "2");
        window.Type(Id::Column, "2");
        window.Type("Sub Grid Row", "3");
        window.Type("Sub Grid Column", "4");
        window.Ok();
    });
    Command(CommandId::SelectMatrix);
    EXPECT_EQ(Matrix().GetPanelCount(), 4);
    EXPECT_EQ(Matrix().GetGridRowCount(), 3);
    EXPECT_EQ(Matrix().GetLineCount(), 4);

    dialogs.Expect([](WindowDriver& window) {
        window.Choose(Id::Type, "Wafer");
        EXPECT_FALSE(window.IsShown("Sub Grid Row"));
        window.Type(Id::Size, "2");
        window.Type("Step X", "0.5");
        window.Type("Step Y", "0.25");
        window.Ok();
    });
    Command(CommandId::SelectMatrix);
    EXPECT_EQ(Matrix().GetMatrixType(), MatrixType::Wafer);
    EXPECT_DOUBLE_EQ(Matrix().waferValues[0], 2.0);
    // The step down the wafer is typed as a positive number and kept as a negative one, so 0.25
    // becomes -0.25.
    EXPECT_DOUBLE_EQ(Matrix().partPitch.y, -0.25);
    EXPECT_GT(Matrix().GetValidPartCount(), 0);
}

// In millimetres; a wafer is built anew only when its size, a step or the kind changed.
TEST_F(SelectMatrixDialog, AWaferIsBuiltFromTypedMillimetresAndOnlyWhenChanged) {
    StartWithGrid();
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    dialogs.Expect([](WindowDriver& window) {
        window.Choose(Id::Type, "Wafer");
        // At 25.4 mm to the inch these are 2 in, 0.5 in and 0.25 in, the same figures in which the
        // matrix keeps them.
        window.Type(Id::Size, "50.8");
        window.Type("Step X", "12.7");
        window.Type("Step Y", "6.35");
        window.Ok();
    });
    Command(CommandId::SelectMatrix);
    ASSERT_EQ(Matrix().GetMatrixType(), MatrixType::Wafer);
    EXPECT_DOUBLE_EQ(Matrix().waferValues[0], 2.0);
    EXPECT_DOUBLE_EQ(Matrix().partPitch.x, 0.5);
    EXPECT_DOUBLE_EQ(Matrix().partPitch.y, -0.25);
    const int parts = Matrix().GetValidPartCount();
    ASSERT_GT(parts, 0);

    // The name marks the built wafer. The next OK hands back the size as the text "50.8000", and
    // that round trip through millimetres must not pass for a change.
    Matrix().GetPart(0, 0, 0)->name = "kept";
    dialogs.Expect([](WindowDriver& window) {
        EXPECT_EQ(window.TextOf(Id::Size), "50.8000");
        window.Ok();
    });
    Command(CommandId::SelectMatrix);
    EXPECT_EQ(Matrix().GetPart(0, 0, 0)->name, "kept") << "not built anew";
    EXPECT_EQ(Matrix().GetValidPartCount(), parts);
}

TEST_F(SelectMatrixDialog, PartNamesOutliveANewSizeWhereTheMachineIdentifiesParts) {
    // With Operation=2 the names belong to the positions and are carried over when the grid is
    // rebuilt; without it the new size would reset them, as the first test shows.
    StartWithGrid({.profile = "[General]\nOperation=2\n"});
    ASSERT_EQ(Settings().general.operation, 2);
    Matrix().GetPart(0, 0, 1)->name = "second";
    dialogs.Expect([](WindowDriver& window) {
        window.Type(Id::Row, "1");
        window.Type(Id::Column, "4");
        window.Ok();
    });
    Command(CommandId::SelectMatrix);
    ASSERT_EQ(Matrix().GetLineCount(), 4);
    EXPECT_EQ(Matrix().GetPart(0, 0, 0)->name, "first");
    EXPECT_EQ(Matrix().GetPart(0, 0, 1)->name, "second");
    // The old rows had three parts, so the fourth position has no earlier name to take and gets
    // "ID".
    EXPECT_EQ(Matrix().GetPart(0, 0, 3)->name, "ID");
}

}  // namespace
}  // namespace kep
