// The slope of a plane, from the 3 by 3 values around a pixel.
#pragma once

#include <cmath>

#include "grx/imaging/plane.h"

namespace kep::grx {

/// The components of the Gaussian operator have the opposite sign of Sobel's.
struct Gradient {
    float magnitude;
    float upward;
    float rightward;

    /// Clockwise from straight up, -pi to pi.
    float Direction() const { return std::atan2(rightward, upward); }
};

/// An export's operator argument.
GRX_OPERATOR Operator(int gradientOperator);

/// The pixel must not lie on the rim of the plane.
Gradient GradientAt(const Plane& source, GRX_OPERATOR gradientOperator, int x, int y);

/// 0 on the rim of `area` and outside it.
Plane GradientMagnitudes(const Plane& source, GRX_OPERATOR gradientOperator, const GRX_ROI& area);
Plane GradientMagnitudes(const GRX_IMAGE& image, GRX_CHANNEL channel, GRX_OPERATOR gradientOperator,
                         const GRX_ROI& area);

}  // namespace kep::grx
