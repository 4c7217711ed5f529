// Smoothing of profiles and laser traces. Each filter returns as many values as it was given.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kep {

/// Moving average and moving median. The window starts width / 2 values before the one it replaces;
/// it is mirrored at the first value and repeats the last. A width below 2 changes nothing. Of an
/// even width, the median is the upper of the two middle values.
std::vector<double> average_filter(std::span<const double> values, int width);
std::vector<float> average_filter(std::span<const float> values, int width);
std::vector<double> median_filter(std::span<const double> values, int width);
std::vector<float> median_filter(std::span<const float> values, int width);

/// One box mean over 2 h + 1 values, h being `halfWidth` but at least 3. The first and the last h
/// values stay as they are.
std::vector<double> GaussianFilter(std::span<const double> values, int halfWidth);

/// Eight box means in a row, which is close to a true Gaussian. Each pass spoils `halfWidth` more
/// values at either end; the `margin` values at each end are not normalised and mean nothing.
std::vector<float> GaussianFilter(std::span<const float> values, int halfWidth, int margin);

/// Sorts ascending. Unlike a plain `std::sort`, it is safe when a value is NaN.
void sort(std::span<double> values);
void sort(std::span<float> values);
void sort(std::span<std::uint8_t> values);

}  // namespace kep
