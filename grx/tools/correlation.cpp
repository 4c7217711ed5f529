#include "grx/tools/correlation.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <numeric>
#include <opencv2/core.hpp>
#include <utility>

#include "platform/threads/bands.h"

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

/// A band holds this many values at least, so that a small search is not cut finer than its
/// threads repay.
constexpr int kLeastBandValues = 1 << 16;

/// Lines of `length` values handed out at a time: rows of a plane, or columns of its transform.
/// Every line is transformed or weighed alone, so how they are cut changes no value; the cut is
/// fine enough that a pass has several bands for each core, and a core that the system schedules
/// late leaves the others little to wait for.
int LinesABand(int length) {
    constexpr int kLeastLines = 16;
    constexpr int kLeastLineValues = 1 << 15;
    return std::max(kLeastLines, kLeastLineValues / std::max(1, length));
}

/// Bands of `lines` lines of `length` values each.
int LineBands(int lines, int length) {
    const int perBand = LinesABand(length);
    return (lines + perBand - 1) / perBand;
}

/// The lines [first, end) of band `band`.
std::pair<int, int> Lines(int band, int lines, int length) {
    const int perBand = LinesABand(length);
    return {band * perBand, std::min(lines, (band + 1) * perBand)};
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
    const int length = windowsAcross * static_cast<int>(weights.samples.size());
    ForEachBand(LineBands(windowsUp, length), [&](int band) {
        const auto [first, end] = Lines(band, windowsUp, length);
        for (int y = first; y < end; ++y) {
            for (int x = 0; x < windowsAcross; x += kBlock)
                WeighBlock(region[y] + x, offsets, weights.samples, products[y] + x);
        }
    });
    return products;
}

float Mean(const Plane& image, const GRX_ROI& area) {
    double sum = 0;
    for (int y = area.bottom; y <= area.top; ++y)
        sum = std::reduce(image[y] + area.left, image[y] + area.right + 1, sum);
    return static_cast<float>(sum / (static_cast<double>(Width(area)) * Height(area)));
}

/// The two-dimensional transform of a real plane, taken as a transform of each row and then one
/// of each column of frequencies, so that both passes go a band of lines at a time over the cores.
/// Every row and every column is transformed alone, so the sums do not depend on how the bands
/// fall nor on how many cores there are. Frequency k of row y is held at [k][y]: a column of the
/// plane's transform is a row here.
class Spectrum {
public:
    /// Of a plane `width` by `height`, whose rows from `rows` up hold zeros.
    Spectrum(int width, int height, int rows)
        : m_width{width},
          m_height{height},
          m_rows{rows},
          m_columns(width / 2 + 1, height, CV_32FC2) {}

