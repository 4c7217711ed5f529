/*
 * Checks the drawing, image reading, distortion maps and bitmap conversion of CVision and
 * CDibVision by their visible results. Drawing tests attach a ViewWindow with SetWnd and read back
 * the bright pixels of its client area. Map tests displace single nodes and compare points with
 * interpolation worked out by hand. Bitmap tests put known bytes into a CDib, pass it to ReadDIB
 * and look them up again through GetPixel, GetRed or FillBitmap. Each test builds its own cameras,
 * so no state passes between tests.
 */
#include "devbase/map/stage_error_map.h"
#include "devbase/vision/dib.h"
#include "devbase/vision/dib_vision.h"
#include "platform/drawing/view_window.h"
#include "tests/kit/platform/scripted_desktop.h"
#include "tests/kit/platform/temp_installation.h"
#include "tests/kit/platform/test_pictures.h"

#include <gmock/gmock.h>

namespace kep {
namespace {

using testing::ElementsAre;

TEST(Vision, MarksFollowTheOffsetAndTheScrollPosition) {
    CVision camera;
    // No window is attached yet, so this call must simply return.
    camera.DrawLine(0, 0, 5, 5);
    ViewWindow window{{40, 40}};
    window.SetScrollPosition({100, 50});
    camera.SetWnd(&window);
    camera.SetOffset(10, 20);
    camera.SetColor(ToolColor::Cyan);

    // A point lands at its position plus the offset minus the scroll: 92 + 10 - 100 = 2 and 33 +
    // 20 - 50 = 3. The line leaves out its end, so 94 paints nothing at 4.
    camera.DrawLine(92, 33, 94, 33);
    camera.DrawPixel(90, 35);
    camera.DrawPixels(std::array{Point{90, 36}});
    EXPECT_THAT(BrightPixels(window.Client()), ElementsAre(Point{2, 3}, Point{3, 3}, Point{0, 6}));
    EXPECT_EQ(window.Client().GetPixel({2, 3}), kCyan);

    window.Client().Clear();
    // The centre falls on (20, 20), and 0 to 90 degrees is the quarter above and to the right of
    // it. The width check keeps an empty drawing from passing.
    camera.DrawCircle(110, 50, 10, 10, 0, 90);
    const Rect quarter = BoundsOf(BrightPixels(window.Client()));
    EXPECT_EQ(quarter.Intersected({19, 10, 30, 21}), quarter);
    EXPECT_GE(quarter.Width(), 9);
}

TEST(Vision, AnOvalIsTheHalfOfItsEllipseOnTheLeftAndBelowWhateverItsAngle) {
    // Half axes 30 and 20 about (50, 50): the arc in the box from (20, 30) to (80, 70), its right
    // and lower edges outside as for every arc, from the radial through the box's upper left
    // corner round by the left and the bottom to the radial through its lower right corner. So
    // through the leftmost point (20, 50) and the lowest (50, 69), never the rightmost or the top.
    for (const auto& [angle, aspect] : {std::pair{0.0, 1.0}, {45.0, 2.0}, {-90.0, 0.5}}) {
        SCOPED_TRACE(angle);
        CVision camera;
        ViewWindow window{{100, 100}};
        camera.SetWnd(&window);
        camera.SetColor(ToolColor::Cyan);
        camera.SetLineType(LineType::Dotted);
        camera.DrawOval(50, 50, 7, 9, 30, 20, angle, aspect);
        const std::vector<Point> drawn = BrightPixels(window.Client());
        for (const Point& p : drawn) {
            // On the ellipse, and on the far side of the diagonal from the upper right.
            const double dx = p.x - 49.5;
            const double dy = p.y - 49.5;
            // Pixels 20 to 79 have their middle at 49.5, so the half axes measured between pixel
            // centres are 29.5 and 19.5.
            EXPECT_NEAR(std::hypot(dx / 29.5, dy / 19.5), 1.0, 0.05) << p.x << ", " << p.y;
            // The vector (30, 20) is about 36 long, so this lets a pixel stray two units past the
            // diagonal. The rightmost point (79, 50) would give 15 - 590 = -575 and fail.
            EXPECT_GE(30 * dy - 20 * dx, -2 * 36) << p.x << ", " << p.y;
        }
        const auto painted = [&](Point at) { return std::ranges::count(drawn, at) > 0; };
        EXPECT_TRUE(painted({20, 50}));
        EXPECT_TRUE(painted({50, 69}));
        EXPECT_FALSE(painted({79, 50}));
        EXPECT_FALSE(painted({50, 30}));
        // Solid whatever the line type: no column from the left end to the lowest point is missed.
        for (int x = 20; x <= 50; ++x)
            EXPECT_TRUE(std::ranges::any_of(drawn, [x](Point p) { return p.x == x && p.y > 50; }))
                << x;
    }
}

TEST(Vision, TheMarkIsACrossOfTwentyAtAFixedPointNotTheImageCentre) {
    CVision camera;
    ViewWindow window{{400, 400}};
    camera.SetWnd(&window);
    camera.SetColor(ToolColor::Cyan);
    camera.SetAdjustment(CameraAdjustment::ImageWidth, 641);
    EXPECT_EQ(camera.GetCenterX(), 320);

    camera.DrawMark();
    std::vector<Point> cross;
    for (int x = 245; x < 265; ++x)
        cross.push_back({x, 240});
    // The row has already added the crossing point (255, 240), and the matcher wants each pixel
    // once: 20 + 19 = 39.
    for (int y = 230; y < 250; ++y)
        if (y != 240)
            cross.push_back({255, y});
    EXPECT_THAT(BrightPixels(window.Client()), testing::UnorderedElementsAreArray(cross));
}

TEST(Vision, ReadsARawGreyImageAndLosesItWhenAReadFails) {
    ScriptedDesktop desktop;
    const TempFolder folder;
    CVision camera;
    // One byte per pixel, no header and rows of 640 put the 'A' in column 5 of row 2. A file that
    // ends there is still accepted.
    ASSERT_TRUE(camera.ReadImageFile(folder.Write("a.raw", std::string(2 * 640 + 5, '\0') + 'A')));
    EXPECT_EQ(camera.GetPixel(5, 2), 'A');
    EXPECT_EQ(camera.PinFrame().At(5, 2), 'A');
    // Without a check of the column this would reach byte 640 + 645 = 1285, which is the 'A'
    // itself.
    EXPECT_EQ(camera.GetPixel(645, 1), 0);

    EXPECT_FALSE(camera.ReadImageFile(folder / "missing.raw"));
    EXPECT_THAT(desktop.TakeMessages(),
                ElementsAre("Fail to open image file: " + (folder / "missing.raw").string() +
                            ": there is no such file"));
    EXPECT_EQ(camera.GetPixel(5, 2), 0);
}

TEST(DistortionMap, AGridInterpolatesInsideAndRefusesBeyondItsLastNodes) {
    CVision camera;
    camera.CreateMap(3, 3, 10, 10);
    camera.GetMapNode(1, 1)->actualX = 11;
    camera.GetMapNode(1, 1)->actualY = 10.5;
    double x = 10;
    double y = 10;
    EXPECT_TRUE(camera.MapToCorrection(x, y));
    EXPECT_EQ(x, 10) << "switched off";

    camera.SetMappingType(1);
    ASSERT_TRUE(camera.MapToCorrection(x, y));
    // X is corrected first and Y is then interpolated at the new X: 11 is a tenth of the way to
    // the next node, which leaves 0.9 * 0.5 = 0.45 of displacement.
    EXPECT_NEAR(x, 11, 1e-12);
    EXPECT_NEAR(y, 10.45, 1e-12);

    x = y = 5;
    ASSERT_TRUE(camera.MapToOriginal(x, y));
    // In the middle of the cell X is displaced by 1 * 0.5 * 0.5 = 0.25. Y again uses the X already
    // changed, 4.75, hence the factor 0.475.
    EXPECT_NEAR(x, 4.75, 1e-12);
    EXPECT_NEAR(y, 5 - 0.5 * 0.475 * 0.5, 1e-12);

    // The last nodes lie at 2 * 10 = 20, and a point exactly on them already counts as outside.
    for (auto [outsideX, outsideY] : {std::pair{20.0, 5.0}, {5.0, 20.0}, {5.0, -1.0}}) {
        EXPECT_FALSE(camera.MapToCorrection(outsideX, outsideY));
        EXPECT_FALSE(camera.MapToOriginal(outsideX, outsideY));
    }
    camera.CreateMap(3, kMapRowZ, 10, 10);
    EXPECT_EQ(camera.GetMapXCount(), 0);
    EXPECT_FALSE(camera.MapToCorrection(x, y));
}

TEST(DistortionMap, APerAxisMapStepsBackToFirstOrder) {
    CVision camera;
    camera.SetMappingType(1);
    camera.CreateMap(2, kMapRowX, 10, 0);
    camera.CreateMap(4, kMapRowY, 10, 0);
    camera.GetMapNode(1, kMapRowX)->actualX = 11;
    EXPECT_EQ(camera.GetMapYCount(), 4);

    double x = 5;
    double y = 25;
    ASSERT_TRUE(camera.MapToCorrection(x, y));
    EXPECT_NEAR(x, 5.5, 1e-12);
    ASSERT_TRUE(camera.MapToOriginal(x, y));
    // The way back subtracts the correction found at 5.5, which is 0.55, in a single step, so it
    // ends at 4.95 and not at 5.
    EXPECT_NEAR(x, 4.95, 1e-12);
    EXPECT_EQ(y, 25);
    x = 10;
    EXPECT_FALSE(camera.MapToCorrection(x, y));
    EXPECT_EQ(x, 10);

    // Each axis is corrected along its own row: a Y at or beyond the Y row's last node (30)
    // fails, and leaves the X that was already corrected as it is.
    x = 5;
    y = 30;
    EXPECT_FALSE(camera.MapToCorrection(x, y));
    EXPECT_NEAR(x, 5.5, 1e-12);
    EXPECT_EQ(y, 30);
}

TEST(DibVision, GreyIsWeightedByStoredByteOrChosenByPixelType) {
    CDibVision camera;
    camera.Initialization(true, 0);
    EXPECT_EQ(camera.GetRed(639, 479), 0x30);
    EXPECT_EQ(camera.GetPixel(639, 479), 0);

    CDib dib{{10, 2}, 24};
    // Rows are stored bottom first, so these three bytes are the lower left pixel, (0, 1).
    std::ranges::copy(std::array{10, 20, 30}, dib.Pixels().begin());
    ASSERT_TRUE(camera.ReadDIB(dib));
    EXPECT_FALSE(camera.ReadDIB(CDib{{4, 4}, 16}));
    EXPECT_EQ(camera.GetRed(0, 1), 10);
    // Type 0 agrees with weights of 0.299, 0.587 and 0.114 when each product is cut to a whole
    // number before adding: 2 + 11 + 3 = 16, not 18. An 8-bit fill gives this weighted grey
    // whatever the type, while a 16-bit fill writes the chosen grey into both bytes.
    for (const auto& [type, grey] : {std::pair{0, 16}, {1, 10}, {2, 20}, {3, 30}, {4, 0}}) {
        camera.SetPixelType(static_cast<PixelType>(type));
        EXPECT_EQ(camera.GetPixel(0, 1), grey);
        std::array<std::uint8_t, 3> filled{};
        ASSERT_TRUE(camera.FillBitmap(filled, {0, 1, 1, 2}, 8));
        ASSERT_TRUE(camera.FillBitmap(std::span{filled}.last(2), {0, 1, 1, 2}, 16));
        EXPECT_THAT(filled, ElementsAre(16, grey, grey));
    }
}

TEST(DibVision, TakesOnEachBitmapsSizeAndDepthWithItsTopRowFirst) {
    CDibVision camera;
    camera.Initialization(true, 0);
    // Three wide and five high in grey: each stored row is padded to four bytes, bottom row first.
    CDib grey{{3, 5}, 8};
    ASSERT_EQ(grey.Pixels().size(), 20U);
    for (int stored = 0; stored < 5; ++stored)
        for (int x = 0; x < 3; ++x)
            grey.Pixels()[stored * 4 + x] = static_cast<std::uint8_t>(10 * stored + x);
    ASSERT_TRUE(camera.ReadDIB(grey));
    EXPECT_EQ(camera.GetImageSize(), (Size{3, 5}));
    EXPECT_EQ(camera.GetBits(), 8);
    // Stored row 4 is the top one, so (0, 0) reads 10 * 4 + 0 = 40, and (1, 4) reads 1 from stored
    // row 0.
    EXPECT_EQ(camera.GetPixel(0, 0), 40);
    EXPECT_EQ(camera.GetPixel(2, 0), 42);
    EXPECT_EQ(camera.GetPixel(1, 4), 1);
    EXPECT_EQ(camera.GetPixel(3, 0), 0) << "beyond the last column";

    // Back to colour at the first size: 255, 0, 0 weighs 76; 0, 255, 0 weighs 149.
    CDib colour{{640, 480}, 24};
    const std::size_t rowSize = 640 * 3;
    colour.Pixels()[479 * rowSize] = 255;
    colour.Pixels()[rowSize + 3 + 1] = 255;
    ASSERT_TRUE(camera.ReadDIB(colour));
    EXPECT_EQ(camera.GetImageSize(), (Size{640, 480}));
    EXPECT_EQ(camera.GetBits(), 24);
    EXPECT_EQ(camera.GetPixel(0, 0), 76);
    EXPECT_EQ(camera.GetPixel(1, 478), 149);
    EXPECT_EQ(camera.GetPixel(1, 0), 0);
    // Reading the same bitmap again must give the same picture: turning the rows over may neither
    // alter the source nor build on the previous read.
    ASSERT_TRUE(camera.ReadDIB(colour));
    EXPECT_EQ(camera.GetPixel(0, 0), 76);
}

TEST(DibVision, FillBitmapCropsAndConvertsOddWidths) {
    for (const int imageBits : {8, 24}) {
        CDib dib;
        dib.CreateFromBitmap(MarkedPicture({13, 7}, imageBits, {11, 1}).View());
        CDibVision camera;
        ASSERT_TRUE(camera.ReadDIB(dib));
        // This area runs past the top and right edges of the image. The mark at (11, 1) moves to
        // (11 - 8, 1 + 1) = (3, 2), and column 5 is image column 13, one too far. The picture
        // starts filled with 255, so a pixel left unwritten would show up as bright.
        const Rect area{8, -1, 15, 4};
        for (const int bits : {8, 16, 24}) {
            Picture filled{area.GetSize(), bits, 255};
            ASSERT_TRUE(camera.FillBitmap(filled.Bytes(), area, bits));
            EXPECT_THAT(BrightPixels(filled), ElementsAre(Point{3, 2}));
            EXPECT_EQ(filled.ColorAt(5, 2), kBlack) << "outside the image";
            EXPECT_FALSE(camera.FillBitmap(filled.Bytes().subspan(1), area, bits));
        }
        // Within the image, every byte is the image's.
        for (const int bits : {8, 16, 24}) {
            Picture filled{{5, 7}, bits, 255};
            ASSERT_TRUE(camera.FillBitmap(filled.Bytes(), {8, 0, 13, 7}, bits));
            EXPECT_THAT(BrightPixels(filled), ElementsAre(Point{3, 1}));
        }
        // Four bytes would hold one 32-bit pixel, so it is the depth that is refused, not the
        // room.
        std::array<std::uint8_t, 4> pixel{};
        EXPECT_FALSE(camera.FillBitmap(pixel, {0, 0, 1, 1}, 32));
    }
}

}  // namespace
}  // namespace kep
