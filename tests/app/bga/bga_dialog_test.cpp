/*
 * Drives the BGA inspection window and the ball diameter tolerance dialog over a simulated part,
 * and checks the limit rule apart from any window. A test places the side tool across a row of
 * balls, opens the window by command, types limits, measures and reads the list column by column.
 * Values are typed and shown in the selected unit, while the limit file and the control's defaults
 * hold inches, hence the divisions by 25.4. Handlers for the tolerance dialog are queued before
 * the command that opens it.
 */
#include <gmock/gmock.h>

#include <QApplication>
#include <cstring>

#include "app/bga/bga_dialog.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/engine.h"
#include "engine/tools/base/placement.h"
#include "engine/tools/finders/tool_types.h"
#include "platform/files/files.h"
#include "platform/files/installation.h"
#include "sim/literals.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

using testing::ElementsAre;

constexpr double kPixel = 0.01_mm;  // the simulated camera's

class BgaWindow : public ProgramTest {
protected:
    /// Two whole balls, 0.70 and 0.84 mm across and 0.60 mm high, between two that the tool cuts.
    void StartWithARow() {
        Part row;
        // Here x is the image column of a ball, with 320 as the middle of the picture. The widths
        // are x / 10 + 50 pixels: 54, 70, 84 and 110, so the two inner balls are 0.70 and 0.84 mm
        // wide.
        for (const double x : {40.0, 200.0, 340.0, 600.0})
            row = row.Window({(x - 320) * kPixel, 0}, (x / 10 + 50) * kPixel, 0.6_mm);
        Start({.model = 3000, .simulated = true, .part = row});
        CONTROL_STRUCT& control = Engine().GetControl();
        control.SetUnit(LengthUnit::Millimetre);
        // Must agree with the scale the row was built at, or 70 pixels would not read as 0.700 mm.
        control.pixelX = control.pixelY = kPixel;
        control.resultDigits = 3;
        ASSERT_TRUE(Engine().EditTool(ToolType::BgaSide));
        // The size counts to either side of the centre: the tool runs from column 40 to column
        // 600, through the centres of the outer balls, which are therefore cut.
        Engine().PlaceTool({.center = {320, 240}, .size = {280, 50}});
    }

    static std::filesystem::path LimitFile() {
        return Installation::Current().SettingsFolder() / "bgaside.pst";
    }

    // Finds the window by its title among the visible top-level widgets, so one that was closed
    // but still exists is not picked up.
    static WindowDriver Bga() {
        QWidget* window = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top->windowTitle() == "BGA")
                window = top;
        }
        EXPECT_TRUE(window);
        return WindowDriver{*window};
    }
};

TEST_F(BgaWindow, MarksTheBallsOutsideTheirLimitsAndKeepsTheLimitsInInches) {
    StartWithARow();
    Command(CommandId::BgaInspection);
    WindowDriver bga = Bga();
    EXPECT_EQ(bga.TextOf("Distance"), "0.000");
    bga.Type("Spacing", "1.27");
    // Accepts 0.69 to 0.72 mm: the first ball's 0.700 passes and the second's 0.840 fails.
    bga.Type("Distance", "0.70");
    bga.Type("DistancePlus", "0.02");
    bga.Type("DistanceMinus", "0.01");
    // As for the distance, Plus is the upper allowance and Minus the lower: 0.600 passes.
    bga.Type("Height", "0.62");
    bga.Type("HeightPlus", "0.00");
    bga.Type("HeightMinus", "0.02");
    bga.Click("Measure");
    EXPECT_THAT(bga.EntriesOf("Balls", 0), ElementsAre("1", "2", "3", "4"));
    EXPECT_THAT(bga.EntriesOf("Balls", 1),
                ElementsAre("Distance1", "Height1", "Distance2", "Height2"));
    EXPECT_THAT(bga.EntriesOf("Balls", 2), ElementsAre("0.700", "0.600", "0.840", "0.600"));
    // Only a failing row is marked; the text stays empty for a value within its limits.
    EXPECT_THAT(bga.EntriesOf("Balls", 3), ElementsAre("", "", "Fail", ""));
    bga.Screenshot("bga_window");

    bga.Click("Close");
    EXPECT_FALSE(bga.Window().isVisible());
    // Two leading bytes, then seven doubles of eight bytes in the order the loop lists them, 58
    // bytes in all. The bytes are compared exactly, so each value has to be the typed number
    // divided once by 25.4.
    std::vector<std::uint8_t> expected{1, 0};
    for (const double mm : {1.27, 0.70, 0.02, 0.01, 0.62, 0.00, 0.02}) {
        const double inches = mm / 25.4;
        std::uint8_t bytes[8];
        std::memcpy(bytes, &inches, 8);
        expected.insert(expected.end(), bytes, bytes + 8);
    }
    EXPECT_EQ(ReadFile(LimitFile()), expected);

    // Read back in another unit.
    Engine().GetControl().SetUnit(LengthUnit::Mil);
    CBGADlg again;
    // 0.70 mm is 0.027559 in, or 27.559 mil; the lower height allowance of 0.02 mm becomes 0.787
    // mil in the same way.
    EXPECT_EQ(again.m_distance, "27.559");
    EXPECT_EQ(again.m_heightUpper, "0.000");
    EXPECT_EQ(again.m_heightLower, "0.787");
}

