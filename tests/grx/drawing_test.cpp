// Drawing into pictures and the region of interest that every analysis tool shares.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "grx_fixture.h"

namespace kep {
namespace {

int Changed(const std::vector<unsigned char>& before, const std::vector<unsigned char>& after) {
    int count = 0;
    for (std::size_t i = 0; i < before.size(); ++i)
        count += before[i] != after[i] ? 1 : 0;
    return count;
}

TEST_F(Grx, ArcsArrowsAndCirclesLandWhereTheirGeometrySaysAndTheTopRowFollowsTheFlag) {
    GRX_IMAGE* image = Paint(201, 201, [](int, int) { return 255; });
    GRX_DrawingSetFillColor(image, 0x0000FF);
    ASSERT_EQ(GRX_DrawArrow(image, 100, 100, 0, 100), 0);
    // The head's back corners stand at (71.8, 89.7) and (71.8, 110.3): 0.3 of the length back,
    // 0.35 radians off the shaft.
    EXPECT_NE(Grey(image, 80, 95), 255);
    EXPECT_NE(Grey(image, 80, 105), 255);
    EXPECT_NE(Grey(image, 72, 100), 255);
    EXPECT_EQ(Grey(image, 75, 112), 255);
    EXPECT_EQ(Grey(image, 65, 96), 255);
    EXPECT_NE(Grey(image, 40, 100), 255);  // the shaft

    GRX_IMAGE* arc = Paint(101, 101, [](int, int) { return 255; });
    ASSERT_EQ(GRX_DrawArc(arc, 50, 50, 20, 350, 10), 0);
    // 20 degrees across 0: a few pixels at the right, 3.5 above and below the centre's row.
    int drawn = 0;
    for (int y = 0; y < 101; ++y) {
        for (int x = 0; x < 101; ++x) {
            if (Grey(arc, x, y) == 255)
                continue;
            ++drawn;
            EXPECT_GE(x, 68);
            EXPECT_LE(std::abs(y - 50), 4);
        }
    }
    EXPECT_GE(drawn, 6);
    EXPECT_TRUE(Grey(arc, 69, 50) != 255 || Grey(arc, 70, 50) != 255);

    GRX_IMAGE* dot = Paint(20, 20, [](int, int) { return 255; });
    const auto blank = Pixels(dot);
    ASSERT_EQ(GRX_DrawCircle(dot, 10, 10, 0), 0);
    EXPECT_LE(Changed(blank, Pixels(dot)), 3);  // one pixel's three bytes at most

    GRX_IMAGE* rows = Paint(12, 6, [](int, int) { return 255; });
    GRX_SetImageCoordinateSystemFlag(rows, 1);
    ASSERT_EQ(GRX_DrawLine(rows, 0, 0, 9, 0), 0);
    GRX_SetImageCoordinateSystemFlag(rows, 0);
    EXPECT_EQ(Grey(rows, 8, 5), 0);    // the top row of the picture
    EXPECT_EQ(Grey(rows, 9, 5), 255);  // the end point is not set
    EXPECT_EQ(Grey(rows, 8, 0), 255);
    EXPECT_EQ(GRX_DrawLine(nullptr, 0, 0, 9, 0), 20);
}

/// The columns and rows (from the bottom) of the pixels that are no longer white.
struct Drawn {
    int left = 1 << 20, right = -1, bottom = 1 << 20, top = -1, count = 0;
};

Drawn DrawnPart(GRX_IMAGE* image) {
    Drawn drawn;
    int error = 0;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            if (GRX_GetPixelColor(image, x, y, &error).green == 255)
                continue;
            drawn = {std::min(drawn.left, x), std::max(drawn.right, x), std::min(drawn.bottom, y),
                     std::max(drawn.top, y), drawn.count + 1};
        }
    }
    return drawn;
}