    int Frequencies() const { return m_columns.rows; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    /// Transforms band `band` of the rows, row y from `fillRow(y, values)`, which fills the
    /// plane's width. A band beyond them does nothing.
    template <class FillRow>
    void TakeRows(int band, FillRow&& fillRow) {
        const auto [first, end] = Lines(band, m_rows, m_width);
        if (first >= end)
            return;
        cv::Mat rows(end - first, m_width, CV_32F);
        for (int y = first; y < end; ++y)
            fillRow(y, rows.ptr<float>(y - first));
        cv::dft(rows, rows, cv::DFT_ROWS);
        Unpack(rows, first);
    }

    /// Transforms column k, a row of frequencies, for k in [first, end), forward from the rows
    /// taken or back with `cv::DFT_INVERSE`.
    void TakeColumns(int first, int end, int flags) {
        if ((flags & cv::DFT_INVERSE) == 0) {
            for (int k = first; k < end; ++k)
                std::fill(m_columns.ptr<cv::Vec2f>(k) + m_rows,
                          m_columns.ptr<cv::Vec2f>(k) + m_height, cv::Vec2f{});
        }
        cv::Mat lines = m_columns.rowRange(first, end);
        cv::dft(lines, lines, cv::DFT_ROWS | flags);
    }

    /// Of column k, each frequency times the conjugate of that of `other`, times `scale`.
    void MultiplyByConjugate(int first, int end, const Spectrum& other, float scale) {
        for (int k = first; k < end; ++k) {
            auto* values = m_columns.ptr<cv::Vec2f>(k);
            const auto* by = other.m_columns.ptr<cv::Vec2f>(k);
            for (int v = 0; v < m_height; ++v) {
                const float re = values[v][0], im = values[v][1];
                const float byRe = by[v][0] * scale, byIm = by[v][1] * scale;
                values[v] = {re * byRe + im * byIm, im * byRe - re * byIm};
            }
        }
    }

    /// Rows [first, first + rows.rows) of the plane back from their frequencies into `rows`, once
    /// every column has been transformed back: `width` values each, unscaled and packed as a
    /// row's transform is.
    void RowsBack(int first, cv::Mat& rows) const {
        const int pairs = (m_width - 1) / 2;
        for (int r = 0; r < rows.rows; ++r) {
            const int y = first + r;
            float* values = rows.ptr<float>(r);
            values[0] = m_columns.at<cv::Vec2f>(0, y)[0];
            for (int k = 1; k <= pairs; ++k) {
                const cv::Vec2f value = m_columns.at<cv::Vec2f>(k, y);
                values[2 * k - 1] = value[0];
                values[2 * k] = value[1];
            }
            if (m_width % 2 == 0)
                values[m_width - 1] = m_columns.at<cv::Vec2f>(m_width / 2, y)[0];
        }
    }

private:
    /// Rows [first, first + rows.rows) of the plane's row transforms into the columns. A row's
    /// transform is packed as the real and imaginary parts of frequencies 1 … after the real one
    /// of 0, and for an even width the real one of width / 2 last.
    void Unpack(const cv::Mat& rows, int first) {
        const int pairs = (m_width - 1) / 2;
        for (int r = 0; r < rows.rows; ++r) {
            const float* packed = rows.ptr<float>(r);
            const int y = first + r;
            m_columns.at<cv::Vec2f>(0, y) = {packed[0], 0};
            for (int k = 1; k <= pairs; ++k)
                m_columns.at<cv::Vec2f>(k, y) = {packed[2 * k - 1], packed[2 * k]};
            if (m_width % 2 == 0)
                m_columns.at<cv::Vec2f>(m_width / 2, y) = {packed[m_width - 1], 0};
        }
    }

    int m_width;
    int m_height;
    int m_rows;  ///< rows taken, the rest zeros
    cv::Mat m_columns;
};

/// The sampled rows and columns of a search at a step split the region into step × step
/// interleaved planes, plane (a, b) holding the values at x = a + step·p, y = b + step·q. Window
/// (a + step·p, b + step·q) samples plane (a, b) only, at the pattern's weights packed tight, so
/// its sum is a correlation of that plane with them: step² correlations of planes a step² the
/// size, sharing one transform of the weights. A coarser step so costs less.
struct Phases {
    Phases(const GRX_ROI& area, int patternWidth, int patternHeight, int stepBy)
        : step{stepBy},
          across{(Width(area) + step - 1) / step},
          up{(Height(area) + step - 1) / step},
          width{cv::getOptimalDFTSize(across)},
          height{cv::getOptimalDFTSize(up)},
          patternAcross{(patternWidth + step - 1) / step},
          patternUp{(patternHeight + step - 1) / step} {}

    int Count() const { return step * step; }
    /// The values transformed, over all the planes.
    double Values() const { return static_cast<double>(width) * height * Count(); }

