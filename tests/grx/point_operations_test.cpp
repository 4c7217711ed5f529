// Colour conversions, gradients, point operations and calibration, held to the figures worked
// out by hand from their definitions.
#include <gmock/gmock.h>

#include <cmath>

#include "grx/imaging/gradient.h"
#include "grx_fixture.h"

namespace kep {
namespace {

// The error code is dropped, so a failed read shows up only through the pixel that comes back.
GRX_COLOR Colour(GRX_IMAGE* image, int x, int y) {
    int error = -1;
    return GRX_GetPixelColor(image, x, y, &error);
}

// Holds the three conversions to primaries, greys and one mixed colour. For the mixed one the
// luminance is 59.8 + 58.7 + 5.7 = 124.2 and the intensity is 350 / 3 = 116.67. The greys have no
// dominant colour, and their hue and saturation are expected to be 0.
TEST_F(Grx, ConvertsAColourToLuminanceIntensityAndHueLightnessSaturation) {
    struct Case {
        GRX_COLORREF colour;
        float luminance, intensity, hue, lightness, saturation;
    };
    // COLORREF: red in the low byte. Luminance 0.299 R + 0.587 G + 0.114 B; hue in sixths of 255.
    const Case cases[] = {
        {0x0000FF, 76.245F, 85, 0, 127.5F, 255},
        {0x00FF00, 149.685F, 85, 85, 127.5F, 255},
        {0xFF0000, 29.07F, 85, 170, 127.5F, 255},
        {0xFFFFFF, 255, 255, 0, 255, 0},
        {0x808080, 128, 128, 0, 128, 0},
        // R 200, G 100, B 50: max 200/255, min 50/255, lightness 125, d = 150/255 over
        // max + min = 250/255 gives saturation 153; hue (G - B) / d / 6 = 1/18 of 255.
        {0x3264C8, 124.2F, 116.66667F, 14.166667F, 125, 153},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        // No expected figure is negative, so an output that a call leaves unwritten fails its
        // comparison.
        float luminance = -1, intensity = -1, hue = -1, lightness = -1, saturation = -1;
        ASSERT_EQ(GRX_ComputeLuminanceFromRGB(c.colour, &luminance), 0);
        ASSERT_EQ(GRX_ComputeIntensityFromRGB(c.colour, &intensity), 0);
        ASSERT_EQ(GRX_ComputeHLSFromRGB(c.colour, &hue, &lightness, &saturation), 0);
        EXPECT_NEAR(luminance, c.luminance, 1e-3);
        EXPECT_NEAR(intensity, c.intensity, 1e-3);
        EXPECT_NEAR(hue, c.hue, 1e-3);
        EXPECT_NEAR(lightness, c.lightness, 1e-3);
        EXPECT_NEAR(saturation, c.saturation, 1e-3);
    }
    float value = 0;
    // One null output is enough for the refusal, even though the other two are valid.
    EXPECT_EQ(GRX_ComputeHLSFromRGB(0xFF, nullptr, &value, &value), 20);
    GRX_Shutdown();
    // The arguments are good, so the 1 can come only from the library having been shut down.
    EXPECT_EQ(GRX_ComputeLuminanceFromRGB(0xFF, &value), 1);
}

// Channels 0 to 2 take red, green and blue as they are. Channel 3 is the luminance 124.2 cut to
// 124, 5 the intensity 116.67 cut to 116, 6 the hue 14.17 cut to 14, and 7 the saturation.
TEST_F(Grx, GreyChannelsOfAPictureFollowTheirFormulasAndRefuseAnUnknownOne) {
    GRX_IMAGE* image = Keep(GRX_CreateImageBuffer(4, 4, &error));
    GRX_SetImageColor(image, 0x3264C8);  // R 200, G 100, B 50
    struct Case {
        int channel;
        int grey;
    };
    // Each byte becomes the channel's value, cut toward zero.
    const Case cases[] = {{0, 200}, {1, 100}, {2, 50}, {3, 124},
                          {4, 200}, {5, 116}, {6, 14}, {7, 153}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        // The transform overwrites the picture, so without a fresh coat each later channel would
        // be computed from the grey of the one before.
        GRX_SetImageColor(image, 0x3264C8);
        ASSERT_EQ(GRX_TransformToGrayscale(image, c.channel), 0);
        const GRX_COLOR pixel = Colour(image, 2, 0);
        EXPECT_EQ(pixel.red, c.grey);
        EXPECT_EQ(pixel.green, c.grey);
        EXPECT_EQ(pixel.blue, c.grey);
    }
    // Channels run from 0 to 7. The first number past either end gives 40, which is distinct from
    // the 20 for a null image.
    EXPECT_EQ(GRX_TransformToGrayscale(image, 8), 40);
    EXPECT_EQ(GRX_TransformToGrayscale(image, -1), 40);
    EXPECT_EQ(GRX_TransformToGrayscale(nullptr, 0), 20);
}

TEST_F(Grx, BothGradientOperatorsGiveTheirFiguresOnARampAndZeroOnTheRim) {
    grx::Plane ramp{5, 5};
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x)
            ramp[y][x] = static_cast<float>(y);  // rises by 1 a row upward
    }
    // The row above holds 3 and the row below 1. Weighted 1 2 1 they give 12 - 4 = 8, and left and
    // right cancel out.
    const grx::Gradient sobel = grx::GradientAt(ramp, GRX_SOBEL, 2, 2);
    EXPECT_FLOAT_EQ(sobel.upward, 8);
    EXPECT_FLOAT_EQ(sobel.rightward, 0);
    EXPECT_FLOAT_EQ(sobel.magnitude, 8);
    // A purely upward gradient has direction 0, so the angle is counted from the upward axis and
    // not from the rightward one.
    EXPECT_FLOAT_EQ(sobel.Direction(), 0);
    const grx::Gradient gaussian = grx::GradientAt(ramp, GRX_GAUSSIAN, 2, 2);
    // The three weights add up to 1, so the figure is the plain difference of the rows, 1 - 3 =
    // -2: below minus above, the reverse of Sobel's order.
    EXPECT_NEAR(gaussian.upward, -2 * (0.2533 + 0.4934 + 0.2533), 1e-3);
    EXPECT_NEAR(gaussian.rightward, 0, 1e-6);
    // The components are -2 and 0, yet the magnitude is the root of 2 and not 2. Unlike Sobel's,
    // it is not the length of the vector, so magnitudes of the two operators cannot be compared
    // directly.
    EXPECT_NEAR(gaussian.magnitude, std::sqrt(2.0), 1e-4);
    // Pi and -pi are the same direction, and the sign of a tiny rightward part decides which one
    // comes out; hence the absolute value.
    EXPECT_NEAR(std::abs(gaussian.Direction()), M_PI, 1e-6);  // opposite to Sobel's

