#include "engine/tools/finders/grey_profile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numeric>

namespace kep {
namespace {

constexpr int kShortestFiltered = 10;
constexpr int kShortestBand = 50;
constexpr int kOperatorReach = 2;
constexpr int kCentroidReach = 3;
constexpr int kLargestCentroidShift = 2;

// Runs of samples are worked on several at a time, each as it would be alone.
using FourInts = std::int32_t __attribute__((vector_size(16)));

/// The steepest rise of the smoothed gradient between grey levels.
constexpr int kSteepestRise = 6 * 255;
constexpr auto kThirds = [] {
    std::array<double, 2 * kSteepestRise + 1> thirds{};
    for (int rise = -kSteepestRise; rise <= kSteepestRise; ++rise)
        thirds[static_cast<std::size_t>(rise + kSteepestRise)] = rise / 3.0;
    return thirds;
}();

// A division takes longer than all the rest: the thirds of the rises that grey levels give are
// looked up.
double ThirdOf(int rise) {
    const auto index = static_cast<std::size_t>(rise + kSteepestRise);
    return index < kThirds.size() ? kThirds[index] : rise / 3.0;
}

template <class Run>
Run RunAt(const int* first) {
    Run run;
    std::memcpy(&run, first, sizeof run);
    return run;
}

// Of single samples or of runs, whose comparisons hold or fail sample by sample.
template <class T>
T Least(T a, T b) {
    return b < a ? b : a;
}
template <class T>
T Most(T a, T b) {
    return a < b ? b : a;
}

template <class T>
T Median(T a, T b, T c) {
    return Most(Least(a, b), Least(Most(a, b), c));
}

// The least and the greatest of any four cannot be the median of five.
template <class T>
T Median(T a, T b, T c, T d, T e) {
    return Median(Most(Least(a, b), Least(c, d)), Least(Most(a, b), Most(c, d)), e);
}

/// `out[k] = of(at)` for every sample `reach` from the ends, where `at(offset)` gives the sample
/// `offset` from the k-th.
template <int reach, class Of>
void FilterWindows(std::span<const int> in, std::span<int> out, Of of) {
    constexpr int kRun = sizeof(FourInts) / sizeof(int);
    const int end = static_cast<int>(in.size()) - reach;
    int k = reach;
    for (; k + kRun <= end; k += kRun) {
        const FourInts filtered = of([&](int offset) { return RunAt<FourInts>(&in[k + offset]); });
        std::memcpy(&out[k], &filtered, sizeof filtered);
    }
    for (; k < end; ++k)
        out[k] = of([&](int offset) { return in[k + offset]; });
}

/// The first of the steepest, found on the whole rises that the gradient is reckoned from: each
/// gradient grows with its rise, and keeps its sign, so the two order the samples alike.
template <class Steepness>
int FindSteepest(std::span<const int> rises, int first, int end, Steepness steepness) {
    // Each greatest waits on the one before it, so eight runs of samples are searched side by
    // side, each for its first steepest sample, and then the runs for the first of those.
    constexpr int kRun = sizeof(FourInts) / sizeof(int);
    constexpr int kRuns = 2;
    const int start = steepness(rises[first]);
    std::array<FourInts, kRuns> steepest;
    std::array<FourInts, kRuns> at;
    steepest.fill(FourInts{start, start, start, start});
    at.fill(FourInts{first, first, first, first});
    int k = first + 1;
    for (FourInts numbers{k, k + 1, k + 2, k + 3}; k + kRuns * kRun <= end;
         k += kRuns * kRun, numbers += kRuns * kRun) {
        for (int run = 0; run < kRuns; ++run) {
            const FourInts samples = steepness(RunAt<FourInts>(&rises[k + run * kRun]));
            const FourInts steeper = samples > steepest[run];
            at[run] = steeper ? numbers + run * kRun : at[run];
            steepest[run] = steeper ? samples : steepest[run];
        }
    }
    int greatest = start;
    int best = first;
    for (int run = 0; run < kRuns; ++run) {
        for (int lane = 0; lane < kRun; ++lane) {
            const int value = steepest[run][lane];
            if (value > greatest || (value == greatest && at[run][lane] < best)) {
                greatest = value;
                best = at[run][lane];
            }
        }
    }
    for (; k < end; ++k) {
        if (steepness(rises[k]) > greatest) {
            greatest = steepness(rises[k]);
            best = k;
        }
    }
    return best;
}

}  // namespace

std::span<int> GreyProfile::Resize(int samples) {
    m_grey.resize(std::max(samples, 0));
    return m_grey;
}

void GreyProfile::Filter(NoiseFilter filter) {
    if (filter == NoiseFilter::None || Count() < kShortestFiltered)
        return;
    // The samples become the unfiltered ones, and the filter writes the profile anew beside them.
    const int count = Count();
    m_unfiltered.swap(m_grey);
    m_grey.resize(m_unfiltered.size());
    const std::span<const int> p = m_unfiltered;
    // A median leaves the samples at the ends as they are.
    for (const int k : {0, 1, count - 2, count - 1})
        m_grey[k] = p[k];
    if (filter == NoiseFilter::Median3) {
        FilterWindows<1>(p, m_grey, [](auto at) { return Median(at(-1), at(0), at(1)); });
    } else if (filter == NoiseFilter::Median5) {
        FilterWindows<2>(p, m_grey,
                         [](auto at) { return Median(at(-2), at(-1), at(0), at(1), at(2)); });
    } else {
        FilterByMean(3);
    }
}

void GreyProfile::FilterByMean(int halfWidth) {
    const int width = 2 * halfWidth + 1;
    const int last = Count() - halfWidth - 1;
    for (int k = halfWidth; k <= last; ++k) {
        const auto window = m_unfiltered.begin() + (k - halfWidth);
        m_grey[k] = std::accumulate(window, window + width, 0) / width;
    }
    std::fill_n(m_grey.begin(), halfWidth, m_grey[halfWidth]);
    std::fill_n(m_grey.rbegin(), halfWidth, m_grey[last]);
}

int GreyProfile::Range() const {
    if (Count() < 2)
        return 0;
    const auto [darkest, brightest] = std::ranges::minmax(Samples().first(m_grey.size() - 1));
    return brightest - darkest;
}

int GreyProfile::GetBoxMean(int index, int width) const {
    if (width <= 1)
        return m_grey[index];
    const int halfWidth = (width - 1) / 2;
    const auto middle = m_grey.begin() + index;
    return std::accumulate(middle - halfWidth, middle + halfWidth + 1, 0) / width;
}

std::vector<BrightBand> GreyProfile::FindBands(int width, int percent) const {
    const int first = std::max(width - 1, 0) / 2;
    const int end = Count() - first - 1;

    int brightest = 0;
    for (int k = first; k < end; ++k)
        brightest = std::max(brightest, GetBoxMean(k, width));
    const int level = brightest * percent / 100;

    // A band that touches the start of the profile may be cut short, and is passed over.
    int k = first;
    while (k < end && GetBoxMean(k, width) >= level)
        ++k;

    std::vector<BrightBand> bands;
    std::optional<int> start;
    for (; k < end && bands.size() < kMaxEdges; ++k) {
        const int grey = GetBoxMean(k, width);
        if (!start && grey > level) {
            start = k;
        } else if (start && grey < level && k - *start >= kShortestBand) {
            bands.push_back({*start, k});
            start.reset();
        }
    }
    return bands;
}

void GreyProfile::CalcGradient(GradientOperator kind) {
    const auto count = static_cast<int>(m_grey.size());
    const int reach = kind == GradientOperator::Difference ? 1 : kOperatorReach;
    const int first = std::min(reach, count);
    const int end = std::max(count - reach, first);
    m_rise.resize(m_grey.size());
    m_inThirds = kind == GradientOperator::Smoothed;
    m_gradientWritten = false;
    // The operator leaves out at most two samples at either end.
    static_assert(kOperatorReach == 2);
    for (const int k : {0, 1, count - 2, count - 1}) {
        if (k >= 0 && k < count && (k < first || k >= end))
            m_rise[k] = 0;
    }
    const std::span<const int> p = m_grey;
    m_firstReckoned = reach;
    m_lastReckoned = count - 1 - reach;
    if (kind == GradientOperator::Difference) {
        for (int k = first; k < end; ++k)
            m_rise[k] = p[k + 1] - p[k - 1];
        return;
    }
    FilterWindows<kOperatorReach>(
        p, m_rise, [](auto at) { return 4 * (at(1) - at(-1)) + 2 * (at(2) - at(-2)); });
}

double GreyProfile::GradientAt(int k) const {
    const int rise = m_rise[static_cast<std::size_t>(k)];
    return m_inThirds ? ThirdOf(rise) : rise;
}

std::span<const double> GreyProfile::Gradient() const {
    if (!m_gradientWritten) {
        m_gradient.resize(m_rise.size());
        for (std::size_t k = 0; k < m_rise.size(); ++k)
            m_gradient[k] = GradientAt(static_cast<int>(k));
        m_gradientWritten = true;
    }
    return m_gradient;
}

GradientPeak GreyProfile::FindPeak(Polarity polarity, int margin) const {
    const int end = static_cast<int>(m_rise.size()) - margin;
    if (margin >= end)
        return {};
    const auto steepest = [&] {
        switch (polarity) {
        case Polarity::Rising:
            return FindSteepest(m_rise, margin, end, [](auto rise) { return rise; });
        case Polarity::Falling:
            return FindSteepest(m_rise, margin, end, [](auto rise) { return -rise; });
        default:
            return FindSteepest(m_rise, margin, end,
                                [](auto rise) { return rise < 0 ? -rise : rise; });
        }
    }();
    return {steepest, GradientAt(steepest)};
}

std::span<const GradientPeak> GreyProfile::FindRunPeaks(Polarity polarity, double threshold) {
    m_runPeaks.clear();
    if (polarity == Polarity::Rising)
        CollectRuns(1.0, threshold);
    else if (polarity == Polarity::Falling)
        CollectRuns(-1.0, threshold);
    else
        CollectAlternatingRuns(threshold);
    return std::span{m_runPeaks}.first(std::min(m_runPeaks.size(), kMaxEdges));
}

void GreyProfile::CollectRuns(double sign, double threshold) {
    const std::span<const double> gradients = Gradient();
    bool inRun = false;
    for (int k = kOperatorReach; k < std::ssize(gradients) - kOperatorReach; ++k) {
        const GradientPeak sample{k, gradients[k]};
        const double steepness = sign * sample.value;
        if (!inRun) {
            inRun = steepness >= threshold;
            if (inRun)
                m_runPeaks.push_back(sample);
        } else if (steepness <= threshold) {
            inRun = false;
        } else if (steepness > sign * m_runPeaks.back().value) {
            m_runPeaks.back() = sample;
        }
    }
}

// Successive runs of one sign count as one edge, the steepest of them. A run's first sample is
// never its peak, so a run of a single sample leaves no trace.
void GreyProfile::CollectAlternatingRuns(double threshold) {
    const std::span<const double> gradients = Gradient();
    m_runPeaks.emplace_back();
    bool inRun = false;
    for (int k = kOperatorReach; k < std::ssize(gradients) - kOperatorReach; ++k) {
        const double gradient = gradients[k];
        const double sign = gradient > 0.0 ? 1.0 : -1.0;
        const double peak = m_runPeaks.back().value;
        if (std::abs(gradient) <= threshold) {
            inRun = false;
        } else if (!inRun) {
            inRun = true;
            if (sign * peak < -threshold)
                m_runPeaks.emplace_back();
        } else if (sign * gradient > sign * peak) {
            m_runPeaks.back() = {k, gradient};
        }
    }
}

std::optional<double> GreyProfile::FindCentroid(int index) const {
    if (index < kEdgeMargin || index >= std::ssize(m_rise) - kEdgeMargin)
        return std::nullopt;
    double sum = 0.0;
    double moment = 0.0;
    for (int k = index - kCentroidReach; k <= index + kCentroidReach; ++k) {
        sum += GradientAt(k);
        moment += k * GradientAt(k);
    }
    if (sum == 0.0)
        return std::nullopt;
    // Gradients of both signs in the window can throw the centroid anywhere.
    const double centroid = moment / sum;
    return std::abs(centroid - index) > kLargestCentroidShift ? index : centroid;
}

PeakWindow GreyProfile::WindowAt(int index, double byPeak) const {
    PeakWindow window{index, static_cast<int>(m_rise.size()), m_firstReckoned, m_lastReckoned,
                      byPeak};
    if (index < kEdgeMargin || index >= window.count - kEdgeMargin ||
        !(std::abs(byPeak - index) <= kLargestCentroidShift))
        return window;
    window.centred = byPeak;
    const int from = std::max(index - PeakWindow::kReach, 0);
    const int to = std::min(index + PeakWindow::kReach, window.count - 1);
    for (int k = from; k <= to; ++k)
        window.gradient[static_cast<std::size_t>(k - index + PeakWindow::kReach)] = GradientAt(k);
    return window;
}

namespace {

/// The centroid of the gradient over the window of `reach` samples to either side of `middle`,
/// the samples at its ends counted by the share of them that it covers.
double NarrowCentroid(const PeakWindow& window, double middle, double reach) {
    if (!(reach > 0.5))
        return middle;
    double sum = 0.0;
    double moment = 0.0;
    const auto from = static_cast<int>(std::floor(middle - reach + 0.5));
    const auto to = static_cast<int>(std::ceil(middle + reach - 0.5));
    for (int k = std::max(from, 0); k <= std::min(to, window.count - 1); ++k) {
        const double share = std::clamp(reach + 0.5 - std::abs(k - middle), 0.0, 1.0);
        sum += share * window.GradientAt(k);
        moment += share * window.GradientAt(k) * k;
    }
    return sum == 0.0 ? middle : moment / sum;
}

}  // namespace

void GreyProfile::CentreWindows(std::span<PeakWindow> windows) {
    // A window that ends at whole samples takes a sample more on one side of an edge that lies
    // between two: it is centred on the edge instead, and the samples at its ends count by the
    // share of them that it covers.
    constexpr double kReach = kCentroidReach + 0.5;
    constexpr int kLastOfWindow = 2 * kCentroidReach + 1;
    // Carried no further off its peak than this, a window stays within the samples kept.
    static_assert(PeakWindow::kReach >= kLastOfWindow - kCentroidReach + kLargestCentroidShift);
    const auto centroid = [&](const PeakWindow& window, double middle) {
        // Near an end of the profile the operator did not reach, and the gradient reads 0 there
        // however steep the edge is. A window that took those samples would be drawn away from
        // that end by a blurred edge: it is narrowed to the same width on both sides instead.
        const auto first = static_cast<int>(std::floor(middle - kReach + 0.5));
        if (first < window.firstReckoned || first + kLastOfWindow > window.lastReckoned) {
            const double reach = std::min(
                {kReach, middle - window.firstReckoned + 0.5, window.lastReckoned + 0.5 - middle});
            return NarrowCentroid(window, middle, reach);
        }
        const int last = window.count - 1;
        double sum = 0.0;
        double moment = 0.0;
        const auto add = [&](int k, double share) {
            sum += share * window.GradientAt(k);
            moment += share * window.GradientAt(k) * k;
        };
        const auto shareOf = [&](int k) {
            return std::clamp(kReach + 0.5 - std::abs(k - middle), 0.0, 1.0);
        };
        // Every sample between the two at the window's ends lies wholly inside it.
        if (first >= 0)
            add(first, shareOf(first));
        const int to = std::min(first + kLastOfWindow - 1, last);
        for (int k = std::max(first + 1, 0); k <= to; ++k)
            add(k, 1.0);
        if (first + kLastOfWindow <= last)
            add(first + kLastOfWindow, shareOf(first + kLastOfWindow));
        return sum == 0.0 ? middle : moment / sum;
    };
    // Each pass waits on the one before it: the windows take their passes together.
    for (int pass = 0; pass < 3; ++pass) {
        for (PeakWindow& window : windows) {
            if (!window.centred)
                continue;
            const double middle = centroid(window, *window.centred);
            // Gradients of both signs, as noise gives them, can carry the window off the peak.
            if (std::abs(middle - window.index) <= kLargestCentroidShift)
                window.centred = middle;
            else
                window.centred.reset();
        }
    }
}

std::optional<double> GreyProfile::SpreadAt(int index) const {
    if (index < 1 || index >= std::ssize(m_rise) - 1)
        return std::nullopt;
    const double sign = GradientAt(index) > 0.0 ? 1.0 : -1.0;
    // The hump runs on to either side while the gradient keeps its sign and falls.
    const auto endOfHump = [&](int step) {
        int k = index;
        while (k + step >= 0 && k + step < std::ssize(m_rise) &&
               sign * GradientAt(k + step) > 0.0 &&
               sign * GradientAt(k + step) <= sign * GradientAt(k))
            k += step;
        return k;
    };
    const int first = endOfHump(-1);
    const int last = endOfHump(1);
    if (first == index || last == index)
        return std::nullopt;
    double sum = 0.0, moment = 0.0, square = 0.0;
    for (int k = first; k <= last; ++k) {
        const double weight = sign * GradientAt(k);
        const double at = k - index;
        sum += weight;
        moment += at * weight;
        square += at * at * weight;
    }
    const double mean = moment / sum;
    return square / sum - mean * mean;
}

std::optional<int> GreyProfile::FindFirstAbove(double threshold, int from, int step) const {
    const std::span<const double> gradients = Gradient();
    for (int k = from; k >= 0 && k < std::ssize(gradients); k += step) {
        const std::span<const double> gradients = Gradient();
        if (std::abs(gradients[k]) > threshold)
            return k;
    }
    return std::nullopt;
}

void ProfileMean::Add(std::span<const int> samples) {
    m_sums.resize(std::max(m_sums.size(), samples.size()));
    for (std::size_t k = 0; k < samples.size(); ++k) {
        m_sums[k].grey += samples[k];
        ++m_sums[k].lines;
    }
    ++m_lines;
}

void ProfileMean::WriteTo(GreyProfile& profile) const {
    const std::span<int> samples = profile.Resize(profile.Count());
    for (std::size_t k = 0; k < samples.size(); ++k)
        samples[k] = static_cast<int>(m_sums[k].grey / m_sums[k].lines);
}

}  // namespace kep
