/*
 * Checks the picture filters on pictures small enough to work out by hand. Grey and Colours build
 * a picture from lists, a filter changes it in place and reports success, and GreysOf or ColoursOf
 * turns the result back into lists. A filter returns false and leaves the picture alone when a
 * parameter is out of range or the picture is empty. At the picture's edge the window filters
 * repeat the nearest pixel, and results outside the value range are held to its ends, which
 * several expected numbers depend on.
 */
#include "support/picture/picture_filters.h"
#include "support/picture/lead_image.h"
#include "tests/kit/platform/test_pictures.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace kep {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

using Rows = std::vector<std::vector<int>>;

/// A grey picture of 8 bits, rows from the top.
Picture Grey(const Rows& rows) {
    // The width comes from the first row, so there must be at least one and the others must be as
    // long: a longer one would write beyond the picture.
    Picture picture{{static_cast<int>(rows[0].size()), static_cast<int>(rows.size())}, 8};
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x)
            picture.SetColor(static_cast<int>(x), static_cast<int>(y),
                             Color::Grey(static_cast<std::uint8_t>(rows[y][x])));
    return picture;
}

Rows GreysOf(const Picture& picture) {
    Rows rows(static_cast<std::size_t>(picture.Height()));
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            rows[static_cast<std::size_t>(y)].push_back(picture.ColorAt(x, y).green);
    return rows;
}

/// A row of colours.
Picture Colours(std::vector<Color> colours) {
    Picture picture{{static_cast<int>(colours.size()), 1}, 24};
    for (std::size_t x = 0; x < colours.size(); ++x)
        picture.SetColor(static_cast<int>(x), 0, colours[x]);
    return picture;
}

std::vector<Color> ColoursOf(const Picture& picture) {
    std::vector<Color> colours;
    for (int x = 0; x < picture.Width(); ++x)
        colours.push_back(picture.ColorAt(x, 0));
    return colours;
}

const Rows kSquare{{10, 20, 30}, {40, 50, 60}, {70, 80, 250}};

TEST(PictureFilters, MedianAndAverageTakeTheWindowRoundEachPixelRepeatingTheEdges) {
    Picture median = Grey(kSquare);
    ASSERT_TRUE(MedianFilter(median, 3));
    // Top left: 10 10 20 / 10 10 20 / 40 40 50. Centre: all nine.
    EXPECT_EQ(GreysOf(median)[0][0], 20);
    // The outlier 250 does not move the median of the nine from 50, while it lifts the average
    // below to 610 / 9 = 67.8, rounded to 68.
    EXPECT_EQ(GreysOf(median)[1][1], 50);

    Picture average = Grey(kSquare);
    ASSERT_TRUE(AverageFilter(average, 3));
    EXPECT_EQ(GreysOf(average)[0][0], 23);  // 210 / 9
    EXPECT_EQ(GreysOf(average)[1][1], 68);  // 610 / 9

    // An even window reaches right and down: 50 60 / 80 250.
    Picture evenMedian = Grey(kSquare);
    Picture evenAverage = Grey(kSquare);
    ASSERT_TRUE(MedianFilter(evenMedian, 2));
    ASSERT_TRUE(AverageFilter(evenAverage, 2));
    // Of an even count the two middle values are averaged: 50 60 80 250 gives (60 + 80) / 2 = 70.
    // The plain average is 440 / 4 = 110.
    EXPECT_EQ(GreysOf(evenMedian)[1][1], 70);
    EXPECT_EQ(GreysOf(evenAverage)[1][1], 110);

    Picture same = Grey(kSquare);
    ASSERT_TRUE(MedianFilter(same, 1));
    EXPECT_EQ(GreysOf(same), kSquare);
}

/// One filter on the row 0, 64, 128, 200, 255.
struct LevelCase {
    const char* name;
    std::function<bool(Picture&)> filter;
    std::vector<int> expected;
};

