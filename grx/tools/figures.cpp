// Calculations with points, lines and circles.
#include <cmath>

#include "grx/api/drawing.h"
#include "grx/api/measurement.h"
#include "grx/core/numerics.h"
#include "grx/imaging/painter.h"

using namespace kep;
using namespace kep::grx;

namespace {

// The image is resolved inside the callable handed to Answer, so a failure there is handled like
// one raised by the calculation itself. Functions that ignore the image's data still pass through
// here for that reason.
template <class Calculation>
auto Calculate(GRX_IMAGE* image, int* error, Calculation&& calculation) {
    return Answer(error, [&] { return calculation(Image(image)); });
}

// Each difference is scaled before the two are combined, so pixels need not be square: with pixels
// 0.5 wide and 1 high, (0, 0) to (6, 4) gives hypot(3, 4) = 5.
float Distance(const GRX_IMAGE& image, GRX_POINT a, GRX_POINT b) {
    return std::hypot(PixelWidth(image) * (b.x - a.x), PixelHeight(image) * (b.y - a.y));
}

/// For points on a line, the circle over the first two.
GRX_CIRCLE CircleThrough(const GRX_IMAGE& image, GRX_POINT p1, GRX_POINT p2, GRX_POINT p3) {
    // The centre is where the perpendicular bisectors of p1p2 and p1p3 meet. For (0, 0), (2, 0)
    // and (0, 2), p = 4, q = 4 and g = 8, so the centre is (1, 1).
    const double a = p2.x - p1.x;
    const double b = p2.y - p1.y;
    const double c = p3.x - p1.x;
    const double d = p3.y - p1.y;
    const double p = a * (p1.x + p2.x) + b * (p1.y + p2.y);
    const double q = c * (p1.x + p3.x) + d * (p1.y + p3.y);
    const double g = 2 * (a * d - b * c);
    GRX_POINT centre{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2};
    // g is four times the triangle's signed area and vanishes when points coincide or lie on a
    // line. Dividing by it would then be meaningless, so the midpoint of p1 and p2 stays the
    // centre.
    if (std::abs(g) > kTiny)
        centre = {static_cast<float>((p * d - q * b) / g), static_cast<float>((q * a - p * c) / g)};
    return {centre.x, centre.y, Distance(image, p1, centre)};
}

// Averages the circles through all triples, 10 of them for five points, so the work grows with the
// cube of the number. Fewer than three points would leave count at 0 and the divisions undefined;
// the caller rules that out.
GRX_CIRCLE MeanCircle(const GRX_IMAGE& image, std::span<const GRX_POINT> points) {
    double x = 0;
    double y = 0;
    double radius = 0;
    double count = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        for (std::size_t j = i + 1; j < points.size(); ++j) {
            for (std::size_t k = j + 1; k < points.size(); ++k, ++count) {
                const GRX_CIRCLE circle = CircleThrough(image, points[i], points[j], points[k]);
                x += circle.x;
                y += circle.y;
                radius += circle.radius;
            }
        }
    }
    return {static_cast<float>(x / count), ConvertY(image, static_cast<float>(y / count)),
            static_cast<float>(radius / count)};
}

// Projects the point on the unit normal at angle theta. A point lies on a line exactly when this
// equals the line's rho, which the line functions below build on.
float Along(GRX_POINT point, float theta) {
    return point.x * std::cos(theta) + point.y * std::sin(theta);
}

}  // namespace

GRX_CIRCLE GRX_MeasurementComputeBestFitCircleThroughPoints(GRX_IMAGE* image, int count,
                                                            const GRX_POINT* points, int* error) {
    return Calculate(image, error, [&](const GRX_IMAGE& on) {
        Require(count > 2 && points, GRX_OUT_OF_RANGE);
        return MeanCircle(on, {points, points + count});
    });
}

GRX_POINT GRX_MeasurementGetCircleCenterPoint(GRX_IMAGE* image, GRX_CIRCLE circle, int* error) {
    return Calculate(image, error, [&](const GRX_IMAGE& on) {
        return ConvertY(on, GRX_POINT{circle.x, circle.y});
    });
}

float GRX_MeasurementGetCircleRadius(GRX_IMAGE* image, GRX_CIRCLE circle, int* error) {
    return Calculate(image, error, [&](const GRX_IMAGE&) { return circle.radius; });
}

float GRX_MeasurementGetCircleDiameter(GRX_IMAGE* image, GRX_CIRCLE circle, int* error) {
    return 2 * GRX_MeasurementGetCircleRadius(image, circle, error);
}

float GRX_MeasurementGetCirclePerimeter(GRX_IMAGE* image, GRX_CIRCLE circle, int* error) {
    return 2 * kPi * GRX_MeasurementGetCircleRadius(image, circle, error);
}