TEST_F(Grx, MarkersEllipsesTrianglesAndTextLandInTheirBoxes) {
    const auto white = [this] { return Paint(60, 60, [](int, int) { return 255; }); };
    // A plus of size 5 at (20, 30): two lines of 10 pixels each, the end points not set; the
    // vertical one is drawn down the device's rows, so the row it leaves out is the lowest.
    GRX_IMAGE* plus = white();
    ASSERT_EQ(GRX_DrawSetPlusMarkerSize(plus, 5), 0);
    EXPECT_EQ(GRX_DrawGetPlusMarkerSize(plus, &error), 5);
    ASSERT_EQ(GRX_DrawPlusMarker(plus, 20, 30), 0);
    Drawn drawn = DrawnPart(plus);
    EXPECT_EQ(drawn.left, 15);
    EXPECT_EQ(drawn.right, 24);
    EXPECT_EQ(drawn.bottom, 26);
    EXPECT_EQ(drawn.top, 35);
    EXPECT_EQ(drawn.count, 19);
    EXPECT_NE(Grey(plus, 20, 30), 255);

    // An ellipse 20 wide and 10 high about (30, 30): its box is 20 to 40 and 25 to 35, the
    // right column and the lower row outside it as a device box leaves them.
    GRX_IMAGE* ellipse = white();
    ASSERT_EQ(GRX_DrawEllipse(ellipse, 30, 30, 20, 10), 0);
    drawn = DrawnPart(ellipse);
    EXPECT_EQ(drawn.left, 20);
    EXPECT_EQ(drawn.right, 39);
    EXPECT_EQ(drawn.bottom, 26);
    EXPECT_EQ(drawn.top, 35);
    EXPECT_EQ(Grey(ellipse, 30, 30), 255);  // only the outline
    GRX_IMAGE* filled = white();
    GRX_DrawingSetFillColor(filled, 0x0000FF);
    ASSERT_EQ(GRX_DrawFilledEllipse(filled, 30, 30, 20, 10), 0);
    EXPECT_EQ(GRX_GetPixelColor(filled, 30, 30, &error).red, 0xFF);
    EXPECT_EQ(Grey(filled, 30, 30), 0);

    GRX_IMAGE* triangle = white();
    GRX_DrawingSetFillColor(triangle, 0x0000FF);
    ASSERT_EQ(GRX_DrawFilledTriangle(triangle, 10, 10, 40, 10, 10, 40), 0);
    EXPECT_EQ(GRX_GetPixelColor(triangle, 18, 18, &error).red, 0xFF);
    EXPECT_EQ(Grey(triangle, 30, 30), 255);  // beyond the long side
    drawn = DrawnPart(triangle);
    EXPECT_EQ(drawn.left, 10);
    EXPECT_EQ(drawn.bottom, 10);

    // Text in the text colour, written from its point to the right and downwards as the
    // picture is shown.
    GRX_IMAGE* text = white();
    GRX_TEXT_STYLE style = GRX_DrawingGetFont(text, &error);
    style.font.height = 16;
    style.color = {0, 0, 255};
    ASSERT_EQ(GRX_DrawingSetFont(text, style), 0);
    ASSERT_EQ(GRX_DrawText(text, 10, 40, "HH"), 0);
    drawn = DrawnPart(text);
    EXPECT_GT(drawn.count, 10);
    EXPECT_GE(drawn.left, 10);
    EXPECT_LE(drawn.top, 40);
    EXPECT_GE(drawn.bottom, 40 - 16);
    EXPECT_LE(drawn.right, 10 + 2 * 16);
}

