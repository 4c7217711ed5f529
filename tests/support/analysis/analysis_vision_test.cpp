/*
 * Tests the picture analysis reached through a CDibImage: object counting, pattern matching,
 * character reading, focus stacking and light corrections. A test fills the image with a picture
 * it draws itself, starts an analysis with its Init call, sets it up, runs it and reads results by
 * index, so that expected values follow from the drawing. Settings such as the threshold come
 * after BlobAnalysisInit, which forgets them, whereas the region and area type outlast it. Object
 * counting gives rows from the top, while matching results and SetROI count them from the bottom.
 * The larger counting tests compare with a plain labelling written here or with other copies of
 * the same picture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "connected_set.h"
#include "grx/grx.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/surface.h"
#include "platform/threads/bands.h"
#include "support/picture/dib_image.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

// White shapes on black; rows count from the top.
Picture Shapes(Size size, const std::vector<Rect>& boxes, int bits = 24) {
    // Right and bottom are exclusive: the box {10, 5, 30, 15} paints 20 x 10 = 200 pixels, with
    // its last column at 29 and its last row at 14.
    Picture picture(size, bits, 0);
    for (const Rect& box : boxes) {
        for (int y = box.top; y < box.bottom; ++y) {
            for (int x = box.left; x < box.right; ++x)
                picture.SetColor(x, y, Color::Grey(255));
        }
    }
    return picture;
}

class AnalysisVision : public testing::Test {
protected:
    void Fill(Picture picture) { still.GetImage().SetPicture(std::move(picture)); }
    // Init has to come first, since it would forget a threshold set before it. A region or area
    // type set by the test stays in force, so tests set those before calling this. The band 128 to
    // 255 takes in the white shapes and leaves out the black ground.
    bool Count() {
        blobs.BlobAnalysisInit(0);
        blobs.BlobAnalysisSetThreshold(128, 255);
        return blobs.BlobAnalysisFindObjects(0);
    }

    CDibImage still;
    // Refers into the image above, which must therefore be declared first.
    CAnalysisVision& blobs = still.GetAnalysis();
};

// A colour row of 200 pixels fills its four-byte words; the others end in one to three spare bytes.
TEST_F(AnalysisVision, MeasuresDrawnShapesWithRowsFromTheTopWhateverTheRowLength) {
    // At three bytes a pixel the rows take 600, 603, 606 and 609 bytes, which leaves 0, 1, 2 and 3
    // bytes to the next multiple of four. Code that forgets the spare bytes would skew the shapes
    // in the last three.
    for (const int width : {200, 201, 202, 203}) {
        SCOPED_TRACE(width);
        // Near the top and off the centre, so that a flipped row would show.
        Fill(Shapes({width, 100}, {{10, 5, 30, 15}, {150, 60, 160, 90}}));
        ASSERT_TRUE(Count());
        ASSERT_EQ(blobs.BlobAnalysisObjectsFound(), 2);
        // The scan meets the lower shape first.
        double x = 0, y = 0;
        EXPECT_TRUE(blobs.BlobAnalysisObjectCentroid(0, x, y));
        // A centroid is the mean of pixel indexes, not of pixel edges: columns 150 to 159 give
        // 154.5 and rows 60 to 89 give 74.5.
        EXPECT_DOUBLE_EQ(x, 154.5);
        EXPECT_DOUBLE_EQ(y, 74.5);
        EXPECT_DOUBLE_EQ(blobs.BlobAnalysisObjectArea(0), 300);
        EXPECT_TRUE(blobs.BlobAnalysisObjectCentroid(1, x, y));
        EXPECT_DOUBLE_EQ(x, 19.5);
        EXPECT_DOUBLE_EQ(y, 9.5);
        EXPECT_DOUBLE_EQ(blobs.BlobAnalysisObjectArea(1), 200);
        EXPECT_DOUBLE_EQ(blobs.BlobAnalysisObjectXAxisProjection(1), 20);
        EXPECT_DOUBLE_EQ(blobs.BlobAnalysisObjectYAxisProjection(1), 10);
        // The diameter of a circle of the same area: 2 * sqrt(200 / pi) = 15.958.
        EXPECT_NEAR(blobs.BlobAnalysisObjectEquivalentDiameter(1), 15.958, 1e-3);
        // An index outside the found objects is answered with false or 0, on either side of the
        // range.
        EXPECT_FALSE(blobs.BlobAnalysisObjectCentroid(2, x, y));
        EXPECT_EQ(blobs.BlobAnalysisObjectArea(-1), 0);
    }
}

TEST_F(AnalysisVision, ReadsGreyPicturesAlike) {
    Fill(Shapes({64, 48}, {{10, 5, 20, 10}}, 8));
    ASSERT_TRUE(Count());
    ASSERT_EQ(blobs.BlobAnalysisObjectsFound(), 1);
    EXPECT_DOUBLE_EQ(blobs.BlobAnalysisObjectArea(0), 50);
}

TEST_F(AnalysisVision, RenumbersTheObjectsThatPassFromZero) {
    // Areas 4, 100 and 400 from the bottom; the window keeps the last two, the top border drops
    // the one touching it.
    Fill(Shapes({100, 100}, {{5, 90, 7, 92}, {40, 50, 50, 60}, {60, 0, 80, 20}}));
    blobs.BlobAnalysisInit(0);
    blobs.BlobAnalysisSetThreshold(128, 255);
    blobs.BlobAnalysisSetBinZize(50, 1000);
    ASSERT_TRUE(blobs.BlobAnalysisFindObjects(0));
    ASSERT_EQ(blobs.BlobAnalysisObjectsFound(), 2);
    EXPECT_EQ(blobs.BlobAnalysisObjectArea(0), 100);
    EXPECT_EQ(blobs.BlobAnalysisObjectArea(1), 400);
    EXPECT_EQ(blobs.BlobAnalysisMinimumArea(), 100);
    EXPECT_EQ(blobs.BlobAnalysisMaximumArea(), 400);
    double minimum = 0, maximum = 0;
    blobs.BlobAnalysisGetBinSize(minimum, maximum);
    EXPECT_EQ(minimum, 50);
    EXPECT_EQ(maximum, 1000);

    // Any nonzero flag counts as set, and the third one stands for the top border. There is no
    // Init in between, so the size window still applies and the object of area 4 stays out.
    blobs.BlobAnalysisSetBorderObjectFlags(0, 0, 5, 0);
    ASSERT_TRUE(blobs.BlobAnalysisFindObjects(0));
    ASSERT_EQ(blobs.BlobAnalysisObjectsFound(), 1);
    EXPECT_EQ(blobs.BlobAnalysisObjectArea(0), 100);
}

TEST_F(AnalysisVision, AnalysesOnlyTheRegionOrItsInscribedCircle) {
    // One shape inside the circle of the region, one in its corner, one outside the region.
    Fill(Shapes({100, 100}, {{45, 45, 55, 55}, {11, 11, 14, 14}, {90, 90, 95, 95}}));
    blobs.BlobAnalysisSetROI({10, 10, 90, 90});
    ASSERT_TRUE(Count());
    EXPECT_EQ(blobs.BlobAnalysisObjectsFound(), 2);
    // Area type 2 is the circle inscribed in the region, here centred on (50, 50) with a radius of
    // 40. The nearest pixel centre of the corner shape, (13.5, 13.5), is about 51.6 away, so that
    // shape drops out. Both region and type hold although Count calls Init again.
    blobs.BlobAnalysisSetAreaType(2);
    ASSERT_TRUE(Count());
    ASSERT_EQ(blobs.BlobAnalysisObjectsFound(), 1);
    EXPECT_EQ(blobs.BlobAnalysisObjectArea(0), 100);
}

TEST_F(AnalysisVision, DrawingChangesOnlyWhatIsShown) {
    Fill(Shapes({60, 40}, {{10, 10, 20, 20}}));
    // A copy taken before any drawing, to compare with what is restored later.
    const Picture plain = still.GetImage().GetPicture();
    ASSERT_TRUE(Count());
    ASSERT_TRUE(blobs.BlobAnalysisDrawAll());
    EXPECT_NE(still.GetImage().GetPicture(), plain);
    EXPECT_EQ(still.GetImage().GetPicture().ColorAt(15, 15), (Color{0, 255, 0}));
    EXPECT_EQ(still.GetImage().GetPicture().ColorAt(10, 15), (Color{255, 0, 0}));
    // The red outline has no green, so a count of the drawn picture would find less.
    ASSERT_TRUE(Count());
    EXPECT_EQ(blobs.BlobAnalysisObjectArea(0), 100);
    blobs.BlobAnalysisRestoreImage();
    EXPECT_EQ(still.GetImage().GetPicture(), plain);
}

// What drawing `shown` of `boxes` leaves in `plain` counted within `region`: each box's outline
// red, its inside green, where the region's rim is inside too.
Picture Drawn(const Picture& plain, const std::vector<Rect>& boxes, const Rect& region) {
    Picture drawn = plain;
    // Pixels on the region's rim are never red, even where the region cuts a box. For the region
    // {10, 10, 90, 90} the box {5, 30, 20, 40} is cut to columns 10 to 19: column 10 lies on the
    // rim and stays green, while column 19 is red. A bar one pixel wide away from the rim is all
    // outline and so all red.
    const Rect inner{region.left + 1, region.top + 1, region.right - 1, region.bottom - 1};
    for (const Rect& box : boxes) {
        const Rect cut = box.Intersected(region);
        for (int y = cut.top; y < cut.bottom; ++y) {
            for (int x = cut.left; x < cut.right; ++x) {
                const bool edge =
                    x == cut.left || y == cut.top || x == cut.right - 1 || y == cut.bottom - 1;
                drawn.SetColor(
                    x, y, edge && inner.Contains({x, y}) ? Color{255, 0, 0} : Color{0, 255, 0});
            }
        }
    }
    return drawn;
}

TEST_F(AnalysisVision, DrawsEachObjectShownAndNothingElse) {
    // One box cut by the region, one outside it, and a one-pixel-wide bar.
    const std::vector<Rect> boxes = {
        {5, 30, 20, 40}, {40, 20, 70, 25}, {30, 60, 31, 80}, {92, 2, 97, 8}};
    const Rect region{10, 10, 90, 90};
    for (const int bits : {24, 8}) {
        SCOPED_TRACE(bits);
        const Picture plain = Shapes({100, 100}, boxes, bits);
        Fill(plain);
        blobs.BlobAnalysisSetROI(region);
        ASSERT_TRUE(Count());
        // The fourth box starts at column 92, beyond the region's last column 89.
        ASSERT_EQ(blobs.BlobAnalysisObjectsFound(), 3);
        ASSERT_TRUE(blobs.BlobAnalysisDrawAll());
        EXPECT_EQ(still.GetImage().GetPicture(),
                  Drawn(plain, {boxes[0], boxes[1], boxes[2]}, region));
        // A single one after all of them shows that one alone.
        int bar = -1;
        // Finds the bar by its centroid rather than by an assumed number. It fills column 30
        // alone, so its mean is exactly 30; the other two objects have means of 14.5 and 54.5.
        for (int n = 0; n < 3; ++n) {
            double x = 0, y = 0;
            blobs.BlobAnalysisObjectCentroid(n, x, y);
            bar = x == 30 ? n : bar;
        }
        ASSERT_GE(bar, 0);
        ASSERT_TRUE(blobs.BlobAnalysisDrawSingle(bar));
        EXPECT_EQ(still.GetImage().GetPicture(), Drawn(plain, {boxes[2]}, region));
        // A region moved since the count bounds the drawing; the objects are those of the count.
        const Rect moved{15, 22, 45, 70};
        blobs.BlobAnalysisSetROI(moved);
        ASSERT_TRUE(blobs.BlobAnalysisDrawAll());
        // Outlines are worked out for the region of the count and then clipped to the moved one.
        // Calling Drawn with the moved region instead would cut the boxes anew and leave a green
        // rim where the drawing keeps the old colours.
        const Picture all = Drawn(plain, {boxes[0], boxes[1], boxes[2]}, region);
        Picture clipped = plain;
        for (int y = moved.top; y < moved.bottom; ++y) {
            for (int x = moved.left; x < moved.right; ++x)
                clipped.SetColor(x, y, all.ColorAt(x, y));
        }
        EXPECT_EQ(still.GetImage().GetPicture(), clipped);
        blobs.BlobAnalysisRestoreImage();
        EXPECT_EQ(still.GetImage().GetPicture(), plain);
        blobs.BlobAnalysisSetROI(region);
    }
}

// A scene that takes every turn of the labelling: a ring, two squares meeting at a corner only, an
// arch whose legs join high up, a staircase one pixel wide, a box holed by greys just above the
// band, a single pixel, and shapes cut by the picture's edges. Greens vary within and about the
// band [128, 250], and red and blue say the opposite of green.
Picture Scene(int bits) {
    constexpr Size kSize{160, 120};
    const auto inside = [](int x, int y) -> int {  // the green, or -1 for the ground
        const auto ring = std::hypot(x - 40, y - 40);
        // Greens from 140 to 249, varying inside the band, so that the object must not be split by
        // its own shading.
        if (ring <= 15 && ring > 6)
            return 140 + (x * 7 + y * 3) % 110;
        // Pixels (79, 29) and (80, 30) touch diagonally, so the two squares are one object only
        // under 8-connection. Their green of 128 is the lowest value in the band.
        if ((x >= 70 && x < 80 && y >= 20 && y < 30) || (x >= 80 && x < 90 && y >= 30 && y < 40))
            return 128;
        // A scan from the bottom meets the two legs as separate runs from row 89 up and must join
        // them at row 64. The green of 250 is the highest value in the band.
        if ((y >= 60 && y < 65 && x >= 20 && x < 50) ||
            (y >= 65 && y < 90 && ((x >= 20 && x < 26) || (x >= 44 && x < 50))))
            return 250;
        // Thirty-one pixels linked by corners alone, from (100, 60) to (130, 90).
        if (x >= 100 && x <= 130 && y == 60 + (x - 100))
            return 200;
        // Columns 61, 70, 79 and 88 get 251 in rows 98 to 106, one above the band, which makes
        // four slits of nine pixels inside the box. The remainder of a negative multiple is 0 too,
        // so column 61, where x - 70 is -9, belongs to them.
        if (x >= 60 && x < 90 && y >= 95 && y < 110)
            return (x - 70) % 9 == 0 && y > 97 && y < 107 ? 251 : 180 + x % 50;
        if (x == 120 && y == 10)
            return 255 - 5;
        // The disc around (150, 110) runs past the right and bottom edges, and the small box fills
        // the top left corner.
        if (std::hypot(x - 150, y - 110) <= 14 || (x < 10 && y < 6))
            return 129 + (x + y) % 100;
        return -1;
    };
    Picture picture(kSize, bits, 0);
    for (int y = 0; y < kSize.height; ++y) {
        for (int x = 0; x < kSize.width; ++x) {
            const int object = inside(x, y);
            // The ground has greens from 38 to 127, ending just below the band. Red and blue are
            // the complement, so a count that looked at either of them, or at a mean of the three,
            // would find other shapes.
            const auto green = static_cast<std::uint8_t>(object >= 0 ? object : 127 - (x * y) % 90);
            const auto other = static_cast<std::uint8_t>(255 - green);
            picture.SetColor(x, y, bits == 24 ? Color{other, green, other} : Color::Grey(green));
        }
    }
    return picture;
}

struct Found {
    double x, y, area, width, height;
    // Compares the numbers exactly, so a caller whose two sides are computed in different ways has
    // to round them first.
    friend bool operator==(const Found&, const Found&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Found& f) {
        return out << "(" << f.x << ", " << f.y << ") area " << f.area << " " << f.width << " x "
                   << f.height;
    }
};

// One way of counting the scene. The number of perimeters is also the number of objects expected,
// in the order in which a scan from the bottom row meets them.
struct CountCase {
    const char* name;
    int bits;
    Rect region;  // empty: the whole picture
    int areaType = 1;
    bool rightBorder = false;
    double binMinimum = 0;
    /// Each object's outline in pixel widths, taken as the count gives it: the outline rule has its
    /// own test, and its diagonals are not worked out again here.
    std::vector<float> perimeters;
};

TEST_F(AnalysisVision, ACountFindsMeasuresAndDrawsWhatAPlainLabellingOfTheBandFinds) {
    constexpr int kLow = 128, kHigh = 250;
    // The whole scene gives eight objects. In the third case the disc reaches column 151, the
    // region's last, and is dropped, and the single pixel is below the minimum of 2, which leaves
    // six. In the last case the circle around (85, 60) has a radius of 60: the disc, the corner
    // box and the single pixel, 60.9 away, lie outside it, which leaves five.
    const CountCase cases[] = {
        {.name = "colour, whole",
         .bits = 24,
         .perimeters = {49.3137093F, 165.313705F, 106.426407F, 169.414215F, 159.597977F,
                        79.4142151F, 4, 14}},
        {.name = "grey, whole",
         .bits = 8,
         .perimeters = {49.3137093F, 165.313705F, 106.426407F, 169.414215F, 159.597977F,
                        79.4142151F, 4, 14}},
        {.name = "region cut, right side dropped, single pixels too small",
         .bits = 24,
         .region = {5, 3, 152, 115},
         .rightBorder = true,
         .binMinimum = 2,
         .perimeters = {165.313705F, 106.426407F, 169.414215F, 159.597977F, 79.4142151F, 6}},
        {.name = "inscribed circle",
         .bits = 24,
         .region = {25, 0, 145, 120},
         .areaType = 2,
         .perimeters = {165.313705F, 106.426407F, 102.560661F, 156.183762F, 79.4142151F}},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture plain = Scene(c.bits);
        Fill(plain);
        const Rect whole{0, 0, plain.Width(), plain.Height()};
        const Rect region = c.region.IsEmpty() ? whole : c.region;

        // Independently: the band's pixels, their 8-connected sets met by a scan from the
        // bottom row, the filters, and what drawing them makes.
        const double radius = std::min(region.Width(), region.Height()) / 2.0;
        const auto inBand = [&](int x, int y) {
            if (!region.Contains({x, y}))
                return false;
            // A pixel belongs to the circle if its centre, half a pixel in from its corner, is no
            // farther away than the radius.
            if (c.areaType == 2 &&
                std::hypot(x + 0.5 - (region.left + region.Width() / 2.0),
                           y + 0.5 - (region.top + region.Height() / 2.0)) > radius)
                return false;
            const int green = plain.ColorAt(x, y).green;
            return kLow <= green && green <= kHigh;
        };
        // -1 marks a pixel not yet taken and 0 one that belongs to an object already met.
        std::vector<int> label(static_cast<std::size_t>(plain.Width()) * plain.Height(), -1);
        const auto at = [&](int x, int y) -> int& {
            return label[static_cast<std::size_t>(y) * plain.Width() + x];
        };
        std::vector<Found> expected;
        Picture drawn = plain;
        const Rect inner{region.left + 1, region.top + 1, region.right - 1, region.bottom - 1};
        // The order of this scan, bottom row first and left to right, sets the order of the
        // expected objects. It has to match the library's numbering, because the lists are
        // compared element by element.
        for (int y = plain.Height() - 1; y >= 0; --y) {
            for (int x = 0; x < plain.Width(); ++x) {
                if (!inBand(x, y) || at(x, y) >= 0)
                    continue;
                at(x, y) = 0;
                // The test marks a pixel as it admits it, so none can enter a set twice. The seed
                // is marked beforehand for the same reason.
                const std::vector<Point> pixels = ConnectedSet({x, y}, [&](Point q) {
                    if (!inBand(q.x, q.y) || at(q.x, q.y) >= 0)
                        return false;
                    at(q.x, q.y) = 0;
                    return true;
                });
                double sumX = 0, sumY = 0;
                int left = plain.Width(), right = -1, top = plain.Height(), bottom = -1;
                bool dropped = false;
                for (const Point& p : pixels) {
                    sumX += p.x, sumY += p.y;
                    left = std::min(left, p.x), right = std::max(right, p.x);
                    top = std::min(top, p.y), bottom = std::max(bottom, p.y);
                    dropped |= c.rightBorder && p.x == region.right - 1;
                }
                const auto area = static_cast<double>(pixels.size());
                // The pixels of a dropped object keep their marks; otherwise the scan would start
                // the same object again at its next pixel.
                if (dropped || area < c.binMinimum)
                    continue;
                expected.push_back({sumX / area, sumY / area, area,
                                    static_cast<double>(right - left + 1),
                                    static_cast<double>(bottom - top + 1)});
                for (const Point& p : pixels) {
                    // An outline pixel has one of its four direct neighbours out of the band,
                    // although diagonal neighbours do connect an object. Leaving the region counts
                    // as leaving the band, so pixels along the rim would qualify, but the inner
                    // rectangle keeps them green.
                    const bool edge = !inBand(p.x - 1, p.y) || !inBand(p.x + 1, p.y) ||
                                      !inBand(p.x, p.y - 1) || !inBand(p.x, p.y + 1);
                    drawn.SetColor(p.x, p.y,
                                   edge && inner.Contains(p) ? Color{255, 0, 0} : Color{0, 255, 0});
                }
            }
        }
        // Checks the reference labelling itself before the library is compared with it.
        ASSERT_EQ(expected.size(), c.perimeters.size());

        blobs.BlobAnalysisSetROI(c.region);
        blobs.BlobAnalysisSetAreaType(c.areaType);
        blobs.BlobAnalysisInit(0);
        blobs.BlobAnalysisSetBorderObjectFlags(0, c.rightBorder ? 1 : 0, 0, 0);
        ASSERT_TRUE(blobs.BlobAnalysisSetThreshold(kLow, kHigh));
        if (c.binMinimum > 0)
            blobs.BlobAnalysisSetBinZize(c.binMinimum, 1e6);
        blobs.BlobAnalysisRestoreImage();
        ASSERT_TRUE(blobs.BlobAnalysisFindObjects(0));
        std::vector<Found> found;
        std::vector<float> perimeters;
        for (int n = 0; n < blobs.BlobAnalysisObjectsFound(); ++n) {
            Found f{};
            blobs.BlobAnalysisObjectCentroid(n, f.x, f.y);
            // Both sides are rounded to a thousandth, here and below, so that sums taken in a
            // different order do not fail the exact comparison. Areas and extents are whole
            // numbers and need no rounding.
            f.x = std::round(f.x * 1e3) / 1e3, f.y = std::round(f.y * 1e3) / 1e3;
            f.area = blobs.BlobAnalysisObjectArea(n);
            f.width = blobs.BlobAnalysisObjectXAxisProjection(n);
            f.height = blobs.BlobAnalysisObjectYAxisProjection(n);
            found.push_back(f);
            perimeters.push_back(static_cast<float>(blobs.BlobAnalysisObjectPerimeter(n)));
        }
        for (Found& e : expected)
            e.x = std::round(e.x * 1e3) / 1e3, e.y = std::round(e.y * 1e3) / 1e3;
        EXPECT_EQ(found, expected);
        EXPECT_EQ(perimeters, c.perimeters);
        ASSERT_TRUE(blobs.BlobAnalysisDrawAll());
        EXPECT_TRUE(still.GetImage().GetPicture() == drawn);
        blobs.BlobAnalysisRestoreImage();
        EXPECT_TRUE(still.GetImage().GetPicture() == plain);
        blobs.BlobAnalysisSetROI({});
        blobs.BlobAnalysisSetAreaType(1);
    }
}

// What a count finds and what drawing it makes.
struct Counted {
    std::vector<Found> found;
    std::vector<float> perimeters;
    Picture drawn;
    Picture drawnOne;  ///< the middle object alone
};

class CountedAlike : public AnalysisVision {
protected:
    // Runs one count on the given picture and collects its measures and both drawings. It also
    // checks that counting leaves the picture alone and that restoring brings it back after a
    // drawing. A count that fails is recorded as a test failure and returns an empty result,
    // because a function that returns a value cannot use ASSERT.
    Counted CountAndDraw(const Picture& plain, const Rect& region, int areaType,
                         std::pair<int, int> band) {
        Fill(plain);
        blobs.BlobAnalysisSetROI(region);
        blobs.BlobAnalysisSetAreaType(areaType);
        blobs.BlobAnalysisInit(0);
        EXPECT_TRUE(blobs.BlobAnalysisSetThreshold(band.first, band.second));
        Counted counted;
        if (!blobs.BlobAnalysisFindObjects(0)) {
            ADD_FAILURE() << "no count";
            return counted;
        }
        EXPECT_TRUE(still.GetImage().GetPicture() == plain) << "the count wrote to the picture";
        for (int n = 0; n < blobs.BlobAnalysisObjectsFound(); ++n) {
            Found f{};
            blobs.BlobAnalysisObjectCentroid(n, f.x, f.y);
            f.area = blobs.BlobAnalysisObjectArea(n);
            f.width = blobs.BlobAnalysisObjectXAxisProjection(n);
            f.height = blobs.BlobAnalysisObjectYAxisProjection(n);
            counted.found.push_back(f);
            counted.perimeters.push_back(static_cast<float>(blobs.BlobAnalysisObjectPerimeter(n)));
        }
        // Drawing reports false when there is nothing to draw, so a count without objects is a
        // valid case here.
        EXPECT_EQ(blobs.BlobAnalysisDrawAll(), !counted.found.empty());
        counted.drawn = still.GetImage().GetPicture();
        blobs.BlobAnalysisRestoreImage();
        EXPECT_TRUE(still.GetImage().GetPicture() == plain) << "drawing wrote to the picture";
        // With five objects this is number 2. With none it is 0, which is then out of range, and
        // DrawSingle must refuse it.
        const auto middle = static_cast<int>(counted.found.size() / 2);
        EXPECT_EQ(blobs.BlobAnalysisDrawSingle(middle), !counted.found.empty());
        counted.drawnOne = still.GetImage().GetPicture();
        blobs.BlobAnalysisRestoreImage();
        return counted;
    }

    /// A colour picture, whose rows need no spare bytes, counts and draws as it does with a spare
    /// column beside it and as grey, in the region, its inscribed circle or the whole picture,
    /// whatever an earlier count of another picture left behind.
    void ExpectCountedAlike(const Picture& colour, std::pair<int, int> band) {
        // Rows of 24 bits have no spare bytes only if the width is a multiple of four.
        ASSERT_EQ(colour.Width() % 4, 0);
        const Rect whole = Rect::Of(colour.GetSize());
        // For a picture of 160 x 120 this is {20, 17, 140, 100}, away from every edge.
        const Rect inset{colour.Width() / 8, colour.Height() / 7, colour.Width() * 7 / 8,
                         colour.Height() * 5 / 6};
        // One black column more gives the rows a spare byte each, so the same pixels lie at other
        // addresses.
        Picture padded({colour.Width() + 1, colour.Height()}, 24, 0);
        padded.Paste(colour.View(), {0, 0});
        Picture inverse = colour;
        for (std::uint8_t& byte : inverse.Bytes())
            byte = static_cast<std::uint8_t>(255 - byte);
        const struct {
            const char* name;
            Rect region;
            int areaType;
        } areas[] = {{"whole", {}, 0}, {"region", inset, 1}, {"circle", inset, 2}};
        for (const auto& area : areas) {
            SCOPED_TRACE(area.name);
            // The image the library was last given holds the inverse.
            CountAndDraw(inverse, area.region, 2, band);
            const Counted here = CountAndDraw(colour, area.region, area.areaType, band);
            // The padded picture needs the region spelled out even for the whole picture. Its
            // extra column is black, which lies in the band {0, 90} and would otherwise be counted
            // as well.
            const Rect within = area.region.IsEmpty() ? whole : area.region;
            const Counted copied = CountAndDraw(padded, within, area.areaType, band);
            EXPECT_EQ(here.found, copied.found);
            EXPECT_EQ(here.perimeters, copied.perimeters);
            // Pasting into a picture of the original size cuts off the extra column, so the two
            // drawings can be compared.
            Picture cut(colour.GetSize(), 24);
            cut.Paste(copied.drawn.View(), {0, 0});
            EXPECT_TRUE(here.drawn == cut);
            cut.Paste(copied.drawnOne.View(), {0, 0});
            EXPECT_TRUE(here.drawnOne == cut);
            for (const int bits : {8, 16}) {
                SCOPED_TRACE(bits);
                const Counted grey =
                    CountAndDraw(Picture(colour.View(), bits), area.region, area.areaType, band);
                EXPECT_EQ(here.found, grey.found);
                EXPECT_EQ(here.perimeters, grey.perimeters);
                // The colour drawing is converted to the grey depth before comparing, since red
                // and green marks cannot be kept as colours in a grey picture.
                EXPECT_TRUE(Picture(here.drawn.View(), bits) == grey.drawn);
                EXPECT_TRUE(Picture(here.drawnOne.View(), bits) == grey.drawnOne);
            }
        }
    }
};

TEST_F(CountedAlike, AColourPictureCountsWhereItLiesAsItsCopiesDo) {
    ExpectCountedAlike(Scene(24), {128, 250});
    // This band selects parts of the ground instead of the shapes, whose greens are all 128 or
    // more. The ground's pattern breaks into far more irregular objects.
    ExpectCountedAlike(Scene(24), {0, 90});
}

TEST_F(AnalysisVision, ObjectsAPixelApartAreDrawnAlikeOnEveryCoreAndOnOne) {
    // Rows of boxes of uneven sizes, each one background pixel from its neighbours, so that
    // every outline runs beside another object's.
    std::vector<Rect> boxes;
    // A fixed seed gives the same boxes in each run.
    std::mt19937 random{7};
    for (int top = 1; top < 118;) {
        const int height = 1 + static_cast<int>(random() % 5);
        for (int left = 1; left < 155;) {
            const int width = 1 + static_cast<int>(random() % 6);
            // Clamping to 159 and 119 keeps the last column and row dark. With the first box at 1
            // on both axes, no box touches the region's rim, so every outline is drawn red in
            // full.
            boxes.push_back({left, top, std::min(left + width, 159), std::min(top + height, 119)});
            left += width + 1;
        }
        top += height + 1;
    }
    const Rect region{0, 0, 160, 120};
    for (const int bits : {24, 8}) {
        SCOPED_TRACE(bits);
        const Picture plain = Shapes({160, 120}, boxes, bits);
        Fill(plain);
        ASSERT_TRUE(Count());
        ASSERT_EQ(blobs.BlobAnalysisObjectsFound(), static_cast<int>(boxes.size()));
        ASSERT_TRUE(blobs.BlobAnalysisDrawAll());
        const Picture shared = still.GetImage().GetPicture();
        blobs.BlobAnalysisRestoreImage();
        {
            // Holds for this inner scope only, so the first drawing may be shared among threads
            // and this one runs on a single thread.
            const SerialBands one;
            ASSERT_TRUE(blobs.BlobAnalysisDrawAll());
        }
        EXPECT_EQ(shared, still.GetImage().GetPicture());
        // Two equal drawings could still be wrong in the same way, so the result is also checked
        // against the plain one.
        EXPECT_EQ(shared, Drawn(plain, boxes, region));
        blobs.BlobAnalysisRestoreImage();
    }
}

TEST_F(AnalysisVision, RestoringNeverBringsBackAnOlderFrame) {
    Fill(Shapes({60, 40}, {{10, 10, 20, 20}}));
    ASSERT_TRUE(Count());
    ASSERT_TRUE(blobs.BlobAnalysisDrawAll());
    const Picture refilled = Shapes({60, 40}, {{30, 5, 40, 15}});
    auto bytes = still.GetImage().AccessBitmap();
    // Overwrites the shown drawing with a new frame of the same size and depth. The pixels saved
    // before the drawing are now out of date, and restoring must leave the new frame in place.
    std::ranges::copy(refilled.Bytes(), bytes.begin());
    blobs.BlobAnalysisRestoreImage();
    EXPECT_EQ(still.GetImage().GetPicture(), refilled);
    ASSERT_TRUE(Count());
    double x = 0, y = 0;
    blobs.BlobAnalysisObjectCentroid(0, x, y);
    EXPECT_DOUBLE_EQ(x, 34.5);
}

// A frame the camera still holds, and a drawing that a report keeps, stay as they were whatever is
// drawn or written over the picture shown after them.
TEST_F(AnalysisVision, NeitherTheFrameDrawnOverNorAKeptDrawingIsWrittenInto) {
    const Picture plain = Shapes({60, 40}, {{10, 10, 20, 20}, {30, 5, 40, 15}});
    still.GetImage().SharePicture(std::make_shared<const Picture>(plain));
    const std::shared_ptr<const Picture> frame = still.GetImage().Pin();
    ASSERT_TRUE(Count());
    ASSERT_TRUE(blobs.BlobAnalysisDrawAll());
    const std::shared_ptr<const Picture> kept = still.GetImage().Pin();
    // A copy of the pixels, since comparing the kept picture with itself would not show a later
    // write into it.
    const Picture drawn = *kept;
    blobs.BlobAnalysisRestoreImage();
    EXPECT_EQ(still.GetImage().GetPicture(), plain);

    ASSERT_TRUE(Count());
    ASSERT_TRUE(blobs.BlobAnalysisDrawSingle(1));
    EXPECT_EQ(*kept, drawn);
    blobs.BlobAnalysisRestoreImage();
    // Writes through the image's own buffer while the frame and the kept drawing are still held
    // elsewhere; both must keep their pixels.
    std::ranges::fill(still.GetImage().AccessBitmap(), 7);
    EXPECT_EQ(*frame, plain);
    EXPECT_EQ(*kept, drawn);
}

TEST_F(AnalysisVision, EmptyPictureFindsNothing) {
    // Without a picture the count fails; with a black one it succeeds and finds nothing. Callers
    // have to tell these two apart.
    EXPECT_FALSE(Count());
    EXPECT_EQ(blobs.BlobAnalysisObjectsFound(), 0);
    Fill(Picture({50, 50}, 24, 0));
    EXPECT_TRUE(Count());
    EXPECT_EQ(blobs.BlobAnalysisObjectsFound(), 0);
}

void Paint(Picture& picture, const Rect& box, Color colour) {
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x)
            picture.SetColor(x, y, colour);
    }
}

TEST_F(AnalysisVision, TheFilterSmoothsAwayLoosePixelsAndTheBackgroundIsChecked) {
    Picture picture = Shapes({60, 40}, {{10, 10, 20, 20}});
    // Three single white pixels, which count as objects of their own until a filter removes them:
    // 1 + 3 = 4.
    for (const auto& [x, y] : {std::pair{40, 5}, {50, 30}, {5, 35}})
        picture.SetColor(x, y, Color::Grey(255));
    Fill(picture);
    ASSERT_TRUE(Count());
    EXPECT_EQ(blobs.BlobAnalysisObjectsFound(), 4);
    for (const int filter : {1, 2, 3, 4}) {
        blobs.BlobAnalysisInit(0);
        blobs.BlobAnalysisSetThreshold(128, 255);
        // Setting 1 picks the filter. It is set after Init in each round, because Init would
        // forget it.
        blobs.BlobAnalysisSetSetting(1, filter);
        ASSERT_TRUE(blobs.BlobAnalysisFindObjects(0)) << filter;
        ASSERT_EQ(blobs.BlobAnalysisObjectsFound(), 1) << filter;
        // The square stays; only its corners round off.
        EXPECT_GE(blobs.BlobAnalysisObjectArea(0), 84) << filter;
        EXPECT_LE(blobs.BlobAnalysisObjectArea(0), 100) << filter;
    }

    // The background is dark: half the region lies below 128.
    const struct {
        int background;
        // About 2300 of the 2400 pixels are dark. Value 1 accepts that and 2 refuses the count,
        // while 0 and the unknown value 7 check nothing that would fail here.
        bool found;
    } checks[] = {{0, true}, {1, true}, {2, false}, {7, true}};
    for (const auto& check : checks) {
        blobs.BlobAnalysisInit(0);
        blobs.BlobAnalysisSetThreshold(128, 255);
        blobs.BlobAnalysisSetSetting(0, check.background);
        EXPECT_EQ(blobs.BlobAnalysisFindObjects(0), check.found) << check.background;
    }
    // Init forgets the settings.
    EXPECT_TRUE(Count());
}

TEST_F(AnalysisVision, ADynamicBandFollowsTheBrightnessOfThePicture) {
    // A grey square of 150 on 100; in a picture 40 brighter, the fixed band misses the square.
    Picture picture(Size{80, 60}, 24, 0);
    Paint(picture, {0, 0, 80, 60}, Color::Grey(140));
    Paint(picture, {20, 20, 40, 40}, Color::Grey(190));
    Fill(picture);
    // Gives the area if exactly one object is found and 0 otherwise, so several fragments cannot
    // pass for the square or the background.
    const auto found = [&](int type, int extra) {
        blobs.BlobAnalysisInit(0);
        EXPECT_TRUE(blobs.BlobAnalysisSetThreshold(130, 170, extra));
        blobs.BlobAnalysisSetSetting(2, type);
        EXPECT_TRUE(blobs.BlobAnalysisFindObjects(0));
        return blobs.BlobAnalysisObjectsFound() == 1 ? blobs.BlobAnalysisObjectArea(0) : 0.0;
    };
    // The mean grey is 140 + 50 / 12; the normal brightness that the extra threshold names is 40
    // lower.
    const int normal = static_cast<int>(std::lround(140 + 50.0 / 12 - 40));
    EXPECT_EQ(found(0, normal), 80 * 60 - 400) << "fixed: the background";
    // The difference of 40 moves the band from 130 to 170 up to 170 to 210, which holds the
    // square's 190 and no longer the background's 140.
    EXPECT_EQ(found(1, normal), 400) << "moved by the difference";
    EXPECT_EQ(found(1, 0), 80 * 60 - 400) << "no extra threshold: fixed";
    // Scaled by 144 / 104: 180 to 235.
    EXPECT_EQ(found(2, normal), 400) << "scaled by the ratio";
}

TEST_F(AnalysisVision, DetectionFindsColouredDarkAndLocallyBrightObjects) {
    // Grey 120, above the band, with a red spot of the same green, a dark square of 20 x 20 and a
    // dark dot of 3 x 3.
    Picture picture(Size{100, 80}, 24, 0);
    Paint(picture, {0, 0, 100, 80}, Color::Grey(120));
    Paint(picture, {10, 10, 20, 20}, {200, 120, 120});
    Paint(picture, {50, 10, 70, 30}, Color::Grey(10));
    Paint(picture, {85, 65, 88, 68}, Color::Grey(10));
    Fill(picture);
    // Returns the areas in ascending order, so the comparisons do not depend on the order in which
    // objects are found.
    const auto detect = [&](int mode, int limit, double keep) {
        blobs.BlobAnalysisInit(1);
        blobs.BlobAnalysisSetThreshold(100, 110);
        blobs.BlobAnalysisSetRGB(limit, limit, limit);
        blobs.BlobAnalysisSetParameter(1, keep);
        EXPECT_TRUE(blobs.BlobAnalysisDetectObjects(mode));
        std::vector<double> areas;
        for (int n = 0; n < blobs.BlobAnalysisObjectsFound(); ++n)
            areas.push_back(blobs.BlobAnalysisObjectArea(n));
        std::ranges::sort(areas);
        return areas;
    };
    // A limit of 0 switches the colour comparison off rather than making it strictest; the red
    // spot would exceed any real limit below 80.
    EXPECT_EQ(detect(1, 0, 0), std::vector<double>{});
    EXPECT_EQ(detect(1, 15, 0), std::vector<double>{100}) << "red - green is 80";
    EXPECT_EQ(detect(1, 90, 0), std::vector<double>{}) << "within every limit";
    // Mode 3 adds dark objects to the coloured ones. The dot has an area of 9 but is dropped at 5
    // and kept at 3, so the parameter is compared with its width of 3 and not with its area.
    EXPECT_EQ(detect(3, 15, 5), (std::vector<double>{100, 400})) << "the dot is too small";
    EXPECT_EQ(detect(3, 15, 3), (std::vector<double>{9, 100, 400}));

    // Light that grows across the picture hides a spot 30 brighter than where it stands.
    Picture ramp(Size{120, 60}, 24, 0);
    // Greys run from 60 at the left to 179 at the right and pass the threshold of 140 at column
    // 80. The spot has 180 to 184 where the ramp has 150 to 154, so with a fixed threshold it
    // merges into the bright side.
    for (int x = 0; x < 120; ++x)
        Paint(ramp, {x, 0, x + 1, 60}, Color::Grey(static_cast<std::uint8_t>(60 + x)));
    for (int x = 90; x < 95; ++x)
        Paint(ramp, {x, 30, x + 1, 35}, Color::Grey(static_cast<std::uint8_t>(90 + x)));
    Fill(ramp);
    const auto bright = [&](int mode) {
        blobs.BlobAnalysisInit(1);
        blobs.BlobAnalysisSetThreshold(140, 255);
        // The bright side covers 40 x 60 = 2400 pixels, far above this maximum of 100, and takes
        // the merged spot with it. Mode 5 compares with the surroundings and finds the spot alone.
        blobs.BlobAnalysisSetBinZize(1, 100);
        EXPECT_TRUE(blobs.BlobAnalysisDetectObjects(mode));
        return blobs.BlobAnalysisObjectsFound();
    };
    EXPECT_EQ(bright(1), 0) << "the bright side is one large object";
    EXPECT_EQ(bright(5), 1);
    double x = 0, y = 0;
    blobs.BlobAnalysisObjectCentroid(0, x, y);
    EXPECT_NEAR(x, 92.5, 0.5);
    EXPECT_NEAR(y, 32.5, 0.5);
}

TEST_F(AnalysisVision, TheRatioDropsObjectsThatFillLittleOfTheirRectangle) {
    Picture picture = Shapes({60, 60}, {{5, 5, 15, 15}});
    for (int n = 0; n < 30; ++n)
        picture.SetColor(25 + n, 25 + n, Color::Grey(255));  // 30 pixels across 900
    Fill(picture);
    // The diagonal fills 30 / 900 = 0.033 of its rectangle, so 0.02 keeps it and 0.05 drops it.
    // The square fills its rectangle completely. Zero and a negative ratio filter nothing.
    for (const auto& [ratio, found] : {std::pair{0.0, 2}, {0.02, 2}, {0.05, 1}, {-1.0, 2}}) {
        blobs.BlobAnalysisInit(1);
        blobs.BlobAnalysisSetThreshold(128, 255);
        blobs.BlobAnalysisSetParameter(2, ratio);
        ASSERT_TRUE(blobs.BlobAnalysisDetectObjects(1));
        EXPECT_EQ(blobs.BlobAnalysisObjectsFound(), found) << ratio;
        if (found == 1) {
            EXPECT_EQ(blobs.BlobAnalysisObjectArea(0), 100);
        }
    }
}

// The unsigned factors make the sum and the product wrap around without overflow, and the shift
// keeps the top eight bits, a grey from 0 to 255. The value depends on the coordinates alone, so a
// texture drawn again is the same pixel for pixel, which the tests below rely on.
int Noise(int x, int y) {
    return (x * x * 31U + y * y * 17U + x * y * 7U + x * 13U) * 2654435761U >> 24;
}

Picture Texture(Size size) {
    Picture picture(size, 24, 0);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x)
            picture.SetColor(x, y, Color::Grey(static_cast<std::uint8_t>(Noise(x, y))));
    }
    return picture;
}

CDib Pattern(const CLeadImage& picture, const Rect& area) {
    CLeadImage cut;
    // A failed step is recorded but does not stop the function, which has to return a pattern in
    // any case.
    EXPECT_TRUE(cut.Cut(picture, area));
    CDib dib;
    EXPECT_TRUE(dib.CreateFromBitmap(cut.GetPicture().View()));
    return dib;
}

TEST_F(AnalysisVision, CorrelationFindsACutOutCentreWithRowsFromTheBottom) {
    // The cut-out covers columns 62 to 77 and rows 22 to 37. Its centre is taken as the corner
    // plus half the size, 62 + 8 = 70 and 22 + 8 = 30.
    Fill(Texture({160, 120}));
    // Centred on column 70 and row 30 from the top.
    const CDib pattern = Pattern(still.GetImage(), Rect::At({62, 22}, {16, 16}));
    ASSERT_TRUE(blobs.NGCPMatchingInit(0));
    ASSERT_TRUE(blobs.NGCPMatchingSetPattern(&pattern));
    ASSERT_TRUE(blobs.NGCPMatchingProcess(0));
    const int best = blobs.NGCPMatchingHighestScoreMatchNumber();
    ASSERT_GE(best, 0);
    double x = 0, y = 0;
    ASSERT_TRUE(blobs.NGCPMatchingGetCoordinate(best, x, y));
    EXPECT_DOUBLE_EQ(x, 70);
    EXPECT_DOUBLE_EQ(y, 120 - 30);
    EXPECT_NEAR(blobs.NGCPMatchingGetScore(best), 1, 1e-4);
    // Matches are numbered from zero, so their number is the first index that must be refused.
    EXPECT_FALSE(blobs.NGCPMatchingGetCoordinate(blobs.NGCPMatchingGetNumberOfMatches(), x, y));

    // A region that leaves the pattern out finds nothing; the region counts rows from the bottom.
    blobs.SetROI(0, 119, 159, 60);
    EXPECT_TRUE(blobs.NGCPMatchingProcess(0));
    blobs.SetROI(0, 59, 159, 0);
    EXPECT_FALSE(blobs.NGCPMatchingProcess(0));
    EXPECT_EQ(blobs.NGCPMatchingGetNumberOfMatches(), 0);
    EXPECT_EQ(blobs.NGCPMatchingHighestScoreMatchNumber(), -1);
}

TEST_F(AnalysisVision, CorrelationFindsNothingInABlankPicture) {
    Fill(Texture({160, 120}));
    // Has to be cut before the next Fill replaces the texture.
    const CDib pattern = Pattern(still.GetImage(), Rect::At({40, 40}, {16, 16}));
    Fill(Picture({160, 120}, 24, 128));
    ASSERT_TRUE(blobs.NGCPMatchingInit(0));
    ASSERT_TRUE(blobs.NGCPMatchingSetPattern(&pattern));
    EXPECT_FALSE(blobs.NGCPMatchingProcess(0));
    EXPECT_EQ(blobs.NGCPMatchingGetNumberOfMatches(), 0);
    blobs.NGCPMatchingClose();
    EXPECT_FALSE(blobs.NGCPMatchingProcess(0));
}

/// A bracket with a hole and soft edges around (0, 0), turned counter-clockwise; y upwards.
std::uint8_t Bracket(double x, double y, double degrees) {
    const double angle = degrees * std::numbers::pi / 180;
    // Turns the point back by the angle into the bracket's own frame, so that the shape below can
    // be described unturned.
    const double u = x * std::cos(angle) + y * std::sin(angle);
    const double v = y * std::cos(angle) - x * std::sin(angle);
    // Negative inside the shape, zero on its edge and positive outside. The terms are a plate of
    // 60 x 40, the quadrant beyond u = 5 and v = 2 cut away to leave an L, and a hole of radius 7
    // around (-14, -4). The largest term decides, so a point must satisfy all of them.
    const double outside = std::max({std::abs(u) - 30, std::abs(v) - 20, std::min(u - 5, v - 2),
                                     7 - std::hypot(u + 14, v + 4)});
    // Grey falls from 210 to 30 over the two pixels around the edge and is 120 on it, as at u =
    // 30, v = 0. Edges thus carry a position finer than a pixel, also when turned.
    return static_cast<std::uint8_t>(std::clamp(120 - 90 * outside, 30.0, 210.0));
}

/// Rows from the top.
Picture Brackets(Size size, double cx, double row, double degrees) {
    Picture picture(size, 24, 0);
    for (int y = 0; y < size.height; ++y) {
        // Subtracting y from the row turns the picture's downward rows into the upward axis that
        // Bracket expects.
        for (int x = 0; x < size.width; ++x)
            picture.SetColor(x, y, Color::Grey(Bracket(x - cx, row - y, degrees)));
    }
    return picture;
}

TEST_F(AnalysisVision, EdgeSearchFindsATurnedCutOutToAPixel) {
    // The cut-out's centre, column 121 and row 58 from the top, is pixel (40, 30) of the pattern
    // counted from the bottom: picture row 57, about which the part turns.
    Fill(Brackets({200, 150}, 121, 57, 0));
    const CDib pattern = Pattern(still.GetImage(), Rect::At({81, 28}, {80, 60}));
    for (const int degrees : {0, 30, 45, 60, 85}) {
        Fill(Brackets({200, 150}, 121, 57, degrees));
        ASSERT_TRUE(blobs.FBPMatchingInit(0));
        ASSERT_TRUE(blobs.FBPMatchingSetPattern(&pattern));
        // A step of 5 degrees reaches each of the tested angles exactly, which is why the
        // orientation can be held to 0.01.
        ASSERT_TRUE(blobs.FBPMatchingSetAngleRange(0, 90, 5));
        ASSERT_TRUE(blobs.FBPMatchingProcess(0)) << degrees;
        double x = 0, y = 0;
        EXPECT_TRUE(blobs.FBPMatchingGetCoordinate(x, y));
        EXPECT_NEAR(x, 121, 1) << degrees;
        EXPECT_NEAR(y, 150 - 58, 1) << degrees;
        EXPECT_NEAR(blobs.FBPMatchingGetOrientation(), degrees, 0.01);
        blobs.FBPMatchingClose();
    }
    Fill(Picture({200, 150}, 24, 128));
    ASSERT_TRUE(blobs.FBPMatchingInit(0));
    ASSERT_TRUE(blobs.FBPMatchingSetPattern(&pattern));
    EXPECT_FALSE(blobs.FBPMatchingProcess(0));
    // Starts from 1 to show that a refused call still writes, setting the coordinate to 0.
    double x = 1, y = 1;
    EXPECT_FALSE(blobs.FBPMatchingGetCoordinate(x, y));
    EXPECT_EQ(x, 0);
}

TEST_F(AnalysisVision, TheAngleRangeOutlastsInitAndCloseLeavesOnlyTheUnturnedPattern) {
    Fill(Brackets({200, 150}, 121, 57, 0));
    const CDib pattern = Pattern(still.GetImage(), Rect::At({81, 28}, {80, 60}));
    Fill(Brackets({200, 150}, 121, 57, 30));
    // Runs one search from Init to Close. The angle is read before Close, which ends the search,
    // and -1 stands for not found, as it lies outside the range of 0 to 90.
    const auto search = [&] {
        const bool prepared = blobs.FBPMatchingInit(0) && blobs.FBPMatchingSetPattern(&pattern);
        const bool found = prepared && blobs.FBPMatchingProcess(0);
        const double angle = blobs.FBPMatchingGetOrientation();
        blobs.FBPMatchingClose();
        return found ? angle : -1.0;
    };
    ASSERT_TRUE(blobs.FBPMatchingSetAngleRange(0, 90, 5));
    EXPECT_NEAR(search(), 30, 0.01) << "set before Init";
    // The first search ended with Close, which dropped the angle range, and the Init of this one
    // does not bring it back.
    EXPECT_EQ(search(), -1.0) << "the turned part is not searched for after Close";
    Fill(Brackets({200, 150}, 121, 57, 0));
    EXPECT_NEAR(search(), 0, 0.01);
}

}  // namespace
}  // namespace kep

namespace kep {
namespace {

Picture Line(std::string_view text) {
    // Dark text on a light ground, on a fixed 300 x 80 that the reading tests repeat in their
    // regions and buffers.
    Surface surface({300, 80}, Color::Grey(235));
    Canvas canvas(surface);
    canvas.SetFont({.family = "DejaVu Sans Mono", .height = 32});
    canvas.SetTextColor(Color::Grey(20));
    canvas.Text({20, 20}, text);
    return surface.ToPicture();
}

/// The line as a camera shows it: the lens blurs it with a bell curve of one pixel and the sensor
/// adds noise of three grey levels.
Picture ThroughACamera(const Picture& sharp) {
    const int width = sharp.GetSize().width;
    const int height = sharp.GetSize().height;
    std::vector<double> weights;
    for (int d = -3; d <= 3; ++d)
        weights.push_back(std::exp(-0.5 * d * d));
    // Blurs along one direction, given by (dx, dy). A bell curve can be applied across and then
    // down with the same result as in one step, at 7 + 7 samples a pixel instead of 49. Samples
    // beyond the edge repeat the edge pixel, and dividing by the total keeps a flat area at its
    // level.
    const auto blurred = [&](int x, int y, int dx, int dy, const auto& grey) {
        double sum = 0.0;
        double total = 0.0;
        for (int d = -3; d <= 3; ++d) {
            const int u = std::clamp(x + d * dx, 0, width - 1);
            const int v = std::clamp(y + d * dy, 0, height - 1);
            sum += weights[d + 3] * grey(u, v);
            total += weights[d + 3];
        }
        return sum / total;
    };
    // Keeps the first pass unrounded, so that rounding happens once, after the second pass and the
    // noise.
    std::vector<double> across(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            across[y * width + x] =
                blurred(x, y, 1, 0, [&](int u, int v) { return sharp.ColorAt(u, v).green; });
    }
    std::mt19937 sensor{7};
    std::normal_distribution<double> noise{0.0, 3.0};
    Picture seen = sharp;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double grey =
                blurred(x, y, 0, 1, [&](int u, int v) { return across[v * width + u]; });
            // The noise can push a grey past either end, so it is clamped before it becomes an
            // integer.
            seen.SetColor(x, y,
                          Color::Grey(static_cast<int>(
                              std::clamp(std::round(grey + noise(sensor)), 0.0, 255.0))));
        }
    }
    return seen;
}

TEST_F(AnalysisVision, ReadsALineThroughTheBlurAndNoiseOfACamera) {
    const TempInstallation installation;
    Fill(ThroughACamera(Line("LOT4821B")));
    ASSERT_TRUE(blobs.OCRInit(0));
    std::string text;
    ASSERT_TRUE(blobs.OCRProcess(0, 0, 0, text));
    EXPECT_EQ(text, "LOT4821B");
    blobs.OCRClose();
}

TEST_F(AnalysisVision, ReadsALineByTheDefaultOrTheInstallationsLibrary) {
    TempInstallation installation;
    std::string text = "old";
    EXPECT_FALSE(blobs.OCRProcess(0, 0, 0, text)) << "not started";
    // A failed reading clears the caller's text, so an old result is not mistaken for a new one.
    EXPECT_EQ(text, "");

    Fill(Line("K3x07Z"));
    ASSERT_TRUE(blobs.OCRInit(0));
    ASSERT_TRUE(blobs.OCRProcess(0, 0, 0, text));
    // A character that the library does not know becomes a question mark and keeps its place in
    // the line.
    EXPECT_EQ(text, "K3?07Z") << "the default knows no small letters";

    // An installation that teaches its own: here only the digits, and an x.
    int error = 0;
    // A path without a library gives the default one, with 36 characters, instead of failing. The
    // caller owns the result and destroys it below.
    GRX_OCR_LIBRARY* defaults =
        CAnalysisVision::ReadCharacterLibrary((installation / "none").string(), error);
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(GRX_OCRGetNumCharactersInCharacterLibrary(defaults, &error), 36);
    const std::string base = (installation->SettingsFolder() / "Characters").string();
    // Keeps ids 0 to 9, the digits. Counting down leaves the ids still to be removed valid even if
    // later characters move up after a removal.
    for (int id = 35; id >= 10; --id)
        GRX_OCRRemoveCharacterFromCharacterLibrary(defaults, id);
    Fill(Line("x"));
    GRX_IMAGE* taught = nullptr;
    {
        GRX_IMAGE* image = GRX_CreateImageBuffer(300, 80, &error);
        const Picture& picture = still.GetImage().GetPicture();
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 300; ++x)
                GRX_SetPixelColor(image, x, 79 - y, 0x010101 * picture.ColorAt(x, y).green);
        }
        GRX_OCRCreateStructure(image);
        ASSERT_EQ(GRX_OCRParse(image), 0);
        // Makes sure that the character taken at index 0 is the whole x and not a fragment of it.
        ASSERT_EQ(GRX_OCRGetNumChars(image, &error), 1);
        // A buffer of its own, still needed after the source image is destroyed, and released once
        // it has been added to the library.
        taught = GRX_OCRGetCharImage(image, 0, nullptr, nullptr, &error);
        GRX_DestroyImageBuffer(image);
    }
    GRX_OCRAddCharacterToCharacterLibrary(defaults, 'x', taught, &error);
    GRX_DestroyImageBuffer(taught);
    ASSERT_EQ(GRX_OCRSaveCharacterLibraryToFile(defaults, base.c_str()), 0);
    GRX_OCRDestroyCharacterLibrary(defaults);

    Fill(Line("K3x07Z"));
    // Init reads the installation's library again, now the saved one. K and Z turn into question
    // marks, while x is known.
    ASSERT_TRUE(blobs.OCRInit(0));
    ASSERT_TRUE(blobs.OCRProcess(0, 0, 0, text));
    EXPECT_EQ(text, "?3x07?");
    // Only the region is read, and an empty one reads nothing.
    blobs.SetROI(0, 79, 60, 0);
    ASSERT_TRUE(blobs.OCRProcess(0, 0, 0, text));
    EXPECT_EQ(text, "?3");
    Fill(Picture({300, 80}, 24, 255));
    EXPECT_FALSE(blobs.OCRProcess(0, 0, 0, text));
    EXPECT_EQ(text, "");
    blobs.OCRClose();
    EXPECT_FALSE(blobs.OCRProcess(0, 0, 0, text));

    // A damaged index is refused, not replaced by the default.
    installation.Write("Settings/Characters.OCL", "10001\r\n0\r\nA\r\n");
    // A missing library leads to the default, but one that is there and cannot be read is an
    // error. The reader returns null and sets the error code.
    EXPECT_FALSE(blobs.OCRInit(0));
    EXPECT_EQ(CAnalysisVision::ReadCharacterLibrary(base, error), nullptr);
    EXPECT_EQ(error, 31);
}

}  // namespace
}  // namespace kep

namespace kep {
namespace {

/// A texture on the left or right half, flat grey on the other: a picture sharp only there.
Picture HalfSharp(Size size, bool left) {
    Picture picture = Texture(size);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            // True for the half that is not to be sharp: with left set and a width of 60, columns
            // 30 to 59 turn grey.
            if ((x < size.width / 2) != left)
                picture.SetColor(x, y, Color::Grey(128));
        }
    }
    return picture;
}

TEST_F(AnalysisVision, StackingHalfBlurredPicturesShowsTheSharpOne) {
    const Size size{60, 40};
    EXPECT_FALSE(blobs.PerfectFocusLoadComponentImage(0)) << "no picture yet";
    ASSERT_TRUE(blobs.PerfectFocusInit(0));
    EXPECT_FALSE(blobs.PerfectFocusProcess(2, 0, 0)) << "an empty stack";
    for (const bool left : {true, false}) {
        Fill(HalfSharp(size, left));
        // Stacking takes its pictures from the GRX image and not from the shown one, so each
        // picture is copied there before it is loaded.
        ASSERT_TRUE(blobs.LeadCopyToGRXImage(0));
        ASSERT_TRUE(blobs.PerfectFocusLoadComponentImage(0));
    }
    Fill(Texture({30, 20}));
    ASSERT_TRUE(blobs.LeadCopyToGRXImage(0));
    EXPECT_FALSE(blobs.PerfectFocusLoadComponentImage(0)) << "another size";
    // The refused picture leaves the stack as it was.
    EXPECT_EQ(blobs.PerfectFocusGetNumberOfComponentImages(), 2);

    EXPECT_FALSE(blobs.PerfectFocusProcess(4, 0, 0));
    // The list's indexes 0 to 3: every algorithm sees the texture on both halves.
    const Picture sharp = Texture(size);
    for (const int algorithm : {0, 1, 2, 3}) {
        // Blanks the shown picture first, so that the texture found below can only come from the
        // stack.
        Fill(Picture(size, 24, 0));
        ASSERT_TRUE(blobs.PerfectFocusProcess(algorithm, 0, 0)) << algorithm;
        ASSERT_TRUE(blobs.LeadCopyFromGRXImage(0));
        const Picture& shown = still.GetImage().GetPicture();
        ASSERT_EQ(shown.GetSize(), size);
        // Points on both halves. The nearest to the seam at column 30 are three columns away from
        // it, as algorithms may blend the pictures there.
        for (const Point p : {Point{3, 5}, {12, 20}, {27, 33}, {33, 10}, {50, 30}})
            EXPECT_EQ(shown.ColorAt(p.x, p.y), sharp.ColorAt(p.x, p.y)) << algorithm << " " << p.x;
    }
    blobs.PerfectFocusClose();
    EXPECT_EQ(blobs.PerfectFocusGetNumberOfComponentImages(), 0);
}

TEST_F(AnalysisVision, TheCorrectionsEvenTheLightAndMoveTheFields) {
    // Both calls need a GRX image, and none has been copied yet.
    EXPECT_FALSE(blobs.FlatFieldCorrection(0, 5));
    EXPECT_FALSE(blobs.LeadCopyFromGRXImage(0));
    // Light falling off to the right.
    Picture picture(Size{40, 20}, 24, 0);
    for (int x = 0; x < 40; ++x)
        Paint(picture, {x, 0, x + 1, 20}, Color::Grey(static_cast<std::uint8_t>(200 - 3 * x)));
    Fill(picture);
    ASSERT_TRUE(blobs.LeadCopyToGRXImage(0));
    ASSERT_TRUE(blobs.FlatFieldCorrection(0, 5));
    ASSERT_TRUE(blobs.LeadCopyFromGRXImage(0));
    const Picture& even = still.GetImage().GetPicture();
    // Before the correction these two columns are 170 and 110, a difference of 60.
    EXPECT_NEAR(even.ColorAt(10, 10).green, even.ColorAt(30, 10).green, 3);

    // Every odd row from the bottom moves 4 to the right; cut back to the width, the picture keeps
    // its size.
    Fill(Shapes({40, 20}, {{10, 0, 11, 20}}));
    ASSERT_TRUE(blobs.LeadCopyToGRXImage(0));
    ASSERT_TRUE(blobs.InterlaceOffsetCorrection(0, -4, 0));
    // The argument 1 cuts the widened result back to the width of the picture; with 0, as at the
    // end of this test, the extra columns stay.
    ASSERT_TRUE(blobs.LeadCopyFromGRXImage(1));
    const Picture& moved = still.GetImage().GetPicture();
    ASSERT_EQ(moved.GetSize(), (Size{40, 20}));
    const int rows = moved.Height();
    for (int y : {0, 1, rows - 2, rows - 1}) {
        // Rows count from the top here, so y = 0 is row 19 from the bottom, an odd one, and its
        // bar moves from column 10 to 14. Row y = 1 is number 18 and keeps it at 10.
        const int expected = (rows - 1 - y) % 2 == 1 ? 14 : 10;
        EXPECT_EQ(moved.ColorAt(expected, y), Color::Grey(255)) << y;
        // 24 - expected is the other of the two columns, 10 for 14 and 14 for 10, which must be
        // black: the bar has moved and was not copied.
        EXPECT_EQ(moved.ColorAt(24 - expected, y), Color::Grey(0)) << y;
    }
    ASSERT_TRUE(blobs.LeadCopyToGRXImage(0));
    ASSERT_TRUE(blobs.InterlaceOffsetCorrection(0, 3, 0x0000FF));
    ASSERT_TRUE(blobs.LeadCopyFromGRXImage(0));
    // An offset of 3 widens the picture from 40 to 43 columns.
    EXPECT_EQ(still.GetImage().GetPicture().Width(), 43);
}

}  // namespace
}  // namespace kep
