#include "grx/tools/correlation.h"

#include <cmath>
#include <cstring>
#include <numeric>
#include <opencv2/core.hpp>

namespace kep::grx {
namespace {

/// Sixteen neighbouring windows are summed at once, in four vector registers.
using Lanes = float __attribute__((vector_size(16)));
constexpr int kLanes = 4;
constexpr int kBlock = 4 * kLanes;

/// Below this variance per sample, what is left of a flat window or pattern is rounding.
constexpr double kFlat = 1e-4;

struct Sample {
    int x;  ///< from the window's lower left
    int y;
    float weight;  ///< the pattern's value less its mean
};

/// The pattern's sampled pixels, weighed by their difference from the mean of them all.
struct Weights {
    Weights(const Plane& pattern, int step) {
        double sum = 0;
        for (int y = 0; y < pattern.Height(); y += step) {
            for (int x = 0; x < pattern.Width(); x += step) {
                samples.push_back({x, y, pattern[y][x]});
                sum += pattern[y][x];
            }
        }
        count = static_cast<double>(samples.size());
        const double mean = sum / count;
        for (Sample& sample : samples) {
            sample.weight = static_cast<float>(sample.weight - mean);
            spread += double{sample.weight} * sample.weight;
            total += sample.weight;
        }
    }

    std::vector<Sample> samples;
    double count = 0;
    double spread = 0;  ///< the sum of the squared weights
    double total = 0;   ///< the sum of the weights, which rounding leaves a little off 0
};

void WeighBlock(const float* windows, std::span<const std::ptrdiff_t> offsets,
                std::span<const Sample> samples, float* sums) {
    const auto load = [](const float* values) {
        Lanes lanes;
        std::memcpy(&lanes, values, sizeof lanes);
        return lanes;
    };
    Lanes a{}, b{}, c{}, d{};
    for (std::size_t n = 0; n < samples.size(); ++n) {
        const float* at = windows + offsets[n];
        const float weight = samples[n].weight;
        a += weight * load(at);
        b += weight * load(at + kLanes);
        c += weight * load(at + 2 * kLanes);
        d += weight * load(at + 3 * kLanes);
    }
    const Lanes block[] = {a, b, c, d};
    std::memcpy(sums, block, sizeof block);
}

/// Σ (value − level) × weight over each window's samples, window by window and sample by sample,
/// for small searches, where setting up a transform costs more than it saves. Row y of the result
/// holds the windows whose lower left lies on row y of `area`.
Plane WeighDirectly(const Plane& image, const GRX_ROI& area, const Weights& weights, float level,
                    int windowsAcross, int windowsUp) {
    Plane region{Width(area) + kBlock, Height(area)};
    for (int y = 0; y < region.Height(); ++y) {
        const float* row = image[area.bottom + y] + area.left;
        std::transform(row, row + Width(area), region[y],
                       [level](float value) { return value - level; });
    }
    std::vector<std::ptrdiff_t> offsets;
    for (const Sample& sample : weights.samples)
        offsets.push_back(std::ptrdiff_t{sample.y} * region.Width() + sample.x);
    Plane products{windowsAcross + kBlock, windowsUp};
    for (int y = 0; y < windowsUp; ++y) {
        for (int x = 0; x < windowsAcross; x += kBlock)
            WeighBlock(region[y] + x, offsets, weights.samples, products[y] + x);
    }
    return products;
}

/// The same sums through the discrete Fourier transform: the pattern's weights, laid out at
/// their offsets in a plane of the region's size, are correlated with the region at every shift
/// at once, at a cost that does not depend on the pattern's size or step.
cv::Mat WeighByTransform(const Plane& image, const GRX_ROI& area, const Weights& weights,
                         int patternHeight, float level, int windowsUp) {
    const int width = cv::getOptimalDFTSize(Width(area));
    const int height = cv::getOptimalDFTSize(Height(area));
    cv::Mat region{height, width, CV_32F, cv::Scalar{0}};
    for (int y = 0; y < Height(area); ++y) {
        const float* row = image[area.bottom + y] + area.left;
        std::transform(row, row + Width(area), region.ptr<float>(y),
                       [level](float value) { return value - level; });
    }
    cv::Mat kernel{height, width, CV_32F, cv::Scalar{0}};
    for (const Sample& sample : weights.samples)
        kernel.at<float>(sample.y, sample.x) = sample.weight;

    // Rows beyond these hold only zeros going in, or are not wanted coming out.
    cv::dft(region, region, 0, Height(area));
    cv::dft(kernel, kernel, 0, patternHeight);
    cv::mulSpectrums(region, kernel, region, 0, true);
    cv::dft(region, region, cv::DFT_INVERSE | cv::DFT_SCALE | cv::DFT_REAL_OUTPUT, windowsUp);
    return region;
}

/// A transform of a plane of n values costs about as much as this many times n log₂ n
/// multiplications with their additions done one window at a time.
constexpr double kTransformCost = 10;

bool TransformPays(const GRX_ROI& area, int windows, const Weights& weights) {
    const double values = static_cast<double>(cv::getOptimalDFTSize(Width(area))) *
                          cv::getOptimalDFTSize(Height(area));
    return windows * weights.count > kTransformCost * values * std::log2(values);
}

/// The sum and the sum of squares of the windows' samples, a row of windows at a time from the
/// bottom up. Each column's sum over a window's sampled rows is carried up from the one a step
/// below it, taking off the row that leaves and adding the row that joins; a row's windows then
/// add up the columns they sample.
class WindowSums {
public:
    WindowSums(const Plane& image, const GRX_ROI& area, const Plane& pattern, int step)
        : m_image{image},
          m_area{area},
          m_step{step},
          m_rows{(pattern.Height() + step - 1) / step},
          m_columns{(pattern.Width() + step - 1) / step},
          m_across{Width(area) - pattern.Width() + 1},
          m_values(static_cast<std::size_t>(step), std::vector<double>(Width(area))),
          m_squares(m_values),
          m_runningValues(static_cast<std::size_t>(Width(area) + step)),
          m_runningSquares(m_runningValues) {}