    // A step across columns: Sobel's right minus left, the Gaussian's left minus right, each
    // smoothed 1 2 1 and 0.2533 0.4934 0.2533.
    grx::Plane step{5, 5};
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x)
            step[y][x] = x >= 3 ? 10.0F : 0.0F;
    }
    // Column 3 holds 10 and column 1 holds 0, so Sobel gives 10 x (1 + 2 + 1) = 40 and the
    // Gaussian 0 - 10 = -10.
    EXPECT_FLOAT_EQ(grx::GradientAt(step, GRX_SOBEL, 2, 2).rightward, 40);
    EXPECT_NEAR(grx::GradientAt(step, GRX_GAUSSIAN, 2, 2).rightward, -10, 1e-3);

    // Pixels on the rim lack part of their 3 by 3 neighbourhood and stay 0, although the ramp
    // rises there too.
    const grx::Plane magnitudes = grx::GradientMagnitudes(ramp, GRX_SOBEL, ramp.Whole());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(magnitudes[0][i], 0);
        EXPECT_EQ(magnitudes[4][i], 0);
        EXPECT_EQ(magnitudes[i][0], 0);
        EXPECT_EQ(magnitudes[i][4], 0);
    }
    EXPECT_EQ(magnitudes[2][2], 8);
    // The rim is that of the region asked for, not of the plane. A region one row high is all rim,
    // so even the pixel that measured 8 above is 0 here.
    const grx::Plane oneRow = grx::GradientMagnitudes(ramp, GRX_SOBEL, {0, 2, 4, 2});
    EXPECT_THAT(oneRow.Values(), testing::Each(0.0F));
}

