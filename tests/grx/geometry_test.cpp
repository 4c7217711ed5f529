// Turning, cutting and resizing pictures, their TIFF files and convolution masks.
#include <gmock/gmock.h>

#include <array>
#include <string>
#include <vector>

#include "grx/core/numerics.h"
#include "grx_fixture.h"
#include "tests/kit/platform/hand_bytes.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

// Checks geometric changes of pictures, TIFF output, convolution masks and a few numeric helpers
// against values that follow from simple formulas. The pictures are painted from functions of x
// and y, so the expected grey at a new place comes from evaluating the same function at the old
// one. Rows count from the bottom unless a test sets the coordinate flag, and stored rows are
// padded to a multiple of four bytes. Calls that make a picture return null and set the error when
// they refuse their arguments. The convolutions and flips work on the image they are given.
TEST_F(Grx, ResizingAndTurningKeepTheCornersAndSizesTheyShould) {
    GRX_IMAGE* large = Paint(640, 480, Noise);
    GRX_IMAGE* half = Keep(GRX_ResizeImage(large, 0.5F, &error));
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->width, 320);
    EXPECT_EQ(half->height, 240);
    // 640 x 0.001 and 480 x 0.001 both come to less than one pixel, so there is no picture to
    // return.
    EXPECT_EQ(GRX_ResizeImage(large, 0.001F, &error), nullptr);
    EXPECT_EQ(error, 15);
    GRX_IMAGE* small = Paint(4, 4, [](int x, int y) { return 1 + x + 4 * y; });
    GRX_IMAGE* twice = Keep(GRX_ResizeImage(small, 2, &error));
    ASSERT_EQ(twice->width, 8);
    ASSERT_EQ(twice->height, 8);
    // The greys run from 1 to 16 without repeats, so each corner can be recognised: 1 + 3 = 4 at
    // the lower right, 1 + 4 x 3 = 13 at the upper left.
    EXPECT_EQ(Grey(twice, 0, 0), 1);
    EXPECT_EQ(Grey(twice, 7, 0), 4);
    EXPECT_EQ(Grey(twice, 0, 7), 13);
    EXPECT_EQ(Grey(twice, 7, 7), 16);

    GRX_IMAGE* turned = Paint(10, 6, Noise);
    // Each quarter turn swaps width and height, so a 10 x 6 picture passes through 6 x 10 twice.
    // The comparison covers the stored bytes, row padding included.
    for (int quarter = 0; quarter < 4; ++quarter)
        turned = Keep(GRX_RotateImageClockwise(turned, &error));
    EXPECT_EQ(Pixels(turned), Pixels(Paint(10, 6, Noise)));

    GRX_IMAGE* wide = Paint(100, 50, Noise);
    GRX_IMAGE* same = Keep(GRX_ArbitraryImageRotation(wide, 0, 1, 0, &error));
    ASSERT_NE(same, nullptr);
    // A turn by 0 degrees may lose one column and one row, but must not move the pixels that stay.
    EXPECT_GE(same->width, 99);
    EXPECT_LE(same->width, 100);
    EXPECT_GE(same->height, 49);
    EXPECT_LE(same->height, 50);
    EXPECT_EQ(Grey(same, 40, 20), Grey(wide, 40, 20));
    GRX_IMAGE* upright = Keep(GRX_ArbitraryImageRotation(wide, 90, 1, 0, &error));
    ASSERT_NE(upright, nullptr);
    EXPECT_NEAR(upright->width, 50, 1);
    EXPECT_NEAR(upright->height, 100, 1);
    // 361 is beyond the accepted angles, and so is -1 in a later test; 0 and 90 are accepted.
    EXPECT_EQ(GRX_ArbitraryImageRotation(wide, 361, 1, 0, &error), nullptr);
    EXPECT_EQ(error, 15);
}

