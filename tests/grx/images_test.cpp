/*
 * Runs the library's general calls on small painted pictures and compares the outcome with greys,
 * bytes and error codes worked out beforehand. Many tests paint from a formula in x and y, pass
 * the picture through a call and read back a pixel whose grey tells where it came from. The
 * fixture's error is shared by the calls that report through it, so it is checked before another
 * one can overwrite it. Images that calls return are handed to Keep or destroyed in the test
 * itself.
 */
#include <gmock/gmock.h>

#include <array>
#include <cstring>
#include <tuple>

#include "grx_fixture.h"
#include "platform/drawing/view_window.h"
#include "tests/kit/platform/hand_bytes.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::FloatNear;

// One bad call, with thresholds 9 and 1, is repeated under different faults to show which check
// wins: 1 for a library shut down, 20 for no image, 50 for a tool not created, 15 for the
// arguments.
TEST_F(Grx, ChecksTheLibraryThenTheImageThenTheToolThenTheArguments) {
    GRX_IMAGE* image = Paint(4, 4, Noise);
    EXPECT_EQ(GRX_BlobAnalysisSetThresholds(nullptr, 9, 1), 20);
    EXPECT_EQ(GRX_BlobAnalysisSetThresholds(image, 9, 1), 50);
    GRX_BlobAnalysisCreateStructure(image);
    EXPECT_EQ(GRX_BlobAnalysisSetThresholds(image, 9, 1), 15);
    EXPECT_EQ(GRX_CreateImageBuffer(3, 100, &error), nullptr);
    EXPECT_EQ(error, 15);
    // The fixture's destructor initialises again before it destroys the images, so a test may end
    // shut down.
    GRX_Shutdown();
    EXPECT_EQ(GRX_BlobAnalysisSetThresholds(nullptr, 9, 1), 1);
}

TEST_F(Grx, ACopyTakesSizeSettingsAndToolStates) {
    GRX_IMAGE* source = Paint(7, 100, Noise);
    GRX_SetImageCoordinateSystemFlag(source, 1);
    GRX_SetLinearUnits(source, GRX_MILLIMETRE);
    GRX_OCRCreateStructure(source);
    GRX_OCRSetROI(source, 1, 10, 500, 90);
    GRX_IMAGE* copy = Paint(4, 4, Noise);
    // The sizes differ, 4 x 4 against 7 x 100: this call refuses that, the next one takes over the
    // source's size.
    EXPECT_EQ(GRX_CopyImage(copy, source), 90);
    ASSERT_EQ(GRX_CopyImageBuffer(copy, source), 0);
    EXPECT_EQ(Pixels(copy), Pixels(source));
    EXPECT_EQ(GRX_GetLinearUnits(copy, &error), GRX_MILLIMETRE);
    // The ROI was set in rows from the top of 100: 10 comes back as 99 - 10 = 89 and 90 as 9,
    // while the right side of 500 is held to the last column, 6.
    const auto [left, top, right, bottom] = GRX_OCRGetROI(copy, &error);
    EXPECT_THAT((std::array{left, top, right, bottom}), ElementsAre(1, 89, 6, 9));
}

TEST_F(Grx, ADuplicateReportsOnlyItsFailure) {
    GRX_IMAGE* source = Paint(7, 5, Noise);
    error = 77;
    GRX_IMAGE* copy = GRX_DuplicateImageBuffer(source, &error);
    ASSERT_NE(copy, nullptr);
    // Success leaves the 77 in place, so a caller has to test the pointer, not error.
    EXPECT_EQ(error, 77);
    EXPECT_EQ(Pixels(copy), Pixels(source));
    // Not given to Keep, or the fixture would destroy it a second time.
    EXPECT_EQ(GRX_DestroyImageBuffer(copy), 0);
    EXPECT_EQ(GRX_DuplicateImageBuffer(nullptr, &error), nullptr);
    EXPECT_EQ(error, 20);
}

