// How sharp the image was along a sweep of the focus axis, and where it was sharpest.
#pragma once

#include <optional>
#include <span>
#include <vector>

namespace kep {

/// The index of the largest magnitude, the first of equals and never the last value. None for fewer
/// than seven values.
std::optional<int> FindPeak(std::span<const double> values);

/// The weighted mean of the positions; none when the weights sum to 0.
std::optional<double> RefinePeak(std::span<const double> positions,
                                 std::span<const double> weights);

/// Samples in the order taken; each list has an entry for every one.
struct FocusCurve {
    std::vector<double> positions;
    std::vector<double> scores;

    int Samples() const { return static_cast<int>(scores.size()); }
    /// The running median of five scores, which takes out single bad frames.
    FocusCurve Filtered() const;
    /// The middle of the flat top that begins at `peak`, if three or more samples score alike.
    std::optional<double> MiddleOfFlatTop(int peak) const;
    /// Between the neighbours of `peak` by their scores, but no farther from it than `step`.
    double RefinedHeight(int peak, double step) const;
};

}  // namespace kep