TEST_F(Grx, FlipsFillsAndInterpolatesPixelsAsTheyAreStored) {
    GRX_IMAGE* image = Paint(5, 4, [](int x, int y) { return 10 * x + y; });
    ASSERT_EQ(GRX_FlipImageTopToBottom(image), 0);
    // The grey spells out its origin as column then row: 13 is old column 1, row 3, now in row 0.
    EXPECT_EQ(Grey(image, 1, 0), 13);
    EXPECT_EQ(Grey(image, 4, 2), 41);
    ASSERT_EQ(GRX_FlipImageLeftToRight(image), 0);
    EXPECT_EQ(Grey(image, 0, 0), 43);
    // Column 2 is the middle of five, so the second flip leaves it in place. The grey 22 shows
    // just the first flip, which brought row 2 to row 1.
    EXPECT_EQ(Grey(image, 2, 1), 22);

    // Five pixels take 15 bytes, padded to 16: the fills to black and white cover the pad, a
    // colour only the pixels.
    const auto pads = [&] {
        std::string bytes;
        for (int y = 0; y < 4; ++y)
            bytes += static_cast<char>(image->bits[16 * y + 15]);
        return bytes;
    };
    ASSERT_EQ(GRX_WhiteOutImage(image), 0);
    EXPECT_EQ(pads(), std::string(4, '\xFF'));
    // The pads still hold 0xFF from the white fill, so a colour fill that ran over a whole row
    // would show in them.
    ASSERT_EQ(GRX_SetImageColor(image, 0x102030), 0);
    EXPECT_EQ(pads(), std::string(4, '\xFF'));
    const GRX_COLOR colour = GRX_GetPixelColor(image, 4, 3, &error);
    EXPECT_EQ((std::array{colour.red, colour.green, colour.blue}),
              (std::array<unsigned char, 3>{0x30, 0x20, 0x10}));
    ASSERT_EQ(GRX_BlackOutImage(image), 0);
    EXPECT_EQ(Pixels(image), std::vector<unsigned char>(64, 0));

    // Doubling 10x + 40y of 4 x 4: new column 2 lies 6/7 of the way from column 0 to 1, 8.57
    // truncated to 8 in each row, and new row 2 as far from row 0 to 1: 8 + 34.29, 42.
    GRX_IMAGE* small = Paint(4, 4, [](int x, int y) { return 10 * x + 40 * y; });
    // The last old column, 3, falls on the last new one, 7, so new column 2 is read at 2 x 3 / 7 =
    // 6/7. Rounding instead of truncating would give 9 for that column and fail here.
    EXPECT_EQ(Grey(Keep(GRX_ResizeImage(small, 2, &error)), 2, 2), 42);

    // A negative shift moves the odd rows; a cut-out must lie inside the picture.
    GRX_IMAGE* shifted = Keep(GRX_InterlaceOffsetCorrection(small, -3, 0x0000FF, &error));
    // The width grows by the size of the shift whatever its sign: 4 + 3.
    ASSERT_EQ(shifted->width, 7);
    EXPECT_EQ(Grey(shifted, 0, 0), 0);
    EXPECT_EQ(Grey(shifted, 3, 1), 40);
    EXPECT_EQ(GRX_GetPixelColor(shifted, 0, 1, &error).red, 0xFF);
    // Row 4 is one past the top row of this picture, which is 4 high.
    EXPECT_EQ(GRX_CutoutImagePortion(image, 0, 4, 4, 0, &error), nullptr);
    EXPECT_EQ(error, 15);
}

TEST_F(Grx, AnArbitraryTurnGoesCounterClockwiseAsThePictureIsShown) {
    // By 90 degrees, nearest pixel, 100 x 50 of x + 2y: the right end comes to the top, so the
    // new pixel (x, y) is the old (y, 49 - x), within a pixel of truncation either way (the
    // grey changes by at most 3 a pixel).
    GRX_IMAGE* wide = Paint(100, 50, [](int x, int y) { return x + 2 * y; });
    GRX_IMAGE* turned = Keep(GRX_ArbitraryImageRotation(wide, 90, 0, 0x0000FF, &error));
    ASSERT_NE(turned, nullptr);
    // The samples stay two pixels clear of the rim, where truncation could pick up background. At
    // (2, 2) the old pixel is (2, 47), with grey 2 + 2 x 47 = 96.
    for (int y = 2; y < 98; y += 5) {
        for (int x = 2; x < 48; x += 5)
            EXPECT_NEAR(Grey(turned, x, y), y + 2 * (49 - x), 3) << x << "," << y;
    }
    // An unknown interpolation leaves the background.
    GRX_IMAGE* blank = Keep(GRX_ArbitraryImageRotation(wide, 30, 2, 0x0000FF, &error));
    // The call still returns a picture of the turned size. Its centre would show the old picture
    // if any pixel had been copied.
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(GRX_GetPixelColor(blank, blank->width / 2, blank->height / 2, &error).red, 0xFF);
    EXPECT_EQ(GRX_ArbitraryImageRotation(wide, -1, 1, 0, &error), nullptr);
    EXPECT_EQ(error, 15);
}

