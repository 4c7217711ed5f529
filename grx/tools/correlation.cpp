#include "grx/tools/correlation.h"

#include <cmath>
#include <cstring>

namespace kep::grx {
namespace {

/// Sixteen neighbouring windows are summed at once, in four vector registers.
using Lanes = float __attribute__((vector_size(16)));
constexpr int kLanes = 4;
constexpr int kBlock = 4 * kLanes;

struct Sample {
    std::ptrdiff_t offset;  ///< from the window's lower left
    float weight;           ///< the pattern's value less its mean
};

std::vector<Sample> Samples(const Plane& pattern, int step, int rowLength) {
    std::vector<Sample> samples;
    double sum = 0;
    for (int y = 0; y < pattern.Height(); y += step) {
        for (int x = 0; x < pattern.Width(); x += step) {
            samples.push_back({std::ptrdiff_t{y} * rowLength + x, pattern[y][x]});
            sum += pattern[y][x];
        }
    }
    for (Sample& sample : samples)
        sample.weight -= static_cast<float>(sum / static_cast<double>(samples.size()));
    return samples;
}

void WeighBlock(const float* windows, std::span<const Sample> samples, float* sums) {
    const auto load = [](const float* values) {
        Lanes lanes;
        std::memcpy(&lanes, values, sizeof lanes);
        return lanes;
    };
    Lanes a{}, b{}, c{}, d{};
    for (const auto [offset, weight] : samples) {
        a += weight * load(windows + offset);
        b += weight * load(windows + offset + kLanes);
        c += weight * load(windows + offset + 2 * kLanes);
        d += weight * load(windows + offset + 3 * kLanes);
    }
    const Lanes block[] = {a, b, c, d};
    std::memcpy(sums, block, sizeof block);
}

/// The sum and the sum of squares of any window's samples, from an integral image in which only
/// values a whole number of steps apart are added.
class WindowSums {
public:
    struct Sums {
        double values;
        double squares;
    };

    WindowSums(const Plane& plane, const Plane& pattern, int step)
        : m_spanX{(pattern.Width() + step - 1) / step * step},
          m_spanY{(pattern.Height() + step - 1) / step * step},
          m_sums{plane.Width() + step, plane.Height() + step} {
        Scan(plane.Whole(), [&](int x, int y) {
            const double value = plane[y][x];
            const Sums &left = m_sums[y + step][x], &below = m_sums[y][x + step],
                       &both = m_sums[y][x];
            m_sums[y + step][x + step] = {
                value + left.values + below.values - both.values,
                value * value + left.squares + below.squares - both.squares};
        });
    }

    Sums At(int x, int y) const {
        const auto box = [&](double Sums::*sum) {
            return m_sums[y + m_spanY][x + m_spanX].*sum - m_sums[y + m_spanY][x].*sum -
                   m_sums[y][x + m_spanX].*sum + m_sums[y][x].*sum;
        };
        return {box(&Sums::values), box(&Sums::squares)};
    }

private:
    int m_spanX;
    int m_spanY;
    Grid<Sums> m_sums;
};

}  // namespace

Plane Correlate(const Plane& image, const GRX_ROI& area, const Plane& pattern, int step) {
    // Below this variance, what is left of a flat window is rounding.
    constexpr double kFlat = 1e-4;
    step = std::min(step, std::max(pattern.Width(), pattern.Height()));
    Plane region{Width(area) + kBlock, Height(area)};
    for (int y = 0; y < region.Height(); ++y)
        std::copy_n(image[area.bottom + y] + area.left, Width(area), region[y]);

    const std::vector<Sample> samples = Samples(pattern, step, region.Width());
    const auto count = static_cast<double>(samples.size());
    double patternSpread = 0;
    for (const Sample& sample : samples)
        patternSpread += double{sample.weight} * sample.weight;

    Plane scores{Width(area) - pattern.Width() + 1, Height(area) - pattern.Height() + 1};
    if (patternSpread < kFlat * count)
        return scores;
    const WindowSums windows{region, pattern, step};
    std::vector<float> products(scores.Width() + kBlock);
    for (int y = 0; y < scores.Height(); ++y) {
        for (int x = 0; x < scores.Width(); x += kBlock)
            WeighBlock(region[y] + x, samples, &products[x]);
        for (int x = 0; x < scores.Width(); ++x) {
            const auto [values, squares] = windows.At(x, y);
            const double spread = squares - values * values / count;
            if (spread >= kFlat * count)
                scores[y][x] = static_cast<float>(
                    std::min(std::abs(products[x]) / std::sqrt(patternSpread * spread), 1.0));
        }
    }
    return scores;
}

}  // namespace kep::grx