TEST_F(Grx, AnRoiIsRefusedWhenFlatStoredAsGivenAndReturnedClippedAndInTheCallersRows) {
    GRX_IMAGE* image = Paint(50, 100, Noise);
    GRX_MeasurementCreateStructure(image);
    ASSERT_EQ(GRX_MeasurementSetROI(image, 5, 60, 40, 20), 0);
    EXPECT_EQ(GRX_MeasurementSetROI(image, 7, 60, 7, 20), 15);
    EXPECT_EQ(GRX_MeasurementSetROI(image, 5, 30, 40, 30), 15);
    GRX_ROI roi = GRX_MeasurementGetROI(image, &error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(roi.left, 5);
    EXPECT_EQ(roi.top, 60);
    EXPECT_EQ(roi.right, 40);
    EXPECT_EQ(roi.bottom, 20);

    ASSERT_EQ(GRX_MeasurementSetROI(image, -10, 150, 80, 20), 0);
    roi = GRX_MeasurementGetROI(image, &error);
    EXPECT_EQ(roi.left, 0);
    EXPECT_EQ(roi.top, 99);
    EXPECT_EQ(roi.right, 49);
    EXPECT_EQ(roi.bottom, 20);

    ASSERT_EQ(GRX_MeasurementSetROI(image, 5, 60, 40, 20), 0);
    ASSERT_EQ(GRX_MeasurementSetROIFlag(image, 2), 0);
    roi = GRX_MeasurementGetROI(image, &error);
    EXPECT_EQ(roi.left, 0);
    EXPECT_EQ(roi.top, 99);
    EXPECT_EQ(roi.right, 49);
    EXPECT_EQ(roi.bottom, 0);
    GRX_MeasurementSetROIFlag(image, 1);

    GRX_SetImageCoordinateSystemFlag(image, 1);
    ASSERT_EQ(GRX_MeasurementSetROI(image, 5, 10, 40, 90), 0);
    roi = GRX_MeasurementGetROI(image, &error);
    EXPECT_EQ(roi.top, 10);
    EXPECT_EQ(roi.bottom, 90);
    GRX_SetImageCoordinateSystemFlag(image, 0);
    roi = GRX_MeasurementGetROI(image, &error);
    EXPECT_EQ(roi.top, 89);
    EXPECT_EQ(roi.bottom, 9);

    GRX_IMAGE* other = Paint(40, 100, [](int, int) { return 255; });
    const auto before = Pixels(other);
    EXPECT_EQ(GRX_MeasurementDrawROIIndirect(image, other, 0), 90);
    EXPECT_EQ(Pixels(other), before);
    GRX_IMAGE* same = Paint(50, 100, [](int, int) { return 255; });
    ASSERT_EQ(GRX_MeasurementDrawROIIndirect(image, same, 0), 0);
    EXPECT_EQ(Grey(same, 20, 50), 255);  // inside: the destination's own pixels
    EXPECT_NE(Grey(same, 5, 50), 255);   // the outline
}

struct ToolFamily {
    const char* name;
    int empty;  // the code while the image holds no state of the family
    int (*create)(GRX_IMAGE*);
    int (*destroy)(GRX_IMAGE*);
    int (*duplicate)(GRX_IMAGE*, GRX_IMAGE*);
    int (*setRoi)(GRX_IMAGE*, int, int, int, int);
    GRX_ROI (*getRoi)(GRX_IMAGE*, int*);
    int (*clearRoi)(GRX_IMAGE*);
    int (*roiFlag)(GRX_IMAGE*, int*);
};

#define KEP_TOOL_FAMILY(Tool, code)                                                 \
    ToolFamily {                                                                    \
#Tool, code, GRX_##Tool##CreateStructure, GRX_##Tool##DestroyStructure,     \
            GRX_##Tool##DuplicateStructure, GRX_##Tool##SetROI, GRX_##Tool##GetROI, \
            GRX_##Tool##ClearROI, GRX_##Tool##GetROIFlag                            \
    }

TEST_F(Grx, EveryToolsStateBelongsToItsImageAndIsCopiedWhole) {
    const std::vector<int> zeros{0, 0, 0, 0};
    const auto corners = [](GRX_ROI roi) {
        return std::vector<int>{roi.left, roi.top, roi.right, roi.bottom};
    };
    for (const ToolFamily& family :
         {KEP_TOOL_FAMILY(BlobAnalysis, 50), KEP_TOOL_FAMILY(Measurement, 60),
          KEP_TOOL_FAMILY(PatternMatchingNGC, 70), KEP_TOOL_FAMILY(FBPatternMatching, 160),
          KEP_TOOL_FAMILY(OCR, 170), KEP_TOOL_FAMILY(AutoFocus, 180),
          KEP_TOOL_FAMILY(RTAlignment, 190)}) {
        SCOPED_TRACE(family.name);
        GRX_IMAGE* image = Paint(30, 20, Noise);
        GRX_IMAGE* copy = Paint(30, 20, Noise);
        EXPECT_EQ(corners(family.getRoi(image, &error)), zeros);
        EXPECT_EQ(error, family.empty);
        EXPECT_EQ(family.setRoi(image, 1, 8, 6, 2), family.empty);
        EXPECT_EQ(family.duplicate(copy, image), family.empty);
        EXPECT_EQ(family.setRoi(nullptr, 1, 8, 6, 2), 20);

        ASSERT_EQ(family.create(image), 0);
        ASSERT_EQ(family.setRoi(image, 1, 8, 6, 2), 0);
        EXPECT_EQ(family.duplicate(Paint(30, 21, Noise), image), 90);
        EXPECT_EQ(family.duplicate(nullptr, image), 20);
        EXPECT_EQ(family.duplicate(copy, nullptr), 20);
        ASSERT_EQ(family.duplicate(copy, image), 0);
        ASSERT_EQ(family.destroy(image), 0);
        family.getRoi(image, &error);
        EXPECT_EQ(error, family.empty);
        // The copy keeps its own state when the source's is gone.
        EXPECT_EQ(corners(family.getRoi(copy, &error)), (std::vector{1, 8, 6, 2}));
        EXPECT_EQ(family.roiFlag(copy, &error), 1);
        ASSERT_EQ(family.clearRoi(copy), 0);
        EXPECT_EQ(family.roiFlag(copy, &error), 0);
        EXPECT_EQ(corners(family.getRoi(copy, &error)), (std::vector{0, 19, 29, 0}));
    }
}

#undef KEP_TOOL_FAMILY

TEST_F(Grx, ADuplicatedMeasurementKeepsTheEdgesFoundOnItsSource) {
    GRX_IMAGE* image = Paint(10, 10, [](int x, int) { return x < 4 ? 0 : x == 4 ? 60 : 180; });
    GRX_IMAGE* copy = Paint(10, 10, [](int, int) { return 90; });
    GRX_MeasurementCreateStructure(image);
    ASSERT_EQ(GRX_MeasurementEdgeDetect(image, GRX_GREEN, GRX_SOBEL), 0);
    ASSERT_EQ(GRX_MeasurementDuplicateStructure(copy, image), 0);
    GRX_MeasurementCreateStructure(image);
    // The copy's buffer holds the source's edge at 4 + 1/6; the source starts afresh.
    EXPECT_NEAR(GRX_MeasurementFindPoint(copy, &error).x, 4 + 1.0 / 6, 1e-4);
    EXPECT_FLOAT_EQ(GRX_MeasurementFindPoint(image, &error).x, 0);
}

TEST_F(Grx, AnRoiIsDrawnWhereItLiesWhateverTheRowsAreCountedFrom) {
    // The same stored rectangle, given once in rows from the bottom and once from the top,
    // paints the same pixels.
    GRX_IMAGE* upward = Paint(21, 20, [](int, int) { return 255; });
    GRX_IMAGE* downward = Paint(21, 20, [](int, int) { return 255; });
    GRX_MeasurementCreateStructure(upward);
    GRX_MeasurementCreateStructure(downward);
    ASSERT_EQ(GRX_MeasurementSetROI(upward, 2, 14, 10, 4), 0);
    GRX_SetImageCoordinateSystemFlag(downward, 1);
    ASSERT_EQ(GRX_MeasurementSetROI(downward, 2, 5, 10, 15), 0);
    ASSERT_EQ(GRX_MeasurementDrawROI(upward), 0);
    ASSERT_EQ(GRX_MeasurementDrawROI(downward), 0);
    EXPECT_GT(Changed(Pixels(Paint(21, 20, [](int, int) { return 255; })), Pixels(upward)), 0);
    EXPECT_EQ(Pixels(downward), Pixels(upward));

    // With copy 1 every byte of the source comes over first, the rows' padding too.
    GRX_IMAGE* destination = Paint(21, 20, [](int, int) { return 0; });
    const std::size_t stride = (3 * 21 + 3) / 4 * 4;
    for (int y = 0; y < 20; ++y)
        upward->bits[stride * y + stride - 1] = 0x77;
    ASSERT_EQ(GRX_MeasurementDrawROIIndirect(upward, destination, 1), 0);
    EXPECT_EQ(Pixels(destination), Pixels(upward));
}

TEST_F(Grx, AnAutomaticArrowsPenGrowsWithItsLength) {
    // The pen is a tenth of the length, at least 1: the shaft of a 100 px arrow is 10 rows thick
    // halfway along, that of a 5 px arrow one row.
    const auto thickness = [&](int length) {
        GRX_IMAGE* image = Paint(240, 60, [](int, int) { return 255; });
        GRX_DrawingSetFillColor(image, 0);
        EXPECT_EQ(GRX_DrawAutoArrow(image, 10 + length, 30, 10, 30), 0);
        int rows = 0;
        for (int y = 0; y < 60; ++y)
            rows += Grey(image, 10 + length / 4, y) != 255 ? 1 : 0;
        return rows;
    };
    EXPECT_EQ(thickness(5), 1);
    EXPECT_NEAR(thickness(100), 10, 1);
}

}  // namespace
}  // namespace kep