TEST_F(Grx, CutsOutAndShiftsInterlacedRows) {
    GRX_IMAGE* image = Paint(10, 4, [](int x, int y) { return 1 + x + 10 * y; });
    // The left and right columns are both 3, so the portion is flat.
    EXPECT_EQ(GRX_CutoutImagePortion(image, 3, 3, 3, 0, &error), nullptr);
    EXPECT_EQ(error, 15);
    // This portion lies inside the 10 x 4 picture and is not flat, yet it is turned down too, with
    // a code of its own.
    EXPECT_EQ(GRX_CutoutImagePortion(image, 3, 2, 5, 0, &error), nullptr);
    EXPECT_EQ(error, 5);

    GRX_IMAGE* shifted = Keep(GRX_InterlaceOffsetCorrection(image, 2, 0x000063, &error));
    ASSERT_NE(shifted, nullptr);
    ASSERT_EQ(shifted->width, 12);
    ASSERT_EQ(shifted->height, 4);
    for (int y = 0; y < 4; ++y) {
        // A positive shift moves the even rows right by 2 and leaves the odd ones at column 0,
        // where the freed pixels lie at the right end.
        const int from = y % 2 == 0 ? 2 : 0;
        for (int x = 0; x < 12; ++x) {
            const bool inside = x >= from && x < from + 10;
            const GRX_COLOR pixel = GRX_GetPixelColor(shifted, x, y, &error);
            // The picture's greys run from 1 to 40, so green 0 with red 0x63 can only be the fill
            // colour.
            EXPECT_EQ(pixel.green, inside ? 1 + x - from + 10 * y : 0) << x << "," << y;
            EXPECT_EQ(pixel.red, inside ? 1 + x - from + 10 * y : 0x63) << x << "," << y;
        }
    }

    GRX_SetImageCoordinateSystemFlag(image, 1);
    ASSERT_EQ(GRX_SetPixelColor(image, 0, 0, 0xFFFFFF), 0);
    GRX_SetImageCoordinateSystemFlag(image, 0);
    // With the flag at 1, row 0 was the top one; counted from the bottom again it is row 3. The
    // old row 0 keeps its grey of 1.
    EXPECT_EQ(Grey(image, 0, 3), 255);
    EXPECT_EQ(Grey(image, 0, 0), 1);
}

TEST_F(Grx, ATiffIsWrittenInStripsOfAtMostEightKilobytesTopRowFirst) {
    const TempFolder folder;
    GRX_IMAGE* image = Paint(640, 480, [](int, int) { return 0; });
    // A single coloured pixel in the top row shows both the row order and the channel order in the
    // file.
    GRX_SetPixelColor(image, 0, 479, 0x030201);  // red 1, green 2, blue 3 at the top left
    ASSERT_EQ(GRX_WriteTIFFImageFile(image, (folder / "a.tif").c_str()), 0);
    // A row takes 640 x 3 = 1920 bytes, five rows make 9600, and 480 / 5 gives the 96 strips.
    const std::string file = folder.Read("a.tif");
    // 5 rows a strip, 96 strips of 9600 bytes after 176 + 6 x 96 bytes of header.
    ASSERT_EQ(file.size(), 752U + 96 * 9600);
    // A little-endian TIFF header: the byte order mark, 42 and the offset of the directory, which
    // opens at byte 8 with its count of 13 entries.
    EXPECT_EQ(file.substr(0, 10), AsCharacters(HandBytes{}.Raw("II").U16(42).U32(8).U16(13).bytes));
    // The table of strip offsets takes four bytes a strip. The first strip starts at 752, right
    // after the tables, and the next 9600 bytes on.
    EXPECT_EQ(file.substr(176, 8), AsCharacters(HandBytes{}.U32(752).U32(752 + 9600).bytes));
    // The strip lengths follow the 96 offsets and take two bytes each, which makes up the 6 x 96
    // bytes.
    EXPECT_EQ(file.substr(176 + 4 * 96, 4), AsCharacters(HandBytes{}.U16(9600).U16(9600).bytes));
    // Red comes first, then the next pixel's black. The explicit length keeps the zero byte in the
    // expected string.
    EXPECT_EQ(file.substr(752, 4), std::string("\1\2\3\0", 4));
    GRX_IMAGE* loaded = Keep(GRX_ReadTIFFImageFile((folder / "a.tif").c_str(), &error));
    ASSERT_EQ(error, 0);
    EXPECT_EQ(Pixels(loaded), Pixels(image));
}

