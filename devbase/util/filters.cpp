#include "devbase/util/filters.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <cstddef>
#include <numeric>

namespace kep {
namespace {

constexpr auto kTotalOrder = [](auto a, auto b) { return std::is_lt(std::weak_order(a, b)); };

/// Replaces each value by `reduce` of the window round it; `reduce` may reorder the window.
template <class T, class Reduce>
std::vector<T> SlideWindow(std::span<const T> values, int width, Reduce reduce) {
    std::vector<T> result(values.begin(), values.end());
    if (width < 2)
        return result;
    const std::ptrdiff_t last = std::ssize(values) - 1;
    std::vector<T> window(width);
    for (std::ptrdiff_t i = 0; i <= last; ++i) {
        for (int j = 0; j < width; ++j)
            window[j] = values[std::min(std::abs(i - width / 2 + j), last)];
        result[i] = reduce(window);
    }
    return result;
}

template <class T>
T Mean(std::span<const T> window) {
    return static_cast<T>(std::accumulate(window.begin(), window.end(), 0.0) /
                          static_cast<double>(window.size()));
}

template <class T>
T Median(std::span<T> window) {
    const auto middle = window.begin() + std::ssize(window) / 2;
    std::ranges::nth_element(window, middle, kTotalOrder);
    return *middle;
}

/// Running sums over 2 h + 1 values, for the indices h + 1 to size - h - 2.
void BoxSum(std::span<const float> from, std::span<float> to, std::ptrdiff_t h) {
    const auto first = from.subspan(1, 2 * h + 1);
    to[h + 1] = std::accumulate(first.begin(), first.end(), 0.0F);
    for (std::ptrdiff_t k = h + 2; k <= std::ssize(from) - h - 2; ++k)
        to[k] = to[k - 1] + from[k + h] - from[k - h - 1];
}

}  // namespace

std::vector<double> average_filter(std::span<const double> values, int width) {
    return SlideWindow(values, width, Mean<double>);
}

std::vector<float> average_filter(std::span<const float> values, int width) {
    return SlideWindow(values, width, Mean<float>);
}

std::vector<double> median_filter(std::span<const double> values, int width) {
    return SlideWindow(values, width, Median<double>);
}

std::vector<float> median_filter(std::span<const float> values, int width) {
    return SlideWindow(values, width, Median<float>);
}

std::vector<double> GaussianFilter(std::span<const double> values, int halfWidth) {
    const std::ptrdiff_t h = std::max(halfWidth, 3);
    std::vector<double> result(values.begin(), values.end());
    for (std::ptrdiff_t i = h; i < std::ssize(values) - h; ++i)
        result[i] = Mean(values.subspan(i - h, 2 * h + 1));
    return result;
}

std::vector<float> GaussianFilter(std::span<const float> values, int halfWidth, int margin) {
    constexpr int kPasses = 8;
    const std::ptrdiff_t h = halfWidth;
    std::vector<float> result(values.begin(), values.end());
    if (h < 1 || std::ssize(values) < 2 * h + 2)
        return result;

    std::vector<float> work(values.size());
    for (int pass = 0; pass < kPasses; pass += 2) {
        BoxSum(result, work, h);
        BoxSum(work, result, h);
    }
    const double gain = std::pow(2.0 * halfWidth + 1.0, kPasses);
    margin = std::max(margin, 0);
    for (std::ptrdiff_t i = margin; i < std::ssize(result) - margin; ++i)
        result[i] = static_cast<float>(result[i] / gain);
    return result;
}

void sort(std::span<double> values) {
    std::ranges::sort(values, kTotalOrder);
}

void sort(std::span<float> values) {
    std::ranges::sort(values, kTotalOrder);
}

void sort(std::span<std::uint8_t> values) {
    std::ranges::sort(values);
}

}  // namespace kep