    int step;
    int across;  ///< columns of the widest plane
    int up;      ///< rows of the tallest plane
    int width;   ///< of each plane's transform
    int height;
    int patternAcross;  ///< sampled columns of the pattern
    int patternUp;
};

/// The same sums through the discrete Fourier transform, at a cost that does not depend on the
/// pattern's size. Row y of the products is given to `score(first, end, products)`, a band of
/// rows at a time. The level, the mean of the area, is found here while the pattern's rows are
/// transformed, which do not need it.
template <class ScoreBand>
void WeighByTransform(const Plane& image, const GRX_ROI& area, const Weights& weights,
                      const Phases& phases, float& level, int windowsAcross, int windowsUp,
                      int bandRows, ScoreBand&& scoreBand) {
    const int step = phases.step, width = phases.width, height = phases.height;
    Spectrum kernel{width, height, phases.patternUp};
    std::vector<std::vector<const Sample*>> samplesOnRow(
        static_cast<std::size_t>(phases.patternUp));
    for (const Sample& sample : weights.samples)
        samplesOnRow[static_cast<std::size_t>(sample.y / step)].push_back(&sample);
    // Plane (a, b) is number b · step + a; its rows up to `planeUp`, the rest zeros.
    std::vector<Spectrum> planes;
    planes.reserve(static_cast<std::size_t>(phases.Count()));
    for (int n = 0; n < phases.Count(); ++n)
        planes.emplace_back(width, height, (Height(area) - n / step + step - 1) / step);
    ForEachBand(1 + LineBands(phases.patternUp, width), [&](int band) {
        if (band == 0) {
            level = Mean(image, area);
            return;
        }
        kernel.TakeRows(band - 1, [&](int q, float* values) {
            std::fill(values, values + width, 0.F);
            for (const Sample* sample : samplesOnRow[static_cast<std::size_t>(q)])
                values[sample->x / step] = sample->weight;
        });
    });
    // The pattern's columns are transformed alongside the planes' rows, first, so that no core
    // waits for them alone.
    const int frequencies = kernel.Frequencies();
    const int columnBands = LineBands(frequencies, height);
    const int rowBands = LineBands(phases.up, width);
    ForEachBand(columnBands + phases.Count() * rowBands, [&](int band) {
        if (band < columnBands) {
            const auto [first, end] = Lines(band, frequencies, height);
            kernel.TakeColumns(first, end, 0);
            return;
        }
        const int number = (band - columnBands) / rowBands, a = number % step, b = number / step;
        Spectrum& plane = planes[static_cast<std::size_t>(number)];
        plane.TakeRows((band - columnBands) % rowBands, [&](int q, float* values) {
            const float* row = image[area.bottom + b + step * q] + area.left;
            const int count = (Width(area) - a + step - 1) / step;
            for (int p = 0; p < count; ++p)
                values[p] = row[a + step * p] - level;
            std::fill(values + count, values + width, 0.F);
        });
    });
    const float scale = 1.F / (static_cast<float>(width) * static_cast<float>(height));
    ForEachBand(phases.Count() * columnBands, [&](int band) {
        Spectrum& plane = planes[static_cast<std::size_t>(band / columnBands)];
        const auto [first, end] = Lines(band % columnBands, frequencies, height);
        plane.TakeColumns(first, end, 0);
        plane.MultiplyByConjugate(first, end, kernel, scale);
        plane.TakeColumns(first, end, cv::DFT_INVERSE);
    });
    const int scoreBands = (windowsUp + bandRows - 1) / bandRows;
    if (step == 1) {
        // One plane: each band of windows takes its rows of products back itself.
        const Spectrum& plane = planes.front();
        ForEachBand(scoreBands, [&](int band) {
            const int first = band * bandRows, end = std::min(windowsUp, first + bandRows);
            cv::Mat rows(end - first, width, CV_32F);
            plane.RowsBack(first, rows);
            cv::dft(rows, rows, cv::DFT_ROWS | cv::DFT_INVERSE | cv::DFT_REAL_OUTPUT);
            scoreBand(first, end, [&](int y) { return rows.ptr<float>(y - first); });
        });
        return;
    }
    // Each band of windows takes its rows of products back from the planes itself, spread to the
    // windows they belong to: row y of the windows is row y / step of the planes of phase y % step.
    ForEachBand(scoreBands, [&](int band) {
        const int first = band * bandRows, end = std::min(windowsUp, first + bandRows);
        Plane products{windowsAcross, end - first};
        for (int b = 0; b < step; ++b) {
            // The planes' rows q with first <= b + step·q < end.
            const int lowest = (std::max(0, first - b) + step - 1) / step,
                      beyond = (std::max(0, end - b) + step - 1) / step;
            if (lowest >= beyond)
                continue;
            cv::Mat rows(beyond - lowest, width, CV_32F);
            for (int a = 0; a < step; ++a) {
                const int count = (windowsAcross - a + step - 1) / step;
                if (count <= 0)
                    continue;
                const Spectrum& plane = planes[static_cast<std::size_t>(b * step + a)];
                plane.RowsBack(lowest, rows);
                cv::dft(rows, rows, cv::DFT_ROWS | cv::DFT_INVERSE | cv::DFT_REAL_OUTPUT);
                for (int q = lowest; q < beyond; ++q) {
                    const float* values = rows.ptr<float>(q - lowest);
                    float* out = products[b + step * q - first] + a;
                    for (int p = 0; p < count; ++p)
                        out[step * p] = values[p];
                }
            }
        }
        scoreBand(first, end, [&](int y) { return products[y - first]; });
    });
}

/// A transform of a plane of n values costs about as much as this many times n log₂ n
/// multiplications with their additions done one window at a time.
constexpr double kTransformCost = 10;

bool TransformPays(const Phases& phases, int windows, const Weights& weights) {
    const double values = phases.Values();
    return windows * weights.count > kTransformCost * values * std::log2(values / phases.Count());
}

/// How many PlainLanes there are in the process.
std::atomic<int> g_plainLanes = 0;

/// Whether the inner loops below run their build for processors with wide vectors (AVX2): where
/// this one has them, and no PlainLanes asks for the plain build. Either rounds each value as it is
/// alone, and neither fuses a multiplication into an addition, so both give the same bits.
bool WideLanes() {
    static const bool found = __builtin_cpu_supports("avx2") != 0;
    return found && g_plainLanes == 0;
}

/// Each column's sum and sum of squares with a row's values added, times `sign`.
[[gnu::always_inline]] inline void CarryRowOf(const float* row, double sign,
                                              std::span<double> values, std::span<double> squares) {
    for (std::size_t x = 0; x < values.size(); ++x) {
        const double value = row[x];
        values[x] += sign * value;
        squares[x] += sign * (value * value);
    }
}

void CarryRowPlain(const float* row, double sign, std::span<double> values,
                   std::span<double> squares) {
    CarryRowOf(row, sign, values, squares);
}

[[gnu::target("avx2")]] void CarryRowWide(const float* row, double sign, std::span<double> values,
                                          std::span<double> squares) {
    CarryRowOf(row, sign, values, squares);
}

void CarryRow(const float* row, double sign, std::span<double> values, std::span<double> squares) {
    if (WideLanes())
        CarryRowWide(row, sign, values, squares);
    else
        CarryRowPlain(row, sign, values, squares);
}

/// The sum and the sum of squares of the windows' samples, a row of windows at a time from the
/// bottom up. Each column's sum over a window's sampled rows is carried up from the one a step
/// below it, taking off the row that leaves and adding the row that joins; a row's windows then
/// add up the columns they sample.
class WindowSums {
public:
    /// Of the windows from row `first` up.
    WindowSums(const Plane& image, const GRX_ROI& area, const Plane& pattern, int step, int first)
        : m_image{image},
          m_area{area},
          m_first{first},
          m_step{step},
          m_rows{(pattern.Height() + step - 1) / step},
          m_columns{(pattern.Width() + step - 1) / step},
          m_across{Width(area) - pattern.Width() + 1},
          m_values(static_cast<std::size_t>(step), std::vector<double>(Width(area))),
          m_squares(m_values),
          m_runningValues(static_cast<std::size_t>(Width(area) + step)),
          m_runningSquares(m_runningValues) {}

