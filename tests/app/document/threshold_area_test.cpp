/*
 * Checks the area of the pixels between two grey levels, and how the histogram window and the
 * image view present it. The expected areas come from outside the code under test: from the
 * geometry of a simulated plate, from a drawn picture with a known number of pixels, and from a
 * picture of one single level. The count leaves its result in the document, where the tests read
 * it and compare it with the texts of the window. The thresholds are passed in directly or, for
 * the histogram command, set in the settings before it is issued.
 */
#include <gtest/gtest.h>

#include <numbers>

#include <QApplication>

#include "app/frames/main_frame.h"
#include "app/frames/windows/histogram_dialog.h"
#include "app/imageview/image_view.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/tools/base/image_tool.h"
#include "engine/tools/finders/tool_types.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/surface.h"
#include "platform/drawing/view_window.h"
#include "support/picture/lead_image.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/ui/mouse_drag.h"

namespace kep {
namespace {

// The diameter of a hole, as HoleArea divides its square by 4. At 640 pixels for 6.4 mm it spans
// 200 pixels.
constexpr double kHole = 2.0_mm;
constexpr PartPoint kLeftHole{-1.5_mm, 0.5_mm};

/// Two holes in a plate that fills the picture, 6.4 by 4.8 mm; lit from below, the holes are
/// bright.
class ThresholdAreas : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000,
               .simulated = true,
               .part = Part{}
                           .Plate({0, 0}, 20.0_mm, 20.0_mm)
                           .Hole(kLeftHole, kHole)
                           .Hole({1.5_mm, -0.5_mm}, kHole)});
    }
    // Results are given in the engine's unit, while the sizes here are in millimetres. A length
    // takes the unit factor once, so an area takes it twice.
    static double SquareUnits() {
        const double factor = Engine().GetControl().unitFactor;
        return factor * factor;
    }
    static double HoleArea() { return std::numbers::pi * kHole * kHole / 4 * SquareUnits(); }
};

TEST_F(ThresholdAreas, TheBrightPixelsOfTheWholePictureAreTheHoles) {
    Doc().ComputeThresholdArea(true, 150, 255);
    const ThresholdArea& result = Doc().GetThresholdAreaResult();
    // The total is a whole number of pixels and must match almost exactly. The holes have round
    // edges that cut through pixels, so their area may be off by one percent.
    EXPECT_NEAR(result.total / (6.4_mm * 4.8_mm * SquareUnits()), 1.0, 1e-9);
    EXPECT_NEAR(result.area / (2 * HoleArea()), 1.0, 0.01);
    EXPECT_NEAR(result.ratio, result.area / result.total, 1e-12);

    // The same levels with false as the first argument give an area of 0.
    Doc().ComputeThresholdArea(false, 150, 255);
    EXPECT_EQ(Doc().GetThresholdAreaResult().area, 0.0) << "only the area tool measures itself";
}

TEST_F(ThresholdAreas, TheAreaToolCountsInsideItsRectangleAtTheGivenLevels) {
    Engine().EditTool(ToolType::Area);
    CImageToolFeature& tool = *Engine().GetToolFeature(ToolType::Area);
    // Around the left hole of 200 pixels: 150 pixels left of the middle and 50 up, 220 by 220.
    tool.SetPlacement({{320 - 150, 240 - 50}, {110, 110}, 1.0});
    Doc().ComputeThresholdArea(true, 150, 255);
    const ThresholdArea& result = Doc().GetThresholdAreaResult();
    EXPECT_NEAR(result.total / (2.2_mm * 2.2_mm * SquareUnits()), 1.0, 1e-9);
    EXPECT_NEAR(result.area / HoleArea(), 1.0, 0.01);
    // The levels passed to the count also remain in the engine as the tool's two thresholds.
    EXPECT_EQ(Engine().GetToolFixThreshold(), 150);
    EXPECT_EQ(Engine().GetToolRelThreshold(), 255);
}