TEST_F(Grx, TheEdgeMapScalesTheStrongestGradientToWhiteAndRefusesBadArguments) {
    GRX_IMAGE* uniform = Paint(6, 6, [](int, int) { return 90; });
    // A uniform picture has no strongest gradient to scale by. The map must come out black and not
    // as a quotient of zero by zero.
    ASSERT_EQ(GRX_ComputeEdgeMap(uniform, 3, GRX_SOBEL, 1), 0);
    EXPECT_THAT(Pixels(uniform), testing::Each(0));
    GRX_IMAGE* step = Paint(6, 6, [](int x, int) { return x >= 3 ? 100 : 0; });
    ASSERT_EQ(GRX_ComputeEdgeMap(step, 3, GRX_SOBEL, 1), 0);
    // Columns 2 and 3 both have the step between their left and right neighbours, so both reach
    // the maximum of 400 and become 255. Column 1 sees only zeros on either side.
    EXPECT_EQ(Grey(step, 2, 2), 255);
    EXPECT_EQ(Grey(step, 3, 2), 255);
    EXPECT_EQ(Grey(step, 1, 2), 0);
    EXPECT_EQ(Grey(step, 2, 0), 0);  // the rim
    // The second argument is a grey channel with the same limit and code as in the greyscale
    // transform; an unknown operator gives 15 instead.
    EXPECT_EQ(GRX_ComputeEdgeMap(step, 8, GRX_SOBEL, 1), 40);
    EXPECT_EQ(GRX_ComputeEdgeMap(step, 3, 2, 1), 15);
}

TEST_F(Grx, BrightnessAndContrastChangeLuminanceWithinTheBytes) {
    GRX_IMAGE* image = Keep(GRX_CreateImageBuffer(4, 4, &error));
    GRX_SetImageColor(image, 0x646464);  // grey 100
    // Zero is the neutral brightness and must not shift the grey, while 300 runs past the top of
    // the byte and has to stop at 255 without wrapping.
    ASSERT_EQ(GRX_AdjustBrightness(image, 0), 0);
    EXPECT_EQ(Colour(image, 1, 1).red, 100);
    EXPECT_EQ(Colour(image, 1, 1).blue, 100);
    ASSERT_EQ(GRX_AdjustBrightness(image, 300), 0);
    EXPECT_EQ(Colour(image, 1, 1).red, 255);
    EXPECT_EQ(Colour(image, 1, 1).green, 255);
    EXPECT_EQ(Colour(image, 1, 1).blue, 255);

    GRX_SetImageColor(image, 0x0000FF);  // pure red cannot get brighter and stays red
    ASSERT_EQ(GRX_AdjustBrightness(image, 300), 0);
    const GRX_COLOR red = Colour(image, 0, 0);
    // Green and blue are bounded as well, because an excess spilled into them would turn red
    // towards white. The margin of 5 leaves room for rounding.
    EXPECT_GE(red.red, 250);
    EXPECT_LE(red.green, 5);
    EXPECT_LE(red.blue, 5);

    GRX_SetImageColor(image, 0x505050);
    ASSERT_EQ(GRX_AdjustContrast(image, 0), 0);
    EXPECT_EQ(Colour(image, 3, 3).red, 0);
    EXPECT_EQ(Colour(image, 3, 3).green, 0);
    GRX_SetImageColor(image, 0x505050);
    // Contrast multiplies from black: 80 x 1.5 = 120. Stretching about the middle grey 128 would
    // give 56. The repaint above is needed because a contrast of 0 has just made the picture
    // black.
    ASSERT_EQ(GRX_AdjustContrast(image, 1.5F), 0);
    EXPECT_EQ(Colour(image, 3, 3).green, 120);
    // Zero is the lowest contrast accepted, as the call above shows; anything below it is refused.
    EXPECT_EQ(GRX_AdjustContrast(image, -0.1F), 15);
    EXPECT_EQ(GRX_AdjustBrightness(nullptr, 1), 20);
}

