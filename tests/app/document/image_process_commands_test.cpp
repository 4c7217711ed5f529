#include <gmock/gmock.h>

#include "support/picture/dib_image.h"
#include "support/picture/lead_image.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/platform/test_pictures.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A still picture of 640 x 480 with one bright pixel at (10, 20), opened from a file.
class ImageProcessCommands : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 30});
        std::filesystem::create_directories(marked.parent_path());
        ASSERT_TRUE(CLeadImage{MarkedPicture({640, 480}, 24, {10, 20})}.Save(marked));
        Reopen();
        Engine().GetControl().pixelX = 0.0004;
        Engine().GetControl().pixelY = 0.0003;
    }

    void Reopen() {
        desktop.WillChoose(marked);
        Command(CommandId::OpenImage);
    }

    static const Picture& Still() { return App().StillImage().GetImage().GetPicture(); }

    /// Asserted through camera 0 as well, which the engine measures on.
    static std::vector<Point> Marks() {
        const std::vector<Point> marks = BrightPixels(Still());
        for (const Point mark : marks)
            EXPECT_GT(Engine().Vision()->GetPixel(mark.x, mark.y), 127) << mark.x << " " << mark.y;
        EXPECT_EQ(Engine().Vision(), Engine().Vision(CameraSlot::Still));
        return marks;
    }

    void Resize(CommandId command, const char* width, const char* height) {
        dialogs.Expect([&](WindowDriver& size) {
            EXPECT_EQ(size.TextOf(Id::ImageWidthField), "640");
            EXPECT_EQ(size.TextOf(Id::ImageHeightField), "480");
            size.Type(Id::ImageWidthField, width);
            size.Type(Id::ImageHeightField, height);
            size.Screenshot("image_size_dialog");
            size.Ok();
        });
        Command(command);
    }

    const std::filesystem::path marked = home / "Image" / "marked.bmp";
};

TEST_F(ImageProcessCommands, FlipMirrorAndInvertChangeTheStillPictureThatIsMeasured) {
    Command(CommandId::FlipImage);
    EXPECT_THAT(Marks(), ElementsAre(Point{10, 459}));
    Command(CommandId::MirrorImage);
    EXPECT_THAT(Marks(), ElementsAre(Point{629, 459}));
    Command(CommandId::InvertImage);
    EXPECT_EQ(Still().ColorAt(629, 459).red, 255 - kMarkColor.red);
    EXPECT_EQ(Still().ColorAt(0, 0).green, 255 - 20);
}

TEST_F(ImageProcessCommands, GrayscaleTurnsEachPixelGreyByTheChosenMeasure) {
    const struct {
        int choice;
        std::uint8_t grey;
    } cases[] = {
        {0, 193},  // luminance of red 250, green 200, blue 10
        {1, 153},  // mean of the three
        {2, 250}, {3, 200}, {4, 10},
    };
    for (const auto& [choice, grey] : cases) {
        SCOPED_TRACE(choice);
        Reopen();
        dialogs.Expect([choice](WindowDriver& list) {
            EXPECT_EQ(list.Title(), "Gray Scale");
            EXPECT_THAT(list.EntriesOf(Id::Selection),
                        ElementsAre("Luminance", "Intensity", "Red", "Green", "Blue"));
            list.Choose(Id::Selection, choice);
            list.Ok();
        });
        Command(CommandId::ConvertToGrayscale);
        EXPECT_EQ(Still().ColorAt(10, 20), Color::Grey(grey));
        EXPECT_EQ(Engine().Vision()->GetPixel(10, 20), grey);
    }
    Reopen();
    dialogs.Expect([](WindowDriver& list) { list.Cancel(); });
    Command(CommandId::ConvertToGrayscale);
    EXPECT_EQ(Still().ColorAt(10, 20), kMarkColor);
}

TEST_F(ImageProcessCommands, RotateTurnsByTheAngleTypedAndABareOkOrCancelKeepsThePicture) {
    dialogs.Expect([](WindowDriver& angle) { angle.Ok(); });
    Command(CommandId::RotateImage);
    dialogs.Expect([](WindowDriver& angle) {
        angle.Type("Angle", "45");
        angle.Cancel();
    });
    Command(CommandId::RotateImage);
    EXPECT_EQ(Still().GetSize(), (Size{640, 480}));
    EXPECT_THAT(Marks(), ElementsAre(Point{10, 20}));

    CLeadImage expected{Still()};
    ASSERT_TRUE(expected.Rotate(9000, true));
    dialogs.Expect([](WindowDriver& angle) {
        angle.Type("Angle", "90");
        angle.Screenshot("image_angle_dialog");
        angle.Ok();
    });
    Command(CommandId::RotateImage);
    EXPECT_EQ(Still().GetSize(), (Size{480, 640}));
    EXPECT_EQ(Engine().GetCameraImageSize(), (Size{480, 640}));
    EXPECT_EQ(Marks(), BrightPixels(expected.GetPicture()));
}

TEST_F(ImageProcessCommands, ResizeAsksWhetherThePixelSizeFollows) {
    desktop.WillAnswer(Answer::Yes);
    Resize(CommandId::ResizeImage, "320", "240");
    EXPECT_EQ(Still().GetSize(), (Size{320, 240}));
    EXPECT_EQ(Engine().GetCameraImageSize(), (Size{320, 240}));
    EXPECT_THAT(desktop.TakeMessages(),
                ElementsAre("Do you want to change the pixel size accordingly?"));
    EXPECT_DOUBLE_EQ(Engine().GetControl().pixelX, 0.0008);
    EXPECT_DOUBLE_EQ(Engine().GetControl().pixelY, 0.0006);
}

TEST_F(ImageProcessCommands, ResampleAnsweredNoKeepsThePixelSize) {
    desktop.WillAnswer(Answer::No);
    Resize(CommandId::ResampleImage, "1280", "240");
    EXPECT_EQ(Still().GetSize(), (Size{1280, 240}));
    EXPECT_EQ(Engine().GetControl().pixelX, 0.0004);
    EXPECT_EQ(Engine().GetControl().pixelY, 0.0003);
}

TEST_F(ImageProcessCommands, TheSizeDialogChangesNothingOnCancelOrABareOk) {
    dialogs.Expect([](WindowDriver& size) {
        size.Type(Id::ImageWidthField, "100");
        size.Cancel();
    });
    Command(CommandId::ResizeImage);
    dialogs.Expect([](WindowDriver& size) { size.Ok(); });
    Command(CommandId::ResizeImage);

    EXPECT_EQ(Still().GetSize(), (Size{640, 480}));
    EXPECT_THAT(Marks(), ElementsAre(Point{10, 20}));
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty()) << "the size is what it was";
    EXPECT_EQ(Engine().GetControl().pixelX, 0.0004);
}

}  // namespace
}  // namespace kep
