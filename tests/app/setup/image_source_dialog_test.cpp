/*
 * Replaces the still picture from the clipboard or from the pictures in memory, through the
 * dialog, the paste command or an import while teaching. A test fills the clipboard first, because
 * the commands are disabled while it is empty, then runs the command and compares the size or a
 * pixel of the still picture. The image source setting must follow: Acquired after the clipboard,
 * Captured after memory. One test also follows the tool position as the picture size changes.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <memory>

#include "app/setup/image_source_dialog.h"
#include "app/ui/commands/command_router.h"
#include "engine/core/control.h"
#include "platform/drawing/picture.h"
#include "support/picture/dib_image.h"
#include "support/picture/lead_image.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/ui/clipping.h"

namespace kep {
namespace {

using testing::IsEmpty;

class ImageSourceDialog : public ProgramTest {
protected:
    void SetUp() override { Start({.model = 3000}); }

    // Looks the picture up again at each call, so a check made after a command sees the new one.
    static const Picture& Still() { return App().StillImage().GetImage().GetPicture(); }
};

TEST_F(ImageSourceDialog, PastesTheClipboardsPictureAsTheStillPicture) {
    EXPECT_FALSE(IsEnabled(CommandId::ImportImage));
    Picture picture{{320, 200}, 24, 0x40};
    // At three bytes a pixel, byte 21 of row 10 is the first of pixel 7. One odd pixel off the
    // centre shows up a picture that arrives shifted or upside down, which a plain fill would
    // hide.
    picture.Row(10)[3 * 7] = 0xC0;
    desktop.SetClipboardPicture(std::make_shared<const Picture>(picture));
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_TRUE(dialog.IsEnabled(Id::Clipboard));
        EXPECT_FALSE(dialog.IsEnabled(Id::Twain));
        // No pictures have been set up in memory here, so that choice is hidden.
        EXPECT_FALSE(dialog.IsShown(Id::Memory));
        EXPECT_THAT(LayoutFaults(dialog.Window()), IsEmpty());
        dialog.Screenshot("image_source");
        dialog.Ok();
    });
    Command(CommandId::ImportImage);
    EXPECT_EQ(Still().GetSize(), (Size{320, 200}));
    EXPECT_EQ(Still().ColorAt(7, 10), picture.ColorAt(7, 10));
    EXPECT_EQ(Settings().system.imageSource, kep::ImageSource::Acquired);
    EXPECT_EQ(Engine().Vision(), Engine().Vision(CameraSlot::Still));
}

TEST_F(ImageSourceDialog, PasteImageTakesTheClipboardsPictureWithoutAsking) {
    EXPECT_FALSE(IsEnabled(CommandId::PasteImage)) << "with nothing on the clipboard";
    Picture picture{{200, 100}, 24, 0x30};
    picture.Row(20)[3 * 9] = 0xD0;
    desktop.SetClipboardPicture(std::make_shared<const Picture>(picture));
    ASSERT_TRUE(IsEnabled(CommandId::PasteImage));
    Command(CommandId::PasteImage);
    EXPECT_EQ(Still().GetSize(), (Size{200, 100}));
    EXPECT_EQ(Still().ColorAt(9, 20), picture.ColorAt(9, 20));
    EXPECT_EQ(Settings().system.imageSource, kep::ImageSource::Acquired);
    // The clipboard still holds its picture, so only going off line can disable the command.
    Engine().EnableOffline(true);
    EXPECT_FALSE(IsEnabled(CommandId::PasteImage)) << "off line";
}

// A tool is put at the centre of a picture of another size, and stays where it is on one of the
// same size.
TEST_F(ImageSourceDialog, ThePictureSizeDecidesWhetherTheToolsGoBackToTheCentre) {
    // Starts again with simulation, for a camera that delivers 640 x 480 frames.
    Start({.model = 3000, .simulated = true});
    Command(CommandId::LiveImage);
    ASSERT_EQ(Camera().GetImageSize(), (Size{640, 480}));
    desktop.SetClipboardPicture(std::make_shared<const Picture>(Size{200, 100}, 24));
    Command(CommandId::PasteImage);
    EXPECT_EQ(Engine().GetToolPos(), (Point{100, 50})) << "on the pasted picture";

    // Off the centre, so the jump to 320, 240 below is the work of the size change from 200 x 100
    // to 640 x 480.
    Engine().MoveTool({150, 60});
    Command(CommandId::LiveImage);
    EXPECT_EQ(Engine().GetToolPos(), (Point{320, 240})) << "back on the camera's frame";

    // The captured and the live picture are both 640 x 480, so neither switch may move the tool.
    Engine().MoveTool({400, 300});
    Command(CommandId::CaptureImage);
    Command(CommandId::LiveImage);
    EXPECT_EQ(Engine().GetToolPos(), (Point{400, 300})) << "from a frame of the camera's size";
}

// Outside idle mode nothing is asked: the clipboard's picture is taken.
TEST_F(ImageSourceDialog, ImportWhileTeachingTakesTheClipboardWithoutAsking) {
    const Picture picture{{160, 120}, 24, 0x50};
    desktop.SetClipboardPicture(std::make_shared<const Picture>(picture));
    Engine().SetMode(WorkMode::Teach);
    ASSERT_TRUE(IsEnabled(CommandId::ImportImage));
    Command(CommandId::ImportImage);
    Engine().SetMode(WorkMode::Idle);
    EXPECT_EQ(Still().GetSize(), (Size{160, 120}));
    EXPECT_EQ(Settings().system.imageSource, kep::ImageSource::Acquired);
    EXPECT_TRUE(app.Commands().IsChecked(CommandId::ImportImage));
}

/// The pictures kept in memory are stepped through, and stop at either end.
TEST_F(ImageSourceDialog, BrowsesThePicturesInMemory) {
    ASSERT_TRUE(Engine().InitImages(3, 64, 48, 24));
    // Fills the pictures with 50, 100 and 150, so the grey of any pixel tells which one is shown.
    for (int index = 0; index < 3; ++index)
        std::ranges::fill(Engine().GetImages(index), static_cast<std::uint8_t>(50 * (index + 1)));
    // Large enough to hold pixel 5, 5, which grey() reads.
    desktop.SetClipboardPicture(std::make_shared<const Picture>(Size{8, 8}, 24));
    const auto grey = [] { return Still().ColorAt(5, 5).red; };
    // Built here rather than through the command, so that its index and source can be read during
    // and after the run.
    CImageSourceDlg dialog{Doc()};
    dialogs.Expect([&](WindowDriver& window) {
        EXPECT_FALSE(window.IsShown(Id::NextImage));
        window.Click(Id::Memory);
        EXPECT_EQ(dialog.m_index, 0);
        EXPECT_EQ(grey(), 50);
        window.Click(Id::PreviousImage);
        EXPECT_EQ(dialog.m_index, 0);
        window.Click(Id::LastImage);
        window.Click(Id::NextImage);
        EXPECT_EQ(dialog.m_index, 2);
        EXPECT_EQ(grey(), 150);
        // Steps from 2 back to 1; the detour to the clipboard must not reset the index to 0.
        window.Click(Id::PreviousImage);
        window.Click(Id::Clipboard);
        window.Click(Id::Memory);
        EXPECT_EQ(dialog.m_index, 1);
        window.Screenshot("image_source_memory");
        window.Ok();
    });
    ASSERT_TRUE(dialog.DoModal());
    EXPECT_EQ(dialog.m_source, CImageSourceDlg::kMemory);
    EXPECT_EQ(grey(), 100);
    EXPECT_EQ(Settings().system.imageSource, kep::ImageSource::Captured);
}

}  // namespace
}  // namespace kep