TEST_F(Grx, ColourGainsAndImageArithmeticSaturate) {
    GRX_IMAGE* image = Keep(GRX_CreateImageBuffer(4, 4, &error));
    GRX_SetImageColor(image, 0x3264C8);  // R 200, G 100, B 50
    // The gains go to red, green and blue in that order: 200 x 2 = 400 stops at 255, 100 stays,
    // and 50 x 0 is 0. A single negative gain is enough for a refusal.
    ASSERT_EQ(GRX_ColorCorrection(image, 2, 1, 0), 0);
    const GRX_COLOR corrected = Colour(image, 2, 2);
    EXPECT_EQ(corrected.red, 255);
    EXPECT_EQ(corrected.green, 100);
    EXPECT_EQ(corrected.blue, 0);
    EXPECT_EQ(GRX_ColorCorrection(image, 1, -1, 1), 15);

    GRX_IMAGE* ten = Paint(4, 4, [](int, int) { return 10; });
    GRX_IMAGE* twenty = Paint(4, 4, [](int, int) { return 20; });
    // No case expects 77, so a first call that wrote nothing would be noticed.
    GRX_IMAGE* out = Paint(4, 4, [](int, int) { return 77; });
    struct Case {
        int (*combine)(GRX_IMAGE*, GRX_IMAGE*, GRX_IMAGE*);
        GRX_IMAGE* first;
        GRX_IMAGE* second;
        int grey;
    };
    // Subtraction depends on the order and stops at 0, where the difference takes the absolute
    // value. Neighbouring cases expect different greys, so a call that leaves the previous result
    // in `out` fails.
    const Case cases[] = {
        {GRX_ImageSubtraction, twenty, ten, 10}, {GRX_ImageSubtraction, ten, twenty, 0},
        {GRX_ImageDifference, ten, twenty, 10},  {GRX_ImageMaximum, ten, twenty, 20},
        {GRX_ImageMinimum, twenty, ten, 10},     {GRX_ImageAddition, ten, twenty, 30},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.combine(out, c.first, c.second), 0);
        EXPECT_EQ(Grey(out, 1, 1), c.grey);
    }
    GRX_IMAGE* bright = Paint(4, 4, [](int, int) { return 200; });
    GRX_IMAGE* hundred = Paint(4, 4, [](int, int) { return 100; });
    // The sum 200 + 100 = 300 stops at 255, and it must do so even when the output is also the
    // first operand.
    ASSERT_EQ(GRX_ImageAddition(bright, bright, hundred), 0);  // into one of its sources
    EXPECT_EQ(Grey(bright, 0, 0), 255);
    GRX_IMAGE* wide = Paint(5, 4, [](int, int) { return 1; });
    // Pictures of unequal size are refused with 90, not cropped to the part they share.
    EXPECT_EQ(GRX_ImageAddition(out, wide, ten), 90);
    EXPECT_EQ(GRX_ImageAddition(out, nullptr, ten), 20);
}

TEST_F(Grx, SharpeningAndFlatFieldLeaveAUniformPictureAlone) {
    GRX_IMAGE* image = Paint(8, 8, [](int, int) { return 120; });
    const auto before = Pixels(image);
    ASSERT_EQ(GRX_Sharpen(image, 0.5F), 0);
    EXPECT_EQ(Pixels(image), before);
    ASSERT_EQ(GRX_FlatFieldCorrection(image, 2), 0);
    EXPECT_EQ(Pixels(image), before);
    // A bright pixel among darker ones: A = 8 x 100 - 8 x 50 = 400 lifts it to white; its
    // neighbours lose 50 x 255 x strength and reach black.
    GRX_IMAGE* spot = Paint(5, 5, [](int x, int y) { return x == 2 && y == 2 ? 100 : 50; });
    // By the same formula the centre would reach 100 + 400 x 0.01 x 255 = 1120, far beyond white.
    ASSERT_EQ(GRX_Sharpen(spot, 0.01F), 0);
    EXPECT_EQ(Grey(spot, 2, 2), 255);
    EXPECT_EQ(Grey(spot, 1, 2), 0);   // 50 - (100 - 50) x 0.01 x 255
    EXPECT_EQ(Grey(spot, 0, 2), 50);  // the rim keeps its pixels
}

