// The measurement tool's edge point, line and trace, worked out by hand on drawn pictures.
#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

#include "grx_fixture.h"

namespace kep {
namespace {

TEST_F(Grx, TheStrongestEdgePointIsRefinedByAParabolaThroughItsNeighbours) {
    // Greys along x 0 0 0 0 60 180 180 ...: Sobel gives 240, 720, 480 at columns 3, 4, 5, whose
    // parabola peaks 1/6 to the right of column 4.
    GRX_IMAGE* image = Paint(10, 10, [](int x, int) { return x < 4 ? 0 : x == 4 ? 60 : 180; });
    GRX_MeasurementCreateStructure(image);
    GRX_MeasurementSetROI(image, 0, 7, 9, 2);  // rows 2 to 7 from the bottom
    ASSERT_EQ(GRX_MeasurementEdgeDetect(image, GRX_GREEN, GRX_SOBEL), 0);
    GRX_POINT point = GRX_MeasurementFindPoint(image, &error);
    EXPECT_EQ(error, 0);
    EXPECT_NEAR(point.x, 4 + 1.0 / 6, 1e-4);
    // The first strongest pixel is on row 3 (row 2, the ROI's rim, holds no gradient); its
    // parabola through 0, 720, 720 peaks half a row above.
    EXPECT_NEAR(point.y, 3.5, 1e-4);
    GRX_SetImageCoordinateSystemFlag(image, 1);
    EXPECT_NEAR(GRX_MeasurementFindPoint(image, &error).y, 9 - 3.5, 1e-4);
    GRX_SetImageCoordinateSystemFlag(image, 0);

    // A peak on the ROI's first column is not refined along x.
    GRX_MeasurementSetROI(image, 4, 7, 9, 2);
    point = GRX_MeasurementFindPoint(image, &error);
    EXPECT_FLOAT_EQ(point.x, 4);

    // Nothing found: the ROI's lower left corner, unrefined.
    GRX_IMAGE* blank = Paint(10, 10, [](int, int) { return 50; });
    GRX_MeasurementCreateStructure(blank);
    GRX_MeasurementSetROI(blank, 2, 8, 8, 3);
    ASSERT_EQ(GRX_MeasurementEdgeDetect(blank, GRX_GREEN, GRX_GAUSSIAN), 0);
    point = GRX_MeasurementFindPoint(blank, &error);
    EXPECT_FLOAT_EQ(point.x, 2);
    EXPECT_FLOAT_EQ(point.y, 3);
    EXPECT_EQ(GRX_MeasurementEdgeDetect(blank, GRX_GREEN, 2), 15);
    EXPECT_EQ(GRX_MeasurementEdgeDetect(blank, 8, GRX_SOBEL), 40);
}

TEST_F(Grx, AStraightEdgeIsFoundAtItsTrueAngleAndPlace) {
    // Dark up to column 29, bright from 30: the edge lies at x = 29.5. The vote's cells of 0.5
    // degrees and about 2 px alone put it at -2 degrees, gathering both gradient columns into
    // one cell; the line must still be the true one.
    constexpr int kColumn = 30;
    GRX_IMAGE* image = Paint(60, 50, [](int x, int) { return x >= kColumn ? 200 : 20; });
    GRX_MeasurementCreateStructure(image);
    GRX_MeasurementSetROI(image, 10, 44, 49, 5);
    ASSERT_EQ(GRX_MeasurementEdgeDetect(image, GRX_GREEN, GRX_SOBEL), 0);
    float score = -1;
    const GRX_LINE line = GRX_MeasurementFindLine(image, &score, &error);
    ASSERT_EQ(error, 0);
    EXPECT_NEAR(line.theta, 0, 1e-5);
    EXPECT_NEAR(line.rho, kColumn - 0.5, 1e-4);
    // The score is the share of the 76 edge points that voted for the peak's cell.
    EXPECT_NEAR(score, 64.0 / 76, 1e-6);

    // Rising 30 degrees from the x axis: its normal stands at 120 degrees, -60 in the search's
    // half turn. Bright above y = 10 + x tan 30, the steps of its pixels straddle that line.
    const double slope = std::tan(std::numbers::pi / 6);
    const double normal = -std::numbers::pi / 3;
    GRX_IMAGE* oblique = Paint(80, 80, [&](int x, int y) { return y > 10 + slope * x ? 200 : 20; });
    GRX_MeasurementCreateStructure(oblique);
    GRX_MeasurementSetROI(oblique, 10, 60, 60, 10);
    ASSERT_EQ(GRX_MeasurementEdgeDetect(oblique, GRX_GREEN, GRX_GAUSSIAN), 0);
    const GRX_LINE turned = GRX_MeasurementFindLine(oblique, &score, &error);
    ASSERT_EQ(error, 0);
    EXPECT_NEAR(turned.theta, normal, 0.1 * std::numbers::pi / 180);
    const double rho = 10 * std::sin(normal);
    EXPECT_NEAR(turned.rho, rho, 0.25);

    // The same edge through a lens of sigma 1.2 px and sensor noise of up to 6 grey levels.
    GRX_IMAGE* blurred = Paint(80, 80, [&](int x, int y) {
        const double above = x * std::cos(normal) + y * std::sin(normal) - rho;
        const double rise = 0.5 * std::erfc(above / (1.2 * std::numbers::sqrt2));
        return static_cast<int>(std::lround(20 + 180 * rise + (Noise(x, y) % 13 - 6)));
    });
    GRX_MeasurementCreateStructure(blurred);
    GRX_MeasurementSetROI(blurred, 10, 60, 60, 10);
    for (const int gradient : {GRX_SOBEL, GRX_GAUSSIAN}) {
        ASSERT_EQ(GRX_MeasurementEdgeDetect(blurred, GRX_GREEN, gradient), 0);
        const GRX_LINE found = GRX_MeasurementFindLine(blurred, &score, &error);
        EXPECT_NEAR(found.theta, normal, 0.2 * std::numbers::pi / 180) << gradient;
        EXPECT_NEAR(found.rho, rho, 0.2) << gradient;
    }

    GRX_MeasurementSetROI(image, 10, 44, 13, 5);
    GRX_MeasurementFindLine(image, &score, &error);
    EXPECT_EQ(error, 45);
    EXPECT_EQ(score, 0);
    GRX_MeasurementSetROI(image, 10, 8, 49, 5);
    GRX_MeasurementFindLine(image, &score, &error);
    EXPECT_EQ(error, 46);
}

TEST_F(Grx, ALineAFewPixelsWideIsFoundAlongItsEdges) {
    // A bright line 2 to 10 px wide through (35, 35) at several angles, through lens blur and
    // sensor noise of up to 6 grey levels. Below about 5 px both of its edges fall within the
    // vote's reach of each other; the line found must still run along them, and lie on the line
    // or by one of its edges: where the blur is wider than the line, the gradients of its two
    // edges cancel inside it and what is left of each lies outside it, up to 0.75 px.
    for (const int width : {2, 3, 4, 5, 6, 8, 10}) {
        for (const double degrees : {0.0, -10.0, -35.0, -60.0, 20.0, 45.0, 80.0}) {
            for (const double sigma : {0.8, 1.2}) {
                const double normal = degrees * std::numbers::pi / 180;
                const double near = 35 * (std::cos(normal) + std::sin(normal)) - width / 2.0;
                GRX_IMAGE* image = Paint(80, 80, [&](int x, int y) {
                    const double across = x * std::cos(normal) + y * std::sin(normal) - near;
                    const double s = sigma * std::numbers::sqrt2;
                    const double inside =
                        0.5 * (std::erfc(-across / s) - std::erfc((width - across) / s));
                    return static_cast<int>(
                        std::lround(20 + 180 * inside + (Noise(x, y) % 13 - 6)));
                });
                GRX_MeasurementCreateStructure(image);
                GRX_MeasurementSetROI(image, 10, 60, 60, 10);
                ASSERT_EQ(GRX_MeasurementEdgeDetect(image, GRX_GREEN, GRX_SOBEL), 0);
                float score = -1;
                const GRX_LINE line = GRX_MeasurementFindLine(image, &score, &error);
                ASSERT_EQ(error, 0);
                const auto where = testing::Message() << width << " px wide, normal at " << degrees
                                                      << " degrees, blur " << sigma;
                EXPECT_NEAR(std::remainder(line.theta - normal, std::numbers::pi), 0,
                            0.2 * std::numbers::pi / 180)
                    << where;
                EXPECT_THAT(line.rho, testing::AllOf(testing::Ge(near - 0.75),
                                                     testing::Le(near + width + 0.75)))
                    << where;
            }
        }
    }
}

TEST_F(Grx, ATracesWidthIsTheDistanceOfItsTwoEdgesInTheChosenUnit) {
    GRX_IMAGE* image = Paint(60, 50, [](int x, int) { return x >= 25 && x < 35 ? 200 : 20; });
    GRX_MeasurementCreateStructure(image);
    GRX_MeasurementSetROI(image, 5, 44, 54, 5);
    ASSERT_EQ(GRX_MeasurementEdgeDetect(image, GRX_GREEN, GRX_SOBEL), 0);
    const double step = 2 * std::hypot(50, 40) / (static_cast<int>(std::hypot(50, 40)) - 1);
    GRX_TRACE trace{};
    float score = -1;
    ASSERT_EQ(GRX_MeasurementSetTraceWidthCalculationParameters(image, 4), 0);
    const float width = GRX_MeasurementTraceWidth(image, &trace, &score, &error);
    ASSERT_EQ(error, 0);
    EXPECT_NEAR(width, 10, step);
    EXPECT_NEAR(std::abs(trace.second.rho - trace.first.rho), width, 1e-4);
    EXPECT_FLOAT_EQ(trace.first.theta, trace.second.theta);

    // In millimetres at 0.02 mm a pixel, with the width limit given in millimetres too.
    GRX_SetLinearUnits(image, GRX_MILLIMETRE);
    GRX_SetCalibrationCoefficients(image, 0.00002F, 0.00002F);
    ASSERT_EQ(GRX_MeasurementSetTraceWidthCalculationParameters(image, 0.08F), 0);
    EXPECT_NEAR(GRX_MeasurementTraceWidth(image, &trace, &score, &error), 0.02F * width, 1e-5);

    float limit = -1;
    ASSERT_EQ(GRX_MeasurementGetTraceWidthCalculationParameters(image, &limit), 0);
    EXPECT_FLOAT_EQ(limit, 0.08F);
    EXPECT_EQ(GRX_MeasurementSetTraceWidthCalculationParameters(image, 0), 15);
    EXPECT_EQ(GRX_MeasurementSetMinimumTraceWidthFlag(image, 2), 15);
    EXPECT_EQ(GRX_MeasurementGetMinimumTraceWidthFlag(image, &error), 1);
}

TEST_F(Grx, ACircleThroughPointsIsTheMeanOfTheCirclesOfEveryThree) {
    GRX_IMAGE* image = Paint(40, 40, [](int, int) { return 0; });
    const GRX_POINT three[] = {{0, 0}, {10, 0}, {0, 10}};
    GRX_CIRCLE circle = GRX_MeasurementComputeBestFitCircleThroughPoints(image, 3, three, &error);
    ASSERT_EQ(error, 0);
    EXPECT_FLOAT_EQ(circle.x, 5);
    EXPECT_FLOAT_EQ(circle.y, 5);
    EXPECT_FLOAT_EQ(circle.radius, std::sqrt(50.0F));
    EXPECT_FLOAT_EQ(GRX_MeasurementGetCircleDiameter(image, circle, &error), 2 * circle.radius);
    EXPECT_FLOAT_EQ(GRX_MeasurementGetCirclePerimeter(image, circle, &error),
                    6.2831855F * circle.radius);
    EXPECT_FLOAT_EQ(GRX_MeasurementGetCircleArea(image, circle, &error), 50 * 3.1415927F);

    // Triples (0,0 10,0 0,10), (0,0 10,0 20,0: in a row, so half of the first two), (0,0 0,10
    // 20,0) and (10,0 0,10 20,0): centres (5,5) (5,0) (10,5) (15,15), radii root 50, 5, root 125
    // and root 250.
    const GRX_POINT four[] = {{0, 0}, {10, 0}, {0, 10}, {20, 0}};
    circle = GRX_MeasurementComputeBestFitCircleThroughPoints(image, 4, four, &error);
    EXPECT_FLOAT_EQ(circle.x, 8.75F);
    EXPECT_FLOAT_EQ(circle.y, 6.25F);
    EXPECT_NEAR(circle.radius, 9.765699, 1e-5);

    // In millimetres at 0.01 mm a pixel; rows from the top are stored from the bottom.
    GRX_SetLinearUnits(image, GRX_MILLIMETRE);
    GRX_SetCalibrationCoefficients(image, 0.00001F, 0.00001F);
    GRX_SetImageCoordinateSystemFlag(image, 1);
    circle = GRX_MeasurementComputeBestFitCircleThroughPoints(image, 3, three, &error);
    EXPECT_FLOAT_EQ(circle.y, 39 - 5);
    EXPECT_NEAR(circle.radius, 0.01 * std::sqrt(50.0), 1e-6);
    const GRX_POINT centre = GRX_MeasurementGetCircleCenterPoint(image, circle, &error);
    EXPECT_FLOAT_EQ(centre.x, 5);
    EXPECT_FLOAT_EQ(centre.y, 5);

    circle = GRX_MeasurementComputeBestFitCircleThroughPoints(image, 2, three, &error);
    EXPECT_EQ(error, 15);
    EXPECT_EQ(circle.radius, 0);
    GRX_MeasurementComputeBestFitCircleThroughPoints(image, 3, nullptr, &error);
    EXPECT_EQ(error, 15);
}

TEST_F(Grx, LinesDistancesAndAnglesInTheChosenUnit) {
    GRX_IMAGE* image = Paint(20, 20, [](int, int) { return 0; });
    GRX_LINE line = GRX_MeasurementComputeParamsOfLineThroughTwoPoints(image, 0, 0, 0, 10, &error);
    EXPECT_FLOAT_EQ(line.theta, 0);
    EXPECT_FLOAT_EQ(line.rho, 0);
    line = GRX_MeasurementComputeParamsOfLineThroughTwoPoints(image, 0, 5, 10, 5, &error);
    EXPECT_NEAR(line.theta, -std::numbers::pi / 2, 1e-6);
    EXPECT_NEAR(line.rho, -5, 1e-5);
    const GRX_POINT foot = GRX_MeasurementComputePointOfIntersectionForShortestLineToPointDistance(
        image, line, 3, 9, &error);
    EXPECT_NEAR(foot.x, 3, 1e-5);
    EXPECT_NEAR(foot.y, 5, 1e-5);

    // Pixels 0.01 mm wide and 0.03 mm high: a distance from a line takes their mean.
    GRX_SetLinearUnits(image, GRX_MILLIMETRE);
    GRX_SetCalibrationCoefficients(image, 0.00001F, 0.00003F);
    EXPECT_NEAR(GRX_MeasurementComputeShortestLineToPointDistance(image, line, 3, 9, &error),
                4 * 0.02, 1e-6);
    EXPECT_NEAR(GRX_MeasurementPointToPointDistance(image, 0, 0, 3, 4, &error),
                std::sqrt(0.03 * 0.03 + 0.12 * 0.12), 1e-6);
    EXPECT_EQ(error, 0);

    EXPECT_NEAR(GRX_MeasurementComputeAngleBetweenTwoLines(image, {0, 0.1F}, {0, 3.0F}, &error),
                std::numbers::pi - 2.9, 1e-6);
    EXPECT_NEAR(GRX_MeasurementComputeAngleBetweenTwoLines(image, {0, 0.1F}, {0, 0.5F}, &error),
                0.4, 1e-6);
    const GRX_POINT crossing = GRX_MeasurementComputePointOfIntersectionOfTwoLines(
        image, {3, 0}, {7, std::numbers::pi_v<float> / 2}, &error);
    EXPECT_NEAR(crossing.x, 3, 1e-5);
    EXPECT_NEAR(crossing.y, 7, 1e-5);
    GRX_MeasurementComputePointOfIntersectionOfTwoLines(image, {3, 0.2F}, {7, 0.2F}, &error);
    EXPECT_EQ(error, 8);

    // Rows from the top: the line is found in stored rows.
    GRX_SetImageCoordinateSystemFlag(image, 1);
    line = GRX_MeasurementComputeParamsOfLineThroughTwoPoints(image, 0, 5, 10, 5, &error);
    EXPECT_NEAR(line.rho, -14, 1e-5);
}

TEST_F(Grx, AnEdgeThroughLensBlurAndSensorNoiseIsFoundToAFifthOfAPixel) {
    // A step from 40 to 200 at x = 30.3, blurred by a lens of sigma 1.2 px, with sensor noise
    // of up to 6 grey levels that does not repeat.
    constexpr double kEdge = 30.3, kSigma = 1.2;
    for (const double edge : {kEdge, kEdge + 0.25, kEdge + 0.5}) {
        GRX_IMAGE* image = Paint(60, 40, [&](int x, int y) {
            const double rise = 0.5 * std::erfc((edge - x) / (kSigma * std::numbers::sqrt2));
            return static_cast<int>(std::lround(40 + 160 * rise + (Noise(x, y) % 13 - 6)));
        });
        GRX_MeasurementCreateStructure(image);
        GRX_MeasurementSetROI(image, 5, 35, 55, 5);
        for (const int gradient : {GRX_SOBEL, GRX_GAUSSIAN}) {
            ASSERT_EQ(GRX_MeasurementEdgeDetect(image, GRX_GREEN, gradient), 0);
            EXPECT_NEAR(GRX_MeasurementFindPoint(image, &error).x, edge, 0.2)
                << edge << " operator " << gradient;
        }
    }
}

}  // namespace
}  // namespace kep