TEST_F(ThresholdAreas, TheHistogramCommandShowsTheAreaAndItsShare) {
    // The command takes no levels of its own, so they are put in the settings first.
    Settings().vision.lowThreshold = 150;
    Settings().vision.highThreshold = 255;
    ASSERT_TRUE(IsEnabled(CommandId::Histogram));
    Command(CommandId::Histogram);
    ASSERT_TRUE(App().MainFrame().IsHistogramVisible());
    QWidget* shown = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Top-level widgets can exist without being shown, so the title alone is not enough to
        // find the open window.
        if (window->isVisible() && window->windowTitle() == "Histogram")
            shown = window;
    }
    ASSERT_NE(shown, nullptr);
    const WindowDriver dialog{*shown};
    const ThresholdArea& result = Doc().GetThresholdAreaResult();
    EXPECT_EQ(dialog.TextOf(Id::Percent), fmt::format("{:.2f}", result.ratio * 100));
    // An area is shown with twice the decimals of a length.
    EXPECT_EQ(dialog.TextOf(EngineText::Area),
              fmt::format("{:.{}f}", result.area, 2 * Engine().GetControl().displayDigits));
    dialog.Screenshot("histogram_area");
    // The same command closes the window again.
    Command(CommandId::Histogram);
    EXPECT_FALSE(App().MainFrame().IsHistogramVisible());
}

/// A stored picture whose dark pixels were counted by hand: a block of 64 by 48 at level 40, ten
/// pixels at 124, the last level counted, and ten at 125, the first one not.
class CountedPicture : public ProgramTest {
protected:
    // 3072 pixels of the block and the ten at 124 make 3082.
    static constexpr int kCounted = 64 * 48 + 10;

    void SetUp() override {
        Start({.model = 3000, .simulated = true});
        // The background at 230 lies far above the upper threshold of 124 and adds nothing to the
        // count.
        Surface surface({640, 480}, Color::Grey(230));
        Canvas canvas(surface);
        // The right and bottom edges are not filled: 164 - 100 gives 64 columns and 148 - 100
        // gives 48 rows. The two strips below are ten pixels wide and one high in the same way.
        canvas.Fill({100, 100, 164, 148}, Color::Grey(40));
        canvas.Fill({300, 300, 310, 301}, Color::Grey(124));
        canvas.Fill({300, 310, 310, 311}, Color::Grey(125));
        const std::filesystem::path file = home / "Image" / "counted.png";
        std::filesystem::create_directories(file.parent_path());
        // PNG keeps each grey level exactly. A lossy format could move pixels across the border
        // between 124 and 125.
        ASSERT_TRUE(CLeadImage{surface.ToPicture()}.Save(file));
        ASSERT_TRUE(Doc().OpenImageFile(file));
    }
    // The area of one pixel in the unit of the results; dividing a result by it gives back a
    // number of pixels.
    static double PixelArea() {
        const CONTROL_STRUCT& control = Engine().GetControl();
        return control.pixelX * control.pixelY * control.unitFactor * control.unitFactor;
    }
};

// Returns null when no histogram window is visible, which the test below uses to see that it was
// closed.
QWidget* HistogramWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowTitle() == "Histogram")
            return window;
    }
    return nullptr;
}

TEST_F(CountedPicture, TheHistogramCommandShowsTheCountedArea) {
    Settings().vision.lowThreshold = 0;
    Settings().vision.highThreshold = 124;
    ASSERT_TRUE(IsEnabled(CommandId::Histogram));
    Command(CommandId::Histogram);
    const ThresholdArea& result = Doc().GetThresholdAreaResult();
    // The test never asks for the count itself, so this result comes from the command.
    EXPECT_NEAR(result.area / PixelArea(), kCounted, 1e-6);
    EXPECT_NEAR(result.total / PixelArea(), 640 * 480, 1e-6);
    QWidget* shown = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowTitle() == "Histogram")
            shown = window;
    }
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown, HistogramWindow());
    const WindowDriver dialog{*shown};
    // 3082 of 307200 pixels.
    EXPECT_EQ(dialog.TextOf(Id::Percent), "1.00");
    EXPECT_EQ(
        dialog.TextOf(EngineText::Area),
        fmt::format("{:.{}f}", kCounted * PixelArea(), 2 * Engine().GetControl().displayDigits));
    dialog.Screenshot("histogram_counted");
}