    /// Of the windows whose lower left lies on row y of the area, for y = first, first + 1 … in
    /// turn.
    void Row(int y, double* values, double* squares) {
        std::vector<double>& columnValues = m_values[static_cast<std::size_t>(y % m_step)];
        std::vector<double>& columnSquares = m_squares[static_cast<std::size_t>(y % m_step)];
        if (y < m_first + m_step) {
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
        CarryRow(m_image[m_area.bottom + row] + m_area.left, sign, values, squares);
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
    int m_first;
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

/// One row of scores from the windows' products with the weights and their sums: the product's
/// share of what the window and the pattern vary by.
[[gnu::always_inline]] inline void ScoreRowOf(const float* products, const double* values,
                                              const double* squares, const Weights& weights,
                                              float level, int across, float* scores) {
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

void ScoreRowPlain(const float* products, const double* values, const double* squares,
                   const Weights& weights, float level, int across, float* scores) {
    ScoreRowOf(products, values, squares, weights, level, across, scores);
}

[[gnu::target("avx2")]] void ScoreRowWide(const float* products, const double* values,
                                          const double* squares, const Weights& weights,
                                          float level, int across, float* scores) {
    ScoreRowOf(products, values, squares, weights, level, across, scores);
}

void ScoreRow(const float* products, const double* values, const double* squares,
              const Weights& weights, float level, int across, float* scores) {
    if (WideLanes())
        ScoreRowWide(products, values, squares, weights, level, across, scores);
    else
        ScoreRowPlain(products, values, squares, weights, level, across, scores);
}

}  // namespace

PlainLanes::PlainLanes() {
    ++g_plainLanes;
}

PlainLanes::~PlainLanes() {
    --g_plainLanes;
}

void Correlate(const Plane& image, const GRX_ROI& area, const Plane& pattern, int step,
               const ScoredRows& take) {
    step = std::min(step, std::max(pattern.Width(), pattern.Height()));
    const Weights weights{pattern, step};
    const int across = Width(area) - pattern.Width() + 1;
    const int windowsUp = Height(area) - pattern.Height() + 1;
    // Each band of rows of windows starts its sums afresh, carrying in every row that the windows
    // of its first `step` rows sample, about the pattern's height, where each later row carries
    // two; so a band is at least that tall, and its start costs about a third of its carrying at
    // most. The bands' heights follow from the search alone, so that the sums, and so the scores,
    // do not depend on how many cores share them.
    const int sampledRows = (pattern.Height() + step - 1) / step;
    const int bandRows = std::max({sampledRows * step, kLeastBandValues / std::max(1, across), 16});
    if (weights.spread < kFlat * weights.count) {
        for (int first = 0; first < windowsUp; first += bandRows)
            take(first, Plane{across, std::min(windowsUp, first + bandRows) - first});
        return;
    }

    // The weights add up to 0, so a level taken off every value changes no window's product;
    // taking off the mean keeps the values small and their rounding with them.
    float level = 0;
    const auto scoreBand = [&](int first, int end, const auto& products) {
        WindowSums windows{image, area, pattern, step, first};
        std::vector<double> values(static_cast<std::size_t>(across)), squares(values.size());
        Plane scores{across, end - first};
        for (int y = first; y < end; ++y) {
            windows.Row(y, values.data(), squares.data());
            ScoreRow(products(y), values.data(), squares.data(), weights, level, across,
                     scores[y - first]);
        }
        take(first, scores);
    };
    if (const Phases phases{area, pattern.Width(), pattern.Height(), step};
        TransformPays(phases, across * windowsUp, weights)) {
        WeighByTransform(image, area, weights, phases, level, across, windowsUp, bandRows,
                         scoreBand);
    } else {
        level = Mean(image, area);
        const Plane products = WeighDirectly(image, area, weights, level, across, windowsUp);
        ForEachBand((windowsUp + bandRows - 1) / bandRows, [&](int band) {
            const int first = band * bandRows;
            scoreBand(first, std::min(windowsUp, first + bandRows),
                      [&](int y) { return products[y]; });
        });
    }
}

Plane Correlate(const Plane& image, const GRX_ROI& area, const Plane& pattern, int step) {
    Plane scores{Width(area) - pattern.Width() + 1, Height(area) - pattern.Height() + 1};
    Correlate(image, area, pattern, step, [&](int first, const Plane& rows) {
        std::ranges::copy(rows.Values(), scores[first]);
    });
    return scores;
}

}  // namespace kep::grx
