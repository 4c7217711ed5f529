// The grey values along one scan line, their gradient, and the edges that the gradient shows.
//
// Everything here counts in samples; the scanner knows where the samples lie in the image.
#pragma once

#include "engine/tools/finders/tool_types.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace kep {

enum class GradientOperator {
    Smoothed = 0,    ///< (-2 -4 0 4 2) / 3, the operator of every edge search.
    Difference = 1,  ///< (-1 0 1)
    Unscaled = 2,    ///< (-2 -4 0 4 2), for focus scores.
};

struct GradientPeak {
    int index = 0;
    double value = 0.0;
};

/// A stretch of samples brighter than their surroundings; `end` is the first dark one after it.
struct BrightBand {
    int start = 0;
    int end = 0;

    friend bool operator==(BrightBand, BrightBand) = default;
};

/// The gradient about a peak, kept to centre a window on its edge once the profile has moved on.
struct PeakWindow {
    /// The samples to either side of the peak that a centred window can reach.
    static constexpr int kReach = 6;

    int index = 0;
    /// The samples of the profile it was taken from.
    int count = 0;
    /// The first and last samples whose gradient the operator reached: it is 0 outside them
    /// because it was not reckoned, however steep the grey is there.
    int firstReckoned = 0;
    int lastReckoned = -1;
    /// Where the edge lies by the centroid about the peak.
    double byPeak = 0.0;
    /// Where it lies by the centred window; none where the window cannot be centred.
    std::optional<double> centred;
    /// The gradient from `kReach` samples before the peak to `kReach` after it, 0 past the ends.
    std::array<double, 2 * kReach + 1> gradient{};

    double GradientAt(int k) const {
        return gradient[static_cast<std::size_t>(k - index + kReach)];
    }
};

class GreyProfile {
public:
    /// The most edges, and the most bands, that one profile yields.
    static constexpr std::size_t kMaxEdges = 20;
    /// No centroid, and so no edge, is found this close to either end.
    static constexpr int kEdgeMargin = 4;

    /// Room for a new profile, for the caller to fill. The buffers only ever grow.
    std::span<int> Resize(int samples);
    int Count() const { return static_cast<int>(m_grey.size()); }
    std::span<const int> Samples() const { return m_grey; }

    /// Profiles of fewer than ten samples stay as they are.
    void Filter(NoiseFilter filter);
    /// The largest less the smallest grey value, the last sample left out.
    int Range() const;
    /// The mean of `width` samples about one, which must all exist.
    int GetBoxMean(int index, int width) const;
    /// Stretches of at least 50 samples above `percent` of the brightest, dark at both ends.
    std::vector<BrightBand> FindBands(int width, int percent) const;

    /// What follows reads the gradient, which is 0 where the operator does not fit.
    void CalcGradient(GradientOperator kind = GradientOperator::Smoothed);
    /// The whole gradient. Most readers look only near a peak, so it is written out on the first
    /// call after each `CalcGradient`.
    std::span<const double> Gradient() const;
    /// The gradient at one sample.
    double GradientAt(int k) const;

    /// The first of the steepest samples, `margin` samples at both ends left out. The value keeps
    /// its sign for every polarity.
    GradientPeak FindPeak(Polarity polarity, int margin = 0) const;
    /// The peaks of the stretches in which the gradient passes `threshold`, in order.
    std::span<const GradientPeak> FindRunPeaks(Polarity polarity, double threshold);
    /// Where the edge at a peak lies, to a fraction of a sample. None within four of an end.
    std::optional<double> FindCentroid(int index) const;
    /// The gradient about a peak, for `CentreWindows` to find where its edge lies from where the
    /// centroid above put it.
    PeakWindow WindowAt(int index, double byPeak) const;
    /// Where each window's edge lies by a window centred on it rather than on the peak's sample;
    /// none within four of an end, or where the window is carried more than two samples off the
    /// peak. Many at once take little longer than one: each waits on its own sums.
    static void CentreWindows(std::span<PeakWindow> windows);
    /// The variance, in samples squared, of the hump of gradient about a peak, which runs on to
    /// either side while the gradient keeps its sign and falls. None without a fall on both sides.
    std::optional<double> SpreadAt(int index) const;
    /// The first sample steeper than `threshold`, walking from `from` by `step` (+1 or -1).
    std::optional<int> FindFirstAbove(double threshold, int from = 0, int step = 1) const;

private:
    void FilterByMean(int halfWidth);
    void CollectRuns(double sign, double threshold);
    void CollectAlternatingRuns(double threshold);

    std::vector<int> m_grey;
    std::vector<int> m_unfiltered;
    /// The whole grey rises that the gradient is reckoned from, one a sample.
    std::vector<int> m_rise;
    /// Whether the gradient is a third of the rise rather than the rise itself.
    bool m_inThirds = true;
    /// The gradient as written out for `Gradient`, once for each `CalcGradient`.
    mutable std::vector<double> m_gradient;
    mutable bool m_gradientWritten = false;
    /// Of the last gradient: the samples that its operator reached.
    int m_firstReckoned = 0;
    int m_lastReckoned = -1;
    std::vector<GradientPeak> m_runPeaks;
};

/// Averages the profiles of several scan lines, sample by sample.
class ProfileMean {
public:
    void Add(std::span<const int> samples);
    int Lines() const { return m_lines; }
    /// Replaces the samples of one of the profiles added with the means, cut to whole grey values.
    void WriteTo(GreyProfile& profile) const;

private:
    struct Sum {
        long long grey = 0;
        int lines = 0;  ///< Rounding can make a line one sample shorter than its neighbours.
    };
    std::vector<Sum> m_sums;
    int m_lines = 0;
};

}  // namespace kep