TEST_F(Grx, CalibratesFromTwoPointsAndGivesAreasInTheChosenUnit) {
    GRX_IMAGE* image = Paint(200, 200, [](int, int) { return 0; });
    ASSERT_EQ(GRX_SetLinearUnits(image, 3), 0);
    // The last two arguments are the distances across and up, in the current unit. Here 100 pixels
    // make 5 millimetres, or 0.00005 metres a pixel. Coefficients are kept in metres whatever the
    // unit, and the axis given no distance takes the other's.
    ASSERT_EQ(GRX_Calibrate(image, 0, 0, 100, 0, 5, 0), 0);
    const GRX_FLOAT_PAIR c = GRX_GetCalibrationCoefficients(image, &error);
    EXPECT_EQ(error, 0);
    EXPECT_FLOAT_EQ(c.first, 0.00005F);
    EXPECT_FLOAT_EQ(c.second, 0.00005F);
    // A pixel is 0.05 by 0.05 millimetres, so 400 of them cover 1 square millimetre.
    EXPECT_NEAR(GRX_GetAreaFromNumberOfPixels(image, 400, &error), 1.0F, 1e-5);

    const float perMetre[] = {1.0F, 39.37008F, 39370.08F, 1000.0F, 1000000.0F};
    for (int units = 0; units < 5; ++units) {
        ASSERT_EQ(GRX_SetLinearUnits(image, units), 0);
        EXPECT_FLOAT_EQ(GRX_GetLinearUnitsCoefficient(image, &error), perMetre[units]);
    }
    ASSERT_EQ(GRX_SetLinearUnits(image, 1), 0);
    // A refused unit must leave the one in force, which the next line reads back.
    EXPECT_EQ(GRX_SetLinearUnits(image, 5), 15);
    EXPECT_EQ(GRX_GetLinearUnits(image, &error), 1);
    // One inch over 254 pixels: 0.0001 metres a pixel.
    ASSERT_EQ(GRX_Calibrate(image, 10, 20, 10, 274, 0, 1), 0);
    EXPECT_FLOAT_EQ(GRX_GetCalibrationCoefficients(image, &error).first, 0.0001F);

    // The line is 12.7 pixels long but spans only 9 on each axis, and is refused; a span of 10 on
    // one axis is enough.
    EXPECT_EQ(GRX_Calibrate(image, 0, 0, 9, 9, 1, 1), 15);
    EXPECT_EQ(GRX_Calibrate(image, 0, 0, 10, 0, 1, 0), 0);
    // The line is long enough, so the refusal comes from both distances being zero. It must hold
    // under the other coordinate system too.
    EXPECT_EQ(GRX_Calibrate(image, 0, 0, 100, 0, 0, 0), 15);
    GRX_SetImageCoordinateSystemFlag(image, 1);
    EXPECT_EQ(GRX_Calibrate(image, 0, 0, 100, 0, 0, 0), 15);
    EXPECT_EQ(GRX_Calibrate(nullptr, 0, 0, 100, 0, 1, 0), 20);
    // Unequal coefficients show that the area uses both: 10 x 2 x 3 = 60 square metres.
    ASSERT_EQ(GRX_SetCalibrationCoefficients(image, 2, 3), 0);
    ASSERT_EQ(GRX_SetLinearUnits(image, 0), 0);
    EXPECT_FLOAT_EQ(GRX_GetAreaFromNumberOfPixels(image, 10, &error), 60);
}

}  // namespace
}  // namespace kep
