// A plane of floats that mirrors an image, the bottom row first. The analysis tools work on these.
#pragma once

#include <algorithm>
#include <vector>

#include "grx/core/image.h"

namespace kep::grx {

template <class T>
class Grid {
public:
    Grid() = default;
    Grid(int width, int height, T fill = {})
        : m_width{width},
          m_height{height},
          m_values(static_cast<std::size_t>(width) * height, fill) {}
    explicit Grid(const GRX_IMAGE& image, T fill = {}) : Grid{image.width, image.height, fill} {}

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    GRX_ROI Whole() const { return {0, m_height - 1, m_width - 1, 0}; }
    T* operator[](int y) { return m_values.data() + static_cast<std::size_t>(y) * m_width; }
    const T* operator[](int y) const {
        return m_values.data() + static_cast<std::size_t>(y) * m_width;
    }
    std::span<const T> Values() const { return m_values; }
    void Fill(T value) { std::ranges::fill(m_values, value); }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<T> m_values;
};

using Plane = Grid<float>;

constexpr int Width(const GRX_ROI& area) {
    return area.right - area.left + 1;
}
constexpr int Height(const GRX_ROI& area) {
    return area.top - area.bottom + 1;
}
constexpr GRX_ROI Inset(const GRX_ROI& area, int by) {
    return {area.left + by, area.top - by, area.right - by, area.bottom + by};
}
constexpr GRX_ROI Clipped(const GRX_ROI& area, const GRX_ROI& to) {
    return {std::max(area.left, to.left), std::min(area.top, to.top),
            std::min(area.right, to.right), std::max(area.bottom, to.bottom)};
}
constexpr bool Contains(const GRX_ROI& area, int x, int y) {
    return x >= area.left && x <= area.right && y >= area.bottom && y <= area.top;
}

/// `visit(x, y)`, row by row from the bottom, each from the left.
template <class Visit>
void Scan(const GRX_ROI& area, Visit&& visit) {
    for (int y = area.bottom; y <= area.top; ++y) {
        for (int x = area.left; x <= area.right; ++x)
            visit(x, y);
    }
}

/// An export's channel argument.
GRX_CHANNEL Channel(int channel);

constexpr float Luminance(Pixel pixel) {
    return static_cast<float>(0.587 * pixel.green + 0.299 * pixel.red + 0.114 * pixel.blue);
}
void ExtractChannel(std::span<const Pixel> pixels, GRX_CHANNEL channel, float* values);
/// Leaves the rest of the plane as it is.
void ExtractChannelPlane(const GRX_IMAGE& image, GRX_CHANNEL channel, const GRX_ROI& area,
                         Plane& plane);
Plane ExtractChannelPlane(const GRX_IMAGE& image, GRX_CHANNEL channel);

float Largest(const Plane& plane, const GRX_ROI& area);

/// The mean of the square of that radius around each value, as far as it lies inside.
Plane LocalMeans(const Plane& plane, int radius);

}  // namespace kep::grx
