#include "sim/grey_plane.h"

#include <algorithm>
#include <cmath>

namespace kep {
namespace {

/// Three boxes in a row are close to a bell curve, and cost the same at any width.
constexpr int kBoxPasses = 3;

/// A moving average whose two outermost samples count only in part. That gives it any variance,
/// so sharpness changes smoothly with the distance from focus.
class SoftBox {
public:
    explicit SoftBox(double variance)
        : m_radius(static_cast<int>((std::sqrt(12 * variance + 1) - 1) / 2)) {
        const double r = m_radius;
        m_rim = (2 * r + 1) * (variance - r * (r + 1) / 3) / (2 * ((r + 1) * (r + 1) - variance));
        m_scale = 1 / (2 * r + 1 + 2 * m_rim);
    }

    int Reach() const { return m_radius + 1; }

    /// Leaves `Reach` samples at each end of `out` as they were.
    void Apply(std::span<const double> line, std::span<double> out) const {
        const double* in = line.data();
        const int end = static_cast<int>(line.size()) - Reach();
        if (end <= Reach())
            return;
        double sum = 0.0;
        for (int i = 1; i <= 2 * m_radius + 1; ++i)
            sum += in[i];
        for (int i = Reach(); i < end; ++i) {
            out[i] = m_scale * (sum + m_rim * (in[i - Reach()] + in[i + Reach()]));
            sum += in[i + Reach()] - in[i - m_radius];
        }
    }

private:
    int m_radius;
    double m_rim;
    double m_scale;
};

SoftBox BoxFor(double sigma) {
    return SoftBox{sigma * sigma / kBoxPasses};
}

/// Blurs the rows and returns them as columns, so that a second call does the other direction.
std::vector<double> BlurAndTranspose(std::span<const double> levels, std::size_t width,
                                     const SoftBox& box) {
    const std::size_t height = levels.size() / width;
    std::vector<double> transposed(levels.size());
    std::vector<double> line(width);
    std::vector<double> blurred(width);
    for (std::size_t y = 0; y < height; ++y) {
        std::ranges::copy(levels.subspan(y * width, width), line.begin());
        for (int pass = 0; pass < kBoxPasses; ++pass) {
            box.Apply(line, blurred);
            line.swap(blurred);
        }
        for (std::size_t x = 0; x < width; ++x)
            transposed[x * height + y] = line[x];
    }
    return transposed;
}

}  // namespace

GreyPlane::GreyPlane(const Rect& area, double grey)
    : m_area(area), m_levels(static_cast<std::size_t>(area.Width() * area.Height()), grey) {}

void GreyPlane::Fill(const Rect& block, double grey) {
    for (int y = block.top; y < block.bottom; ++y)
        std::fill_n(&At(block.left, y), block.Width(), grey);
}

void GreyPlane::Add(const GreyPlane& other, double weight) {
    const int width = m_area.Width();
    for (int y = m_area.top; y < m_area.bottom; ++y) {
        double* row = &At(m_area.left, y);
        const double* added = &other.m_levels[other.Index(m_area.left, y)];
        for (int x = 0; x < width; ++x)
            row[x] += weight * added[x];
    }
}

void GreyPlane::Blur(double sigma) {
    if (sigma <= 0)
        return;
    for (const int width : {m_area.Width(), m_area.Height()})
        m_levels = BlurAndTranspose(m_levels, static_cast<std::size_t>(width), BoxFor(sigma));
}

int GreyPlane::BlurReach(double sigma) {
    return sigma > 0 ? kBoxPasses * BoxFor(sigma).Reach() : 0;
}

}  // namespace kep
