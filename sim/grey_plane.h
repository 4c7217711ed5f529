// Grey levels before they are rounded to bytes, and the blur of a lens out of focus.
#pragma once

#include "platform/drawing/rect.h"

#include <cstddef>
#include <span>
#include <vector>

namespace kep {

/// Covers an area of the image, which may reach beyond the image's edges.
class GreyPlane {
public:
    explicit GreyPlane(const Rect& area, double grey = 0.0);

    const Rect& Area() const { return m_area; }
    double& At(int x, int y) { return m_levels[Index(x, y)]; }
    double At(int x, int y) const { return m_levels[Index(x, y)]; }

    void Fill(const Rect& block, double grey);
    /// `other` must cover this plane's area.
    void Add(const GreyPlane& other, double weight = 1.0);

    /// Spreads each level evenly about its place, with the standard deviation `sigma`. Pixels
    /// within `BlurReach` of the border come out wrong.
    void Blur(double sigma);
    static int BlurReach(double sigma);

private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>((y - m_area.top) * m_area.Width() + x - m_area.left);
    }

    Rect m_area;
    std::vector<double> m_levels;
};

}  // namespace kep
