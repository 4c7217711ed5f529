#include <gmock/gmock.h>

#include "app/shell/main_app.h"
#include "devbase/vision/vision.h"
#include "support/picture/lead_image.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

const Color kMark{10, 200, 30};

class ComparisonCommands : public ProgramTest {
protected:
    void SetUp() override { Start({.model = 3000}); }

    /// A small picture with one marked pixel, in a file the operator is about to choose.
    std::filesystem::path PictureFile() {
        Picture picture{{8, 4}, 24};
        picture.SetColor(2, 1, kMark);
        const std::filesystem::path file = home / "part.bmp";
        EXPECT_TRUE(CLeadImage{picture}.Save(file));
        desktop.WillChoose(file);
        return file;
    }

    /// Answers the picture dialog: from a file, or from the camera.
    void ExpectSource(bool fromFile, const std::string& density = "1") {
        dialogs.Expect([fromFile, density](WindowDriver& dialog) {
            dialog.Click(fromFile ? Id::FromBitmapFile : Id::FromLiveImage);
            dialog.Type(Id::Density, density);
            dialog.Ok();
        });
    }
};

TEST_F(ComparisonCommands, OverlayLaysTheChosenPictureOverTheCameraAndASecondPressLeavesIt) {
    ASSERT_TRUE(IsEnabled(CommandId::OverlayImage));
    PictureFile();
    ExpectSource(true, "3");
    Command(CommandId::OverlayImage);
    EXPECT_EQ(Doc().GetImageMode(), ImageMode::OverlayImage);
    EXPECT_EQ(Doc().GetOverlayLevel(), 3);
    const CLeadImage& comparison = Doc().GetComparisonImage();
    ASSERT_EQ(comparison.GetSize(), (Size{8, 4}));
    EXPECT_EQ(comparison.GetPicture().ColorAt(2, 1), kMark);
    EXPECT_TRUE(IsEnabled(CommandId::OverlayImage));

    Command(CommandId::OverlayImage);
    EXPECT_EQ(Doc().GetImageMode(), ImageMode::None);

    // Refused, it does not start.
    dialogs.Expect([](WindowDriver& dialog) { dialog.Cancel(); });
    Command(CommandId::OverlayImage);
    EXPECT_EQ(Doc().GetImageMode(), ImageMode::None);
}

TEST_F(ComparisonCommands, AReferenceServesTheBlinkWithoutAskingAndTheBlinkHasAShortestTime) {
    PictureFile();
    ExpectSource(true);
    Command(CommandId::ReferenceImage);
    ASSERT_TRUE(Doc().IsReferenceSelected());

    dialogs.Expect([](WindowDriver& input) {
        EXPECT_EQ(input.Title(), "Enter Blinking Time (Seconds)");
        input.Type(Id::Value, "0.01");
        input.Ok();
    });
    Command(CommandId::BlinkImage);
    EXPECT_EQ(Doc().GetImageMode(), ImageMode::Blink);
    EXPECT_DOUBLE_EQ(Doc().GetBlinkInterval(), 0.03);
    EXPECT_FALSE(IsEnabled(CommandId::ReferenceImage));

    Command(CommandId::BlinkImage);
    EXPECT_EQ(Doc().GetImageMode(), ImageMode::None);
    Command(CommandId::ReferenceImage);
    EXPECT_FALSE(Doc().IsReferenceSelected());
}

TEST_F(ComparisonCommands, SubtractingTheCamerasOwnFrameLeavesNothing) {
    ExpectSource(false);
    Command(CommandId::SubtractImage);
    ASSERT_EQ(Doc().GetImageMode(), ImageMode::Subtract);
    const Picture& difference = Doc().GetDifferenceImage().GetPicture();
    ASSERT_FALSE(difference.IsEmpty());
    ASSERT_EQ(difference.GetSize(), App().Camera().GetImageSize());
    int lit = 0;
    for (int y = 0; y < difference.Height(); ++y)
        for (int x = 0; x < difference.Width(); ++x)
            lit += difference.ColorAt(x, y) != Color{0, 0, 0} ? 1 : 0;
    EXPECT_EQ(lit, 0);

    // A grey picture cannot be taken from a colour frame.
    Command(CommandId::SubtractImage);
    ASSERT_EQ(Doc().GetImageMode(), ImageMode::None);
    Doc().GetComparisonImage().SetPicture(Picture{{8, 4}, 8});
    Doc().SetReferenceSelected(true);
    (void)desktop.TakeMessages();
    Command(CommandId::SubtractImage);
    EXPECT_EQ(Doc().GetImageMode(), ImageMode::None);
    EXPECT_THAT(desktop.TakeMessages(),
                testing::ElementsAre("Two image have different color depths."));
}

TEST_F(ComparisonCommands, EnlargeFreezesTheFrameUnderTheMagnifier) {
    Command(CommandId::EnlargeImage);
    ASSERT_TRUE(Doc().IsEnlargeMode());
    EXPECT_FALSE(Doc().GetEnlargeImage().IsEmpty());
    EXPECT_EQ(Doc().GetEnlargeImage().GetSize(), App().Camera().GetImageSize());
    EXPECT_TRUE(IsEnabled(CommandId::EnlargeImage));
    Command(CommandId::EnlargeImage);
    EXPECT_FALSE(Doc().IsEnlargeMode());
}

}  // namespace
}  // namespace kep