TEST_F(Grx, PictureFilesReadBackAndCutOnesAreRefused) {
    struct Format {
        int (*write)(GRX_IMAGE*, const char*);
        GRX_IMAGE* (*read)(const char*, int*);
        int tolerance;
    };
    // Writing a JPEG also takes a quality; the lambda fixes it at 95 and, capturing nothing,
    // converts to the two-argument pointer.
    const Format formats[] = {
        {GRX_WriteWindowsBitmapFile, GRX_ReadWindowsBitmapFile, 0},
        {GRX_WriteTIFFImageFile, GRX_ReadTIFFImageFile, 0},
        {[](GRX_IMAGE* image, const char* file) { return GRX_WriteJPEGImageFile(image, file, 95); },
         GRX_ReadJPEGImageFile, 6},
    };
    const TempFolder folder;
    GRX_IMAGE* image = Paint(101, 32, [](int, int) { return 0; });
    GRX_DrawingSetFillColor(image, 0x2060C0);
    GRX_DrawFilledRectangle(image, -1, -1, 48, 16);
    for (const auto& [write, read, tolerance] : formats) {
        ASSERT_EQ(write(image, (folder / "whole").c_str()), 0);
        GRX_IMAGE* loaded = Keep(read((folder / "whole").c_str(), &error));
        ASSERT_EQ(error, 0);
        // Rows 4 and 27 mirror each other in 32 rows (31 - 4 = 27), so a picture read upside down
        // would fail both checks.
        EXPECT_NEAR(GRX_GetPixelColor(loaded, 9, 4, &error).red, 0xC0, tolerance);
        EXPECT_NEAR(GRX_GetPixelColor(loaded, 9, 27, &error).red, 0, tolerance);

        const std::string whole = folder.Read("whole");
        // Tries every length up to 40 bytes, then steps that grow with the length.
        for (std::size_t size = 0; size < whole.size() - 8; size += 1 + size / 40) {
            EXPECT_EQ(read(folder.Write("cut", whole.substr(0, size)).c_str(), &error), nullptr)
                << size;
            EXPECT_NE(error, 0);
        }
    }
}

TEST_F(Grx, ReadsATopDownGreyBitmapAndRefusesOtherKinds) {
    const TempFolder folder;
    // The pixels start at 58, four bytes past the headers' end at 14 + 40 = 54, so the stored
    // offset has to be followed. Rows of 5 are filled up to 8.
    const auto read = [&](int width, int height, int bits) {
        const auto file = HandBytes{}
                              .Raw("BM")
                              .Zeros(8)
                              .U32(58)
                              .U32(40)
                              .I32(width)
                              .I32(height)
                              .U16(1)
                              .U16(bits)
                              .Zeros(28)
                              .Raw("abcde...fghij...");
        return Keep(GRX_ReadWindowsBitmapFile(
            folder.Write("a.bmp", AsCharacters(file.bytes)).c_str(), &error));
    };
    // A negative height stores the top row first: "abcde" is row 1 from the bottom.
    EXPECT_EQ(Grey(read(5, -2, 8), 4, 1), 'e');
    read(2, 2, 32);
    EXPECT_EQ(error, 36);
    // One row alone would take 6'000'000'000 bytes, more than 32 bits can count.
    read(2'000'000'000, -2'000'000'000, 24);
    EXPECT_EQ(error, 31);
}

TEST_F(Grx, WritesItsOneTiffLayoutAndNamesWhatItCannotRead) {
    const TempFolder folder;
    GRX_WriteTIFFImageFile(Paint(100, 10, Noise), (folder / "a.tif").c_str());
    const std::string good = folder.Read("a.tif");
    EXPECT_EQ(good.size(), 182U + 8400);
    EXPECT_EQ(good.substr(176, 6), AsCharacters(HandBytes{}.U32(182).U16(8400).bytes));
    // Each entry overwrites bytes of the good file. "MM" marks big-endian order; the 1 at 181
    // turns the length 8400, 0x20D0, into 0x01D0, or 464.
    for (const auto& [at, bytes, code] : {std::tuple{0, "MM", 137},
                                          {66, "\5", 133},
                                          {50, "\1", 132},
                                          {46, "\1", 136},
                                          {181, "\1", 31}}) {
        const auto file =
            folder.Write("bad.tif", std::string{good}.replace(at, std::strlen(bytes), bytes));
        EXPECT_EQ(GRX_ReadTIFFImageFile(file.c_str(), &error), nullptr);
        EXPECT_EQ(error, code) << at;
    }
}

TEST_F(Grx, TurnsCutsAndResizes) {
    // The grey spells out its source, column in the tens and row in the units.
    GRX_IMAGE* image = Paint(10, 6, [](int x, int y) { return 10 * x + y; });
    // Clockwise, (x, y) goes to (y, 9 - x), so (2, 1) comes from (8, 2). Counterclockwise it goes
    // to (5 - y, x), so (2, 1) comes from (1, 3).
    EXPECT_EQ(Grey(Keep(GRX_RotateImageClockwise(image, &error)), 2, 1), 82);
    EXPECT_EQ(Grey(Keep(GRX_RotateImageCounterClockwise(image, &error)), 2, 1), 13);
    EXPECT_EQ(Pixels(Keep(GRX_ArbitraryImageRotation(image, 360, 1, 0, &error))), Pixels(image));
    EXPECT_EQ(Grey(Keep(GRX_ResizeImage(image, 2, &error)), 19, 11), 95);
    EXPECT_EQ(Grey(Keep(GRX_InterlaceOffsetCorrection(image, 2, 0, &error)), 5, 2), 32);
    GRX_SetImageCoordinateSystemFlag(image, 1);
    // Rows now count from the top, so the cut's bottom, 3, is stored row 5 - 3 = 2.
    EXPECT_EQ(Grey(Keep(GRX_CutoutImagePortion(image, 3, 0, 7, 3, &error)), 0, 0), 32);
}

