/*
 * Finds the turn, scale and shift that carry two points of an image onto two source points, then
 * redraws an image through them. The coefficients are kept in the state of the image they were
 * computed on, and applying reads them from the source, so they must be computed on that image
 * first. Each destination pixel looks up its source point, which leaves no holes when the picture
 * grows.
 */
#include <complex>

#include "grx/api/analysis.h"
#include "grx/core/tool.h"

using namespace kep;
using namespace kep::grx;

namespace {

/// Turning and scaling a point is multiplying it, as a complex number.
using Complex = std::complex<double>;

struct Alignment : Tool<Alignment, &GRX_IMAGE::rtAlignment, GRX_NO_RTALIGN_STATE> {
    Complex factor{1};
    Complex shift;
};

}  // namespace

GRX_DEFINE_TOOL(RTAlignment, Alignment)

int GRX_RTAlignmentComputeTransformationCoefficients(GRX_IMAGE* image, float x1, float y1,
                                                     float sourceX1, float sourceY1, float x2,
                                                     float y2, float sourceX2, float sourceY2) {
    return Alignment::Do(image, [&](Alignment& s) {
        const Complex first{x1, y1};
        const Complex sourceFirst{sourceX1, sourceY1};
        const Complex apart = Complex{x2, y2} - first;
        Require(std::abs(apart) > kTiny, GRX_SINGULAR_MATRIX);
        // With (0, 0) and (10, 0) matched to source points (10, 20) and (10, 40), factor is 20i /
        // 10 = 2i and shift is 10 + 20i, so (1, 0) maps to (10, 22).
        s.factor = (Complex{sourceX2, sourceY2} - sourceFirst) / apart;
        s.shift = sourceFirst - s.factor * first;
    });
}

int GRX_RTAlignmentApplyTransformation(GRX_IMAGE* destination, GRX_IMAGE* source, int fill,
                                       GRX_COLORREF fillColor, int interpolate) {
    return Run([&] {
        GRX_IMAGE& target = Image(destination);
        const Alignment& s = Alignment::Of(source);
        RequireSameSize(target, *source);
        const OwnedImage from = ClonePixels(*source);  // the two may be one image
        if (fill == 1)
            Fill(target, fillColor);
        // Interpolation also reads neighbouring pixels, so it keeps one pixel away from the edge.
        // Points outside leave the destination pixel as it was, or as filled.
        const GRX_ROI usable = Inset(Whole(*from), interpolate ? 1 : 0);
        Scan(s.Roi(*source), [&](int x, int y) {
            const Complex at = s.factor * Complex(x, y) + s.shift;
            const int column = Truncate(at.real());
            const int row = Truncate(at.imag());
            if (Contains(usable, column, row))
                Row(target, y)[x] =
                    interpolate ? Bilinear(*from, at.real(), at.imag()) : Row(*from, row)[column];
        });
    });
}