TEST(PictureFilters, LevelChangesMapEachValueAlone) {
    // Brightness counts in percent of 255, so 10 adds 25.5: 64 gives 89.5, rounded to 90, and 255
    // stays. Contrast 50 widens the distance from mid-grey by half: 200 is 72 above 128 and ends
    // 108 above, at 236. Posterize 3 knows the levels 0, 128 and 255 and takes the nearest, so 64
    // just reaches 128. Solarize inverts from its threshold up, which makes 200 into 55, and at 0
    // inverts everything. Gamma 2 takes the square root of value / 255: 64 gives 127.7, rounded to
    // 128.
    const LevelCase cases[] = {
        {"brightness 10", [](Picture& p) { return Brightness(p, 10); }, {26, 90, 154, 226, 255}},
        {"brightness -100", [](Picture& p) { return Brightness(p, -100); }, {0, 0, 0, 0, 0}},
        {"contrast 50", [](Picture& p) { return Contrast(p, 50); }, {0, 32, 128, 236, 255}},
        {"contrast -100", [](Picture& p) { return Contrast(p, -100); }, {128, 128, 128, 128, 128}},
        {"posterize 2", [](Picture& p) { return PosterizeFilter(p, 2); }, {0, 0, 255, 255, 255}},
        {"posterize 3", [](Picture& p) { return PosterizeFilter(p, 3); }, {0, 128, 128, 255, 255}},
        {"solarize 128", [](Picture& p) { return Solarize(p, 128); }, {0, 64, 127, 55, 0}},
        {"solarize 0", [](Picture& p) { return Solarize(p, 0); }, {255, 191, 127, 55, 0}},
        {"gamma 2", [](Picture& p) { return GammaCorrect(p, 2); }, {0, 128, 181, 226, 255}},
        {"gamma 1", [](Picture& p) { return GammaCorrect(p, 1); }, {0, 64, 128, 200, 255}},
        {"intensity 60 to 130",
         [](Picture& p) { return IntensityDetect(p, 60, 130); },
         {0, 255, 255, 0, 0}},
        {"histogram equalized",
         [](Picture& p) { return HistoEqualize(p); },
         {0, 64, 128, 191, 255}},
    };
    for (const auto& [name, filter, expected] : cases) {
        SCOPED_TRACE(name);
        Picture picture = Grey({{0, 64, 128, 200, 255}});
        ASSERT_TRUE(filter(picture));
        EXPECT_THAT(GreysOf(picture)[0], ElementsAreArray(expected));
    }
}

TEST(PictureFilters, HistogramFiltersSpreadTheValuesThatThePictureHas) {
    // Of 10 10 20 30, half lie at or below 10: 10 starts at black, and 20 halfway up.
    Picture equalized = Grey({{10, 10, 20, 30}});
    // The running counts are 2, 3 and 4. Less the first they are 0, 1 and 2, spread over 255, so
    // 20 gets 127.5, rounded to 128.
    ASSERT_TRUE(HistoEqualize(equalized));
    EXPECT_THAT(GreysOf(equalized)[0], ElementsAre(0, 0, 128, 255));

    Picture stretched = Grey({{50, 100, 150, 200}});
    ASSERT_TRUE(HistoContrast(stretched, 0));
    EXPECT_THAT(GreysOf(stretched)[0], ElementsAre(0, 85, 170, 255));
    // A quarter cut off at each end leaves 100 to 150 to stretch.
    Picture cut = Grey({{50, 100, 150, 200}});
    ASSERT_TRUE(HistoContrast(cut, 25));
    EXPECT_THAT(GreysOf(cut)[0], ElementsAre(0, 0, 255, 255));

    // A single value has no spread to divide by, so it is kept and the filter still reports
    // success. std::function gives both filters one type for the braced list.
    const Rows flat{{90, 90}};
    for (const auto& filter :
         {std::function<bool(Picture&)>{HistoEqualize},
          std::function<bool(Picture&)>{[](Picture& p) { return HistoContrast(p, 0); }}}) {
        Picture picture = Grey(flat);
        ASSERT_TRUE(filter(picture));
        EXPECT_EQ(GreysOf(picture), flat);
    }
}