TEST_F(BgaWindow, ARowWithoutBallsListsNothingAndTheCloseBoxKeepsTheLimits) {
    // An empty part gives the tool nothing to find, so StartWithARow cannot be used here.
    Start({.model = 3000, .simulated = true, .part = Part{}});
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    ASSERT_TRUE(Engine().EditTool(ToolType::BgaSide));
    Engine().PlaceTool({.center = {320, 240}, .size = {280, 50}});
    Command(CommandId::BgaInspection);
    WindowDriver bga = Bga();
    bga.Type("Height", "0.5");
    bga.Click("Measure");
    EXPECT_THAT(bga.EntriesOf("Balls", 0), testing::IsEmpty());
    // Closes the window itself instead of clicking its button, the other way by which the limits
    // must reach the file.
    bga.Window().close();
    EXPECT_FALSE(bga.Window().isVisible());
    EXPECT_EQ(ReadBgaLimits(LimitFile()).height, 0.5 / 25.4) << "the close box keeps them too";
}

TEST(CheckBalls, PassesAValueOnItsLimitAndTakesTheHeightsOwnAllowances) {
    const BgaLimits limits{.distance = 1.0,
                           .distancePlus = 0.2,
                           .distanceMinus = 0.1,
                           .height = 1.0,
                           .heightUpper = 0.1,
                           .heightLower = 0.2};
    // Balls one and two sit exactly on the upper and lower limits (1.2 and 0.9 across, 1.1 and 0.8
    // high); balls three and four lie 0.01 beyond them. Each ball gives a distance row and then a
    // height row, so index 5 is the height of the third ball.
    const auto rows = CheckBalls({{1.2, 1.1}, {0.9, 0.8}, {1.21, 1.11}, {0.89, 0.79}}, limits);
    std::vector<bool> fails;
    for (const BallRow& row : rows)
        fails.push_back(row.fails);
    EXPECT_THAT(fails, ElementsAre(false, false, false, false, true, true, true, true));
    EXPECT_EQ(rows[5].name, "Height3");
}

TEST_F(BgaWindow, TheBallDiameterToleranceIsTypedInTheShownUnit) {
    StartWithARow();
    CONTROL_STRUCT& control = Engine().GetControl();
    // 0.0005 in is 0.0127 mm. Reading the shown 0.013 back would store about 0.000512 in, so a
    // field whose text was not touched has to keep its stored value.
    control.defaultPlus = control.defaultMinus = 0.0005;  // shown as 0.013 mm
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.TextOf(Id::Plus), "0.013");
        dialog.Ok();
    });
    Command(CommandId::BallGridSetting);
    EXPECT_EQ(control.defaultNominal, 1.0) << "a bare OK keeps every value as stored";
    EXPECT_EQ(control.defaultPlus, 0.0005);
    EXPECT_EQ(control.defaultMinus, 0.0005);

    control.defaultPlus = 0.001;
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.TextOf(EngineText::Diameter), "25.400");
        EXPECT_EQ(dialog.TextOf(Id::Plus), "0.025");
        dialog.Screenshot("bga_tolerance");
        dialog.Type(EngineText::Diameter, "0.5");
        // Text that is no number is stored as zero, unlike a field left alone.
        dialog.Type(Id::Minus, "abc");
        dialog.Ok();
    });
    Command(CommandId::BallGridSetting);
    EXPECT_EQ(Engine().GetControl().defaultNominal, 0.5 / 25.4) << "a typed value is converted";
    EXPECT_EQ(Engine().GetControl().defaultPlus, 0.001) << "its text was left as shown";
    EXPECT_EQ(Engine().GetControl().defaultMinus, 0.0);

    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Type(EngineText::Diameter, "9");
        dialog.Cancel();
    });
    Command(CommandId::BallGridSetting);
    EXPECT_DOUBLE_EQ(Engine().GetControl().defaultNominal, 0.5 / 25.4);
}

}  // namespace
}  // namespace kep
