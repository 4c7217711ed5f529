/*
 * Drives the Matrix setup window and checks which of its values reach the engine's run matrix. A
 * fixture builds a small grid with recognisable values, a queued script edits the window, and the
 * matrix is read after the command returns. Typed values are written on Ok and dropped on Cancel,
 * but part selections made on the layout page act on the matrix at once. The tests also cover how
 * the same fields serve a plain grid and a grid in a grid.
 */
#include <gmock/gmock.h>

#include <QTest>

#include "engine/core/control.h"
#include "engine/steps/matrix/run_matrix.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

using testing::StartsWith;

class MatrixPages : public ProgramTest {
protected:
    static CRunMatrix& Matrix() { return Engine().GetRunMatrix(); }

    // Builds one panel of two rows with three parts each. The 9.0 and 7.0 belong to panel values
    // that a plain grid does not offer for editing, so a window that wrote them anyway would be
    // noticed. The long fraction in partOffset does the same for rounding.
    void StartWithGrid() {
        Start();
        ASSERT_TRUE(Engine().CreateRunMatrix(1, 1, 1, 2, 3));
        Matrix().partOffset = {0.123456789, 2.0, 0.0};
        Matrix().panelPitch = {9.0, 9.0, 9.0};
        Matrix().inPanelOffset = {7.0, 7.0, 7.0};
        Matrix().alignmentCount = 1;
    }

    // Counts over panel 0 with two rows of three parts, so it fits only the grid made by
    // StartWithGrid, where a full selection gives 6.
    static int SelectedParts() {
        int selected = 0;
        for (int part = 0; part < 3; ++part) {
            for (int row = 0; row < 2; ++row)
                selected += Matrix().GetPart(0, row, part)->IfSelected() ? 1 : 0;
        }
        return selected;
    }
};

TEST_F(MatrixPages, ABareOkKeepsEveryValueAndCancelWritesNothing) {
    StartWithGrid();
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.Screenshot("matrix_parameters");
        EXPECT_EQ(sheet.Title(), "Matrix");
        EXPECT_THAT(sheet.TextOf("Offset X"), StartsWith("0.123"));
        EXPECT_FALSE(sheet.IsEnabled("Distance X")) << "one alignment point";
        EXPECT_FALSE(sheet.IsShown("Sub Grid Offset X"));
        EXPECT_FALSE(sheet.IsEnabled("Load X"));
        sheet.Ok();
    });
    Command(CommandId::SetupMatrix);
    // Compared exactly on purpose: had the window written back the rounded text it shows, the
    // later digits would be lost and this would fail.
    EXPECT_EQ(Matrix().partOffset.x, 0.123456789) << "a value merely shown rounded is kept";
    EXPECT_EQ(Matrix().panelPitch.x, 9.0);
    EXPECT_EQ(Matrix().inPanelOffset.x, 7.0);
    EXPECT_EQ(Matrix().alignmentCount, 1);

    dialogs.Expect([](WindowDriver& sheet) {
        sheet.Type("Offset X", "4");
        // Two points would make alignmentCount 2, so the 1 expected below shows that Cancel
        // dropped the choice as well as the typed offset.
        sheet.Click(Id::TwoPoint);
        sheet.Cancel();
    });
    Command(CommandId::SetupMatrix);
    EXPECT_EQ(Matrix().partOffset.x, 0.123456789);
    EXPECT_EQ(Matrix().alignmentCount, 1);
}

TEST_F(MatrixPages, TheParametersLandInTheMatrix) {
    StartWithGrid();
    const auto program = home.Write("Program/next.prg", "");
    // The answer to the file chooser is queued before the window opens, ready for the click on
    // Browse.
    desktop.WillChoose(program);
    dialogs.Expect([](WindowDriver& sheet) {
        // Choices come before the fields they govern: Distance X is disabled while there is one
        // alignment point, and Load X starts out disabled too.
        sheet.Click(Id::TwoPoint);
        sheet.Type("Distance X", "5");
        sheet.SetChecked(Id::MoveToLoadUnload);
        sheet.Type("Load Y", "3");
        sheet.SetChecked(Id::Enable);
        sheet.Type("N", "4");
        sheet.SetChecked(Id::AutoLoadProgram);
        sheet.Click(TextId::Browse);
        sheet.SetChecked(Id::LightingAndZoom);
        sheet.Type("Top light", "40");
        sheet.Type("Spacing X", "0.5");
        sheet.Ok();
    });
    Command(CommandId::SetupMatrix);
    EXPECT_EQ(Matrix().alignmentCount, 2);
    EXPECT_DOUBLE_EQ(Matrix().alignmentVector.x, 5.0);
    EXPECT_TRUE(Matrix().IfOptionEnabled(MatrixOption::LoadPart));
    EXPECT_DOUBLE_EQ(Matrix().loadPosition.y, 3.0);
    EXPECT_TRUE(Matrix().IfOptionConfEnabled(MatrixConfig::Repeat));
    EXPECT_EQ(Matrix().repeat, 4);
    EXPECT_TRUE(Matrix().IfOptionConfEnabled(MatrixConfig::OpenProgram));
    EXPECT_EQ(Matrix().programName, program.string());
    EXPECT_GT(Matrix().alignmentLighting, 0);
    EXPECT_EQ(Matrix().alignmentTopLight, 40);
    EXPECT_DOUBLE_EQ(Matrix().partPitch.x, 0.5);
    EXPECT_EQ(Matrix().panelPitch.x, 9.0) << "a grid has no panel spacing";
}