TEST_F(Grx, ConvolutionMasksWeighTheNeighboursAndNeverWrap) {
    const auto picture = [](int x, int y) { return (x * 37 + y * 71) % 200; };
    float** mask = GRX_Create3x3Mask(&error);
    ASSERT_NE(mask, nullptr);
    // Only the centre is set, so the picture can come back unchanged only if a new mask starts
    // with zeros elsewhere.
    mask[1][1] = 1;
    GRX_IMAGE* image = Paint(8, 8, picture);
    const auto before = Pixels(image);
    ASSERT_EQ(GRX_Apply3x3SpatialDomainConvolution(image, mask), 0);
    EXPECT_EQ(Pixels(image), before);
    ASSERT_EQ(GRX_Apply3x3SpatialDomainConvolutionOnLuminance(image, mask), 0);
    EXPECT_EQ(Pixels(image), before);

    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            mask[i][j] = 1.0F / 9;
    }
    ASSERT_EQ(GRX_Apply3x3SpatialDomainConvolution(image, mask), 0);
    int sum = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx)
            sum += picture(4 + dx, 3 + dy);
    }
    // The sum uses the original greys: 1049 / 9 = 116.6. The image is filtered in place, so
    // neighbours already replaced must not feed into later pixels. The tolerance of 1 allows for
    // truncation.
    EXPECT_NEAR(Grey(image, 4, 3), sum / 9.0, 1);
    EXPECT_EQ(Grey(image, 0, 3), picture(0, 3));  // the rim keeps its pixels
    EXPECT_EQ(Grey(image, 7, 7), picture(7, 7));

    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            mask[i][j] = j == 0 ? -1.0F : j == 2 ? 1.0F : 0.0F;
    }
    GRX_IMAGE* falling = Paint(8, 8, [](int x, int) { return 200 - 20 * x; });
    ASSERT_EQ(GRX_Apply3x3SpatialDomainConvolution(falling, mask), 0);
    // Each mask row gives right minus left, -40, so the three give -120. That is held at 0, where
    // a wrap to a byte would give 136.
    EXPECT_EQ(Grey(falling, 4, 4), 0);
    GRX_Destroy3x3Mask(mask, &error);
    EXPECT_EQ(error, 0);
    // A value other than 0 beforehand shows that the call itself reports success, even for a null
    // mask.
    error = -1;
    GRX_Destroy5x5Mask(nullptr, &error);
    EXPECT_EQ(error, 0);
}

TEST_F(Grx, LargerMasksReachAsFarAsTheirSizeAndTheLuminanceFormKeepsTheColour) {
    struct Size {
        int n;
        float** (*create)(int*);
        int (*apply)(GRX_IMAGE*, float**);
        int (*onLuminance)(GRX_IMAGE*, float**);
        void (*destroy)(float**, int*);
    };
    const auto picture = [](int x, int y) { return (x * 37 + y * 71) % 200; };
    for (const auto& [n, create, apply, onLuminance, destroy] :
         {Size{5, GRX_Create5x5Mask, GRX_Apply5x5SpatialDomainConvolution,
               GRX_Apply5x5SpatialDomainConvolutionOnLuminance, GRX_Destroy5x5Mask},
          Size{7, GRX_Create7x7Mask, GRX_Apply7x7SpatialDomainConvolution,
               GRX_Apply7x7SpatialDomainConvolutionOnLuminance, GRX_Destroy7x7Mask},
          Size{9, GRX_Create9x9Mask, GRX_Apply9x9SpatialDomainConvolution,
               GRX_Apply9x9SpatialDomainConvolutionOnLuminance, GRX_Destroy9x9Mask}}) {
        SCOPED_TRACE(n);
        // How far the mask reaches from its centre, 2, 3 or 4 pixels, which is also the width of
        // the untouched frame.
        const int h = (n - 1) / 2;
        float** mask = create(&error);
        ASSERT_NE(mask, nullptr);
        // Row h + 1 weighs the pixel a row up, as the rows are stored.
        mask[h + 1][h] = 1;
        GRX_IMAGE* image = Paint(20, 20, picture);
        ASSERT_EQ(apply(image, mask), 0);
        EXPECT_EQ(Grey(image, 10, h), picture(10, h + 1));
        // Row 19 - h is the last one the mask fits: with n = 5 that is row 17, which takes its
        // grey from row 18.
        EXPECT_EQ(Grey(image, 10, 19 - h), picture(10, 20 - h));
        EXPECT_EQ(Grey(image, 10, h - 1), picture(10, h - 1));  // the frame keeps its pixels
        EXPECT_EQ(Grey(image, h - 1, 10), picture(h - 1, 10));

        // Half the luminance of (200, 100, 50): Y 124.2, I 75.65, Q 5.65 give back
        // 62.1 + 0.956 I + 0.62 Q = 137.9, 62.1 - 0.272 I - 0.647 Q = 37.9 and a blue below 0.
        mask[h + 1][h] = 0;
        mask[h][h] = 0.5F;
        GRX_IMAGE* colour = Paint(20, 20, [](int, int) { return 0; });
        // The packed value holds red 0xC8 = 200, green 0x64 = 100 and blue 0x32 = 50.
        GRX_SetImageColor(colour, 0x3264C8);
        ASSERT_EQ(onLuminance(colour, mask), 0);
        const GRX_COLOR pixel = GRX_GetPixelColor(colour, 10, 10, &error);
        // The fractions are cut off, not rounded, and the negative blue is held at 0. Halving each
        // channel on its own would give 100, 50, 25 instead.
        EXPECT_EQ((std::array{pixel.red, pixel.green, pixel.blue}),
                  (std::array<unsigned char, 3>{137, 37, 0}));
        error = -1;
        destroy(mask, &error);
        EXPECT_EQ(error, 0);
    }
}