TEST_F(Grx, FiltersKeepGreysAndNeverWrap) {
    GRX_IMAGE* greys = Paint(256, 4, [](int x, int) { return x; });
    const auto before = Pixels(greys);
    GRX_AdjustBrightness(greys, 0);
    EXPECT_EQ(Pixels(greys), before);
    GRX_AdjustBrightness(greys, 300);
    EXPECT_EQ(Grey(greys, 200, 0), 255);

    GRX_IMAGE* uneven = Paint(100, 20, [](int x, int) { return 100 + x; });
    GRX_FlatFieldCorrection(uneven, 5);
    EXPECT_NEAR(Grey(uneven, 10, 10), Grey(uneven, 90, 10), 1);

    GRX_IMAGE* ramp = Paint(8, 8, [](int, int y) { return 10 * y; });
    float** mask = GRX_Create3x3Mask(&error);
    // The first index counts rows upwards: this 1 fetches the pixel above, so row 3 gets row 4's
    // 40.
    mask[2][1] = 1;
    GRX_Apply3x3SpatialDomainConvolution(ramp, mask);
    GRX_Destroy3x3Mask(mask, &error);
    EXPECT_EQ(Grey(ramp, 3, 3), 40);
    // Sobel weighs the rows above and below by 1, 2, 1: 4 * (40 - 20) = 80.
    for (const auto& [gradient, slope] : {std::pair{GRX_SOBEL, 80}, {GRX_GAUSSIAN, 14}}) {
        ramp = Paint(8, 8, [](int, int y) { return 10 * y; });
        GRX_ComputeEdgeMap(ramp, GRX_GREEN, gradient, 0);
        EXPECT_EQ(Grey(ramp, 3, 3), slope);
    }

    float hls[3];
    // The lowest byte is red, so this is pure blue, whose hue of 240 degrees is 170 on a scale of
    // 255.
    GRX_ComputeHLSFromRGB(0xFF0000, hls, hls + 1, hls + 2);
    EXPECT_THAT(hls,
                ElementsAre(FloatNear(170, 0.01), FloatNear(127.5, 0.01), FloatNear(255, 0.01)));
}

TEST_F(Grx, DrawsAndDisplaysTheRightWayUp) {
    GRX_IMAGE* image = Paint(12, 6, [](int, int) { return 255; });
    // The end point is not drawn: column 8 turns black and column 9 stays white.
    GRX_DrawLine(image, 0, 0, 9, 0);
    EXPECT_THAT((std::array{Grey(image, 8, 0), Grey(image, 9, 0), Grey(image, 8, 5)}),
                ElementsAre(0, 255, 255));
    ViewWindow window{{20, 20}};
    // Column 8 and row 4 from the top land on (10, 10), so (10, 11) shows the black end of the
    // bottom row.
    ASSERT_EQ(GRX_DisplayImagePortion(&window, image, 10, 10, 8, 4, 100, 100), 0);
    EXPECT_EQ(window.Client().GetPixel({10, 11}), kBlack);
    EXPECT_EQ(window.Client().GetPixel({11, 11}), kWhite);
}

TEST_F(Grx, SolvesAndSorts) {
    float first[] = {2, 3};
    float second[] = {4, 1};
    float* matrix[] = {first, second};
    float b[] = {2, 1};
    float determinant = 0;
    ASSERT_EQ(GRX_LU_SolveSetOfLinearAlgebraicEquations(matrix, b, 2, 1), 0);
    EXPECT_THAT(b, ElementsAre(FloatNear(0.1, 1e-6), FloatNear(0.6, 1e-6)));
    // Still gives 2 * 1 - 3 * 4 = -10, so solving must leave the matrix as it was. The inversion
    // below does overwrite it, through the row pointers.
    GRX_LU_ComputeMatrixDeterminant(matrix, 2, &determinant);
    EXPECT_FLOAT_EQ(determinant, -10);
    GRX_LU_InvertMatrix(matrix, 2);
    EXPECT_THAT(first, ElementsAre(FloatNear(-0.1, 1e-6), FloatNear(0.3, 1e-6)));
    float*** zeros = GRX_Create3DFloatArray(2, 3, 3, &error);
    EXPECT_EQ(GRX_LU_InvertMatrix(zeros[1], 3), 108);
    GRX_Destroy3DFloatArray(zeros, 2, 3, &error);

    float keys[] = {2.5, 0.5};
    int companions[] = {7, 9};
    GRX_QuickSortFI(2, keys, companions);
    EXPECT_THAT(companions, ElementsAre(9, 7));
}

}  // namespace
}  // namespace kep
