/*
 * Checks how the size of a pixel is calibrated, through the calibration dialog and through the
 * quick commands that use a kept size. Both fixtures render a part of known size at 0.01 mm a
 * pixel, save it and open it as the image, then set a slightly wrong pixel size. A calibration
 * divides the true size by the size measured in pixels, and its result has to reach the engine's
 * control and the table of lenses. Sizes are kept in inches, while the dialog here works in
 * millimetres.
 */
#include <gmock/gmock.h>

#include <fmt/format.h>

#include <QTabBar>

#include <filesystem>
#include <string>

#include "app/measpages/rect_calibration.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/machine/camera_settings.h"
#include "engine/tools/base/placement.h"
#include "engine/tools/finders/tool_results.h"
#include "engine/tools/finders/tool_types.h"
#include "sim/literals.h"
#include "sim/renderer.h"
#include "support/picture/lead_image.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

using testing::DoubleNear;

/// The picture's own scale: 0.01 mm a pixel.
constexpr double kPixel = 0.01_mm;
// The diameter, not the radius: 1 mm of radius at 0.01 mm a pixel puts the edge 100 pixels from
// the centre.
constexpr double kHole = 2.0_mm;

/// A picture of a plate with a hole of 2 mm in its middle, which a circle tool measures.
class PixelCalibration : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 30});
        const std::filesystem::path file = home / "Image" / "hole.bmp";
        std::filesystem::create_directories(file.parent_path());
        const Part part = Part{}.Plate({0, 0}, 6.0_mm, 4.5_mm).Hole({0, 0}, kHole);
        ASSERT_TRUE(CLeadImage{Render(part, Optics{}, Viewpoint{})}.Save(file));
        // The answer to the file chooser has to be waiting before the command that asks for it.
        desktop.WillChoose(file);
        Command(CommandId::OpenImage);

        // The unit decides how typed numbers are read: the "2" typed as a diameter below means 2
        // mm and is stored as 2 / 25.4 inches.
        Engine().GetControl().SetUnit(LengthUnit::Millimetre);
        // The true value is 0.01 / 25.4, about 0.000394, so this start is some 1.6 % too large.
        // That is well outside the 0.2 % the first test allows, which therefore cannot pass
        // without a calibration.
        Engine().GetControl().pixelX = Engine().GetControl().pixelY = 0.0004;
        // The tool must be open before it is placed. Its sizes of 60 and 140 lie evenly on either
        // side of the edge at 100 pixels.
        ASSERT_TRUE(Engine().EditTool(ToolType::Circle));
        // The hole's edge lies 100 pixels from its centre.
        Engine().PlaceTool({.center = {320, 240}, .size = {60, 140}});
    }

    /// Calibrates on the hole, as the operator does who knows its diameter.
    void CalibrateOnTheHole() {
        dialogs.Expect([](WindowDriver& sheet) {
            const auto* tabs = sheet.Window().findChild<QTabBar*>();
            EXPECT_TRUE(tabs && !tabs->isVisible()) << "a blank tab over the only page";
            sheet.Choose(Id::Type, CCalibrateRectPage::kCircle);
            sheet.Type(EngineText::Diameter, "2");
            EXPECT_TRUE(sheet.IsChecked(Id::CalibrateSelectedArea));
            // Calibrate works out the new size and shows it on the page; nothing is put in force
            // until OK.
            sheet.Click(TextId::Calibrate);
            sheet.Screenshot("video_calibration");
            sheet.Ok();
        });
        Command(CommandId::VideoCalibration);
    }

    // The pointer is followed unchecked, so the current lens must be one in the table. The test
    // with an unknown lens reads the table directly instead.
    static const LensCalibration& CurrentLens() { return *Settings().optics.CurrentLens(); }
};

TEST_F(PixelCalibration, TheHolesKnownDiameterGivesThePixelSize) {
    CalibrateOnTheHole();
    const CONTROL_STRUCT& control = Engine().GetControl();
    EXPECT_THAT(control.pixelX, DoubleNear(kPixel, kPixel * 0.002));
    EXPECT_THAT(control.pixelY, DoubleNear(kPixel, kPixel * 0.002));
    // Exact equality is meant here: the lens receives the very number the control got, not one
    // worked out a second time.
    EXPECT_EQ(CurrentLens().pixelX, control.pixelX);
    EXPECT_EQ(CurrentLens().pixelY, control.pixelY);
    const OpticsSettings& optics = Settings().optics;
    EXPECT_EQ(optics.calType, CCalibrateRectPage::kCircle);
    EXPECT_DOUBLE_EQ(optics.calSizeX, kHole);
    // A circle has one size, so its diameter is stored for both directions.
    EXPECT_EQ(optics.calSizeY, optics.calSizeX);
}

