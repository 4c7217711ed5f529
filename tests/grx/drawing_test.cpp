// Drawing into pictures and the region of interest that every analysis tool shares.
#include <gmock/gmock.h>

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