/// While the histogram window is open the image view shows the picture's pixels between the two
/// thresholds marked, counted again at each paint, and the window the area that was counted.
class ThresholdImage : public ProgramTest {
protected:
    // Lies between the thresholds 125 and 255 of SetUp, so at first every pixel counts.
    static constexpr int kLevel = 220;

    void SetUp() override {
        Start({.model = 3000, .simulated = true});
        const Surface surface({640, 480}, Color::Grey(kLevel));
        const std::filesystem::path file = home / "Image" / "grey.png";
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(CLeadImage{surface.ToPicture()}.Save(file));
        ASSERT_TRUE(Doc().OpenImageFile(file));
        Settings().vision.lowThreshold = 125;
        Settings().vision.highThreshold = 255;
    }

    /// The colour that the image view shows at a pixel of the picture away from the tool, as
    /// painted now.
    static Color AtPicturePixel() {
        CImageView& view = *Doc().FindView<CImageView>();
        // Pending events are handled first, so that earlier changes have reached the view. The
        // grab then makes the view paint at once, and the colour is read from what it painted, at
        // the place where the view shows picture pixel (100, 100).
        QApplication::processEvents();
        view.Client().grab();
        const Picture shown = view.Window().Client().ToPicture();
        return shown.ColorAt(view.ImageToClientX(100), view.ImageToClientY(100));
    }
};

TEST_F(ThresholdImage, DraggingAMarkerCountsAgainAndShowsWhatWasCounted) {
    // Taken before the window opens, as proof that the picture is shown unmarked until then.
    const Color plain = AtPicturePixel();
    ASSERT_EQ(plain, Color::Grey(kLevel));
    Command(CommandId::Histogram);
    ASSERT_NE(HistogramWindow(), nullptr);
    const WindowDriver dialog{*HistogramWindow()};
    EXPECT_EQ(dialog.TextOf(Id::Percent), "100.00");
    // Every pixel lies between 125 and 255, and is marked.
    EXPECT_EQ(AtPicturePixel(), kBlue);

    // The high marker, from 255 to the left past the low one, which stops it at 126.
    constexpr Rect kChart = CHistogramDlg::kChart;
    // The height only has to lie within the chart. Across it, one pixel stands for one level, so
    // the marker is taken at 255 and pulled to 100, below the low marker at 125.
    const int y = kChart.top + 50;
    DragWithLeftButton(*dialog.Find(Phrase{"Histogram"}), {kChart.left + 255, y},
                       {kChart.left + 100, y});
    ASSERT_EQ(Settings().vision.lowThreshold, 125);
    ASSERT_EQ(Settings().vision.highThreshold, 126);
    EXPECT_EQ(AtPicturePixel(), Color::Grey(kLevel)) << "no pixel lies between 125 and 126";
    EXPECT_EQ(Doc().GetThresholdAreaResult().ratio, 0.0);
    EXPECT_EQ(dialog.TextOf(Id::Percent), "0.00");
    EXPECT_EQ(dialog.TextOf(EngineText::Area),
              fmt::format("{:.{}f}", 0.0, 2 * Engine().GetControl().displayDigits));
    dialog.Screenshot("histogram_nothing_counted");

    // Closed, the window no longer has the picture counted.
    Command(CommandId::Histogram);
    ASSERT_EQ(HistogramWindow(), nullptr);
    // With these levels the pixel at 220 would be marked again if the closed window still had the
    // picture counted.
    Settings().vision.highThreshold = 255;
    Doc().UpdateAllViews(Hint::Overlay);
    EXPECT_EQ(AtPicturePixel(), Color::Grey(kLevel));
}

}  // namespace
}  // namespace kep
