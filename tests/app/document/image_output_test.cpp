/*
 * Saves and copies the picture in its different forms, the view, the camera's or still picture,
 * the whole window and the area tool's region, and checks size, stamp and file or clipboard
 * content. Answers for the file chooser and the origin dialog are queued first, then the command
 * runs and uses them up. The stamp chosen lives in Settings().vision.timeStamp and carries over to
 * the next save or copy, so tests that do not click a stamp set it beforehand. Saving and copying
 * cut sizes differently, and the expected sizes here fix those rules.
 */
#include <gmock/gmock.h>

#include "app/document/document.h"
#include "app/document/hooks/app_engine.h"
#include "app/frames/main_frame.h"
#include "app/imageview/image_view.h"
#include "devbase/vision/vision.h"
#include "engine/tools/base/image_tool.h"
#include "engine/tools/finders/tool_types.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/picture.h"
#include "platform/drawing/surface.h"
#include "platform/drawing/view_window.h"
#include "support/picture/lead_image.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/platform/test_pictures.h"

namespace kep {
namespace {

class ImageOutput : public ProgramTest {
protected:
    void StartWithPicture() {
        Start({.model = 3000, .simulated = true});
        // The window gets its layout while events are served. Until then the view is empty, and
        // saving it would have no area to work on.
        ASSERT_TRUE(ServeUntil([] { return !ViewSize().IsEmpty(); }));
    }
    static Size ViewSize() { return Doc().FindView<CImageView>()->Window().Client().GetSize(); }

    /// Saves what `origin` names, stamped as chosen, and reads the file back.
    CLeadImage SaveAs(const NamedControl& origin, const NamedControl& stamp,
                      const std::string& name) {
        // Both answers have to be in place before the command, which returns after the file has
        // been written.
        const std::filesystem::path file = home / "Image" / name;
        desktop.WillChoose(file);
        dialogs.Expect([&](WindowDriver& dialog) {
            dialog.Click(origin);
            dialog.Click(stamp);
            dialog.Ok();
        });
        Command(CommandId::SaveImage);
        CLeadImage saved;
        // EXPECT and not ASSERT, because an ASSERT cannot be used in a function that returns a
        // value. After a failure the caller gets an empty or unread image and its own checks go
        // on.
        EXPECT_TRUE(saved.Open(file)) << name;
        return saved;
    }
};

TEST_F(ImageOutput, SavesTheViewAsShownOrTheCamerasPictureStamped) {
    StartWithPicture();
    Settings().vision.timeStamp = 0;
    desktop.WillChoose(home / "Image/view.png");
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Screenshot("image_source");
        EXPECT_FALSE(dialog.IsShown(Id::Roi)) << "the active tool is no area tool";
        dialog.Click(Id::ImageView);
        dialog.Ok();
    });
    Command(CommandId::SaveImage);
    CLeadImage saved;
    ASSERT_TRUE(saved.Open(home / "Image/view.png"));
    // The expected size comes from the view itself, as it depends on the window's layout; the two
    // checks below hold it to multiples of eight.
    const Rect shown = Doc().FindView<CImageView>()->OutputRect();
    EXPECT_EQ(saved.GetSize(), shown.GetSize());
    EXPECT_EQ(saved.GetWidth() % 8, 0);
    EXPECT_EQ(saved.GetHeight() % 8, 0);

    desktop.WillChoose(home / "Image/camera.png");
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Click(Id::Image);
        dialog.Click(Id::DateTime);
        dialog.Ok();
    });
    Command(CommandId::SaveImage);
    ASSERT_TRUE(saved.Open(home / "Image/camera.png"));
    EXPECT_EQ(saved.GetSize(), App().Camera().GetImageSize()) << "the camera's own pixels";
    EXPECT_EQ(Settings().vision.timeStamp, 3) << "the stamp chosen is kept";
}

