/*
 * Checks the GRX image library, a set of plain functions called on an image, against numbers
 * worked by hand or a slower recomputation. Each analysis follows one path: a CreateStructure call
 * gives the image its state, settings and patterns go in, pattern searches are prepared, the count
 * or search runs, and getters read the results by index. The fixture's error variable is shared by
 * the calls of a test, so a test that provokes an error clears it before it relies on 0 again.
 * Pictures are painted with y counted from the bottom; the coordinate flag makes an image count
 * from the top.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <random>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "grx_fixture.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

// Numbers go up from the bottom row and from left to right, which gives the areas 1, 7, 6 and 2.
// The last object is two pixels that touch by a corner, so diagonal neighbours belong together.
// Ten pixels are calibrated as 5 mm: a pixel is 0.5 mm wide and has 0.25 square millimetres, so
// areas are pixels / 4 and the single pixel's outline is 4 x 0.5 = 2.
TEST_F(Grx, BlobsAreNumberedMeasuredAndFiltered) {
    const std::vector<std::string> rows = {
        "#...........", ".#..#.#..##.", "....#.#..##.", "..#.###..##.", "............",
    };
    GRX_IMAGE* image = Paint(12, 5, [&](int x, int y) { return rows[4 - y][x] == '#' ? 200 : 20; });
    GRX_SetImageCoordinateSystemFlag(image, 1);
    GRX_SetLinearUnits(image, GRX_MILLIMETRE);
    ASSERT_EQ(GRX_Calibrate(image, 0, 0, 10, 0, 5, 0), 0);
    GRX_BlobAnalysisCreateStructure(image);
    GRX_BlobAnalysisSetThresholds(image, 200, 200);
    ASSERT_EQ(GRX_BlobAnalysisFindObjects(image, GRX_LUMINANCE), 0);

    ASSERT_EQ(GRX_BlobAnalysisGetNumberOfObjects(image, &error), 4);
    for (int n = 0; const float pixels : {1, 7, 6, 2})
        EXPECT_FLOAT_EQ(GRX_BlobAnalysisGetObjectArea(image, n++, &error), pixels / 4);
    // The areas in order are 0.25, 0.5, 1.5 and 1.75; with an even number of them the median is
    // the mean of the middle two, 1. The centroid below stays in pixels: rows 0 and 1 from the top
    // give 0.5, where millimetres would give 0.25.
    EXPECT_FLOAT_EQ(GRX_BlobAnalysisGetMedianObjectArea(image, &error), 1);
    EXPECT_FLOAT_EQ(GRX_BlobAnalysisGetObjectPerimeter(image, 0, &error), 2);
    EXPECT_FLOAT_EQ(GRX_BlobAnalysisGetObjectYAxisProjection(image, 2, &error), 1.5);
    EXPECT_FLOAT_EQ(GRX_BlobAnalysisGetObjectCentroid(image, 3, &error).y, 0.5);
    EXPECT_EQ(GRX_BlobAnalysisGetObjectNumberAtCoordinate(image, 6, 1, &error), 1);

    // Each of these settings takes out one object at the next count: the top border the corner
    // pair, the least size of 2 the single pixel, and the call at (4, 1) the U shape. Sizes are in
    // pixels here, since the object that remains has 6 of them but measures 1.5 square
    // millimetres. Its 6 of 60 pixels are the 10 percent.
    GRX_BlobAnalysisSetRemoveObjectsOnBordersFlags(image, {.top = 1});
    GRX_BlobAnalysisSetBinSize(image, 2, 100);
    GRX_BlobAnalysisRemoveObjectAtPixel(image, 4, 1);
    GRX_BlobAnalysisFindObjects(image, GRX_LUMINANCE);
    EXPECT_EQ(GRX_BlobAnalysisGetNumberOfObjects(image, &error), 1);
    EXPECT_FLOAT_EQ(GRX_BlobAnalysisGetAreaPercentage(image, &error), 10);
    GRX_BlobAnalysisDrawAllObjects(image);
    // Drawing paints the object that is left, so its pixel turns to 0, while the removed one at
    // (4, 1) keeps its 200.
    EXPECT_EQ(Grey(image, 9, 1), 0);
    EXPECT_EQ(Grey(image, 4, 1), 200);
}

/// A ring, a hooked shape and specks, 12 by 6: the grey at (x, y), rows from the bottom.
int RingHookAndSpecks(int x, int y) {
    // The rows are written top row first, so y is turned over with 5 - y. Corner contacts leave
    // four objects: the ring, the hook joined to the cross above it, a slanting pair at the right
    // and the speck in the corner.
    static const std::vector<std::string> kRows = {
        "............", ".####...#...", ".#..#..###..",
        ".####...#..#", "......##..#.", "#.....#.....",
    };
    return kRows[static_cast<std::size_t>(5 - y)][static_cast<std::size_t>(x)] == '#' ? 200 : 20;
}

// The call that returns the figures of all objects has to equal the single getters exactly, not
// nearly. The calibration coefficients differ, 0.5 and 0.25, so that an exchange of the two axes
// shows, and the test runs once for each direction of counting rows.
TEST_F(Grx, AllObjectsFiguresAreThoseOfEachObjectsGetters) {
    for (const int fromTop : {0, 1}) {
        GRX_IMAGE* image = Paint(12, 6, RingHookAndSpecks);
        GRX_SetImageCoordinateSystemFlag(image, fromTop);
        GRX_SetCalibrationCoefficients(image, 0.5F, 0.25F);
        GRX_BlobAnalysisCreateStructure(image);
        GRX_BlobAnalysisSetThresholds(image, 200, 200);
        ASSERT_EQ(GRX_BlobAnalysisFindObjects(image, GRX_LUMINANCE), 0);
        const int count = GRX_BlobAnalysisGetFullScaleNumberOfObjects(image, &error);
        ASSERT_GE(count, 4);
        // One element more than there are objects, marked with -7, shows whether a call writes
        // past the capacity it was given. With room for count - 1 the call still returns the full
        // count and leaves element count - 1 at its initial 0.
        std::vector<GRX_BLOB_FIGURES> figures(static_cast<std::size_t>(count) + 1);
        figures.back().area = -7;
        // A short array takes only what fits.
        ASSERT_EQ(GRX_BlobAnalysisGetObjectsFigures(image, figures.data(), count - 1, &error),
                  count);
        EXPECT_EQ(figures[static_cast<std::size_t>(count - 1)].area, 0);
        ASSERT_EQ(GRX_BlobAnalysisGetObjectsFigures(image, figures.data(), count, &error), count);
        EXPECT_EQ(figures.back().area, -7);
        for (int n = 0; n < count; ++n) {
            const GRX_BLOB_FIGURES& f = figures[static_cast<std::size_t>(n)];
            const GRX_POINT centroid = GRX_BlobAnalysisGetObjectCentroid(image, n, &error);
            EXPECT_EQ(f.area, GRX_BlobAnalysisGetObjectArea(image, n, &error));
            EXPECT_EQ(f.centroid.x, centroid.x);
            EXPECT_EQ(f.centroid.y, centroid.y);
            EXPECT_EQ(f.xAxisProjection,
                      GRX_BlobAnalysisGetObjectXAxisProjection(image, n, &error));
            EXPECT_EQ(f.yAxisProjection,
                      GRX_BlobAnalysisGetObjectYAxisProjection(image, n, &error));
        }
        EXPECT_EQ(error, 0);
        // No array but a capacity of 2 is refused with GRX_NULL_ARRAY. The error is cleared
        // afterwards because the next round expects to find 0.
        GRX_BlobAnalysisGetObjectsFigures(image, nullptr, 2, &error);
        EXPECT_EQ(error, GRX_NULL_ARRAY);
        error = 0;
    }
}

// Drawing a list of objects in one call has to give, pixel for pixel, what one call for each
// object gives. Both targets start as copies of the same picture and get the same line and fill
// colours, so a difference comes from the drawing itself.
TEST_F(Grx, ObjectsDrawnTogetherAreDrawnAsEachAlone) {
    // Rings and specks over rows enough for several bands, every third object left out.
    constexpr int kWidth = 200, kHeight = 150;
    GRX_IMAGE* image = Paint(kWidth, kHeight, [](int x, int y) {
        const double ring = std::hypot((x % 25) - 12, (y % 19) - 9);
        return (ring > 3 && ring < 8) || (x * 7 + y * 13) % 41 == 0 ? 200 : 20;
    });
    GRX_BlobAnalysisCreateStructure(image);
    GRX_BlobAnalysisSetThresholds(image, 200, 200);
    ASSERT_EQ(GRX_BlobAnalysisFindObjects(image, GRX_LUMINANCE), 0);
    const int count = GRX_BlobAnalysisGetFullScaleNumberOfObjects(image, &error);
    ASSERT_GT(count, 40);
    std::vector<int> drawn;
    for (int n = 0; n < count; ++n) {
        // Objects 1, 4, 7 and so on are left out, so a call that drew the whole count instead of
        // the list would differ from the picture drawn one by one.
        if (n % 3 != 1)
            drawn.push_back(n);
    }
    GRX_DrawingSetLineParameters(image, 1, 0, 0x0000FF);
    GRX_DrawingSetFillColor(image, 0x00FF00);
    GRX_IMAGE* together = Keep(GRX_CreateImageBuffer(kWidth, kHeight, &error));
    GRX_IMAGE* alone = Keep(GRX_CreateImageBuffer(kWidth, kHeight, &error));
    GRX_CopyImageBuffer(together, image);
    GRX_CopyImageBuffer(alone, image);
    GRX_DrawingSetLineParameters(together, 1, 0, 0x0000FF);
    GRX_DrawingSetFillColor(together, 0x00FF00);
    GRX_DrawingSetLineParameters(alone, 1, 0, 0x0000FF);
    GRX_DrawingSetFillColor(alone, 0x00FF00);
    ASSERT_EQ(GRX_BlobAnalysisDrawObjectsIndirect(image, together, drawn.data(),
                                                  static_cast<int>(drawn.size()), 0),
              0);
    for (const int n : drawn)
        ASSERT_EQ(GRX_BlobAnalysisDrawObjectIndirect(image, alone, n, 0), 0);
    int differing = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const GRX_COLOR a = GRX_GetPixelColor(together, x, y, &error);
            const GRX_COLOR b = GRX_GetPixelColor(alone, x, y, &error);
            differing += a.red != b.red || a.green != b.green || a.blue != b.blue;
        }
    }
    EXPECT_EQ(differing, 0);
    // Numbers run from 0 to count - 1, so count itself is the first one out of range.
    const int beyond = count;
    EXPECT_EQ(GRX_BlobAnalysisDrawObjectsIndirect(image, together, &beyond, 1, 0),
              GRX_OUT_OF_RANGE);
    EXPECT_EQ(GRX_BlobAnalysisDrawObjectsIndirect(image, together, nullptr, 1, 0), GRX_NULL_ARRAY);
}

// Each object's pixels are marked with its number in a map, which is then compared with the label
// of each pixel. A pixel that lies in two runs is caught while marking; one that the runs leave
// out or add is caught by the comparison.
TEST_F(Grx, AnObjectsRunsCoverExactlyItsPixels) {
    for (const int fromTop : {0, 1}) {
        GRX_IMAGE* image = Paint(12, 6, RingHookAndSpecks);
        GRX_SetImageCoordinateSystemFlag(image, fromTop);
        GRX_BlobAnalysisCreateStructure(image);
        GRX_BlobAnalysisSetThresholds(image, 200, 200);
        ASSERT_EQ(GRX_BlobAnalysisFindObjects(image, GRX_LUMINANCE), 0);
        const int count = GRX_BlobAnalysisGetFullScaleNumberOfObjects(image, &error);
        ASSERT_GE(count, 4);
        std::vector<int> covered(12 * 6, -1);
        for (int n = 0; n < count; ++n) {
            // A null array with capacity 0 is allowed and asks how many runs there are, so that a
            // caller can size its array. The same null with a capacity of 2 is refused further
            // down.
            const int length = GRX_BlobAnalysisGetObjectRuns(image, n, nullptr, 0, &error);
            ASSERT_EQ(error, 0);
            std::vector<GRX_RUN> runs(static_cast<std::size_t>(length) + 1, GRX_RUN{-7, -7, -7});
            // A short array takes only what fits.
            ASSERT_EQ(GRX_BlobAnalysisGetObjectRuns(image, n, runs.data(), length - 1, &error),
                      length);
            EXPECT_EQ(runs[static_cast<std::size_t>(length - 1)].y, -7);
            ASSERT_EQ(GRX_BlobAnalysisGetObjectRuns(image, n, runs.data(), length, &error), length);
            for (const GRX_RUN& run : std::span{runs}.first(static_cast<std::size_t>(length))) {
                ASSERT_LE(run.first, run.last);
                for (int x = run.first; x <= run.last; ++x) {
                    // Runs count rows in the image's own direction, as the lookup by coordinate
                    // does, so the index run.y * 12 + x serves for both settings of the flag.
                    int& cell = covered[static_cast<std::size_t>(run.y * 12 + x)];
                    EXPECT_EQ(cell, -1) << "a pixel in two runs";
                    cell = n;
                }
            }
        }
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 12; ++x) {
                // A negative label means that the pixel belongs to no object, which the map holds
                // as -1.
                const int label = GRX_BlobAnalysisGetObjectNumberAtCoordinate(image, x, y, &error);
                EXPECT_EQ(covered[static_cast<std::size_t>(y * 12 + x)], label < 0 ? -1 : label)
                    << x << "," << y << " rows from the top " << fromTop;
            }
        }
        EXPECT_EQ(GRX_BlobAnalysisGetObjectRuns(image, count, nullptr, 0, &error), 0);
        EXPECT_EQ(error, GRX_OUT_OF_RANGE);
        error = 0;
        GRX_BlobAnalysisGetObjectRuns(image, 0, nullptr, 2, &error);
        EXPECT_EQ(error, GRX_NULL_ARRAY);
        error = 0;
    }
}

TEST_F(Grx, EachChannelIsThresholdedByItsOwnGreysAndARecountForgetsTheLast) {
    // Red, green and blue each run through every grey in their own order.
    constexpr int kWidth = 32, kHeight = 16, kLow = 60, kHigh = 180;
    // The 512 pixels run through the 256 greys twice. Red counts up and green down, and since 7 is
    // odd, red * 7 modulo 256 also meets each grey once in 256 pixels. A threshold applied to the
    // wrong one of the three therefore picks other pixels.
    const auto red = [](int x, int y) { return (x + kWidth * y) % 256; };
    const auto green = [&](int x, int y) { return 255 - red(x, y); };
    const auto blue = [&](int x, int y) { return red(x, y) * 7 % 256; };
    GRX_IMAGE* image = Keep(GRX_CreateImageBuffer(kWidth, kHeight, &error));
    for (int y = 0; y < kHeight; ++y) {
        // The colour has red in its lowest byte, then green, then blue.
        for (int x = 0; x < kWidth; ++x)
            GRX_SetPixelColor(image, x, y, red(x, y) | green(x, y) << 8 | blue(x, y) << 16);
    }
    const auto luminance = [&](int x, int y) {
        return 0.587 * green(x, y) + 0.299 * red(x, y) + 0.114 * blue(x, y);
    };
    // Monochrome is expected to count by the red values here, and luminance by the weighted sum of
    // all three.
    const struct {
        GRX_CHANNEL channel;
        std::function<double(int, int)> grey;
    } channels[] = {{GRX_RED, red},
                    {GRX_GREEN, green},
                    {GRX_BLUE, blue},
                    {GRX_MONOCHROME, red},
                    {GRX_LUMINANCE, luminance}};
    GRX_BlobAnalysisCreateStructure(image);
    GRX_BlobAnalysisSetThresholds(image, kLow, kHigh);
    for (const auto& [channel, grey] : channels) {
        SCOPED_TRACE(channel);
        // The pixels of the region in the band, and no others, belong to objects.
        const auto labelled = [&](GRX_ROI region) {
            int count = 0;
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    // Luminance has fractions and is compared as a rounded grey: 59.6 counts as 60
                    // and 180.4 as 180, which the 0.49 allows for. For the whole greys of the
                    // other channels the margin changes nothing.
                    const bool in = x >= region.left && x <= region.right && y >= region.bottom &&
                                    y <= region.top && grey(x, y) >= kLow - 0.49 &&
                                    grey(x, y) <= kHigh + 0.49;
                    count += in;
                    EXPECT_EQ(GRX_BlobAnalysisGetObjectNumberAtCoordinate(image, x, y, &error) >= 0,
                              in)
                        << x << "," << y;
                }
            }
            return count;
        };
        // A count of part of the image first, whose labels the count of the whole replaces. Its
        // rows are 25 pixels long, so that the band's ends (red 60 at x 28, 180 at x 20) fall
        // past a whole vector register.
        GRX_BlobAnalysisSetROI(image, 4, 12, 28, 2);
        ASSERT_EQ(GRX_BlobAnalysisFindObjects(image, channel), 0);
        EXPECT_GT(labelled({4, 12, 28, 2}), 0);
        // With the region cleared the next count covers the whole picture. A label that stayed
        // behind from the partial count would break the comparison in labelled or the sum of the
        // areas.
        GRX_BlobAnalysisClearROI(image);
        ASSERT_EQ(GRX_BlobAnalysisFindObjects(image, channel), 0);
        const int count = labelled({0, kHeight - 1, kWidth - 1, 0});
        ASSERT_GT(count, 0);
        const int objects = GRX_BlobAnalysisGetFullScaleNumberOfObjects(image, &error);
        float area = 0;
        std::vector<float> perimeters;
        for (int n = 0; n < objects; ++n) {
            area += GRX_BlobAnalysisGetObjectArea(image, n, &error);
            perimeters.push_back(GRX_BlobAnalysisGetObjectPerimeter(image, n, &error));
        }
        // Each pixel in the band belongs to one object, so the areas add up to the number of
        // counted pixels times the area of one.
        EXPECT_FLOAT_EQ(
            area, static_cast<float>(count) * GRX_GetAreaFromNumberOfPixels(image, 1, &error));
        // The same as a count in a structure of its own.
        GRX_IMAGE* fresh = Keep(GRX_DuplicateImageBuffer(image, &error));
        GRX_BlobAnalysisCreateStructure(fresh);
        GRX_BlobAnalysisSetThresholds(fresh, kLow, kHigh);
        ASSERT_EQ(GRX_BlobAnalysisFindObjects(fresh, channel), 0);
        ASSERT_EQ(GRX_BlobAnalysisGetFullScaleNumberOfObjects(fresh, &error), objects);
        // The outlines are compared exactly with those of a structure that has known no earlier
        // count, so a trace of the partial count in them would show.
        for (int n = 0; n < objects; ++n)
            EXPECT_EQ(GRX_BlobAnalysisGetObjectPerimeter(fresh, n, &error), perimeters[n]) << n;
    }
}

// A solid rectangle of w by h pixels inside the region has the outline 2 h + 2 w r, where a pixel
// is r times as high as wide; rows and columns of it that lie on the region's frame have none.
TEST_F(Grx, ARectanglesOutlineIsItsSidesInPixelWidths) {
    GRX_IMAGE* image =
        Paint(40, 30, [](int x, int y) { return x >= 5 && x < 25 && y >= 3 && y < 14 ? 200 : 20; });
    ASSERT_EQ(GRX_Calibrate(image, 0, 0, 10, 0, 5, 0), 0);
    const GRX_FLOAT_PAIR cal = GRX_GetCalibrationCoefficients(image, &error);
    // The width of one pixel in the calibrated unit. Dividing the outline by it takes the unit out
    // again, so that the expected values can be written in columns and rows: the rectangle has 20
    // columns, 5 to 24, and 11 rows, 3 to 13.
    const float width = GRX_GetLinearUnitsCoefficient(image, &error) * cal.first;
    const float aspect = cal.second / cal.first;
    GRX_BlobAnalysisCreateStructure(image);
    GRX_BlobAnalysisSetThresholds(image, 128, 255);
    ASSERT_EQ(GRX_BlobAnalysisFindObjects(image, GRX_GREEN), 0);
    EXPECT_FLOAT_EQ(GRX_BlobAnalysisGetObjectPerimeter(image, 0, &error) / width,
                    2 * 11 + 2 * 20 * aspect);
    // The region's left column is the rectangle's: that column has no outline at all.
    GRX_BlobAnalysisSetROI(image, 5, 29, 39, 0);
    ASSERT_EQ(GRX_BlobAnalysisFindObjects(image, GRX_GREEN), 0);
    // What counts now is the right side with its 11 rows, and the top and bottom over the other 19
    // columns.
    EXPECT_FLOAT_EQ(GRX_BlobAnalysisGetObjectPerimeter(image, 0, &error) / width,
                    11 + 2 * 19 * aspect);
}

// The code depends on how far the image has come. Without a structure there is no state to ask;
// with one but before a count there are no objects, so even number 0 is out of range. After the
// count there is one object, so -1 and 1 are refused, as is a negative capacity. A refused call
// returns 0 and leaves the array alone, which the mark -7 shows.
TEST_F(Grx, AnObjectsRunsAreRefusedBeforeACountAndOutOfRange) {
    GRX_IMAGE* image = Paint(8, 8, [](int x, int y) { return x < 3 && y < 3 ? 200 : 20; });
    GRX_RUN run{-7, -7, -7};
    const auto refused = [&](int n, int capacity, int code) {
        error = 0;
        EXPECT_EQ(GRX_BlobAnalysisGetObjectRuns(image, n, &run, capacity, &error), 0);
        EXPECT_EQ(error, code) << n << " into " << capacity;
        EXPECT_EQ(run.y, -7);
    };
    refused(0, 1, GRX_NO_BLOB_STATE);
    GRX_BlobAnalysisCreateStructure(image);
    refused(0, 1, GRX_OUT_OF_RANGE);
    GRX_BlobAnalysisSetThresholds(image, 200, 200);
    ASSERT_EQ(GRX_BlobAnalysisFindObjects(image, GRX_LUMINANCE), 0);
    refused(-1, 1, GRX_OUT_OF_RANGE);
    refused(1, 1, GRX_OUT_OF_RANGE);
    refused(0, -1, GRX_OUT_OF_RANGE);
    error = 0;
    EXPECT_EQ(GRX_BlobAnalysisGetObjectRuns(nullptr, 0, &run, 1, &error), 0);
    EXPECT_NE(error, 0);
    error = 0;
    // The 3 by 3 square has one run in each row. With room for one, the call writes one, returns
    // the 3 that are needed and reports no error.
    EXPECT_EQ(GRX_BlobAnalysisGetObjectRuns(image, 0, &run, 1, &error), 3);
    EXPECT_EQ(error, 0);
    EXPECT_NE(run.y, -7);
}

// The bright band covers columns 30 to 49. Its left edge lies between columns 29 and 30, hence
// 29.5, and its width is 20. An upright edge has a theta near 0.
TEST_F(Grx, FindsTheEdgesOfATrace) {
    GRX_IMAGE* image = Paint(80, 60, [](int x, int) { return x >= 30 && x < 50 ? 200 : 20; });
    GRX_MeasurementCreateStructure(image);
    GRX_MeasurementSetROI(image, 10, 55, 70, 5);
    GRX_MeasurementEdgeDetect(image, GRX_GREEN, GRX_SOBEL);
    EXPECT_FLOAT_EQ(GRX_MeasurementFindPoint(image, &error).x, 29.5);
    GRX_MeasurementSetTraceWidthCalculationParameters(image, 3);
    GRX_TRACE trace;
    float score = 0;
    EXPECT_NEAR(GRX_MeasurementTraceWidth(image, &trace, &score, &error), 20, 2.1);
    EXPECT_NEAR(trace.first.theta, 0, 0.02);
    EXPECT_GE(score, 0.5);
}

// The corners of a square of side 10 lie on a circle about (7, 6) with radius sqrt(25 + 25). The
// lines are y = 5 and y = x - 1, which meet at x = 6, and the point (3, 9) lies 4 above the first.
// A line and itself have no single crossing, which gives error 8.
TEST_F(Grx, ComputesWithCirclesAndLines) {
    GRX_IMAGE* image = Paint(20, 20, Noise);
    const GRX_POINT corners[] = {{2, 1}, {12, 1}, {2, 11}, {12, 11}};
    const GRX_CIRCLE circle =
        GRX_MeasurementComputeBestFitCircleThroughPoints(image, 4, corners, &error);
    EXPECT_FLOAT_EQ(circle.x, 7);
    EXPECT_FLOAT_EQ(circle.radius, std::sqrt(50.F));
    const GRX_LINE level =
        GRX_MeasurementComputeParamsOfLineThroughTwoPoints(image, 0, 5, 10, 5, &error);
    const GRX_LINE rising =
        GRX_MeasurementComputeParamsOfLineThroughTwoPoints(image, 1, 0, 3, 2, &error);
    EXPECT_NEAR(GRX_MeasurementComputePointOfIntersectionOfTwoLines(image, level, rising, &error).x,
                6, 1e-5);
    EXPECT_NEAR(GRX_MeasurementComputeShortestLineToPointDistance(image, level, 3, 9, &error), 4,
                1e-5);
    GRX_MeasurementComputePointOfIntersectionOfTwoLines(image, level, level, &error);
    EXPECT_EQ(error, 8);
}

// The pattern is cut out with its left column at 69 and its top row at 30 from the bottom. The
// image counts from the top when the result is read, so the match's upper left corner is in row 69
// - 30 = 39. The pixels are the same, so the score is 1.
TEST_F(Grx, CorrelationFindsACutOutAndNothingOnABlankPicture) {
    GRX_IMAGE* image = Paint(90, 70, Noise);
    GRX_PatternMatchingNGCCreateStructure(image);
    GRX_PatternMatchingNGCLoadPattern(image,
                                      Keep(GRX_CutoutImagePortion(image, 69, 30, 89, 11, &error)));
    GRX_PatternMatchingNGCSetROI(image, 5, 60, 89, 3);
    GRX_SetImageCoordinateSystemFlag(image, 1);
    GRX_PatternMatchingNGCPrepareAnalysis(image);
    ASSERT_EQ(GRX_PatternMatchingNGCCarryOutAnalysis(image), 0);
    ASSERT_EQ(GRX_PatternMatchingNGCGetNumMatches(image, &error), 1);
    EXPECT_NEAR(GRX_PatternMatchingNGCGetMatchScore(image, 0, &error), 1, 1e-5);
    const auto [x, y] = GRX_PatternMatchingNGCGetMatchCoords(image, 0, &error);
    EXPECT_EQ(std::pair(x, y), std::pair(69.F, 39.F));

    // A picture of one colour has no variation for a window to correlate with, so no match is
    // listed, and asking for the best one gives error 73. The analysis is prepared again because
    // the picture has changed.
    GRX_SetImageColor(image, 0x7B5A31);
    GRX_PatternMatchingNGCPrepareAnalysis(image);
    GRX_PatternMatchingNGCCarryOutAnalysis(image);
    GRX_PatternMatchingNGCGetHighestScoreMatchNumber(image, &error);
    EXPECT_EQ(error, 73);
}

// A negative has a correlation of -1 and is expected to score 1, so the sign does not count. The
// threshold of 0.999 leaves the single window at (30, 20), the place the pattern was taken from.
TEST_F(Grx, CorrelationScoresTheNegativeAndAStepChangedAfterLoadingAsFullMatches) {
    GRX_IMAGE* image = Paint(60, 40, Noise);
    GRX_PatternMatchingNGCCreateStructure(image);
    GRX_PatternMatchingNGCSetMatchThreshold(image, 0.999F);
    // The negative of a cut-out, loaded at the first step, searched at every pixel: the pattern's
    // mean is that of the pixels the search samples, or the cut-out would score below 1.
    GRX_PatternMatchingNGCLoadPattern(
        image, Paint(17, 13, [](int x, int y) { return 255 - Noise(x + 30, y + 20); }));
    GRX_PatternMatchingNGCSetCalculationParams(image, 1);
    GRX_PatternMatchingNGCPrepareAnalysis(image);
    ASSERT_EQ(GRX_PatternMatchingNGCCarryOutAnalysis(image), 0);
    ASSERT_EQ(GRX_PatternMatchingNGCGetNumMatches(image, &error), 1);
    EXPECT_NEAR(GRX_PatternMatchingNGCGetMatchScore(image, 0, &error), 1, 1e-5);
    const auto [x, y] = GRX_PatternMatchingNGCGetMatchCoords(image, 0, &error);
    EXPECT_EQ(std::pair(x, y), std::pair(30.F, 20.F));
}

// Each score is compared with ScoreByTheSums, given the same picture, pattern and step. The match
// threshold of 0 makes the search list each position, so that places, scores, the number of
// matches and the best one can all be checked.
TEST_F(Grx, CorrelationScoresEveryWindowByItsSampledPixels) {
    struct Case {
        int width, height;  // of the picture
        GRX_ROI roi;        // left, top, right, bottom
        int patternWidth, patternHeight;
        int step;
        bool flatPattern = false;
    };
    // Searches of several sizes, down to that of a character and to a single window, at steps
    // that do and do not divide the pattern's size and one beyond it, and a flat pattern. The
    // picture's right quarter is flat, so that its windows score 0.
    for (const auto [width, height, roi, patternWidth, patternHeight, step, flatPattern] : {
             // In the first case the pattern's left column runs from 3 to 155 - 47 + 1 = 109 and
             // its bottom row from 2 to 82, which makes 107 x 81 = 8667 windows. In the last two
             // the pattern is as large as the picture and has one place.
             Case{160, 120, {3, 116, 155, 2}, 47, 35, 1},
             Case{160, 120, {3, 116, 155, 2}, 47, 35, 2},
             Case{160, 120, {3, 116, 155, 2}, 47, 35, 3},
             Case{256, 192, {2, 189, 250, 4}, 95, 71, 3},
             Case{240, 180, {0, 179, 239, 0}, 122, 98, 3},
             Case{240, 180, {0, 179, 239, 0}, 122, 98, 3, true},
             Case{30, 24, {5, 22, 29, 5}, 16, 12, 2},
             Case{30, 24, {5, 22, 29, 5}, 16, 12, 17},
             Case{60, 50, {0, 49, 59, 0}, 60, 50, 1},
             Case{60, 50, {0, 49, 59, 0}, 60, 50, 4},
         }) {
        SCOPED_TRACE(testing::Message() << width << "x" << height << " step " << step);
        // The seed follows from the case alone, so a failure comes back with the same picture when
        // the test is run again.
        std::mt19937 random{static_cast<unsigned>(width * step)};
        std::vector<int> greys(static_cast<std::size_t>(width) * height);
        for (int& grey : greys)
            grey = std::uniform_int_distribution{0, 255}(random);
        for (int y = 0; y < height; ++y)
            std::fill(greys.begin() + y * width + width * 3 / 4, greys.begin() + (y + 1) * width,
                      90);
        const auto picture = [&](int x, int y) { return greys[y * width + x]; };
        // A noisy copy of a part of the picture, so that one window stands out.
        const int cutX = std::min(roi.left + 7, width - patternWidth),
                  cutY = std::min(roi.bottom + 5, height - patternHeight);
        std::vector<int> noise(static_cast<std::size_t>(patternWidth) * patternHeight);
        for (int& value : noise)
            value = std::uniform_int_distribution{-40, 40}(random);
        // The noise of up to 40 greys is small enough for the cut to be expected above 0.8 at its
        // own place. The clamp keeps the sum within the greys of a pixel.
        const auto pattern = [&](int x, int y) {
            if (flatPattern)
                return 77;
            return std::clamp(picture(cutX + x, cutY + y) + noise[y * patternWidth + x], 0, 255);
        };

        GRX_IMAGE* image = Paint(width, height, picture);
        GRX_PatternMatchingNGCCreateStructure(image);
        GRX_PatternMatchingNGCSetCalculationParams(image, step);
        GRX_PatternMatchingNGCLoadPattern(image, Paint(patternWidth, patternHeight, pattern));
        GRX_PatternMatchingNGCSetROI(image, roi.left, roi.top, roi.right, roi.bottom);
        GRX_PatternMatchingNGCSetMatchThreshold(image, 0);
        GRX_PatternMatchingNGCPrepareAnalysis(image);
        ASSERT_EQ(GRX_PatternMatchingNGCCarryOutAnalysis(image), 0);

        // Every position is listed, the columns in the outer loop.
        int n = 0, best = 0;
        double bestScore = -1, worst = 0;
        // The last place is the one where the pattern still ends on the region's frame, hence the
        // + 1 here and for the rows.
        for (int x = roi.left; x <= roi.right - patternWidth + 1; ++x) {
            for (int y = roi.bottom; y <= roi.top - patternHeight + 1; ++y, ++n) {
                const auto [foundX, foundY] =
                    GRX_PatternMatchingNGCGetMatchCoords(image, n, &error);
                ASSERT_EQ(std::pair(foundX, foundY), (std::pair<float, float>(x, y)));
                const double score =
                    ScoreByTheSums(picture, pattern, patternWidth, patternHeight, step, x, y);
                worst = std::max(
                    worst, std::abs(GRX_PatternMatchingNGCGetMatchScore(image, n, &error) - score));
                // Strictly greater keeps the first of several equal scores. With the flat pattern
                // each score is 0, so the library has to name match 0 too.
                if (score > bestScore)
                    std::tie(best, bestScore) = std::pair(n, score);
            }
        }
        EXPECT_EQ(GRX_PatternMatchingNGCGetNumMatches(image, &error), n);
        // Each window's products add up in single precision.
        EXPECT_LT(worst, 4e-6);
        EXPECT_EQ(GRX_PatternMatchingNGCGetHighestScoreMatchNumber(image, &error), best);
        // A flat pattern has no variation, and a step of 17 on a pattern of 16 by 12 samples a
        // single pixel, which has none either. Nothing can correlate then, so the best score is 0.
        if (flatPattern || step > patternWidth)
            EXPECT_EQ(bestScore, 0);
        else
            EXPECT_GT(bestScore, 0.8);
    }
}

// A pattern of 20 by 10 has 21 x 21 places in a picture of 40 by 30. The two regions are 19
// columns wide and 9 rows high, one less than it needs, and give the codes 45 and 46. A refused
// search leaves the earlier list in place, so a caller has to go by the code and not by the number
// of matches.
TEST_F(Grx, CorrelationRefusesAPatternLargerThanTheAreaAndKeepsTheLastMatches) {
    GRX_IMAGE* image = Paint(40, 30, Noise);
    GRX_PatternMatchingNGCCreateStructure(image);
    GRX_PatternMatchingNGCLoadPattern(image, Paint(20, 10, Noise));
    GRX_PatternMatchingNGCSetMatchThreshold(image, 0);
    GRX_PatternMatchingNGCPrepareAnalysis(image);
    ASSERT_EQ(GRX_PatternMatchingNGCCarryOutAnalysis(image), 0);
    ASSERT_EQ(GRX_PatternMatchingNGCGetNumMatches(image, &error), 21 * 21);
    // One column or one row short, in turn.
    for (const auto& [roi, code] :
         {std::pair{GRX_ROI{0, 29, 18, 0}, 45}, std::pair{GRX_ROI{0, 8, 39, 0}, 46}}) {
        GRX_PatternMatchingNGCSetROI(image, roi.left, roi.top, roi.right, roi.bottom);
        GRX_PatternMatchingNGCPrepareAnalysis(image);
        EXPECT_EQ(GRX_PatternMatchingNGCCarryOutAnalysis(image), code);
        EXPECT_EQ(GRX_PatternMatchingNGCGetNumMatches(image, &error), 21 * 21);
    }
}

/// A bracket with a hole and soft edges, around (0, 0) and turned counter-clockwise.
int Bracket(double x, double y, double degrees) {
    const double angle = degrees * std::numbers::pi / 180;
    // The picture's point is turned back by the angle into the bracket's own frame, which turns
    // the painted part forward. At 90 degrees the point (0, 30) gives u = 30 and v = 0, a point on
    // the bracket's right end.
    const double u = x * std::cos(angle) + y * std::sin(angle);
    const double v = y * std::cos(angle) - x * std::sin(angle);
    // Negative inside the part and positive outside. The first two terms make a box of 60 by 40;
    // min(u - 5, v - 2) is positive where both are and takes away the upper right corner; the last
    // is positive within 7 of (-14, -4), which makes the hole. With max a point is inside when all
    // four terms are negative.
    const double outside = std::max({std::abs(u) - 30, std::abs(v) - 20, std::min(u - 5, v - 2),
                                     7 - std::hypot(u + 14, v + 4)});
    // The outline itself has grey 120, and one pixel to either side reaches the limits: -1 gives
    // 210 inside and +1 gives 30 outside. Half a pixel inside is 120 + 45 = 165.
    return static_cast<int>(std::clamp(120 - 90 * outside, 30.0, 210.0));
}

// The reference point (40, 30) given with the pattern is the bracket's middle, so a match tells
// where that middle lies. The angles are multiples of the resolution of 5 degrees, so the
// orientation can be expected to a hundredth, while the place may be up to a pixel off.
TEST_F(Grx, TheEdgeSearchFindsATurnedPartToAPixel) {
    GRX_IMAGE* pattern = Paint(80, 60, [](int x, int y) { return Bracket(x - 40, y - 30, 0); });
    for (const int degrees : {0, 30, 45, 60, 85}) {
        GRX_IMAGE* image =
            Paint(200, 150, [&](int x, int y) { return Bracket(x - 121, y - 58, degrees); });
        GRX_FBPatternMatchingCreateStructure(image);
        GRX_FBPatternMatchingSetAngularSearchRange(image, 0, 90);
        GRX_FBPatternMatchingSetAngularResolution(image, 5);
        GRX_FBPatternMatchingLoadPattern(image, pattern, 40, 30);
        GRX_FBPatternMatchingPrepareAnalysis(image);
        const GRX_FB_MATCH match = GRX_FBPatternMatchingCarryOutAnalysis(image, &error);
        EXPECT_NEAR(match.x, 121, 1) << degrees;
        EXPECT_NEAR(match.y, 58, 1) << degrees;
        EXPECT_NEAR(GRX_FBPatternMatchingGetMatchOrientation(match, &error), degrees, 0.01);
        EXPECT_GT(match.correlation, 0.9) << degrees;
        // The pattern stays loaded and prepared, so the blank picture is searched at once. It has
        // no edges to compare with, and the correlation is 0.
        GRX_WhiteOutImage(image);
        EXPECT_EQ(GRX_FBPatternMatchingCarryOutAnalysis(image, &error).correlation, 0);
    }
}

TEST_F(Grx, TheEdgeSearchTriesEveryAngleOfItsRangeInEitherDirectionMode) {
    GRX_IMAGE* pattern = Paint(80, 60, [](int x, int y) { return Bracket(x - 40, y - 30, 0); });
    struct Case {
        float start, end, resolution;
        int mode;
        double degrees;  // of the part in the picture
    };
    // The ranges cross zero, reach far below it or hold a single angle, and each contains the
    // angle of the part on a step of its resolution: from -350 in steps of 5, -40 comes after 62
    // steps.
    for (const auto& [start, end, resolution, mode, degrees] : {
             Case{-10, 10, 1, 0, -7},
             Case{-10, 10, 1, 1, 4},
             Case{-350, 5, 5, 0, -40},  // the range may start at -350 degrees
             Case{0, 0, 1, 0, 0},
         }) {
        SCOPED_TRACE(testing::Message() << start << " to " << end << ", mode " << mode);
        GRX_IMAGE* image =
            Paint(200, 150, [&](int x, int y) { return Bracket(x - 97, y - 70, degrees); });
        GRX_FBPatternMatchingCreateStructure(image);
        ASSERT_EQ(GRX_FBPatternMatchingSetAngularSearchRange(image, start, end), 0);
        GRX_FBPatternMatchingSetAngularResolution(image, resolution);
        GRX_FBPatternMatchingSetCalculationParams(image, 0.3F, 20, 0, 20, mode);
        GRX_FBPatternMatchingLoadPattern(image, pattern, 40, 30);
        GRX_FBPatternMatchingPrepareAnalysis(image);
        const GRX_FB_MATCH match = GRX_FBPatternMatchingCarryOutAnalysis(image, &error);
        EXPECT_NEAR(match.x, 97, 1);
        EXPECT_NEAR(match.y, 70, 1);
        EXPECT_NEAR(GRX_FBPatternMatchingGetMatchOrientation(match, &error), degrees, 0.01);
        EXPECT_GT(match.correlation, 0.85);
    }
    // Another part in the picture: the best place is a weak find, well under what a Pattern Match
    // step takes for found (0.8).
    GRX_IMAGE* disc =
        Paint(200, 150, [](int x, int y) { return std::hypot(x - 100, y - 75) < 25 ? 210 : 30; });
    GRX_FBPatternMatchingCreateStructure(disc);
    GRX_FBPatternMatchingSetAngularSearchRange(disc, 0, 90);
    GRX_FBPatternMatchingLoadPattern(disc, pattern, 40, 30);
    GRX_FBPatternMatchingPrepareAnalysis(disc);
    const GRX_FB_MATCH other = GRX_FBPatternMatchingCarryOutAnalysis(disc, &error);
    EXPECT_LT(other.correlation, 0.7) << other.correlation;

    // A start above the end is refused with 15, and so is -10 to 350, a whole turn, whereas the
    // 355 degrees from -350 to 5 were accepted above. A refused call leaves the range set before,
    // 0 to 90.
    EXPECT_EQ(GRX_FBPatternMatchingSetAngularSearchRange(disc, 350, 10), 15);
    EXPECT_EQ(GRX_FBPatternMatchingSetAngularSearchRange(disc, -10, 350), 15);
    GRX_FLOAT_PAIR range{};
    GRX_FBPatternMatchingGetAngularSearchRange(disc, &range);
    EXPECT_EQ(std::pair(range.first, range.second), std::pair(0.F, 90.F));
}

TEST_F(Grx, ALineSeenThroughABlurredNoisyLensIsReadCharacterByCharacter) {
    // Text as a lens shows it: a bell-curve blur of 0.9 px and a sensor noise of 3 grey levels.
    unsigned seed = 1;
    // The text is drawn sharp, then blurred, given noise and inverted last, so bright characters
    // are made from the same kind of picture as dark ones. Each call takes the next seed, so the
    // labels do not repeat the lesson's noise and cannot be matched by equal pixels.
    const auto photographed = [&](const char* text, bool inverted) {
        GRX_IMAGE* sharp = Paint(300, 60, [](int, int) { return 225; });
        GRX_DrawingSetFont(sharp, {.font = {.height = 30, .faceName = "DejaVu Sans Mono"}});
        GRX_DrawText(sharp, 12, 48, text);
        double kernel[5];
        double total = 0;
        // These are the weights for one direction. The products kernel[i] * kernel[j] over both
        // directions add up to total * total, and dividing by it keeps the brightness of an even
        // area.
        for (int i = 0; i < 5; ++i)
            total += kernel[i] = std::exp(-(i - 2) * (i - 2) / (2 * 0.9 * 0.9));
        std::mt19937 random{seed++};
        std::normal_distribution noise{0.0, 3.0};
        return Paint(300, 60, [&](int x, int y) {
            double value = 0;
            // Neighbours beyond the border are replaced by the outermost pixel, so the 5 by 5
            // window reads inside the picture and the edge does not darken.
            for (int i = 0; i < 5; ++i) {
                for (int j = 0; j < 5; ++j)
                    value +=
                        kernel[i] * kernel[j] / (total * total) *
                        Grey(sharp, std::clamp(x + i - 2, 0, 299), std::clamp(y + j - 2, 0, 59));
            }
            value = std::clamp(std::round(value + noise(random)), 0.0, 255.0);
            return static_cast<int>(inverted ? 255 - value : value);
        });
    };
    GRX_IMAGE* lesson = photographed("0123456789", false);
    GRX_OCRCreateStructure(lesson);
    ASSERT_EQ(GRX_OCRParse(lesson), 0);
    ASSERT_EQ(GRX_OCRGetNumChars(lesson, &error), 10);
    GRX_OCR_LIBRARY* library = GRX_OCRCreateNewCharacterLibrary(&error);
    // Adding returns the index in the library, so digit n has index n. The comparison after
    // loading relies on this order.
    for (int n = 0; n < 10; ++n)
        EXPECT_EQ(GRX_OCRAddCharacterToCharacterLibrary(
                      library, '0' + n,
                      Keep(GRX_OCRGetCharImage(lesson, n, nullptr, nullptr, &error)), &error),
                  n);

    // Written and read back: the same codes and the same pixels, in the same order.
    const TempFolder folder;
    const std::string base = folder / "lens";
    ASSERT_EQ(GRX_OCRSaveCharacterLibraryToFile(library, base.c_str()), 0);
    GRX_OCR_LIBRARY* loaded = GRX_OCRLoadCharacterLibraryFromFile(base.c_str(), &error);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(GRX_OCRGetNumCharactersInCharacterLibrary(loaded, &error), 10);
    for (int n = 0; n < 10; ++n) {
        EXPECT_EQ(GRX_OCRGetCharacterFromCharacterLibrary(loaded, n, &error), '0' + n);
        GRX_IMAGE* before = Keep(GRX_OCRGetCharacterImageFromCharacterLibrary(library, n, &error));
        GRX_IMAGE* after = Keep(GRX_OCRGetCharacterImageFromCharacterLibrary(loaded, n, &error));
        ASSERT_EQ(std::pair(after->width, after->height), std::pair(before->width, before->height));
        int differ = 0;
        for (int y = 0; y < before->height; ++y) {
            for (int x = 0; x < before->width; ++x) {
                const GRX_COLOR a = GRX_GetPixelColor(before, x, y, &error);
                const GRX_COLOR b = GRX_GetPixelColor(after, x, y, &error);
                differ += std::tie(a.red, a.green, a.blue) != std::tie(b.red, b.green, b.blue);
            }
        }
        EXPECT_EQ(differ, 0) << n;
    }
    // From here on the loaded library does the reading, so its pictures are tested in use as well.
    // The first library is destroyed before its pointer is overwritten.
    GRX_OCRDestroyCharacterLibrary(library);
    library = loaded;

    std::vector<GRX_ROI> boxes;
    // The first round fills the empty list of boxes from the dark label, the second compares the
    // bright label with it. Left and right sides have to be the same although the two pictures
    // have different noise.
    for (const bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "bright characters" : "dark characters");
        GRX_IMAGE* label = photographed("31 4159 2653", inverted);
        GRX_OCRCreateStructure(label);
        ASSERT_EQ(GRX_OCRSetParams(label, 0, 0.55F, 1, 2.1F, 0, 0.9F, 1), 0);
        ASSERT_EQ(GRX_OCRParse(label), 0);
        ASSERT_EQ(GRX_OCRGetNumChars(label, &error), 10);
        std::vector<GRX_ROI> found;
        for (int n = 0; n < 10; ++n)
            found.push_back(GRX_OCRGetCharRect(label, n, nullptr, nullptr, &error));
        if (boxes.empty())
            boxes = found;
        for (std::size_t n = 0; n < found.size(); ++n)
            EXPECT_EQ(std::tie(found[n].left, found[n].right),
                      std::tie(boxes[n].left, boxes[n].right));
        if (inverted)
            break;  // the library is of dark characters
        EXPECT_EQ(GRX_OCRMatchParsedChars(label, library), 0);
        // The parser finds 10 characters in the 12 signs, as it skips the two spaces, and the
        // results string leaves them out too. With its closing zero it takes 11 of the 16 bytes.
        char text[16];
        GRX_OCRGetResultsString(text, label, library);
        EXPECT_STREQ(text, "3141592653");
        EXPECT_EQ(GRX_OCRGetNumUnknownChars(label, &error), 0);
    }
    GRX_OCRDestroyCharacterLibrary(library);
}

// A box is given as left, top, right and bottom, with rows from the bottom. Neighbouring halves
// share the columns 16, 21 and 26, and columns 36 to 39 give no box.
TEST_F(Grx, TouchingCharactersAreHalvedAndOneCutByTheRightEdgeIsLeftOut) {
    // Rows 10 to 19 hold a narrow character (columns 5 to 8), a blob of touching ones (12 to 31)
    // and one that runs into the right edge (36 to 39).
    GRX_IMAGE* image = Paint(40, 30, [](int x, int y) {
        const bool ink =
            y >= 10 && y <= 19 && ((x >= 5 && x <= 8) || (x >= 12 && x <= 31) || x >= 36);
        return ink ? 30 : 220;
    });
    GRX_OCRCreateStructure(image);
    ASSERT_EQ(GRX_OCRParse(image), 0);
    // At most trunc(4 x 2.1) = 8 wide: 12..31 halves at 21, then at 16 and at 26, each half
    // keeping the column it was cut at.
    std::vector<std::array<int, 4>> boxes;
    for (int n = 0; n < GRX_OCRGetNumChars(image, &error); ++n) {
        const GRX_ROI box = GRX_OCRGetCharRect(image, n, nullptr, nullptr, &error);
        boxes.push_back({box.left, box.top, box.right, box.bottom});
    }
    EXPECT_EQ(boxes, (std::vector<std::array<int, 4>>{{5, 19, 8, 10},
                                                      {12, 19, 16, 10},
                                                      {16, 19, 21, 10},
                                                      {21, 19, 26, 10},
                                                      {26, 19, 31, 10}}));
    // A library picture larger than every window is passed over, not an error.
    GRX_OCR_LIBRARY* library = GRX_OCRCreateNewCharacterLibrary(&error);
    // The picture is 14 rows high and the boxes have 10. Matching still returns 0, and all five
    // characters stay unknown.
    GRX_OCRAddCharacterToCharacterLibrary(library, 'W', Paint(12, 14, Noise), &error);
    EXPECT_EQ(GRX_OCRMatchParsedChars(image, library), 0);
    EXPECT_EQ(GRX_OCRGetNumUnknownChars(image, &error), 5);
    GRX_OCRDestroyCharacterLibrary(library);
}

/// A copy holds the source's settings, pattern and matches, and keeps them when the source is
/// set up and searched again.
TEST_F(Grx, ACorrelationStateIsCopiedWithItsPatternAndMatchesAndKeepsThem) {
    // The two cuts have the same size but come from different places. After copying, the source
    // gets the second pattern, other settings and a new search, so whatever the two states still
    // shared would turn up in the copy's results.
    GRX_IMAGE* image = Paint(90, 70, Noise);
    GRX_IMAGE* copy = Paint(90, 70, Noise);
    GRX_IMAGE* first = Keep(GRX_CutoutImagePortion(image, 69, 30, 89, 11, &error));
    GRX_IMAGE* second = Keep(GRX_CutoutImagePortion(image, 2, 60, 22, 41, &error));
    GRX_SetImageCoordinateSystemFlag(image, 1);
    GRX_SetImageCoordinateSystemFlag(copy, 1);
    GRX_PatternMatchingNGCCreateStructure(image);
    GRX_PatternMatchingNGCLoadPattern(image, first);
    GRX_PatternMatchingNGCSetCalculationParams(image, 2);
    GRX_PatternMatchingNGCSetMatchThreshold(image, 0.95F);
    GRX_PatternMatchingNGCSetGrayscaleVar(image, 1);
    GRX_PatternMatchingNGCPrepareAnalysis(image);
    ASSERT_EQ(GRX_PatternMatchingNGCCarryOutAnalysis(image), 0);
    // The target is the first argument. The source holds a finished search at this point, so the
    // copy has the match at (69, 39) without a search of its own.
    ASSERT_EQ(GRX_PatternMatchingNGCDuplicateStructure(copy, image), 0);

    GRX_PatternMatchingNGCLoadPattern(image, second);
    GRX_PatternMatchingNGCSetCalculationParams(image, 1);
    GRX_PatternMatchingNGCSetMatchThreshold(image, 0.5F);
    GRX_PatternMatchingNGCSetGrayscaleVar(image, 3);
    GRX_PatternMatchingNGCPrepareAnalysis(image);
    GRX_PatternMatchingNGCCarryOutAnalysis(image);

    ASSERT_EQ(GRX_PatternMatchingNGCGetNumMatches(copy, &error), 1);
    EXPECT_EQ(GRX_PatternMatchingNGCGetMatchCoords(copy, 0, &error).x, 69.F);
    EXPECT_EQ(GRX_PatternMatchingNGCGetMatchCoords(copy, 0, &error).y, 39.F);
    EXPECT_NEAR(GRX_PatternMatchingNGCGetMatchScore(copy, 0, &error), 1, 1e-5);
    int step = 0;
    GRX_PatternMatchingNGCGetCalculationParams(copy, &step);
    EXPECT_EQ(step, 2);
    EXPECT_EQ(GRX_PatternMatchingNGCGetMatchThreshold(copy, &error), 0.95F);
    EXPECT_EQ(GRX_PatternMatchingNGCGetGrayscaleVar(copy), 1);
    // Searched afresh, the copy still looks for its own pattern.
    GRX_PatternMatchingNGCPrepareAnalysis(copy);
    ASSERT_EQ(GRX_PatternMatchingNGCCarryOutAnalysis(copy), 0);
    ASSERT_EQ(GRX_PatternMatchingNGCGetNumMatches(copy, &error), 1);
    EXPECT_EQ(GRX_PatternMatchingNGCGetMatchCoords(copy, 0, &error).x, 69.F);
}

// The copy is made after PrepareAnalysis and is searched below without one of its own, so it has
// to take the prepared pattern along. The source then gets a pattern of noise and a range of -10
// to 10, which does not contain 45 degrees; a copy that still used either would miss the bracket.
TEST_F(Grx, AnEdgeSearchStateIsCopiedWithItsPatternAndSettingsAndKeepsThem) {
    GRX_IMAGE* pattern = Paint(80, 60, [](int x, int y) { return Bracket(x - 40, y - 30, 0); });
    const auto turned = [](int x, int y) { return Bracket(x - 121, y - 58, 45); };
    GRX_IMAGE* image = Paint(200, 150, turned);
    GRX_IMAGE* copy = Paint(200, 150, turned);
    GRX_FBPatternMatchingCreateStructure(image);
    GRX_FBPatternMatchingSetAngularSearchRange(image, 0, 90);
    GRX_FBPatternMatchingSetAngularResolution(image, 5);
    GRX_FBPatternMatchingSetCalculationParams(image, 0.3F, 20, GRX_SOBEL, 20, 1);
    GRX_FBPatternMatchingLoadPattern(image, pattern, 40, 30);
    GRX_FBPatternMatchingPrepareAnalysis(image);
    ASSERT_EQ(GRX_FBPatternMatchingDuplicateStructure(copy, image), 0);

    GRX_FBPatternMatchingSetAngularSearchRange(image, -10, 10);
    GRX_FBPatternMatchingSetAngularResolution(image, 1);
    GRX_FBPatternMatchingSetCalculationParams(image, 0.5F, 3, GRX_SOBEL, 10, 0);
    GRX_FBPatternMatchingLoadPattern(image, Paint(80, 60, Noise), 10, 10);
    GRX_FBPatternMatchingPrepareAnalysis(image);

    GRX_FLOAT_PAIR range{};
    GRX_FBPatternMatchingGetAngularSearchRange(copy, &range);
    EXPECT_EQ(std::pair(range.first, range.second), std::pair(0.F, 90.F));
    EXPECT_EQ(GRX_FBPatternMatchingGetAngularResolution(copy, &error), 5.F);
    GRX_FB_PARAMS params{};
    GRX_FBPatternMatchingGetCalculationParams(copy, &params);
    EXPECT_EQ(std::tuple(params.edgeFraction, params.edgePointStep, params.directionSpread,
                         params.directionMode),
              std::tuple(0.3F, 20, 20, 1));
    const GRX_FB_MATCH match = GRX_FBPatternMatchingCarryOutAnalysis(copy, &error);
    ASSERT_EQ(error, 0);
    EXPECT_NEAR(match.x, 121, 1);
    EXPECT_NEAR(match.y, 58, 1);
    EXPECT_NEAR(GRX_FBPatternMatchingGetMatchOrientation(match, &error), 45, 0.01);
}

// The margin moves each side outwards, and the result is held to columns 0 to 39 and rows 0 to 29.
// For character 4 and margin 9: 26 - 9 = 17, 19 + 9 = 28, 31 + 9 = 40 held at 39, and 10 - 9 = 1.
// The frame is checked against a plain rectangle on a second painting of the same line.
TEST_F(Grx, ACharactersBoxIsDrawnWidenedByItsMarginAndHeldInsideThePicture) {
    // The line of the test above: boxes {5, 19, 8, 10} and {26, 19, 31, 10} in a 40 x 30 picture.
    const auto line = [](int x, int y) {
        const bool ink =
            y >= 10 && y <= 19 && ((x >= 5 && x <= 8) || (x >= 12 && x <= 31) || x >= 36);
        return ink ? 30 : 220;
    };
    struct Case {
        int n, margin;
        GRX_ROI drawn;  // left, top, right, bottom
    };
    for (const auto& [n, margin, drawn] : {
             Case{0, 0, {5, 19, 8, 10}},
             Case{0, 2, {3, 21, 10, 8}},
             Case{0, 6, {0, 25, 14, 4}},   // held at the left edge
             Case{4, 9, {17, 28, 39, 1}},  // and at the right
             Case{4, 12, {14, 29, 39, 0}},
         }) {
        SCOPED_TRACE(testing::Message() << "character " << n << ", margin " << margin);
        GRX_IMAGE* image = Paint(40, 30, line);
        GRX_OCRCreateStructure(image);
        ASSERT_EQ(GRX_OCRParse(image), 0);
        ASSERT_EQ(GRX_OCRDrawCharRect(image, n, margin), 0);
        GRX_IMAGE* expected = Paint(40, 30, line);
        // The rectangle takes left, bottom, right, top, while GRX_ROI is laid out as left, top,
        // right, bottom.
        GRX_DrawRectangle(expected, drawn.left, drawn.bottom, drawn.right, drawn.top);
        int differing = 0;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x)
                differing += Grey(image, x, y) != Grey(expected, x, y);
        }
        EXPECT_EQ(differing, 0);
    }
    GRX_IMAGE* image = Paint(40, 30, line);
    GRX_OCRCreateStructure(image);
    ASSERT_EQ(GRX_OCRParse(image), 0);
    // A margin below 0 is refused, and so is number 5, since the five characters are numbered 0 to
    // 4.
    EXPECT_EQ(GRX_OCRDrawCharRect(image, 0, -1), 15);
    EXPECT_EQ(GRX_OCRDrawCharRect(image, 5, 0), 15);
}

TEST_F(Grx, AReadingStateIsCopiedWithItsSettingsAndCharactersAndKeepsThem) {
    // The line of the test above, read with a split factor of 3: at most trunc(4 x 3) = 12 wide,
    // so the blob 12..31 is cut once, at 21.
    const auto line = [](int x, int y) {
        const bool ink =
            y >= 10 && y <= 19 && ((x >= 5 && x <= 8) || (x >= 12 && x <= 31) || x >= 36);
        return ink ? 30 : 220;
    };
    GRX_IMAGE* image = Paint(40, 30, line);
    GRX_IMAGE* copy = Paint(40, 30, line);
    // Reads the boxes afresh through the getters, so that the copy's list can be compared later
    // with the one taken from the source before it was changed.
    const auto boxes = [&](GRX_IMAGE* read) {
        std::vector<std::array<int, 4>> found;
        for (int n = 0; n < GRX_OCRGetNumChars(read, &error); ++n) {
            const GRX_ROI box = GRX_OCRGetCharRect(read, n, nullptr, nullptr, &error);
            found.push_back({box.left, box.top, box.right, box.bottom});
        }
        return found;
    };
    GRX_OCRCreateStructure(image);
    ASSERT_EQ(GRX_OCRSetParams(image, GRX_DARK_CHARACTERS, 0.4F, 1, 3.0F, 0, 0.8F, 2), 0);
    GRX_OCRSetUnknownCharacterSymbol(image, '#');
    GRX_OCRSetGrayscaleVar(image, 1);
    ASSERT_EQ(GRX_OCRParse(image), 0);
    const std::vector<std::array<int, 4>> read = boxes(image);
    ASSERT_EQ(read, (std::vector<std::array<int, 4>>{
                        {5, 19, 8, 10}, {12, 19, 21, 10}, {21, 19, 31, 10}}));
    ASSERT_EQ(GRX_OCRDuplicateStructure(copy, image), 0);

    // Each setting compared below gets another value here, and the region leaves columns 0 to 10,
    // so the source now has a single character. The copy must still give three characters, the old
    // settings and no region.
    GRX_OCRSetParams(image, GRX_DECIDE_POLARITY, 0.55F, 0, 2.1F, 0, 0.9F, 1);
    GRX_OCRSetUnknownCharacterSymbol(image, '*');
    GRX_OCRSetGrayscaleVar(image, 3);
    GRX_OCRSetROI(image, 0, 29, 10, 0);
    ASSERT_EQ(GRX_OCRParse(image), 0);
    ASSERT_EQ(GRX_OCRGetNumChars(image, &error), 1);

    EXPECT_EQ(boxes(copy), read);
    GRX_OCR_PARAMS params{};
    ASSERT_EQ(GRX_OCRGetParams(copy, &params), 0);
    EXPECT_EQ(std::tuple(params.polarity, params.thresholdFraction, params.split,
                         params.splitFactor, params.matchThreshold, params.samplingStep),
              std::tuple(int{GRX_DARK_CHARACTERS}, 0.4F, 1, 3.0F, 0.8F, 2));
    EXPECT_EQ(GRX_OCRGetUnknownCharacterSymbol(copy, &error), '#');
    EXPECT_EQ(GRX_OCRGetGrayscaleVar(copy, &error), 1);
    EXPECT_EQ(GRX_OCRGetROIFlag(copy, &error), 0);
}

TEST_F(Grx, AReadCharacterIsLookedUpByItsIdAndAnIdBeyondTheLibraryIsRefused) {
    // The narrow first character, with a hole, is taught; the four flat halves of the blob stay
    // unknown.
    GRX_IMAGE* image = Paint(40, 30, [](int x, int y) {
        // Without the hole all pixels in the character's box would be alike and offer no contrast
        // to match by, which is how the four halves of the blob are.
        const bool hole = x == 6 && y >= 13 && y <= 15;
        const bool ink =
            y >= 10 && y <= 19 && ((x >= 5 && x <= 8 && !hole) || (x >= 12 && x <= 31));
        return ink ? 30 : 220;
    });
    GRX_OCRCreateStructure(image);
    ASSERT_EQ(GRX_OCRParse(image), 0);
    GRX_OCR_LIBRARY* library = GRX_OCRCreateNewCharacterLibrary(&error);
    // This flat picture takes index 0, so the taught character gets 1, and an id of 0 returned for
    // it would be noticed.
    GRX_OCRAddCharacterToCharacterLibrary(library, 'x', Paint(4, 4, [](int, int) { return 30; }),
                                          &error);
    ASSERT_EQ(
        GRX_OCRAddCharacterToCharacterLibrary(
            library, 'I', Keep(GRX_OCRGetCharImage(image, 0, nullptr, nullptr, &error)), &error),
        1);
    ASSERT_EQ(GRX_OCRMatchParsedChars(image, library), 0);
    // The start values -1 and -9 are none of the expected results, so the checks show that both
    // outputs are written. An unknown character is no error: the code is 0, known is 0 and the id
    // is -1.
    int known = -1;
    int id = -9;
    EXPECT_EQ(GRX_OCRGetChar(image, 0, library, &known, &id, &error), 'I');
    EXPECT_EQ(std::tuple(known, id, error), std::tuple(1, 1, 0));
    EXPECT_EQ(GRX_OCRGetChar(image, 1, library, &known, &id, &error), 0);
    EXPECT_EQ(std::tuple(known, id, error), std::tuple(0, -1, 0));
    // Against a library that has lost the character since.
    GRX_OCRRemoveCharacterFromCharacterLibrary(library, 1);
    GRX_OCRGetChar(image, 0, library, &known, &id, &error);
    EXPECT_EQ(error, 15);
    GRX_OCRDestroyCharacterLibrary(library);
}

// Adding returns the index, 0 to 9999, and -1 once the library is full; the refused character does
// not change the count. The same code and picture are accepted again and again, so duplicates are
// not turned away.
TEST_F(Grx, ALibraryHoldsTenThousandCharactersAndRefusesOneMore) {
    GRX_OCR_LIBRARY* library = GRX_OCRCreateNewCharacterLibrary(&error);
    GRX_IMAGE* dot = Paint(4, 4, [](int, int) { return 0; });
    for (int i = 0; i < 10000; ++i)
        ASSERT_EQ(GRX_OCRAddCharacterToCharacterLibrary(library, 'a', dot, &error), i);
    EXPECT_EQ(GRX_OCRAddCharacterToCharacterLibrary(library, 'b', dot, &error), -1);
    EXPECT_NE(error, 0);
    EXPECT_EQ(GRX_OCRGetNumCharactersInCharacterLibrary(library, &error), 10000);
    GRX_OCRDestroyCharacterLibrary(library);
}

TEST_F(Grx, TheEdgeSearchGivesATurnedFindInTheCallersCoordinates) {
    // Picture and pattern counted from the top. The reference (40, 49) is the pattern's row 10 from
    // the bottom, 20 below the bracket's middle; with the bracket at (121, 58) turned 30 degrees it
    // lies at (121 + 20 sin 30, 58 - 20 cos 30) = (131, 40.68) from the bottom, which is row
    // 149 - y from the top.
    GRX_IMAGE* pattern = Paint(80, 60, [](int x, int y) { return Bracket(x - 40, y - 30, 0); });
    GRX_SetImageCoordinateSystemFlag(pattern, 1);
    GRX_IMAGE* image = Paint(200, 150, [&](int x, int y) { return Bracket(x - 121, y - 58, 30); });
    GRX_SetImageCoordinateSystemFlag(image, 1);
    GRX_FBPatternMatchingCreateStructure(image);
    GRX_FBPatternMatchingSetAngularSearchRange(image, 0, 90);
    GRX_FBPatternMatchingSetAngularResolution(image, 5);
    GRX_FBPatternMatchingLoadPattern(image, pattern, 40, 49);
    GRX_FBPatternMatchingPrepareAnalysis(image);
    const GRX_FB_MATCH match = GRX_FBPatternMatchingCarryOutAnalysis(image, &error);
    EXPECT_NEAR(match.x, 131, 1);
    EXPECT_NEAR(match.y, 58 - 20 * std::cos(std::numbers::pi / 6), 1);
    EXPECT_NEAR(GRX_FBPatternMatchingGetMatchOrientation(match, &error), 30, 0.01);
    EXPECT_GT(match.correlation, 0.9);
    // The match itself counts y from the bottom even though the image counts from the top.
    // GRX_FBPatternMatchingGetMatchCoords makes it the caller's row, here about 149 - 40.68 =
    // 108.32, while x stays as it is.
    const GRX_POINT at = GRX_FBPatternMatchingGetMatchCoords(image, match, &error);
    EXPECT_EQ(at.x, match.x);
    EXPECT_EQ(at.y, 149 - match.y);
}

// A library is saved as a folder with the base name and an index file with .OCL added, which
// begins with the number of characters. An empty library writes both, so loading it gives a
// library without characters and not a failure. A base that does not exist gives null and error
// 38.
TEST_F(Grx, AnEmptyLibraryIsSavedAsNoCharactersAndLoadsEmpty) {
    const TempFolder folder;
    const std::string base = folder / "none";
    GRX_OCR_LIBRARY* library = GRX_OCRCreateNewCharacterLibrary(&error);
    ASSERT_EQ(GRX_OCRSaveCharacterLibraryToFile(library, base.c_str()), 0);
    GRX_OCRDestroyCharacterLibrary(library);
    EXPECT_TRUE(std::filesystem::is_directory(base));
    EXPECT_EQ(std::stoi(folder.Read("none.OCL")), 0);
    library = GRX_OCRLoadCharacterLibraryFromFile(base.c_str(), &error);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(GRX_OCRGetNumCharactersInCharacterLibrary(library, &error), 0);
    GRX_OCRDestroyCharacterLibrary(library);
    EXPECT_EQ(GRX_OCRLoadCharacterLibraryFromFile((folder / "absent").c_str(), &error), nullptr);
    EXPECT_EQ(error, 38);
}

TEST_F(Grx, ATaughtLibraryIsSavedLoadedAndReadsALine) {
    const auto parsed = [&](const char* text) {
        GRX_IMAGE* image = Paint(260, 60, [](int, int) { return 230; });
        GRX_DrawingSetFont(image, {.font = {.height = 32, .faceName = "DejaVu Sans Mono"}});
        GRX_DrawText(image, 10, 50, text);
        GRX_OCRCreateStructure(image);
        EXPECT_EQ(GRX_OCRParse(image), 0);
        return image;
    };
    const TempFolder folder;
    const std::string base = folder / "digits";
    GRX_IMAGE* lesson = parsed("0123456789");
    ASSERT_EQ(GRX_OCRGetNumChars(lesson, &error), 10);
    GRX_OCR_LIBRARY* library = GRX_OCRCreateNewCharacterLibrary(&error);
    for (int n = 0; n < 10; ++n)
        GRX_OCRAddCharacterToCharacterLibrary(
            library, '0' + n, Keep(GRX_OCRGetCharImage(lesson, n, nullptr, nullptr, &error)),
            &error);
    // Index 1 is the digit 1, so the saved library knows nine digits, and 90X8127 is read with
    // question marks for X and 1. Unknown characters are counted from 1 and places from 0, so the
    // second unknown one is at place 4.
    GRX_OCRRemoveCharacterFromCharacterLibrary(library, 1);
    EXPECT_EQ(GRX_OCRSaveCharacterLibraryToFile(library, base.c_str()), 0);
    GRX_OCRDestroyCharacterLibrary(library);

    library = GRX_OCRLoadCharacterLibraryFromFile(base.c_str(), &error);
    GRX_IMAGE* label = parsed("90X8127");
    char text[16];
    EXPECT_EQ(GRX_OCRCarryOutCalculations(label, library), 0);
    GRX_OCRGetResultsString(text, label, library);
    GRX_OCRDestroyCharacterLibrary(library);
    EXPECT_STREQ(text, "90?8?27");
    EXPECT_EQ(GRX_OCRGetUnknownCharPos(label, 2, &error), 4);
    // On a blank picture the parse itself fails with 174; it does not succeed with zero
    // characters.
    GRX_WhiteOutImage(label);
    EXPECT_EQ(GRX_OCRParse(label), 174);

    // The first number in the index is the count. 10001 is one more than a library holds, and 2 is
    // more than the one character listed; both give 31. A 77 as the second number gives 30. Each
    // time null is returned and no library has to be destroyed.
    for (const auto& [index, code] :
         {std::pair{"10001\n0\nA\n", 31}, {"2\n0\nA\n", 31}, {"1\n77\nA\n", 30}}) {
        folder.Write("digits.OCL", index);
        EXPECT_EQ(GRX_OCRLoadCharacterLibraryFromFile(base.c_str(), &error), nullptr);
        EXPECT_EQ(error, code) << index;
    }
}

// Each picture is sharp in one half and an even 128 in the other, so at each place the merge has
// to take the picture that has detail there. No column from 17 to 23 is tested, since at the seam
// the step to the even half has a gradient of its own.
TEST_F(Grx, StackingHalfBlurredPicturesGivesTheSharpOne) {
    GRX_IMAGE* sharp = Paint(40, 20, Noise);
    GRX_PERFECTFOCUS* stack = GRX_PerfectFocusCreateStructure(40, 20, &error);
    for (const bool left : {true, false})
        GRX_PerfectFocusLoadComponentImage(
            stack,
            Paint(40, 20, [&](int x, int y) { return (x < 20) == left ? Noise(x, y) : 128; }),
            &error);
    for (int algorithm = 1; algorithm <= 4; ++algorithm) {
        GRX_PerfectFocusSetAlgorithm(stack, algorithm);
        GRX_IMAGE* merged =
            Keep(GRX_PerfectFocusGetFullyFocusedImage(stack, GRX_GREEN, GRX_GAUSSIAN, &error));
        // Out to the picture's edge, where the gradient has no value of its own.
        for (const auto& [x, y] : {std::pair{3, 9},
                                   {10, 9},
                                   {16, 9},
                                   {24, 9},
                                   {36, 9},
                                   {0, 0},
                                   {0, 9},
                                   {39, 19},
                                   {39, 0},
                                   {10, 19},
                                   {30, 0}})
            EXPECT_EQ(Grey(merged, x, y), Grey(sharp, x, y))
                << algorithm << " at " << x << ", " << y;
    }
    GRX_PerfectFocusDestroyStructure(stack);
}

// A merge needs more than one picture, and one alone gives error 122. A picture with 11 rows
// instead of 10 is refused with -1 and not kept, so the count is 3 after the two that follow it.
TEST_F(Grx, AStackKeepsItsComponentsInOrderAndBlendsFlatOnesByTheirMean) {
    GRX_PERFECTFOCUS* stack = GRX_PerfectFocusCreateStructure(12, 10, &error);
    EXPECT_EQ(GRX_PerfectFocusGetAlgorithm(stack, &error), 3);
    GRX_PerfectFocusLoadComponentImage(stack, Paint(12, 10, [](int, int) { return 100; }), &error);
    GRX_PerfectFocusGetFullyFocusedImage(stack, GRX_GREEN, GRX_SOBEL, &error);
    EXPECT_EQ(error, 122);  // one component only
    EXPECT_EQ(GRX_PerfectFocusLoadComponentImage(stack, Paint(12, 11, Noise), &error), -1);
    EXPECT_EQ(error, 21);
    GRX_PerfectFocusLoadComponentImage(stack, Paint(12, 10, [](int, int) { return 55; }), &error);
    GRX_PerfectFocusLoadComponentImage(stack, Paint(12, 10, [](int, int) { return 31; }), &error);
    EXPECT_EQ(GRX_PerfectFocusGetNumberOfComponentImages(stack, &error), 3);
    EXPECT_EQ(Grey(Keep(GRX_PerfectFocusGetComponentImage(stack, 0, &error)), 4, 4), 100);
    EXPECT_EQ(GRX_PerfectFocusGetComponentImage(stack, 3, &error), nullptr);
    EXPECT_EQ(error, 15);
    // Nothing is sharp anywhere: (100 + 55 + 31) / 3 = 62, truncated.
    for (const int algorithm : {2, 3}) {
        GRX_PerfectFocusSetAlgorithm(stack, algorithm);
        GRX_IMAGE* merged =
            Keep(GRX_PerfectFocusGetFullyFocusedImage(stack, GRX_GREEN, GRX_SOBEL, &error));
        EXPECT_EQ(Grey(merged, 5, 5), 62) << algorithm;
        EXPECT_EQ(Grey(merged, 0, 9), 62) << algorithm;
    }
    // Unloading closes the gap: the picture of grey 55 moves from index 1 to 0. Two pictures are
    // left, so index 2 is out of range.
    EXPECT_EQ(GRX_PerfectFocusUnLoadComponentImage(stack, 0), 0);
    EXPECT_EQ(Grey(Keep(GRX_PerfectFocusGetComponentImage(stack, 0, &error)), 4, 4), 55);
    EXPECT_EQ(GRX_PerfectFocusUnLoadComponentImage(stack, 2), 15);
    EXPECT_EQ(GRX_PerfectFocusSetAlgorithm(stack, 5), 15);
    GRX_PerfectFocusDestroyStructure(stack);
}

// With equal pictures neither a choice nor a mean may change a grey, so a rounding loss or a
// border left unfilled would show as a difference. The same stack serves all four algorithms, as
// setting another one keeps its pictures.
TEST_F(Grx, StackingTwoEqualPicturesGivesThatPicture) {
    GRX_PERFECTFOCUS* stack = GRX_PerfectFocusCreateStructure(20, 16, &error);
    GRX_IMAGE* picture = Paint(20, 16, Noise);
    GRX_PerfectFocusLoadComponentImage(stack, picture, &error);
    GRX_PerfectFocusLoadComponentImage(stack, picture, &error);
    for (int algorithm = 1; algorithm <= 4; ++algorithm) {
        GRX_PerfectFocusSetAlgorithm(stack, algorithm);
        GRX_IMAGE* merged =
            Keep(GRX_PerfectFocusGetFullyFocusedImage(stack, GRX_GREEN, GRX_GAUSSIAN, &error));
        int differ = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 20; ++x)
                differ += Grey(merged, x, y) != Grey(picture, x, y);
        }
        EXPECT_EQ(differ, 0) << algorithm;
    }
    GRX_PerfectFocusDestroyStructure(stack);
}

TEST_F(Grx, AutofocusPointsTheWayOrPlacesThePeak) {
    GRX_IMAGE* image = Paint(8, 8, [](int, int y) { return y; });
    GRX_AutoFocusCreateStructure(image);
    EXPECT_NEAR(GRX_AutoFocusComputeMetric(image, &error), 36 * 8, 1e-3);
    int direction = 0;
    float peak = 0;
    // The three values lie on 1 + 0.5 d - d^2 with d = z - 1000, whose peak is at d = 0.25. The
    // exact 1000.25 shows that large positions cost no digits. The direction keeps its 0, as a
    // peak was placed.
    GRX_AutoFocus(image, 999, -0.5, 1000, 1, 1002, -2, &direction, &peak);
    EXPECT_EQ(std::pair(direction, peak), std::pair(0, 1000.25F));
    // Both outer values are above the middle one and the first is the higher, so the answer is
    // direction 2, towards the first position. Three equal values below have no peak and give
    // error 8.
    GRX_AutoFocus(image, 0, 3, 1, 1, 2, 2, &direction, &peak);
    EXPECT_EQ(direction, 2);
    EXPECT_EQ(GRX_AutoFocus(image, 0, 1, 1, 1, 2, 1, &direction, &peak), 8);
}

TEST_F(Grx, AutofocusReadsThreeSamplesAsTheWayToThePeakOrItsParabola) {
    GRX_IMAGE* image = Paint(8, 8, [](int, int) { return 140; });
    GRX_AutoFocusCreateStructure(image);
    EXPECT_EQ(GRX_AutoFocusComputeMetric(image, &error), 0);
    struct Case {
        float z1, m1, z2, m2, z3, m3;
        int code;
        int direction;  // -1: left as it was
        float peak;
    };
    for (const auto& [z1, m1, z2, m2, z3, m3, code, direction, peak] : {
             Case{0, 1, 1, 2, 2, 3, 0, 1, 0},             // still rising
             Case{0, 3, 1, 2, 2, 1, 0, 2, 0},             // falling
             Case{0, 3, 1, 1, 2, 2, 0, 2, 0},             // a valley, the first side higher
             Case{0, 2, 1, 1, 2, 3, 0, 1, 0},             // a valley, the last side higher
             Case{0, 1, 1, 3, 2, 1, 0, -1, 1},            // a peak in the middle
             Case{-1, -0.5F, 0, 1, 2, -2, 0, -1, 0.25F},  // m = 1 + 0.5 z - z^2
             Case{0, 1, 1, 2, 2, 2, 0, -1, 1.5F},         // m2 = m3 is neither rising nor a valley
             Case{0, 5, 1, 5, 2, 5, 8, -1, 0},            // no parabola through three equal values
             Case{0, 1, 0, 2, 2, 3, 15, -1, 7},           // positions not in order: nothing written
             Case{0, 1, 2, 2, 1, 3, 15, -1, 7},
         }) {
        SCOPED_TRACE(testing::Message() << z1 << " " << m1 << " " << z2 << " " << m2);
        // The start values -1 and 7 tell an untouched output from a written one. A direction comes
        // with a peak of 0, a placed peak leaves the direction alone, and positions out of order
        // leave both. The samples 1, 2, 2 lie on 1 + 1.5 z - 0.5 z^2, which peaks at 1.5.
        int found = -1;
        float at = 7;
        EXPECT_EQ(GRX_AutoFocus(image, z1, m1, z2, m2, z3, m3, &found, &at), code);
        EXPECT_EQ(found, direction);
        EXPECT_NEAR(at, peak, 1e-6);
    }
}

/// A copy of the state keeps its area and transformation when the source's are changed.
TEST_F(Grx, AlignmentTurnsAndShiftsTheSourceIntoRegisterAndACopyKeepsItsTransformation) {
    GRX_IMAGE* source = Paint(20, 20, Noise);
    GRX_IMAGE* copy = Paint(20, 20, Noise);
    GRX_IMAGE* aligned = Paint(20, 20, Noise);
    GRX_RTAlignmentCreateStructure(source);
    // The point pairs take (0, 0) to (10, 5) and (4, 0) to (10, 9), which is a quarter turn and a
    // shift: pixel (x, y) of the result reads (10 - y, 5 + x) of the source. For (3, 15) that is
    // column -5, outside the source, so it gets the fill grey 7.
    ASSERT_EQ(GRX_RTAlignmentComputeTransformationCoefficients(source, 0, 0, 10, 5, 4, 0, 10, 9),
              0);
    GRX_RTAlignmentApplyTransformation(aligned, source, 1, 0x070707, 1);
    // (3, 2) is looked up at (10 - 2, 5 + 3).
    EXPECT_EQ(Grey(aligned, 3, 2), Noise(8, 8));
    EXPECT_EQ(Grey(aligned, 3, 15), 7);

    // The region of columns 0 to 9 is set before the copy is made; afterwards the source gets the
    // identity and loses its region. Pixel (12, 2) would read (8, 17), which lies inside the
    // source, so the 7 found there comes from the copied region.
    GRX_RTAlignmentSetROI(source, 0, 19, 9, 0);
    ASSERT_EQ(GRX_RTAlignmentDuplicateStructure(copy, source), 0);
    GRX_RTAlignmentComputeTransformationCoefficients(source, 0, 0, 0, 0, 1, 0, 1, 0);
    GRX_RTAlignmentClearROI(source);
    GRX_IMAGE* fromCopy = Paint(20, 20, [](int, int) { return 200; });
    ASSERT_EQ(GRX_RTAlignmentApplyTransformation(fromCopy, copy, 1, 0x070707, 1), 0);
    EXPECT_EQ(Grey(fromCopy, 3, 2), Noise(8, 8));
    EXPECT_EQ(Grey(fromCopy, 3, 15), 7);
    EXPECT_EQ(Grey(fromCopy, 12, 2), 7) << "outside the copied area nothing is looked up";
}

TEST_F(Grx, AlignmentBringsATurnedAndMovedPictureBackIntoRegister) {
    // A smooth picture, and the same turned 20 degrees about (30, 25) and moved by (6, -4).
    const auto smooth = [](double x, double y) {
        // The added 0.5 makes the later cast to int round to the nearest grey instead of cutting
        // off.
        return 128 + 60 * std::sin(x / 7) * std::cos(y / 9) + 0.5;
    };
    const double angle = 20 * std::numbers::pi / 180, c = std::cos(angle), s = std::sin(angle);
    const auto turned = [&](double x, double y) {  // where a reference point lies in the source
        return std::pair{30 + 6 + c * (x - 30) - s * (y - 25),
                         25 - 4 + s * (x - 30) + c * (y - 25)};
    };
    // The source shows at (u, v) what the reference shows at the point turned onto it.
    GRX_IMAGE* source = Paint(64, 56, [&](int u, int v) {
        // The inverse of turned: (36, 21) is where (30, 25) went, and the angle has the opposite
        // sign. Working back from each source pixel gives each one a value, where painting
        // forwards would leave gaps.
        const double x = 30 + c * (u - 36) + s * (v - 21), y = 25 - s * (u - 36) + c * (v - 21);
        return static_cast<int>(smooth(x, y));
    });
    GRX_IMAGE* aligned = Paint(64, 56, [](int, int) { return 0; });
    GRX_RTAlignmentCreateStructure(source);
    GRX_RTAlignmentSetROI(source, 15, 40, 45, 10);
    // Two pairs of points fix both the turn and the shift. They lie outside the region, which
    // limits what is written and not where reference points may be.
    const auto [u1, v1] = turned(12, 9);
    const auto [u2, v2] = turned(51, 40);
    ASSERT_EQ(
        GRX_RTAlignmentComputeTransformationCoefficients(source, 12, 9, u1, v1, 51, 40, u2, v2), 0);
    ASSERT_EQ(GRX_RTAlignmentApplyTransformation(aligned, source, 0, 0, 1), 0);
    int worst = 0;
    for (int y = 10; y <= 40; ++y) {
        for (int x = 15; x <= 45; ++x)
            worst = std::max(worst, std::abs(Grey(aligned, x, y) - static_cast<int>(smooth(x, y))));
    }
    // The source's own rounding and the interpolation's truncation.
    EXPECT_LE(worst, 2);
    EXPECT_EQ(Grey(aligned, 14, 25), 0);  // outside the ROI
    EXPECT_EQ(Grey(aligned, 46, 25), 0);

    // Two equal reference points give no transformation, and the last one stays.
    EXPECT_NE(GRX_RTAlignmentComputeTransformationCoefficients(source, 5, 5, 9, 9, 5, 5, 1, 2), 0);
    GRX_IMAGE* again = Paint(64, 56, [](int, int) { return 0; });
    GRX_RTAlignmentApplyTransformation(again, source, 0, 0, 1);
    EXPECT_EQ(Grey(again, 30, 25), Grey(aligned, 30, 25));
}

TEST_F(Grx, AlignmentLooksUpTheNearestOrInterpolatedSourcePixel) {
    // Greys run from 20 to 219, so neither the fill 9 nor the untouched 3 can be mistaken for a
    // source pixel.
    const auto pixel = [](int x, int y) { return (x * 7 + y * 13) % 200 + 20; };
    GRX_IMAGE* source = Paint(30, 20, pixel);
    GRX_RTAlignmentCreateStructure(source);
    const auto apply = [&](int fill, int interpolate) {
        GRX_IMAGE* out = Paint(30, 20, [](int, int) { return 3; });
        EXPECT_EQ(GRX_RTAlignmentApplyTransformation(out, source, fill, 0x090909, interpolate), 0);
        return out;
    };
    // At creation the identity: the ROI (here the whole picture) is copied.
    GRX_IMAGE* copy = apply(0, 0);
    for (const auto& [x, y] : {std::pair{0, 0}, {29, 19}, {12, 7}})
        EXPECT_EQ(Grey(copy, x, y), pixel(x, y));

    // 10 columns right and 5 rows up.
    GRX_RTAlignmentComputeTransformationCoefficients(source, 0, 0, 10, 5, 100, 0, 110, 5);
    GRX_IMAGE* moved = apply(1, 0);
    EXPECT_EQ(Grey(moved, 0, 0), pixel(10, 5));
    // This reads (29, 19), the last pixel of the source; one step further right or up falls
    // outside it.
    EXPECT_EQ(Grey(moved, 19, 14), pixel(29, 19));
    EXPECT_EQ(Grey(moved, 20, 14), 9);  // beyond the source: the fill colour
    EXPECT_EQ(Grey(moved, 19, 15), 9);
    // Interpolated, a source position on the outermost column or row keeps the destination's
    // value, here the 3 it had.
    GRX_IMAGE* inner = apply(0, 1);
    EXPECT_EQ(Grey(inner, 0, 0), pixel(10, 5));
    // Interpolation also needs the next column and row, so the last pixel written is the one that
    // reads (28, 18), one column and one row earlier than without it.
    EXPECT_EQ(Grey(inner, 18, 13), pixel(28, 18));
    EXPECT_EQ(Grey(inner, 19, 13), 3);
    EXPECT_EQ(Grey(inner, 18, 14), 3);

    // A quarter turn: (x, y) takes (-y, x), so only the bottom row finds a source pixel.
    GRX_RTAlignmentComputeTransformationCoefficients(source, 0, 0, 0, 0, 1, 0, 0, 1);
    GRX_IMAGE* turned = apply(0, 0);
    EXPECT_EQ(Grey(turned, 17, 0), pixel(0, 17));
    EXPECT_EQ(Grey(turned, 5, 1), 3);
    // Half a pixel between four: the bilinear mean of the four.
    GRX_RTAlignmentComputeTransformationCoefficients(source, 0, 0, 4.5F, 2.5F, 10, 0, 14.5F, 2.5F);
    GRX_IMAGE* between = apply(0, 1);
    EXPECT_EQ(Grey(between, 3, 4), (pixel(7, 6) + pixel(8, 6) + pixel(7, 7) + pixel(8, 7)) / 4);
}

}  // namespace
}  // namespace kep
