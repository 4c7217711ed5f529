// Blob figures worked out by hand on small drawn pictures.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "grx_fixture.h"

namespace kep {
namespace {

// Checks blob figures against pictures small enough to count by hand. Draw turns rows of text into
// an image, gives it a blob analysis state and narrows the thresholds to the grey of '#'. A test
// then finds the objects, reads area, perimeter, centroid or statistics by object number, and may
// change calibration, filters or the row origin before reading again. Calibration and filter
// changes are followed by another finding or computing call before the figures are read, while the
// row origin already acts at the getter. The last tests paint an object and read its pixels back.
constexpr float kQuarterRoot2 = 0.35355339F;

// Fixture whose pictures are written as text, so that the expected counts can be read off the test
// itself.
class Blobs : public Grx {
protected:
    /// Rows from the top; '#' is 200, anything else 20.
    GRX_IMAGE* Draw(const std::vector<std::string>& rows) {
        const int height = static_cast<int>(rows.size());
        // Paint hands over y counted from the bottom while the text starts at the top, so y = 0
        // reads the last string. The width comes from rows[0]: there must be at least one row, and
        // no row may be shorter than the first.
        GRX_IMAGE* image = Paint(static_cast<int>(rows[0].size()), height, [&](int x, int y) {
            return rows[static_cast<std::size_t>(height - 1 - y)][static_cast<std::size_t>(x)] ==
                           '#'
                       ? 200
                       : 20;
        });
        GRX_BlobAnalysisCreateStructure(image);
        // Both limits sit on the grey of '#', which leaves the background of 20 far outside the
        // band.
        GRX_BlobAnalysisSetThresholds(image, 200, 200);
        return image;
    }
};

TEST_F(Blobs, APlusSignHasTheAreaCentroidProjectionsAndPerimeterOfItsPixels) {
    GRX_IMAGE* image = Draw({
        "........",
        "...#....",
        "..###...",
        "...#....",
        "........",
        "........",
    });
    ASSERT_EQ(GRX_BlobAnalysisFindObjects(image, GRX_LUMINANCE), 0);
    ASSERT_EQ(GRX_BlobAnalysisGetNumberOfObjects(image, &error), 1);
    EXPECT_FLOAT_EQ(GRX_BlobAnalysisGetObjectArea(image, 0, &error), 5);
    // Each arm: its outer side 0.5 + 0.5, its two flanks 0.5 + q with q = sqrt(2) / 4.
    EXPECT_NEAR(GRX_BlobAnalysisGetObjectPerimeter(image, 0, &error), 8 + 8 * kQuarterRoot2, 1e-5);
    const GRX_POINT centre = GRX_BlobAnalysisGetObjectCentroid(image, 0, &error);
    EXPECT_FLOAT_EQ(centre.x, 3);
    EXPECT_FLOAT_EQ(centre.y, 3);  // rows from the bottom
    EXPECT_FLOAT_EQ(GRX_BlobAnalysisGetObjectXAxisProjection(image, 0, &error), 3);
    EXPECT_FLOAT_EQ(GRX_BlobAnalysisGetObjectYAxisProjection(image, 0, &error), 3);
    // The diameter of the circle with the same area: 2 * sqrt(5 / pi) = 2.523.
    EXPECT_NEAR(GRX_BlobAnalysisGetObjectEquivalentDiameter(image, 0, &error), 2.5231325, 1e-5);
    EXPECT_NEAR(GRX_BlobAnalysisGetObjectEquivalentRadius(image, 0, &error), 1.2615663, 1e-5);
    // The share is taken of the whole picture, 8 x 6 = 48 pixels.
    EXPECT_NEAR(GRX_BlobAnalysisGetAreaPercentage(image, &error), 100.0 * 5 / 48, 1e-4);
    GRX_SetImageCoordinateSystemFlag(image, 1);
    // Only the row origin has changed, with no new search: row 3 from the bottom of 6 rows is row
    // 6 - 1 - 3 = 2 from the top.
    EXPECT_FLOAT_EQ(GRX_BlobAnalysisGetObjectCentroid(image, 0, &error).y, 2);

    // Pixels twice as tall as wide: upper and lower sides count double, lengths along y too.
    GRX_SetImageCoordinateSystemFlag(image, 0);
    // A pixel is now 0.5 wide and 1 high. The objects are searched again before any figure is read
    // with the new coefficients.
    ASSERT_EQ(GRX_SetCalibrationCoefficients(image, 0.5F, 1), 0);
    ASSERT_EQ(GRX_BlobAnalysisFindObjects(image, GRX_LUMINANCE), 0);
    // r is the height of a pixel over its width, 1 / 0.5.
    const float r = 2, q = kQuarterRoot2;
    // In order: the outer sides of the left and right arms, their flanks (upper and lower sides,
    // hence r), the outer sides of the top and bottom arms (r again), and their flanks. That makes
    // 16.24 pixel widths, or 8.12 after scaling by 0.5.
    const float pixels = 2 + 2 * r * (1 + 2 * q) + 2 * r + 2 * (1 + 2 * q);
    EXPECT_NEAR(GRX_BlobAnalysisGetObjectPerimeter(image, 0, &error), 0.5F * pixels, 1e-5);
    // Five pixels of 0.5 x 1 each. The projections below scale by one side only: 3 x 1 along y and
    // 3 x 0.5 along x.
    EXPECT_FLOAT_EQ(GRX_BlobAnalysisGetObjectArea(image, 0, &error), 2.5F);
    EXPECT_FLOAT_EQ(GRX_BlobAnalysisGetObjectYAxisProjection(image, 0, &error), 3);
    EXPECT_FLOAT_EQ(GRX_BlobAnalysisGetObjectXAxisProjection(image, 0, &error), 1.5F);
}

TEST_F(Blobs, ObjectsAreEightConnectedAndNumberedFromTheBottomRow) {
    GRX_IMAGE* image = Draw({
        "..........",
        ".#.#......",
        "..#..##...",
        ".....##.#.",
        "..........",
    });
    ASSERT_EQ(GRX_BlobAnalysisThresholdObjects(image, GRX_LUMINANCE), 0);
    // The V at the left hangs together by corners alone. If only sides joined pixels, it would
    // fall into three objects and the count would be 5.
    ASSERT_EQ(GRX_BlobAnalysisGetFullScaleNumberOfObjects(image, &error), 3);
    EXPECT_EQ(GRX_BlobAnalysisGetObjectNumberAtCoordinate(image, 5, 1, &error), 0);
    // Within the same bottom row the numbers run from left to right: the block at column 5 comes
    // before the pixel at column 8.
    EXPECT_EQ(GRX_BlobAnalysisGetObjectNumberAtCoordinate(image, 8, 1, &error), 1);
    EXPECT_EQ(GRX_BlobAnalysisGetObjectNumberAtCoordinate(image, 2, 2, &error), 2);
    EXPECT_EQ(GRX_BlobAnalysisGetObjectNumberAtCoordinate(image, 1, 3, &error), 2);  // a corner
    // Background has no object number and gives -1, since 0 is already a valid one.
    EXPECT_EQ(GRX_BlobAnalysisGetObjectNumberAtCoordinate(image, 0, 0, &error), -1);
    EXPECT_FLOAT_EQ(GRX_BlobAnalysisGetObjectArea(image, 2, &error), 3);
    // Column 10 is one past the last of 10 columns, so the coordinate is refused.
    GRX_BlobAnalysisGetObjectNumberAtCoordinate(image, 10, 4, &error);
    EXPECT_EQ(error, 15);
    // Three objects are numbered 0 to 2, so 3 is the first number out of range.
    GRX_BlobAnalysisGetObjectArea(image, 3, &error);
    EXPECT_EQ(error, 15);
}

TEST_F(Blobs, TheBandReachesAHalfGreyBeyondEachThreshold) {
    // Luminance 0.299 R + 0.587 G + 0.114 B of R = G = 100 and these blues.
    struct Case {
        int blue;
        bool in;
    };
    // With R = G = 100 the luminance is 88.6 + 0.114 B: 99.43 for blue 95, 99.54 for 96, 100.46
    // for 104 and 100.57 for 105. With both thresholds at 100, the band from 99.5 to 100.5 admits
    // just the middle two.
    for (const auto [blue, in] :
         {Case{95, false}, Case{96, true}, Case{104, true}, Case{105, false}}) {
        GRX_IMAGE* image = Keep(GRX_CreateImageBuffer(4, 4, &error));
        GRX_BlackOutImage(image);
        // Packed colours hold red in the low byte, green in the next and blue above them. The rest
        // of the picture is black, so this pixel alone can form an object.
        GRX_SetPixelColor(image, 1, 1, blue << 16 | 100 << 8 | 100);
        GRX_BlobAnalysisCreateStructure(image);
        GRX_BlobAnalysisSetThresholds(image, 100, 100);
        ASSERT_EQ(GRX_BlobAnalysisThresholdObjects(image, GRX_LUMINANCE), 0);
        EXPECT_EQ(GRX_BlobAnalysisGetFullScaleNumberOfObjects(image, &error), in ? 1 : 0) << blue;
    }
}

TEST_F(Blobs, StatisticsAndFiltersOverTheObjectsThatPass) {
    GRX_IMAGE* image = Draw({
        "............",
        ".#..##.###..",
        "............",
        ".##########.",
        ".#..........",
        "............",
    });
    // Areas by number, bottom row first: 11 (the long bar with its foot), 1, 2, 3.
    ASSERT_EQ(GRX_BlobAnalysisFindObjects(image, GRX_LUMINANCE), 0);
    ASSERT_EQ(GRX_BlobAnalysisGetNumberOfObjects(image, &error), 4);
    // An even count takes the mean of the two middle areas: 1, 2, 3, 11 give (2 + 3) / 2.
    EXPECT_FLOAT_EQ(GRX_BlobAnalysisGetMedianObjectArea(image, &error), 2.5F);
    EXPECT_FLOAT_EQ(GRX_BlobAnalysisGetAverageObjectArea(image, &error), 17.0F / 4);
    const GRX_FLOAT_PAIR extremes = GRX_BlobAnalysisGetFullScaleMinMaxObjectArea(image, &error);
    EXPECT_FLOAT_EQ(extremes.first, 1);
    EXPECT_FLOAT_EQ(extremes.second, 11);

    // Pixel (8, 4) lies in the three-pixel bar of the upper row, the object of area 3.
    GRX_BlobAnalysisRemoveObjectAtPixel(image, 8, 4);
    GRX_BlobAnalysisRemoveObjectAtPixel(image, 8, 4);  // listed once
    GRX_BlobAnalysisRemoveObjectAtPixel(image, 0, 0);  // background: excludes nothing
    // The exclusion shows in the figures after this recomputation, which needs no new search.
    // Areas 1, 2 and 11 remain, with median 2.
    ASSERT_EQ(GRX_BlobAnalysisComputeObjectParameters(image), 0);
    EXPECT_EQ(GRX_BlobAnalysisGetNumberOfObjects(image, &error), 3);
    EXPECT_FLOAT_EQ(GRX_BlobAnalysisGetMedianObjectArea(image, &error), 2);
    // One call undoes both removals above, which it could not do if the pixel had been listed
    // twice.
    GRX_BlobAnalysisUnRemoveObjectAtPixel(image, 8, 4);
    ASSERT_EQ(GRX_BlobAnalysisComputeObjectParameters(image), 0);
    EXPECT_EQ(GRX_BlobAnalysisGetNumberOfObjects(image, &error), 4);

    GRX_BlobAnalysisSetBinSize(image, 2, 3);  // both limits belong to the bin
    ASSERT_EQ(GRX_BlobAnalysisComputeObjectParameters(image), 0);
    EXPECT_EQ(GRX_BlobAnalysisGetNumberOfObjects(image, &error), 2);
    EXPECT_FLOAT_EQ(GRX_BlobAnalysisGetAverageObjectArea(image, &error), 2.5F);
    // The percentage counts the objects that pass, 2 + 3 pixels of 12 x 6, not everything above
    // the threshold.
    EXPECT_NEAR(GRX_BlobAnalysisGetAreaPercentage(image, &error), 100.0 * 5 / 72, 1e-4);
    // A bin whose lower limit exceeds its upper one admits no area. The statistics over no objects
    // must then be 0 and not the result of a division by zero.
    GRX_BlobAnalysisSetBinSize(image, 3, 2);
    ASSERT_EQ(GRX_BlobAnalysisComputeObjectParameters(image), 0);
    EXPECT_EQ(GRX_BlobAnalysisGetNumberOfObjects(image, &error), 0);
    EXPECT_FLOAT_EQ(GRX_BlobAnalysisGetMedianObjectArea(image, &error), 0);
    EXPECT_FLOAT_EQ(GRX_BlobAnalysisGetAreaPercentage(image, &error), 0);
}

TEST_F(Blobs, AnObjectOnTheFrameHasNoOutlineAlongItAndABlankPictureNoStatistics) {
    GRX_IMAGE* image = Draw({
        "......",
        "......",
        "##....",
        "##....",
        "......",
    });
    ASSERT_EQ(GRX_BlobAnalysisFindObjects(image, GRX_LUMINANCE), 0);
    // Column 0 is the frame: only the pixels of column 1 count, each for its right side and
    // its open upper or lower side, 0.5 + 0.5 each.
    EXPECT_FLOAT_EQ(GRX_BlobAnalysisGetObjectPerimeter(image, 0, &error), 4);
    GRX_BlobAnalysisSetRemoveObjectsOnBordersFlags(image, {.left = 1});
    ASSERT_EQ(GRX_BlobAnalysisFindObjects(image, GRX_LUMINANCE), 0);
    // The border filter takes the object out of the filtered count while the full-scale count
    // below still includes it.
    EXPECT_EQ(GRX_BlobAnalysisGetNumberOfObjects(image, &error), 0);
    EXPECT_EQ(GRX_BlobAnalysisGetFullScaleNumberOfObjects(image, &error), 1);

    GRX_IMAGE* blank = Draw({"......", "......", "......", "......"});
    ASSERT_EQ(GRX_BlobAnalysisFindObjects(blank, GRX_LUMINANCE), 0);
    EXPECT_EQ(GRX_BlobAnalysisGetFullScaleNumberOfObjects(blank, &error), 0);
    const GRX_FLOAT_PAIR extremes = GRX_BlobAnalysisGetFullScaleMinMaxObjectArea(blank, &error);
    EXPECT_EQ(extremes.first, 0);
    EXPECT_EQ(extremes.second, 0);
    EXPECT_EQ(GRX_BlobAnalysisGetAverageObjectArea(blank, &error), 0);
    EXPECT_EQ(GRX_BlobAnalysisGetAreaPercentage(blank, &error), 0);
    // The value 8 in place of a channel gives code 40.
    EXPECT_EQ(GRX_BlobAnalysisThresholdObjects(blank, 8), 40);
}

TEST_F(Blobs, AnObjectIsPaintedWithItsOutlineInTheLineColourAndItsInsideInTheFillColour) {
    GRX_IMAGE* image = Draw({
        ".......",
        ".#####.",
        ".#####.",
        ".#####.",
        ".......",
    });
    ASSERT_EQ(GRX_BlobAnalysisFindObjects(image, GRX_LUMINANCE), 0);
    // The line and fill colours differ in the channel they set to 255, so one read of a pixel
    // tells outline from inside.
    GRX_DrawingSetLineParameters(image, 1, 0, 0x0000FF);  // red outline
    GRX_DrawingSetFillColor(image, 0x00FF00);             // green inside
    ASSERT_EQ(GRX_BlobAnalysisDrawObject(image, 0), 0);
    const GRX_COLOR inside = GRX_GetPixelColor(image, 3, 2, &error);
    const GRX_COLOR outline = GRX_GetPixelColor(image, 1, 2, &error);
    const GRX_COLOR outside = GRX_GetPixelColor(image, 0, 2, &error);
    EXPECT_EQ(inside.green, 255);
    EXPECT_EQ(inside.red, 0);
    EXPECT_EQ(outline.red, 255);
    EXPECT_EQ(outline.green, 0);
    // A pixel beside the object keeps the background grey that Draw gave it.
    EXPECT_EQ(outside.green, 20);
    // The picture holds one object, number 0, so 1 is out of range.
    EXPECT_EQ(GRX_BlobAnalysisDrawObject(image, 1), 15);
}

TEST_F(Blobs, APixelIsOutlinedWhereASideOfItFacesTheOutside) {
    // A pixel that meets the outside only at a corner is an inside one.
    const std::vector<std::string> rows = {
        "..........", ".######...", ".######...", ".###.##...", ".######...", "..........",
    };
    const std::vector<std::string> painted = {
        "..........", ".OOOOOO...", ".OIIOIO...", ".OIO.OO...", ".OOOOOO...", "..........",
    };
    GRX_IMAGE* image = Draw(rows);
    ASSERT_EQ(GRX_BlobAnalysisFindObjects(image, GRX_LUMINANCE), 0);
    GRX_DrawingSetLineParameters(image, 1, 0, 0x0000FF);
    GRX_DrawingSetFillColor(image, 0x00FF00);
    ASSERT_EQ(GRX_BlobAnalysisDrawObject(image, 0), 0);
    const int height = static_cast<int>(rows.size());
    for (int row = 0; row < height; ++row) {
        std::string seen;
        for (int x = 0; x < static_cast<int>(rows[0].size()); ++x) {
            // The strings run from the top and the pixels are read from the bottom, hence height -
            // 1 - row.
            const GRX_COLOR colour = GRX_GetPixelColor(image, x, height - 1 - row, &error);
            // The untouched greys are 20 or 200, so neither test for 255 can mistake them for
            // paint.
            seen += colour.red == 255 ? 'O' : colour.green == 255 ? 'I' : '.';
        }
        EXPECT_EQ(seen, painted[static_cast<std::size_t>(row)]) << "row " << row;
    }
}

}  // namespace
}  // namespace kep