// The picture dialogs start among the installation's pictures, as a new installation has none
// elsewhere; Save Image offers each type by itself, so that a name typed bare takes one.
TEST_F(ImageOutput, ThePictureDialogsStartInTheInstallationsPictureFolder) {
    StartWithPicture();
    const std::filesystem::path pictures = home / "Image";
    // No file is queued for the chooser in this test. What matters is the folder, name and filter
    // it was opened with, which the desktop double records.
    dialogs.Expect([](WindowDriver& origin) { origin.Ok(); });
    Command(CommandId::SaveImage);
    EXPECT_EQ(desktop.LastFolder(), pictures) << "Save Image";
    EXPECT_EQ(desktop.LastName(), "untitled");
    EXPECT_TRUE(desktop.LastFilter().starts_with("JPEG Files (*.jpg)|*.jpg|Bitmap Files (*.bmp)|"))
        << desktop.LastFilter();

    Command(CommandId::OpenImage);
    EXPECT_EQ(desktop.LastFolder(), pictures) << "Open Image";

    App().MainFrame().ShowPage(Page::Comparison);
    // The page change reaches the settings while events are served, and Load Images is a command
    // for that page.
    ASSERT_TRUE(ServeUntil([] { return Settings().system.page == Page::Comparison; }));
    Command(CommandId::LoadImages);
    EXPECT_EQ(desktop.LastFolder(), pictures) << "Comparison > Load Images";
}

TEST_F(ImageOutput, TheViewAndTheScreenAreSavedInEightsAndStampedInRedAtTheBottomLeft) {
    StartWithPicture();
    // A still picture, so that the view shows the same pixels from one save to the next.
    Surface surface(App().Camera().GetImageSize(), Color::Grey(200));
    const std::filesystem::path still = home / "Image" / "grey.png";
    std::filesystem::create_directories(still.parent_path());
    ASSERT_TRUE(CLeadImage{surface.ToPicture()}.Save(still));
    ASSERT_TRUE(Doc().OpenImageFile(still));

    const CLeadImage plain = SaveAs(Id::ImageView, TextId::None, "plain.png");
    const CLeadImage stamped = SaveAs(Id::ImageView, Id::DateTime, "stamped.png");
    ASSERT_EQ(stamped.GetSize(), plain.GetSize());
    // Both saves show the same still picture, so a pixel that differs comes from the stamp.
    // Changes outside the stamp's area would mean that the view itself had changed between the
    // saves.
    const StampChange stamp =
        CompareStamped(plain.GetPicture(), stamped.GetPicture(), StampArea(stamped.GetHeight()));
    EXPECT_GT(stamp.red, 100) << "some twenty characters of text";
    EXPECT_EQ(stamp.changedOutside, 0);

    const CLeadImage screen = SaveAs(Id::Screen, TextId::None, "screen.png");
    const Size window{App().MainFrame().width(), App().MainFrame().height()};
    EXPECT_EQ(screen.GetSize(),
              (Size{window.width - window.width % 8, window.height - window.height % 8}));
}

// The area tool's region is offered to Save Image alone, which then saves the tool's rectangle.
TEST_F(ImageOutput, SaveImageOffersTheAreaToolsRegionAndSavesJustThat) {
    StartWithPicture();
    // The region is offered while the area tool is the active one, so it is chosen before the
    // dialog opens.
    Engine().EditTool(ToolType::Area);
    // The second pair counts as half the width and height, so 60 and 40 give the saved region of
    // 120 x 80.
    Engine().GetToolFeature(ToolType::Area)->SetPlacement({{200, 160}, {60, 40}, 1.0});
    Settings().vision.timeStamp = 0;
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_FALSE(dialog.IsShown(Id::Roi)) << "copying offers no region";
        dialog.Cancel();
    });
    Command(CommandId::CopyImage);

    const auto file = home / "Image/region.png";
    desktop.WillChoose(file);
    dialogs.Expect([](WindowDriver& dialog) {
        ASSERT_TRUE(dialog.IsShown(Id::Roi));
        dialog.Click(Id::Roi);
        dialog.Ok();
    });
    Command(CommandId::SaveImage);
    CLeadImage saved;
    ASSERT_TRUE(saved.Open(file));
    EXPECT_EQ(saved.GetSize(), (Size{120, 80}));
}

TEST_F(ImageOutput, CopiesTheWholeWindowOrNothingAfterCancel) {
    StartWithPicture();
    // Cancelling comes first, while the clipboard is still empty; after a successful copy a null
    // check could not show that nothing was copied.
    dialogs.Expect([](WindowDriver& dialog) { dialog.Cancel(); });
    Command(CommandId::CopyImage);
    EXPECT_EQ(desktop.ClipboardPicture(), nullptr);

    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Click(Id::Screen);
        dialog.Ok();
    });
    Command(CommandId::CopyImage);
    ASSERT_NE(desktop.ClipboardPicture(), nullptr);
    // A copy keeps the window's full size, where a save cuts it to multiples of eight.
    EXPECT_EQ(desktop.ClipboardPicture()->GetSize(),
              (Size{App().MainFrame().width(), App().MainFrame().height()}));
}