    /// Of the windows whose lower left lies on row y of the area, for y = 0, 1, 2 … in turn.
    void Row(int y, double* values, double* squares) {
        std::vector<double>& columnValues = m_values[static_cast<std::size_t>(y % m_step)];
        std::vector<double>& columnSquares = m_squares[static_cast<std::size_t>(y % m_step)];
        if (y < m_step) {
            for (int row = 0; row < m_rows; ++row)
                Carry(y + row * m_step, 1, columnValues, columnSquares);
        } else {
            Carry(y - m_step, -1, columnValues, columnSquares);
            Carry(y + (m_rows - 1) * m_step, 1, columnValues, columnSquares);
        }
        AddAcross(columnValues, columnSquares, values, squares);
    }

private:
    void Carry(int row, double sign, std::vector<double>& values, std::vector<double>& squares) {
        const float* image = m_image[m_area.bottom + row] + m_area.left;
        for (std::size_t x = 0; x < values.size(); ++x) {
            const double value = image[x];
            values[x] += sign * value;
            squares[x] += sign * (value * value);
        }
    }

    void AddAcross(std::span<const double> columnValues, std::span<const double> columnSquares,
                   double* values, double* squares) {
        const auto width = static_cast<int>(columnValues.size());
        for (int first = 0; first < m_step; ++first) {
            double value = 0;
            double square = 0;
            int x = first;
            for (; x < width; x += m_step) {
                m_runningValues[x] = value;
                m_runningSquares[x] = square;
                value += columnValues[x];
                square += columnSquares[x];
            }
            m_runningValues[x] = value;
            m_runningSquares[x] = square;
        }
        const int span = m_columns * m_step;
        for (int x = 0; x < m_across; ++x) {
            values[x] = m_runningValues[x + span] - m_runningValues[x];
            squares[x] = m_runningSquares[x + span] - m_runningSquares[x];
        }
    }

    const Plane& m_image;
    GRX_ROI m_area;
    int m_step;
    int m_rows;     ///< sampled rows in a window
    int m_columns;  ///< sampled columns in a window
    int m_across;   ///< windows in a row
    /// Per column, the sums over the sampled rows of the windows on the last `step` rows.
    std::vector<std::vector<double>> m_values;
    std::vector<std::vector<double>> m_squares;
    /// Sums along the row of the columns a whole number of steps to the left of each.
    std::vector<double> m_runningValues;
    std::vector<double> m_runningSquares;
};

float Mean(const Plane& image, const GRX_ROI& area) {
    double sum = 0;
    for (int y = area.bottom; y <= area.top; ++y)
        sum = std::reduce(image[y] + area.left, image[y] + area.right + 1, sum);
    return static_cast<float>(sum / (static_cast<double>(Width(area)) * Height(area)));
}

/// One row of scores from the windows' products with the weights and their sums: the product's
/// share of what the window and the pattern vary by.
void ScoreRow(const float* products, const double* values, const double* squares,
              const Weights& weights, float level, int across, float* scores) {
    const double flat = kFlat * weights.count;
    for (int x = 0; x < across; ++x) {
        const double spread = squares[x] - values[x] * values[x] / weights.count;
        // What the weights' rounding adds to the window's product.
        const double offset = (values[x] / weights.count - level) * weights.total;
        const double score =
            std::min(std::abs(products[x] - offset) / std::sqrt(weights.spread * spread), 1.0);
        scores[x] = spread >= flat ? static_cast<float>(score) : 0.F;
    }
}

}  // namespace

Plane Correlate(const Plane& image, const GRX_ROI& area, const Plane& pattern, int step) {
    step = std::min(step, std::max(pattern.Width(), pattern.Height()));
    const Weights weights{pattern, step};
    Plane scores{Width(area) - pattern.Width() + 1, Height(area) - pattern.Height() + 1};
    if (weights.spread < kFlat * weights.count)
        return scores;

    // The weights add up to 0, so a level taken off every value changes no window's product;
    // taking off the mean keeps the values small and their rounding with them.
    const float level = Mean(image, area);
    const int across = scores.Width();
    WindowSums windows{image, area, pattern, step};
    std::vector<double> values(static_cast<std::size_t>(across)), squares(values.size());
    const auto score = [&](const auto& products) {
        for (int y = 0; y < scores.Height(); ++y) {
            windows.Row(y, values.data(), squares.data());
            ScoreRow(products(y), values.data(), squares.data(), weights, level, across, scores[y]);
        }
    };
    if (TransformPays(area, across * scores.Height(), weights)) {
        const cv::Mat products =
            WeighByTransform(image, area, weights, pattern.Height(), level, scores.Height());
        score([&](int y) { return products.ptr<float>(y); });
    } else {
        const Plane products = WeighDirectly(image, area, weights, level, across, scores.Height());
        score([&](int y) { return products[y]; });
    }
    return scores;
}

}  // namespace kep::grx