float GRX_MeasurementGetCircleArea(GRX_IMAGE* image, GRX_CIRCLE circle, int* error) {
    return kPi * circle.radius * GRX_MeasurementGetCircleRadius(image, circle, error);
}

float GRX_MeasurementPointToPointDistance(GRX_IMAGE* image, float x1, float y1, float x2, float y2,
                                          int* error) {
    return Calculate(image, error, [&](const GRX_IMAGE& on) {
        return Distance(on, {x1, y1}, {x2, y2});
    });
}

GRX_LINE GRX_MeasurementComputeParamsOfLineThroughTwoPoints(GRX_IMAGE* image, float x1, float y1,
                                                            float x2, float y2, int* error) {
    return Calculate(image, error, [&](const GRX_IMAGE& on) {
        const GRX_POINT a = ConvertY(on, GRX_POINT{x1, y1});
        const GRX_POINT b = ConvertY(on, GRX_POINT{x2, y2});
        // Converted points (3, 0) and (3, 8) give theta 0 and rho 3. Equal y would divide by zero,
        // so kTiny stands in and theta lands near a right angle, with either sign; rho can
        // therefore be negative.
        const float theta =
            std::atan((a.x - b.x) / (std::abs(b.y - a.y) > kTiny ? b.y - a.y : kTiny));
        return GRX_LINE{(Along(a, theta) + Along(b, theta)) / 2, theta};
    });
}

float GRX_MeasurementComputeShortestLineToPointDistance(GRX_IMAGE* image, GRX_LINE line, float x,
                                                        float y, int* error) {
    return Calculate(image, error, [&](const GRX_IMAGE& on) {
        // The line must be in converted coordinates, so y is converted to match. With theta 0, rho
        // 3 and x 7, the point is 4 pixels away before scaling.
        return MeanPixelSize(on) * std::abs(Along({x, ConvertY(on, y)}, line.theta) - line.rho);
    });
}

GRX_POINT GRX_MeasurementComputePointOfIntersectionForShortestLineToPointDistance(GRX_IMAGE* image,
                                                                                  GRX_LINE line,
                                                                                  float x, float y,
                                                                                  int* error) {
    return Calculate(image, error, [&](const GRX_IMAGE& on) {
        const GRX_POINT point{x, ConvertY(on, y)};
        // off keeps its sign, so that stepping back by it along the normal reaches the line from
        // either side.
        const float off = Along(point, line.theta) - line.rho;
        return GRX_POINT{point.x - off * std::cos(line.theta),
                         point.y - off * std::sin(line.theta)};
    });
}

float GRX_MeasurementComputeAngleBetweenTwoLines(GRX_IMAGE* image, GRX_LINE first, GRX_LINE second,
                                                 int* error) {
    return Calculate(image, error, [&](const GRX_IMAGE&) {
        const float angle = NormalizeAnglePi(second.theta - first.theta);
        // Lines have no direction, so the smaller of the angle and its supplement counts: 2.8
        // gives about 0.34.
        return std::min(angle, kPi - angle);
    });
}

GRX_POINT GRX_MeasurementComputePointOfIntersectionOfTwoLines(GRX_IMAGE* image, GRX_LINE first,
                                                              GRX_LINE second, int* error) {
    return Calculate(image, error, [&](const GRX_IMAGE&) {
        const float h = std::sin(first.theta - second.theta);
        // Parallel lines, coinciding ones included, have no single common point and would divide
        // by about zero.
        Require(std::abs(h) > kTiny, GRX_NO_SOLUTION);
        // With theta 0, rho 3 and theta pi/2, rho 5, h is -1 and the point is (3, 5).
        return GRX_POINT{
            (std::sin(first.theta) * second.rho - std::sin(second.theta) * first.rho) / h,
            (std::cos(second.theta) * first.rho - std::cos(first.theta) * second.rho) / h};
    });
}

int GRX_MeasurementDrawCircle(GRX_IMAGE* image, GRX_CIRCLE circle) {
    return Run([&] {
        Painter painter{Image(image)};
        // Turns the radius back from physical units into pixels; the lower bound keeps a zero
        // pixel size from dividing. The painter above has already resolved image, so it can be
        // dereferenced here.
        const int radius = Truncate(circle.radius / std::max(MeanPixelSize(*image), kTiny));
        painter.Ellipse(painter.At(circle.x, circle.y), radius, radius);
    });
}

int GRX_MeasurementDrawPointMarker(GRX_IMAGE* image, float x, float y) {
    return GRX_DrawPlusMarker(image, Truncate(x), Truncate(y));
}
