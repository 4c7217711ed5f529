/*
 * Checks the still image class and the camera that reads from it. Most tests start from a dark
 * picture with a single bright mark, apply an edit and compare where the mark ends up with a
 * position worked out by hand. Others follow who owns the pixels: an image can share a frame
 * without copying it, and a pinned frame keeps its pixels when the image changes. The last ones
 * pass pictures of odd width through bitmaps and caller-supplied buffers.
 */
#include "platform/drawing/canvas.h"
#include "support/picture/dib_image.h"
#include "support/picture/lead_vision.h"
#include "tests/kit/platform/test_pictures.h"

#include <gmock/gmock.h>

#include <memory>

namespace kep {
namespace {

using testing::ElementsAre;

constexpr Size kSize{7, 5};
constexpr Point kMark{5, 1};

TEST(LeadImage, StoresBlueGreenRedFromTheBottomUpAndDrawsUpright) {
    CLeadImage image;
    ASSERT_TRUE(image.Create(kSize, 24));
    // Row 3 from the bottom of 5 is y = 1 from the top, and x is 5. Rows are 7 x 3 = 21 bytes with
    // no padding, and byte 2 of a pixel is red. Drawn at (10, 10), the pixel lands on (15, 11).
    image.AccessBitmap()[(3 * 7 + 5) * 3 + 2] = 255;
    image.ReleaseBitmap();
    ASSERT_TRUE(image.Create(kSize, 24)) << "which keeps the pixels";
    EXPECT_FALSE(image.Create({1 << 30, 1 << 30}, 24));

    Surface surface{{20, 20}};
    Canvas canvas{surface};
    image.SetRect(Rect::At({10, 10}, kSize));
    ASSERT_TRUE(image.Draw(canvas));
    EXPECT_THAT(BrightPixels(surface), ElementsAre(Point{15, 11}));
    EXPECT_EQ(surface.GetPixel({15, 11}), kRed);
}

TEST(LeadImage, EveryEditPutsTheMarkWhereGeometrySays) {
    // Angles are in hundredths of a degree, clockwise. A right turn sends (x, y) to (4 - y, x), so
    // (5, 1) goes to (3, 5). The oblique turn of 53.13 degrees has cosine 0.6 and sine 0.8 and
    // keeps the size: the mark lies (2, -1) from the centre (3, 2), turns to (2, 1) and so lands
    // on the whole pixel (5, 3).
    const struct {
        const char* name;
        bool (*edit)(CLeadImage&);
        Size size;
        Rect mark;
    } cases[] = {
        {"flip", [](CLeadImage& i) { return i.Flip(); }, kSize, {5, 3, 6, 4}},
        {"mirror", [](CLeadImage& i) { return i.Reverse(); }, kSize, {1, 1, 2, 2}},
        {"right", [](CLeadImage& i) { return i.Rotate(9000); }, {5, 7}, {3, 5, 4, 6}},
        {"left", [](CLeadImage& i) { return i.Rotate(-9000); }, {5, 7}, {1, 1, 2, 2}},
        {"oblique", [](CLeadImage& i) { return i.Rotate(5313, false); }, kSize, {5, 3, 6, 4}},
        {"resize",
         [](CLeadImage& i) {
             return i.Resize({14, 15});
         },
         {14, 15},
         {10, 3, 12, 6}},
        {"resample",
         [](CLeadImage& i) {
             return i.Resample({14, 5});
         },
         {14, 5},
         {10, 1, 12, 2}},
        {"cut",
         [](CLeadImage& i) {
             // The rectangle may reach outside the picture. The mark moves to (5 - 4, 1 + 1) = (1,
             // 2).
             return i.Cut(i, {4, -1, 9, 2});
         },
         {5, 3},
         {1, 2, 2, 3}},
        {"merge",
         [](CLeadImage& i) {
             // The copy is laid at (-2, 1) unscaled, so its mark falls on (3, 2). Being 7 wide it
             // ends at x = 4 and leaves the old mark at (5, 1) showing; the expected bounds
             // enclose both.
             return i.Merge(i, {-2, 1, 6, 9});
         },
         kSize,
         {3, 1, 6, 3}},
        {"depth", [](CLeadImage& i) { return i.ChangeBits(16); }, kSize, {5, 1, 6, 2}},
    };
    for (const int bits : {8, 24}) {
        for (const auto& [name, edit, size, mark] : cases) {
            SCOPED_TRACE(name);
            CLeadImage empty;
            EXPECT_FALSE(edit(empty));
            CLeadImage image{MarkedPicture(kSize, bits, kMark)};
            image.Backup();
            ASSERT_TRUE(edit(image));
            EXPECT_EQ(image.GetSize(), size);
            EXPECT_EQ(BoundsOf(BrightPixels(image.GetPicture())), mark);
            // Restoring must bring back size and depth as well as pixels.
            ASSERT_TRUE(image.Restore());
            EXPECT_EQ(image.GetPicture(), MarkedPicture(kSize, bits, kMark));
        }
    }
}

TEST(LeadImage, ASharedPictureIsCopiedOnItsFirstChangeOnly) {
    auto frame = std::make_shared<const Picture>(MarkedPicture(kSize, 24, kMark));
    const Picture original = *frame;
    CLeadImage image;
    image.SharePicture(frame);
    EXPECT_EQ(image.GetPicture().Bytes().data(), frame->Bytes().data());
    image.Backup();
    ASSERT_TRUE(image.Invert());
    EXPECT_EQ(*frame, original);
    EXPECT_NE(image.GetPicture(), original);
    // Restored, it is the shared one again, and is still copied before it changes.
    ASSERT_TRUE(image.Restore());
    EXPECT_EQ(image.GetPicture().Bytes().data(), frame->Bytes().data());
    // Though its owner has let it go, it was never this image's to change.
    const std::weak_ptr<const Picture> let = frame;
    frame.reset();
    // The image is now the frame's only holder, so counting owners would wrongly permit a change
    // in place. The frame expires only if the image copies it and no backup still holds it.
    image.AccessBitmap()[0] = 1;
    EXPECT_TRUE(let.expired());
    EXPECT_EQ(image.GetPicture().Bytes()[0], 1);
}

TEST(LeadImage, ShrinkingAveragesAllThePixels) {
    CLeadImage image{MarkedPicture({6, 3}, 8, {0, 0})};
    ASSERT_TRUE(image.Resample({2, 1}));
    // Each result pixel covers a 3 x 3 block: the first averages to 360 / 9 = 40. Sampling only
    // the block's centre would miss the mark and give 20.
    EXPECT_THAT(image.GetPicture().Bytes(), ElementsAre((200 + 8 * 20) / 9, 20));
}

TEST(LeadImage, ARedStampShowsOnGreyPicturesToo) {
    for (const int bits : {8, 24}) {
        CLeadImage image{Picture{{101, 80}, bits}};
        ASSERT_TRUE(image.DrawText({15, 80 - 27}, "12:30", 12, kRed));
        const Rect ink = BoundsOf(BrightPixels(image.GetPicture()));
        EXPECT_EQ(ink.Intersected({15, 53, 101, 80}), ink);
        // Rules out a stamp that left little or no ink.
        EXPECT_GT(ink.Width(), 30);
    }
}

TEST(LeadVision, ReadsThePictureAsItIsNowWhilePinnedFramesStay) {
    CDibImage still;
    CLeadVision camera{still};
    EXPECT_EQ(camera.GetPixel(0, 0), 0);

    still.GetImage().SetPicture(MarkedPicture(kSize, 24, kMark));
    EXPECT_EQ(camera.GetImageSize(), kSize);
    const FrameView pinned = camera.PinFrame();
    still.GetImage().Invert();
    EXPECT_EQ(pinned.At(5, 1), kMarkColor.green);
    EXPECT_EQ(camera.GetPixel(5, 1), 255 - kMarkColor.green);
    // x = 7 is one past the last column and reads as 0.
    EXPECT_EQ(camera.GetPixel(7, 1), 0);
    camera.SetPixelType(PixelType::ThirdByte);
    EXPECT_EQ(camera.GetPixel(5, 1), 255 - kMarkColor.red);
}

TEST(LeadVision, OddWidthsPassThroughTheBitmapAndFillBitmap) {
    for (const int bits : {8, 24}) {
        const Picture picture = MarkedPicture(kSize, bits, kMark);
        CDib dib;
        dib.CreateFromBitmap(picture.View());
        CDibImage still;
        CLeadVision camera{still};
        ASSERT_TRUE(camera.ReadDIB(dib));
        EXPECT_EQ(still.GetDib().ToPicture(), picture);

        for (const int filledBits : {8, 16, 24}) {
            Picture filled{{3, 3}, filledBits};
            ASSERT_TRUE(camera.FillBitmap(filled.Bytes(), {3, 1, 6, 4}, filledBits));
            EXPECT_THAT(BrightPixels(filled), ElementsAre(Point{2, 0}));
        }
        // Given the image's own bytes as the target, the call must succeed without writing the
        // cut-out over the picture.
        EXPECT_TRUE(camera.FillBitmap(still.GetImage().AccessBitmap(), {3, 1, 6, 4}, 8));
        EXPECT_EQ(still.GetImage().GetPicture(), picture);
    }
}

}  // namespace
}  // namespace kep