TEST_F(ImageOutput, AStillPictureIsCopiedWholeAndTheSavedNameIsKept) {
    StartWithPicture();
    // An odd size: only the camera's frame is cut to a multiple of four.
    Surface surface({642, 481}, Color::Grey(230));
    // Marks the last two columns and rows; the right and bottom edges are exclusive. A copy cut to
    // 640 x 480 would lose the pixel (641, 480) that is checked below.
    Canvas{surface}.Fill({640, 479, 642, 481}, Color::Grey(20));
    const std::filesystem::path odd = home / "Image" / "odd.png";
    std::filesystem::create_directories(odd.parent_path());
    ASSERT_TRUE(CLeadImage{surface.ToPicture()}.Save(odd));
    ASSERT_TRUE(Doc().OpenImageFile(odd));

    Settings().vision.timeStamp = 0;
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Click(Id::Image);
        dialog.Ok();
    });
    Window().Command(CommandId::CopyImage);
    ASSERT_NE(desktop.ClipboardPicture(), nullptr);
    EXPECT_EQ(desktop.ClipboardPicture()->GetSize(), (Size{642, 481}));
    EXPECT_EQ(desktop.ClipboardPicture()->View().ColorAt(641, 480), Color::Grey(20));

    const std::filesystem::path chosen = home / "Image" / "kept.png";
    desktop.WillChoose(chosen);
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Click(Id::Image);
        dialog.Ok();
    });
    Window().Command(CommandId::SaveImage);
    EXPECT_EQ(Doc().GetLastImagePath(), chosen);
    CLeadImage saved;
    ASSERT_TRUE(saved.Open(chosen));
}

// The camera's frame goes to the clipboard cut to whole fours; asked for by a program while it
// runs, nothing is asked and the stamp last chosen is drawn.
TEST_F(ImageOutput, TheLiveFrameIsCopiedInFoursAndWithoutAQuestionWhileAProgramRuns) {
    // The odd size shows the cut: 642 goes down to 640 and 481 to 480.
    Start({.model = 3000, .simulated = true, .optics = {.imageSize = {642, 481}}});
    ASSERT_TRUE(Settings().IsLiveSource());
    Settings().vision.timeStamp = 3;
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Click(Id::Image);
        dialog.Click(TextId::None);
        dialog.Ok();
    });
    Command(CommandId::CopyImage);
    ASSERT_NE(desktop.ClipboardPicture(), nullptr);
    // Taken as a copy of its own, because the second copy command replaces the clipboard's
    // picture.
    const Picture plain = *desktop.ClipboardPicture();
    EXPECT_EQ(plain.GetSize(), (Size{640, 480}));
    EXPECT_EQ(Settings().vision.timeStamp, 0);

    // A running text program asks for the copy; the menu's command stays disabled.
    Settings().vision.timeStamp = 3;
    Engine().SetMode(WorkMode::Run);
    EXPECT_FALSE(IsEnabled(CommandId::CopyImage));
    EXPECT_TRUE(App().AppEngine().HandleImageCommand(ImageCommand::Copy))
        << "an unexpected dialog fails the test";
    Engine().SetMode(WorkMode::Idle);
    ASSERT_NE(desktop.ClipboardPicture(), nullptr);
    const Picture stamped = *desktop.ClipboardPicture();
    ASSERT_EQ(stamped.GetSize(), (Size{640, 480}));
    // The frame is grey, so the stamp's value 255 is white on it.
    const Rect area = StampArea(480);
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            // The selected counter is incremented: a changed pixel counts as inside or outside the
            // stamp's area.
            if (stamped.ColorAt(x, y) != plain.ColorAt(x, y))
                ++(area.Contains({x, y}) ? inside : outside);
        }
    }
    EXPECT_GT(inside, 100) << "the date and the time";
    EXPECT_EQ(outside, 0);
}

TEST_F(ImageOutput, ASaveThatFailsNamesTheFile) {
    StartWithPicture();
    // The parent folder does not exist. The save has to report that with the full path and must
    // not leave a file.
    const std::filesystem::path nowhere = home / "no folder" / "view.png";
    desktop.WillChoose(nowhere);
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Click(Id::Image);
        dialog.Ok();
    });
    Command(CommandId::SaveImage);
    EXPECT_THAT(desktop.TakeMessages(), testing::ElementsAre("Fail to save: " + nowhere.string() +
                                                             ": No such file or directory"));
    EXPECT_FALSE(std::filesystem::exists(nowhere));
}

}  // namespace
}  // namespace kep
