/*
 * Turns the scores of a sweep into a height of best focus. A running median drops single bad
 * frames, the largest magnitude marks the sharpest sample, and its index then leads to a height:
 * the middle of a flat top, or a mean weighted by score.
 */
#include "engine/toolkinds/focus/focus_curve.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

#include "devbase/util/filters.h"

namespace kep {
namespace {

constexpr std::size_t kFewestSamples = 7;
constexpr int kMedianWidth = 5;

}  // namespace

std::optional<int> FindPeak(std::span<const double> values) {
    if (values.size() < kFewestSamples)
        return std::nullopt;
    const auto eligible = values.first(values.size() - 1);
    const auto peak = std::ranges::max_element(eligible, {}, [](double v) { return std::abs(v); });
    return static_cast<int>(peak - eligible.begin());
}

std::optional<double> RefinePeak(std::span<const double> positions,
                                 std::span<const double> weights) {
    const double total = std::accumulate(weights.begin(), weights.end(), 0.0);
    if (total == 0.0)
        return std::nullopt;
    // Reads one position for each weight, so there must be at least as many positions as weights.
    return std::inner_product(weights.begin(), weights.end(), positions.begin(), 0.0) / total;
}

FocusCurve FocusCurve::Filtered() const {
    return {positions, median_filter(scores, kMedianWidth)};
}

// Within the depth of field a quiet image does not change at all. Its first sharp frame lies half
// that depth above the surface.
std::optional<double> FocusCurve::MiddleOfFlatTop(int peak) const {
    int last = peak;
    while (last + 1 < Samples() && scores[last + 1] == scores[peak])
        ++last;
    // With samples 4, 5 and 6 alike the answer lies midway between positions 4 and 6; two alike
    // are too few.
    if (last < peak + 2)
        return std::nullopt;
    return std::midpoint(positions[peak], positions[last]);
}

double FocusCurve::RefinedHeight(int peak, double step) const {
    const double sampled = positions[peak];
    if (peak < 1 || Samples() < peak + 3)
        return sampled;
    // Positions 1.0, 1.1 and 1.2 scored 2, 4 and 3 give 10 / 9, or about 1.11.
    const auto refined = RefinePeak(std::span{positions}.subspan(peak - 1, 3),
                                    std::span{scores}.subspan(peak - 1, 3));
    return refined && std::abs(*refined - sampled) <= step ? *refined : sampled;
}

}  // namespace kep
