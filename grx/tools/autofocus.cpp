/*
 * Measures how sharp an image is and estimates the best focus position from three such
 * measurements. The metric adds up the gradient magnitudes over the tool's region, using the
 * operator and channel held in the image's state. The estimate uses only the positions and metrics
 * passed in.
 */
#include <numeric>

#include "grx/api/analysis.h"
#include "grx/core/numerics.h"
#include "grx/core/tool.h"
#include "grx/imaging/gradient.h"

using namespace kep::grx;

namespace {

struct Focus : Tool<Focus, &GRX_IMAGE::autoFocus, GRX_NO_AUTOFOCUS_STATE> {
    GRX_OPERATOR gradient = GRX_SOBEL;
};

}  // namespace

GRX_DEFINE_TOOL(AutoFocus, Focus)

int GRX_AutoFocusSetGrayscaleVar(GRX_IMAGE* image, int channel) {
    return Focus::SetChannel(image, channel);
}

int GRX_AutoFocusGetGrayscaleVar(GRX_IMAGE* image) {
    return Focus::GetChannel(image);
}

int GRX_AutoFocusSetParams(GRX_IMAGE* image, int gradientOperator) {
    return Focus::Do(image, [&](Focus& s) { s.gradient = Operator(gradientOperator); });
}

int GRX_AutoFocusGetParams(GRX_IMAGE* image, int* gradientOperator) {
    return Focus::Do(image, [&](Focus& s) { Deref(gradientOperator) = s.gradient; });
}

float GRX_AutoFocusComputeMetric(GRX_IMAGE* image, int* error) {
    return Focus::Get(image, error, [&](Focus& s) {
        const Plane edges = GradientMagnitudes(*image, s.channel, s.gradient, s.Roi(*image));
        // The start value 0.0 makes the sum a double, so small gradients are not lost to rounding
        // in a large region.
        return static_cast<float>(
            std::accumulate(edges.Values().begin(), edges.Values().end(), 0.0));
    });
}

int GRX_AutoFocus(GRX_IMAGE* image, float z1, float m1, float z2, float m2, float z3, float m3,
                  int* direction, float* peak) {
    return Focus::Do(image, [&](Focus&) {
        Require(z1 < z2 && z2 < z3, GRX_OUT_OF_RANGE);
        Deref(peak) = 0;
        // A middle metric below either neighbour puts the peak outside the three positions, so
        // only a direction is given: metrics 1, 2, 3 answer above, and 3, 2, 1 below. Metrics 2,
        // 5, 4 enclose the peak and go on to Vertex.
        const bool elsewhere = m1 != m2 && m2 != m3 && (m1 > m2 || m2 < m3);
        if (elsewhere) {
            Deref(direction) = m1 > m3 ? GRX_PEAK_BELOW : GRX_PEAK_ABOVE;
            return;
        }
        const auto vertex = Vertex({z1, m1}, {z2, m2}, {z3, m3});
        Require(vertex.has_value(), GRX_NO_SOLUTION);
        *peak = *vertex;
    });
}