TEST_F(Grx, NumericsGiveTheFiguresWorkedOutByHand) {
    EXPECT_FLOAT_EQ(GRX_FindMaxOf2DFunctUsingQuadInterpol(-1, 0, 0, 1, 1, 0, &error), 0);
    EXPECT_EQ(error, 0);
    // f = x squared has its vertex at 0; 240 720 480 peaks a sixth to the right.
    EXPECT_NEAR(GRX_FindMaxOf2DFunctUsingQuadInterpol(0, 0, 1, 1, 2, 4, &error), 0, 1e-5);
    EXPECT_NEAR(GRX_FindMaxOf2DFunctUsingQuadInterpol(-1, 240, 0, 720, 1, 480, &error), 1.0 / 6,
                1e-6);
    error = 77;
    EXPECT_EQ(GRX_FindMaxOf2DFunctUsingQuadInterpol(0, 1, 1, 2, 2, 3, &error), 0);
    EXPECT_EQ(error, 77);  // a straight line has no peak and leaves the error alone

    float a0[] = {2, 0}, a1[] = {0, 3};
    float* diagonal[] = {a0, a1};
    float determinant = 0;
    ASSERT_EQ(GRX_LU_ComputeMatrixDeterminant(diagonal, 2, &determinant), 0);
    EXPECT_FLOAT_EQ(determinant, 6);
    float s0[] = {0, 1}, s1[] = {1, 0};
    float* swapped[] = {s0, s1};
    // The zero in the first place forces a swap of rows, and the determinant must take the sign of
    // that swap.
    ASSERT_EQ(GRX_LU_ComputeMatrixDeterminant(swapped, 2, &determinant), 0);
    EXPECT_FLOAT_EQ(determinant, -1);
    float z0[] = {1, 2}, z1[] = {0, 0};
    float* zeroRow[] = {z0, z1};
    EXPECT_EQ(GRX_LU_ComputeMatrixDeterminant(zeroRow, 2, &determinant), 108);
    float e0[] = {4, 1}, e1[] = {2, 3};
    float* equations[] = {e0, e1};
    float b[] = {1, 2};
    // The solution replaces the right-hand side: 4 x 0.1 + 0.6 = 1 and 2 x 0.1 + 3 x 0.6 = 2.
    ASSERT_EQ(GRX_LU_SolveSetOfLinearAlgebraicEquations(equations, b, 2, 0), 0);
    EXPECT_NEAR(b[0], 0.1, 1e-6);
    EXPECT_NEAR(b[1], 0.6, 1e-6);

    // The keys include a negative one and a repeated 7, and both sevens must survive the sort.
    int keys[] = {3, 1, 2, 9, -4, 7, 7, 0, 5};
    ASSERT_EQ(GRX_QuickSortI(9, keys), 0);
    EXPECT_THAT(keys, testing::ElementsAre(-4, 0, 1, 2, 3, 5, 7, 7, 9));
    float radians = 0, degrees = 0;
    GRX_ConvertDegreesToRadians(180, &radians);
    GRX_ConvertRadiansToDegrees(1, &degrees);
    EXPECT_FLOAT_EQ(radians, 180 * 0.017453292F);
    EXPECT_FLOAT_EQ(degrees, 57.295776F);
    // A negative angle is brought up by one full turn: 6.2831855 - 0.5.
    EXPECT_NEAR(grx::NormalizeAngle2Pi(-0.5F), 5.7831855F, 1e-6);
    // The flag takes 0 for rows from the bottom and 1 for rows from the top; 2 is refused.
    EXPECT_EQ(GRX_SetImageCoordinateSystemFlag(Paint(4, 4, Noise), 2), 15);
}

}  // namespace
}  // namespace kep