// Lengths are typed in millimetres; a distance typed before choosing one point is kept all the
// same, and a random count left empty is none (the field takes no letters).
TEST_F(MatrixPages, TypedMillimetresAndHiddenChoicesLandAsTheOperatorLeftThem) {
    StartWithGrid();
    // The matrix keeps inches whatever the unit, so 25.4 typed is stored as 25.4 / 25.4 = 1.0 and
    // 12.7 as 0.5.
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.Type("Offset X", "25.4");
        sheet.Click(Id::TwoPoint);
        sheet.Type("Distance X", "12.7");
        sheet.Click(Id::OnePoint);
        EXPECT_FALSE(sheet.IsEnabled("Distance X"));
        sheet.OpenPage(Id::Map);
        sheet.Choose(TextId::Measure, "Random");
        sheet.Type(TextId::Random, "");
        sheet.Ok();
    });
    Command(CommandId::SetupMatrix);
    EXPECT_DOUBLE_EQ(Matrix().partOffset.x, 1.0);
    EXPECT_EQ(Matrix().alignmentCount, 1);
    EXPECT_DOUBLE_EQ(Matrix().alignmentVector.x, 0.5);
    EXPECT_EQ(Matrix().measureType, MatrixMeasure::Random);
    EXPECT_EQ(Matrix().randomCount, 0);
}

TEST_F(MatrixPages, AGridInGridSpacesItsPanelsAndItsParts) {
    Start();
    // In a grid in a grid, Spacing X means the distance between panels and lands in panelPitch.
    // The parts inside a panel take theirs from Sub Grid Spacing X, whereas in a plain grid
    // Spacing X itself sets partPitch.
    ASSERT_TRUE(Engine().CreateRunMatrix(3, 2, 2, 2, 2));
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.Screenshot("matrix_parameters_grid_in_grid");
        sheet.Type("Spacing X", "2");
        sheet.Type("Sub Grid Offset X", "0.25");
        sheet.Type("Sub Grid Spacing X", "0.5");
        sheet.Ok();
    });
    Command(CommandId::SetupMatrix);
    EXPECT_DOUBLE_EQ(Matrix().panelPitch.x, 2.0);
    EXPECT_DOUBLE_EQ(Matrix().inPanelOffset.x, 0.25);
    EXPECT_DOUBLE_EQ(Matrix().partPitch.x, 0.5);
}

TEST_F(MatrixPages, TheLayoutChoosesWhichPartsAreMeasured) {
    StartWithGrid();
    ASSERT_EQ(SelectedParts(), 6);
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.OpenPage(Id::Map);
        EXPECT_FALSE(sheet.IsShown(Id::Reverse));
        sheet.Choose(TextId::Measure, "Selection");
        sheet.Screenshot("matrix_layout");
        // The last of the six parts. Its view rectangle gives its place in the drawing, so the
        // click is aimed at the middle: edges at 10 and 30 would give 20.
        const CPart& last = *Matrix().GetPart(0, 1, 2);
        QWidget* drawing = sheet.Find("Matrix");
        ASSERT_TRUE(drawing);
        const QPoint centre{(last.view.left + last.view.right) / 2,
                            (last.view.top + last.view.bottom) / 2};
        QTest::mouseClick(drawing, Qt::LeftButton, {}, centre);
        EXPECT_FALSE(last.IfSelected());
        EXPECT_EQ(SelectedParts(), 5);
        // Reverse swaps selected and unselected parts. With five selected and the clicked one not,
        // only the clicked one is selected afterwards.
        sheet.Click(Id::Reverse);
        EXPECT_TRUE(last.IfSelected());
        sheet.Cancel();
    });
    Command(CommandId::SetupMatrix);
    EXPECT_EQ(SelectedParts(), 1) << "selections are made at once";
    EXPECT_EQ(Matrix().measureType, MatrixMeasure::All);

    // The single selected part left by the cancelled window is the starting point here. Passing
    // through All brings the count back to 6, and changing on to Random leaves it there.
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.OpenPage(Id::Map);
        sheet.Choose(TextId::Measure, "Selection");
        sheet.Choose(TextId::Measure, "All");
        sheet.Choose(TextId::Measure, "Random");
        sheet.Type(TextId::Random, "3");
        sheet.Ok();
    });
    Command(CommandId::SetupMatrix);
    EXPECT_EQ(SelectedParts(), 6) << "All selects every part again";
    EXPECT_EQ(Matrix().measureType, MatrixMeasure::Random);
    EXPECT_EQ(Matrix().randomCount, 3);
}

}  // namespace
}  // namespace kep
