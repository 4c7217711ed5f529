/*
 * Runs the pixel read-out and the image saving options through the running program, much as an
 * operator would. Commands open the windows, a driver reads and fills their controls by name, and
 * the checks compare the texts shown or the shared vision settings. The read-out is fed pixel
 * positions through the main window or handed a reading directly. The options dialog is answered
 * by a handler that must be registered before the command that opens it.
 */
#include <gmock/gmock.h>

#include <QApplication>
#include <QWidget>

#include "app/frames/main_frame.h"
#include "app/frames/windows/pixel_readout_window.h"
#include "app/shell/system_settings.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/ui/clipping.h"

namespace kep {
namespace {

class ImageWindows : public ProgramTest {
protected:
    void SetUp() override { Start(); }

    // Compares the whole title and skips hidden windows, so null also stands for a window that
    // exists but is not shown.
    static QWidget* TopLevel(const QString& title) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->windowTitle() == title)
                return window;
        }
        return nullptr;
    }
};

TEST_F(ImageWindows, ThePixelWindowReadsOutThePixelUnderThePointer) {
    Command(CommandId::PixelReadout);
    QWidget* window = TopLevel("Pixel");
    ASSERT_NE(window, nullptr);
    WindowDriver pixel{*window};
    App().MainFrame().UpdatePixelReadout(12, 34);
    EXPECT_EQ(pixel.TextOf("X"), "12");
    EXPECT_EQ(pixel.TextOf("Y"), "34");
    // std::stoi throws on text that does not begin with a number, so an empty colour field fails
    // the test here.
    const int red = std::stoi(pixel.TextOf(TextId::Red));
    const int green = std::stoi(pixel.TextOf(TextId::Green));
    const int blue = std::stoi(pixel.TextOf(TextId::Blue));
    // The mean is a whole-number division that drops the remainder: 200, 100 and 50 would give
    // 116.
    EXPECT_EQ(pixel.TextOf(Id::Intensity), std::to_string((red + green + blue) / 3));
    EXPECT_FALSE(pixel.TextOf(Id::Luminance).empty());
    EXPECT_EQ(pixel.TextOf(TextId::Close), "Close");
    pixel.Screenshot("pixel_readout");
    EXPECT_THAT(LayoutFaults(*window), testing::IsEmpty());

    // One coordinate outside the image is enough to blank every field, even the Y that would be
    // valid.
    App().MainFrame().UpdatePixelReadout(-5, 34);
    for (const Phrase& value : {Phrase{"X"}, Phrase{"Y"}, Phrase{TextId::Red},
                                Phrase{Id::Luminance}, Phrase{Id::Intensity}})
        EXPECT_EQ(pixel.TextOf(value), "") << value.Name();
    pixel.Click(TextId::Close);
    EXPECT_FALSE(App().MainFrame().IsPixelDialogVisible());
}

TEST_F(ImageWindows, TheSwatchShowsTheColourReadOutAndBlackWithoutOne) {
    CPixelReadoutDlg readout;
    readout.ShowPixel(PixelReading{.at = {3, 4}, .red = 200, .green = 100, .blue = 50});
    EXPECT_EQ(readout.SwatchColor(), (Color{200, 100, 50}));
    readout.ShowPixel(std::nullopt);
    EXPECT_EQ(readout.SwatchColor(), kBlack);
}

TEST_F(ImageWindows, SaveImageOptionsAreStoredOnOkOnly) {
    VisionSettings& vision = Settings().vision;
    vision.showFileDialog = false;
    vision.saveImageType = 0;
    // Cancel goes first: it must leave the settings as they were, because the second pass again
    // expects JPEG and an enabled prefix at the start.
    for (const bool confirm : {false, true}) {
        dialogs.Expect([confirm](WindowDriver& options) {
            EXPECT_EQ(options.Title(), "Save Image Options");
            EXPECT_EQ(options.TextOf(Id::Type), "JPEG");
            EXPECT_TRUE(options.IsEnabled(Id::Prefix));
            options.Type(Id::Path, "Shots");
            options.Choose(Id::Type, "BMP");
            options.Click(Id::DateTime);
            // Ticked last, because it disables the fields for name and type; the type has to be
            // chosen before.
            options.SetChecked(Id::FileDialog);
            EXPECT_FALSE(options.IsEnabled(Id::Prefix));
            EXPECT_FALSE(options.IsEnabled(Id::NameColumn));
            EXPECT_FALSE(options.IsEnabled(Id::Type));
            options.Screenshot("save_image_options");
            EXPECT_THAT(LayoutFaults(options.Window()), testing::IsEmpty());
            confirm ? options.Ok() : options.Cancel();
        });
        Command(CommandId::SaveImageOptions);
        EXPECT_EQ(vision.showFileDialog, confirm);
        EXPECT_EQ(vision.saveImageType, confirm ? 2 : 0);
        // One line serves both passes: the setting has the new value exactly when the dialog was
        // confirmed.
        EXPECT_EQ(vision.timeStamp == 3, confirm);
        EXPECT_EQ(vision.imageFilePath == "Shots", confirm);
    }
}

}  // namespace
}  // namespace kep