TEST(PictureFilters, NeighbourFiltersWeighTheNearestPixels) {
    const Rows spot{{50, 50, 50}, {50, 60, 50}, {50, 50, 50}};
    Picture sharp = Grey(spot);
    ASSERT_TRUE(Sharpen(sharp, 100));
    // 5 x 60 - 4 x 50 at the centre; the top middle loses the 10 that its lower neighbour has.
    EXPECT_EQ(GreysOf(sharp), (Rows{{50, 40, 50}, {40, 100, 40}, {50, 40, 50}}));
    Picture half = Grey(spot);
    ASSERT_TRUE(Sharpen(half, 50));
    EXPECT_EQ(GreysOf(half)[1][1], 80);
    // At 50 percent half the change applies: the centre goes from 60 towards 100 and stops at 80,
    // the top middle from 50 towards 40 and stops at 45.
    EXPECT_EQ(GreysOf(half)[0][1], 45);

    Picture tiles = Grey(kSquare);
    ASSERT_TRUE(Mosaic(tiles, 2));
    // Tiles at the right and bottom average only the pixels that exist: the full tile gives (10 +
    // 20 + 40 + 50) / 4 = 30, the right one (30 + 60) / 2 = 45, the lower one (70 + 80) / 2 = 75.
    EXPECT_EQ(GreysOf(tiles), (Rows{{30, 30, 45}, {30, 30, 45}, {75, 75, 250}}));

    // Against the right neighbour; the last pixel is its own neighbour.
    Picture raised = Grey({{10, 50, 50}});
    ASSERT_TRUE(Emboss(raised, 2, 0));
    // The difference is placed round 128: 10 - 50 + 128 = 88. Depth 1 doubles it below, to 128 -
    // 80 = 48.
    EXPECT_THAT(GreysOf(raised)[0], ElementsAre(88, 128, 128));
    Picture deeper = Grey({{10, 50, 50}});
    ASSERT_TRUE(Emboss(deeper, 2, 1));
    EXPECT_THAT(GreysOf(deeper)[0], ElementsAre(48, 128, 128));
    // Direction 0 compares with the pixel above. The top one has none and is its own neighbour,
    // and the lower gives 50 - 10 + 128 = 168.
    Picture upwards = Grey({{10}, {50}});
    ASSERT_TRUE(Emboss(upwards, 0, 0));
    EXPECT_EQ(GreysOf(upwards), (Rows{{128}, {168}}));
}