/// The page shows, and the command stores, the typed diameter over the diameter the tool measured
/// in pixels, to the page's ten decimals; the next measurement of the hole reads its true size.
TEST_F(PixelCalibration, ShowsAndStoresTheHandCalculationToItsLastDigit) {
    ASSERT_TRUE(Engine().ProcessTool());
    // The fitted radius is in pixels. At about 100 pixels the diameter is 200, and 2.0 / 200 gives
    // roughly 0.0100000000 mm a pixel as the expected text.
    const double measured = 2 * CircleToolResult{*Engine().GetTool()}.FitRadius();
    const std::string expected = fmt::format("{:.10f}", 2.0 / measured);
    dialogs.Expect([&](WindowDriver& sheet) {
        sheet.Choose(Id::Type, CCalibrateRectPage::kCircle);
        sheet.Type(EngineText::Diameter, "2");
        sheet.Click(TextId::Calibrate);
        EXPECT_EQ(sheet.TextOf({Id::New, 0}), expected);
        EXPECT_EQ(sheet.TextOf({Id::New, 1}), expected);
        sheet.Ok();
    });
    Command(CommandId::VideoCalibration);
    // The control holds inches a pixel, so 25.4 brings it back to the millimetres shown on the
    // page.
    EXPECT_EQ(fmt::format("{:.10f}", Engine().GetControl().pixelX * 25.4), expected);
    EXPECT_EQ(fmt::format("{:.10f}", Engine().GetControl().pixelY * 25.4), expected);

    ASSERT_TRUE(Engine().ProcessTool());
    const double radius = CircleToolResult{*Engine().GetTool()}.FitRadius();
    // Rounding to ten decimals is off by at most 0.00000000005 mm a pixel. Over 200 pixels that
    // makes 1e-8 mm, or about 4e-10 inches, which stays within this limit.
    EXPECT_NEAR(2 * radius * Engine().GetControl().pixelX, kHole, 1e-9);
}

TEST_F(PixelCalibration, ABareOkOrCancelKeepsTheCalibration) {
    CalibrateOnTheHole();
    // Both are copies, not references, so they keep the old values whatever the two dialogs do to
    // the live settings.
    const CONTROL_STRUCT before = Engine().GetControl();
    OpticsSettings kept = Settings().optics;

    dialogs.Expect([](WindowDriver& sheet) { sheet.Ok(); });
    Command(CommandId::VideoCalibration);
    // No type is chosen this time, because the page opens with the circle kept from the
    // calibration above. The diameter of 3 would give a pixel half as large again if Cancel let it
    // through.
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.Type(EngineText::Diameter, "3");
        sheet.Click(TextId::Calibrate);
        sheet.Cancel();
    });
    Command(CommandId::VideoCalibration);

    EXPECT_EQ(Engine().GetControl().pixelX, before.pixelX);
    EXPECT_EQ(Engine().GetControl().pixelY, before.pixelY);
    EXPECT_EQ(CurrentLens().pixelX, kept.CurrentLens()->pixelX);
    EXPECT_EQ(Settings().optics.calSizeX, kept.calSizeX);
    EXPECT_EQ(Settings().optics.calType, kept.calType);
}

/// The new pixel size is taken only after OK, so Apply has nothing to put in force before it.
TEST_F(PixelCalibration, OffersNoApplyBeforeOk) {
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_FALSE(sheet.IsEnabled(TextId::Apply));
        sheet.Cancel();
    });
    Command(CommandId::VideoCalibration);
}

/// A rectangle keeps its own height; a lens beyond the table keeps the table as it was.
TEST_F(PixelCalibration, ARectangleKeepsBothSizesAndAnUnknownLensTheTable) {
    Settings().optics.calType = CCalibrateRectPage::kRectangle;
    Settings().optics.calSizeX = 0.2;
    Settings().optics.calSizeY = 0.1;
    // The last valid index is one less than this. The new size still reaches the control, but
    // there is no entry of the table to write it to.
    Settings().optics.curLens = kLensTableSize;
    const LensCalibration first = Settings().optics.lenses[0];
    dialogs.Expect([](WindowDriver& sheet) {
        // A pixel size typed by hand is taken on OK without pressing Calibrate: 0.0254 mm / 25.4
        // is the 0.001 inches checked below.
        sheet.Type({Id::New, 0}, "0.0254");
        sheet.Ok();
    });
    Command(CommandId::VideoCalibration);
    EXPECT_DOUBLE_EQ(Engine().GetControl().pixelX, 0.001);
    EXPECT_EQ(Settings().optics.calSizeY, 0.1);
    EXPECT_EQ(Settings().optics.lenses[0].pixelX, first.pixelX);
    EXPECT_EQ(Settings().optics.lenses[0].pixelY, first.pixelY);
}

