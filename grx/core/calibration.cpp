/*
 * Keeps the scale that turns pixels into real lengths and areas. The image stores metres per pixel
 * whatever its linear unit, and the unit is applied when a size is read, so a change of unit needs
 * no new calibration.
 */
#include <cmath>

#include "grx/core/image.h"

namespace kep::grx {

float UnitsPerMetre(const GRX_IMAGE& image) {
    constexpr float kUnits[] = {1.0F, 39.37008F, 39370.08F, 1000.0F, 1000000.0F};
    // The record is open to the caller, so an unknown unit is forced into the table: 7 counts as
    // micrometres.
    return kUnits[std::clamp<int>(image.linearUnits, GRX_METRE, GRX_MICROMETRE)];
}

float PixelWidth(const GRX_IMAGE& image) {
    return UnitsPerMetre(image) * image.calibrationX;
}

float PixelHeight(const GRX_IMAGE& image) {
    return UnitsPerMetre(image) * image.calibrationY;
}

}  // namespace kep::grx

using namespace kep::grx;

int GRX_Calibrate(GRX_IMAGE* image, float x1, float y1, float x2, float y2, float realDx,
                  float realDy) {
    return Run([&] {
        constexpr float kLeastPixels = 10;
        GRX_IMAGE& target = Image(image);
        // One axis that is long enough will do, and it keeps the divisor below away from zero.
        Require(std::abs(x2 - x1) >= kLeastPixels || std::abs(y2 - y1) >= kLeastPixels,
                GRX_OUT_OF_RANGE);
        Require(realDx >= kTiny || realDy >= kTiny, GRX_OUT_OF_RANGE);
        // The real distances are in the current unit, hence the division by UnitsPerMetre. With
        // millimetres set, 5 along 100 pixels gives 5 / (1000 * 100) = 0.00005 metres per pixel,
        // for both axes.
        target.calibrationX = target.calibrationY =
            std::hypot(realDx, realDy) / (UnitsPerMetre(target) * std::hypot(x2 - x1, y2 - y1));
    });
}

int GRX_SetLinearUnits(GRX_IMAGE* image, int units) {
    return Run([&] {
        GRX_IMAGE& target = Image(image);
        Require(units >= GRX_METRE && units <= GRX_MICROMETRE, GRX_OUT_OF_RANGE);
        target.linearUnits = units;
    });
}

int GRX_GetLinearUnits(GRX_IMAGE* image, int* error) {
    return Answer(error, [&] { return Image(image).linearUnits; });
}

float GRX_GetLinearUnitsCoefficient(GRX_IMAGE* image, int* error) {
    return Answer(
        error, [&] { return UnitsPerMetre(Image(image)); }, 1.0F);
}

int GRX_SetCalibrationCoefficients(GRX_IMAGE* image, float x, float y) {
    return Run([&] {
        Image(image).calibrationX = x;
        image->calibrationY = y;
    });
}

GRX_FLOAT_PAIR GRX_GetCalibrationCoefficients(GRX_IMAGE* image, int* error) {
    return Answer(error,
                  [&] {
                      // Braces evaluate from left to right, so Image has checked the pointer
                      // before it is used directly.
                      return GRX_FLOAT_PAIR{Image(image).calibrationX, image->calibrationY};
                  },
                  {1, 1});
}

float GRX_GetAreaFromNumberOfPixels(GRX_IMAGE* image, float pixels, int* error) {
    return Answer(error, [&] { return PixelArea(Image(image)) * pixels; });
}