TEST(PictureFilters, SpatialKernelsAnswerEdgesOfTheirOwnDirection) {
    const Rows rightBright{{0, 0, 20}, {0, 0, 20}, {0, 0, 20}};
    const Rows middleLine{{0, 0, 0}, {30, 30, 30}, {0, 0, 0}};
    const Rows spot{{0, 0, 0}, {0, 10, 0}, {0, 0, 0}};
    // The edge in rightBright is 20 high. SobelVertical weighs the three rows 1, 2 and 1, which
    // gives 4 * 20 = 80, and PrewittVertical 1 each, which gives 60. The last column answers as
    // well, since its missing right neighbour repeats the 20 while its left is 0. GradientWest
    // looks the other way, and its negative answer is held to 0, as are the neighbours of the spot
    // under the Laplacians. LineHorizontal gives 2 * 3 * 30 = 180 on its line.
    const struct {
        SpatialKernel kernel;
        const Rows& picture;
        Rows expected;
    } cases[] = {
        {SpatialKernel::SobelVertical, rightBright, {{0, 80, 80}, {0, 80, 80}, {0, 80, 80}}},
        {SpatialKernel::SobelHorizontal, rightBright, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {SpatialKernel::PrewittVertical, rightBright, {{0, 60, 60}, {0, 60, 60}, {0, 60, 60}}},
        {SpatialKernel::GradientEast, rightBright, {{0, 60, 60}, {0, 60, 60}, {0, 60, 60}}},
        {SpatialKernel::GradientWest, rightBright, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {SpatialKernel::ShiftHorizontal, rightBright, {{0, 0, 20}, {0, 0, 20}, {0, 0, 20}}},
        {SpatialKernel::LineHorizontal, middleLine, {{0, 0, 0}, {180, 180, 180}, {0, 0, 0}}},
        {SpatialKernel::LineVertical, middleLine, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {SpatialKernel::Laplacian8, spot, {{0, 0, 0}, {0, 80, 0}, {0, 0, 0}}},
        {SpatialKernel::Laplacian4, spot, {{0, 0, 0}, {0, 40, 0}, {0, 0, 0}}},
        {SpatialKernel::LaplacianDiagonal, spot, {{0, 0, 0}, {0, 40, 0}, {0, 0, 0}}},
    };
    for (const auto& [kernel, picture, expected] : cases) {
        SCOPED_TRACE(static_cast<int>(kernel));
        Picture filtered = Grey(picture);
        ASSERT_TRUE(DoSpatialFilter(filtered, static_cast<int>(kernel)));
        EXPECT_EQ(GreysOf(filtered), expected);
    }
    // Every kernel finds no edge in an even picture.
    for (int kernel = 0; kernel < kSpatialKernels; ++kernel) {
        // Weights that add up to zero cancel out on even values, so 100 must give 0. Running over
        // the plain indices also covers kernels that the table above leaves out.
        Picture flat{{4, 4}, 8, 100};
        ASSERT_TRUE(DoSpatialFilter(flat, kernel));
        EXPECT_EQ(flat, (Picture{{4, 4}, 8, 0})) << kernel;
    }
}

TEST(PictureFilters, ColourChangesTurnAndFadeTheHueButLeaveGreyAlone) {
    Picture turned = Colours({kRed, {100, 100, 100}});
    ASSERT_TRUE(Hue(turned, 120));
    EXPECT_THAT(ColoursOf(turned), ElementsAre(kGreen, Color{100, 100, 100}));
    for (const auto& [degrees, colour] :
         {std::pair{-120, kBlue}, {60, Color{255, 255, 0}}, {360, kRed}}) {
        Picture picture = Colours({kRed});
        ASSERT_TRUE(Hue(picture, degrees));
        EXPECT_EQ(picture.ColorAt(0, 0), colour) << degrees;
    }

    Picture faded = Colours({kRed, {200, 100, 0}});
    ASSERT_TRUE(Saturation(faded, -100));
    // Saturation scales the distance from the mean of the channels. At -100 only the mean is left,
    // 255 / 3 = 85 for red. At 100 the distance doubles, so (110, 100, 90) becomes (120, 100, 80),
    // and 200 beside a mean of 100 would be 300, held to 255.
    EXPECT_THAT(ColoursOf(faded), ElementsAre(Color::Grey(85), Color::Grey(100)));
    Picture vivid = Colours({{200, 100, 0}, {110, 100, 90}});
    ASSERT_TRUE(Saturation(vivid, 100));
    EXPECT_THAT(ColoursOf(vivid), ElementsAre(Color{255, 100, 0}, Color{120, 100, 80}));

    Picture grey = Grey(kSquare);
    ASSERT_TRUE(Hue(grey, 90));
    ASSERT_TRUE(Saturation(grey, 100));
    EXPECT_EQ(GreysOf(grey), kSquare);
}

TEST(PictureFilters, EdgeEnhanceAddsTheEdgesToThePicture) {
    Picture picture = Grey({{0, 0, 0}, {0, 10, 0}, {0, 0, 0}});
    Picture edges = picture;
    ASSERT_TRUE(DoSpatialFilter(edges, 16));
    ASSERT_TRUE(Combine(picture, edges, kCombineAdd));
    EXPECT_EQ(GreysOf(picture), (Rows{{0, 0, 0}, {0, 90, 0}, {0, 0, 0}}));

    Picture sum = Grey({{100, 200}});
    ASSERT_TRUE(Combine(sum, Grey({{100, 100}}), kCombineAdd));
    EXPECT_THAT(GreysOf(sum)[0], ElementsAre(200, 255));
}

TEST(PictureFilters, ShearMovesEachRowOrColumnAndGrowsThePicture) {
    const Point corners[] = {{0, 0}, {2, 0}, {0, 2}, {2, 2}};
    constexpr Color kFill{0, 0, 90};
    // The angle is in hundredths of a degree: 4500 is 45 degrees, so neighbouring rows or columns
    // move one pixel apart and a side of 3 grows by 2. A positive angle pushes the top row right
    // or the right column down. The bare point (-1, -1) means that nothing is left to the fill.
    const struct {
        int angle;
        bool horizontal;
        Size size;
        Point moved[4];
        Point bare;  // left to the fill
    } cases[] = {
        {4500, true, {5, 3}, {{2, 0}, {4, 0}, {0, 2}, {2, 2}}, {0, 0}},
        {-4500, true, {5, 3}, {{0, 0}, {2, 0}, {2, 2}, {4, 2}}, {4, 0}},
        {4500, false, {3, 5}, {{0, 0}, {2, 2}, {0, 2}, {2, 4}}, {2, 0}},
        {0, true, {3, 3}, {{0, 0}, {2, 0}, {0, 2}, {2, 2}}, {-1, -1}},
    };
    for (const auto& [angle, horizontal, size, moved, bare] : cases) {
        for (int corner = 0; corner < 4; ++corner) {
            SCOPED_TRACE(testing::Message()
                         << angle << (horizontal ? " across " : " down ") << corner);
            Picture picture{{3, 3}, 24, 0};
            picture.SetColor(corners[corner].x, corners[corner].y, kWhite);
            ASSERT_TRUE(Shear(picture, angle, horizontal, kFill));
            EXPECT_EQ(picture.GetSize(), size);
            // The fill's channels reach at most 90, so above 250 only the one white corner is
            // found and its new place is beyond doubt.
            EXPECT_THAT(BrightPixels(picture, 250), ElementsAre(moved[corner]));
            if (bare.x >= 0) {
                EXPECT_EQ(picture.ColorAt(bare.x, bare.y), kFill);
            }
        }
    }
}

/// White, with a black bar three pixels thick that falls to the right by `degrees`.
Picture LeaningBar(double degrees) {
    // y grows downwards, so a positive slope falls to the right. The bar turns about (100, 50) and
    // spans x from 20 to 179, so 5 degrees shift its ends by 7 rows.
    Picture picture{{200, 100}, 24, 255};
    const double slope = std::tan(degrees * std::numbers::pi / 180);
    for (int x = 20; x < 180; ++x)
        for (int thickness = -1; thickness <= 1; ++thickness)
            picture.SetColor(x, static_cast<int>(std::lround(50 + (x - 100) * slope)) + thickness,
                             kBlack);
    return picture;
}

int DarkRows(const Picture& picture) {
    int top = picture.Height(), bottom = -1;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            if (picture.ColorAt(x, y).green < 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return bottom - top + 1;
}

TEST(PictureFilters, DeskewTurnsLeaningLinesLevel) {
    for (const double degrees : {5.0, -8.0}) {
        Picture picture = LeaningBar(degrees);
        ASSERT_GT(DarkRows(picture), 14);
        ASSERT_TRUE(Deskew(picture));
        EXPECT_EQ(picture.GetSize(), (Size{200, 100}));
        EXPECT_LE(DarkRows(picture), 5) << degrees;  // the bar and its rounded steps
        EXPECT_EQ(picture.ColorAt(0, 0), kWhite) << "filled with the background";
    }
    Picture level = LeaningBar(0);
    ASSERT_TRUE(Deskew(level));
    EXPECT_EQ(level, LeaningBar(0));
}

TEST(PictureFilters, NoiseStaysWithinItsAmountAndInTheChannelAsked) {
    Picture none{{8, 8}, 24, 128};
    ASSERT_TRUE(AddNoise(none, 0, 0));
    EXPECT_EQ(none, (Picture{{8, 8}, 24, 128}));

    Picture noisy{{8, 8}, 24, 128};
    ASSERT_TRUE(AddNoise(noisy, 10, 0));
    int changed = 0;
    for (const std::uint8_t byte : noisy.Bytes()) {
        // 10 percent of 255 is 25.5, so no byte may move by more than 26 after rounding.
        EXPECT_LE(std::abs(byte - 128), 26);
        changed += byte != 128;
    }
    EXPECT_GT(changed, 100);
    Picture again{{8, 8}, 24, 128};
    ASSERT_TRUE(AddNoise(again, 10, 0));
    // The noise repeats for equal input, so a second run gives the same picture.
    EXPECT_EQ(again, noisy);

    Picture red{{8, 8}, 24, 128};
    ASSERT_TRUE(AddNoise(red, 50, 1));
    bool redChanged = false;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const Color colour = red.ColorAt(x, y);
            redChanged |= colour.red != 128;
            EXPECT_EQ(colour.green, 128);
            EXPECT_EQ(colour.blue, 128);
        }
    }
    EXPECT_TRUE(redChanged);
}

/// A row of 16-bit grey values, low byte first.
Picture SixteenBitRow(const std::vector<int>& values) {
    Picture picture{{static_cast<int>(values.size()), 1}, 16};
    for (std::size_t x = 0; x < values.size(); ++x) {
        picture.Row(0)[2 * x] = static_cast<std::uint8_t>(values[x]);
        picture.Row(0)[2 * x + 1] = static_cast<std::uint8_t>(values[x] >> 8);
    }
    return picture;
}

TEST(PictureFilters, SixteenBitValuesAreChangedAtTheirFullRange) {
    Picture picture{{2, 1}, 16};
    const auto put = [&](int x, int value) {
        picture.Row(0)[static_cast<std::size_t>(2 * x)] = static_cast<std::uint8_t>(value);
        picture.Row(0)[static_cast<std::size_t>(2 * x + 1)] = static_cast<std::uint8_t>(value >> 8);
    };
    const auto get = [&](int x) {
        return picture.Row(0)[static_cast<std::size_t>(2 * x)] |
               picture.Row(0)[static_cast<std::size_t>(2 * x + 1)] << 8;
    };
    put(0, 0x4000);
    put(1, 0xC000);
    ASSERT_TRUE(Solarize(picture, 128));  // from 32896 up
    EXPECT_EQ(get(0), 0x4000);
    // 0xC000 is 49152, above the threshold of 128 * 257 = 32896, so it is inverted to 65535 -
    // 49152 = 16383. 0x4000 is 16384, below it, and stays.
    EXPECT_EQ(get(1), 0x3FFF);
    ASSERT_TRUE(Brightness(picture, 10));  // 6553.5 more
    EXPECT_EQ(get(0), 22938);
    EXPECT_EQ(get(1), 22937);

    Picture spike = SixteenBitRow({100, 60000, 200});
    ASSERT_TRUE(MedianFilter(spike, 3));
    EXPECT_THAT(std::vector<std::uint8_t>(spike.Bytes().begin(), spike.Bytes().end()),
                ElementsAre(100, 0, 200, 0, 200, 0));

    // An even window over levels far apart: 255 255 256 256 gives 256, 256 256 511 511 gives 384,
    // 511 511 65535 65535 gives 33023.
    Picture steps = SixteenBitRow({255, 256, 511, 65535});
    ASSERT_TRUE(MedianFilter(steps, 2));
    // Low byte first, 256 is 0 1, 384 is 128 1 and 33023 is 255 128. The last value is its own
    // neighbour and stays.
    EXPECT_THAT(std::vector<std::uint8_t>(steps.Bytes().begin(), steps.Bytes().end()),
                ElementsAre(0, 1, 128, 1, 255, 128, 255, 255));
}

TEST(PictureFilters, AParameterOutOfRangeChangesNothing) {
    // Each entry holds one argument that its filter must refuse. The others have to stay valid, or
    // the entry would no longer show which check refused it. Several lie one past a value accepted
    // above, such as Saturation at -101 beside -100 and Hue at 361 beside 360.
    const std::function<bool(Picture&)> refused[] = {
        [](Picture& p) { return MedianFilter(p, 0); },
        [](Picture& p) { return AverageFilter(p, 33); },
        [](Picture& p) { return PosterizeFilter(p, 1); },
        [](Picture& p) { return Sharpen(p, 101); },
        [](Picture& p) { return Brightness(p, -101); },
        [](Picture& p) { return Contrast(p, 101); },
        [](Picture& p) { return HistoContrast(p, 50); },
        [](Picture& p) { return Hue(p, 361); },
        [](Picture& p) { return Saturation(p, -101); },
        [](Picture& p) { return Mosaic(p, 0); },
        [](Picture& p) { return Solarize(p, 256); },
        [](Picture& p) { return GammaCorrect(p, 0.05); },
        [](Picture& p) { return Shear(p, 4501, true, kBlack); },
        [](Picture& p) { return AddNoise(p, 10, 4); },
        [](Picture& p) { return Emboss(p, 8, 0); },
        [](Picture& p) { return Emboss(p, 0, 11); },
        [](Picture& p) { return DoSpatialFilter(p, kSpatialKernels); },
        [](Picture& p) { return Combine(p, Grey({{1}}), kCombineAdd); },
        [](Picture& p) { return Combine(p, p, 0); },
        [](Picture& p) { return IntensityDetect(p, 100, 99); },
    };
    for (std::size_t i = 0; i < std::size(refused); ++i) {
        Picture picture = Grey(kSquare);
        EXPECT_FALSE(refused[i](picture)) << i;
        EXPECT_EQ(GreysOf(picture), kSquare) << i;
        Picture empty;
        EXPECT_FALSE(refused[i](empty)) << i;
    }

    CLeadImage image{Grey(kSquare)};
    // What Pin returns goes on showing the old picture while the image moves to the new one, so a
    // filter on the image must not write into a picture that is pinned.
    const auto before = image.Pin();
    EXPECT_FALSE(image.MedianFilter(0));
    EXPECT_EQ(image.Pin(), before);
    EXPECT_TRUE(image.MedianFilter(3));
    EXPECT_EQ(GreysOf(*before), kSquare) << "a copy taken before is not changed";
    EXPECT_FALSE(CLeadImage{}.HistoEqualize());
}

}  // namespace
}  // namespace kep