TEST_F(PixelCalibration, WaitsForTheImageViewAndForTheSupervisor) {
    Doc().SetEnlargeMode(true);
    EXPECT_FALSE(IsEnabled(CommandId::VideoCalibration));
    Doc().SetEnlargeMode(false);

    ASSERT_TRUE(Settings().passwords.forSupervisor.Set("BOSS"));
    Settings().passwords.supervisorOpen = false;
    // The one dialog expected is the password prompt. Cancelling it ends the command before the
    // calibration page opens, so the starting pixel size remains.
    dialogs.Expect([](WindowDriver& prompt) { prompt.Cancel(); });
    Command(CommandId::VideoCalibration);
    EXPECT_EQ(Engine().GetControl().pixelX, 0.0004);
}

/// A plate of 3 mm by 2.5 mm in the middle of a picture of 0.01 mm a pixel.
class QuickCalibrationCommands : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 30});
        const std::filesystem::path file = home / "Image" / "plate.bmp";
        std::filesystem::create_directories(file.parent_path());
        const Part part = Part{}.Plate({0, 0}, 3.0_mm, 2.5_mm);
        ASSERT_TRUE(CLeadImage{Render(part, Optics{}, Viewpoint{})}.Save(file));
        desktop.WillChoose(file);
        Command(CommandId::OpenImage);
        Engine().GetControl().pixelX = Engine().GetControl().pixelY = 0.0004;
        // Lens 0 is made current because the tests look for the result in the first entry of the
        // table.
        Settings().optics.curLens = 0;
    }

    // Index 0 belongs to the first quick command, so the third uses index 2. An index outside the
    // table throws.
    static QuickCalibration& Target(int index) {
        return Settings().optics.quickCalibrations.at(index);
    }
};

TEST_F(QuickCalibrationCommands, TheKeptSizeOverTheMeasuredOneGivesThePixelSize) {
    // At the picture's scale the plate measures about 300 by 250 pixels, so 3.0 / 300 and 2.5 /
    // 250 both give 0.01 mm and the two directions agree.
    Target(2) = {.sizeX = 3.0_mm, .sizeY = 2.5_mm, .type = 0};
    desktop.WillAnswer(Answer::Ok);
    Command(CommandId::QuickCalibration3);
    const CONTROL_STRUCT& control = Engine().GetControl();
    EXPECT_THAT(control.pixelX, DoubleNear(kPixel, kPixel * 0.005));
    EXPECT_THAT(control.pixelY, DoubleNear(kPixel, kPixel * 0.005));
    EXPECT_EQ(Settings().optics.lenses[0].pixelX, control.pixelX);
    EXPECT_EQ(Engine().GetLens(0).pixelX, control.pixelX) << "the lens table reaches the engine";
    EXPECT_THAT(desktop.TakeMessages(), testing::ElementsAre(Tr(TextId::PlaceCalibrationRect),
                                                             Tr(TextId::CalibrationCompleted)));
}

TEST_F(QuickCalibrationCommands, AnUnevenResultAMissingSizeOrACancelChangesNothing) {
    // The plate taken for a square: its height seems 2.5 / 3 of a true pixel.
    Target(0) = {.sizeX = 3.0_mm, .sizeY = 3.0_mm, .type = 0};
    // With 3.0 mm kept for both sides, X comes to 3.0 / 300 = 0.010 mm and Y to 3.0 / 250 = 0.012
    // mm. Pixels so far from square are refused, and neither direction is stored.
    desktop.WillAnswer(Answer::Ok);
    Command(CommandId::QuickCalibration1);
    EXPECT_THAT(desktop.TakeMessages(), testing::ElementsAre(Tr(TextId::PlaceCalibrationRect),
                                                             Tr(TextId::PixelRatioExceedsLimit)));
    EXPECT_EQ(Engine().GetControl().pixelX, 0.0004);
    EXPECT_EQ(Engine().GetControl().pixelY, 0.0004);

    // A size of zero is refused before the operator is asked to place the rectangle, so no answer
    // is queued for this command. The Cancel queued next goes to the first command, which then
    // ends without a second message.
    Target(1) = {.sizeX = 0, .sizeY = 0, .type = 0};
    Command(CommandId::QuickCalibration2);
    desktop.WillAnswer(Answer::Cancel);
    Command(CommandId::QuickCalibration1);
    EXPECT_THAT(desktop.TakeMessages(), testing::ElementsAre(Tr(TextId::SetCalibrationRectFirst),
                                                             Tr(TextId::PlaceCalibrationRect)));
    EXPECT_EQ(Engine().GetControl().pixelX, 0.0004);
}

}  // namespace
}  // namespace kep
