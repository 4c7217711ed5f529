// What a user would script instead of the correlation search, with the general vision library.
#pragma once

#include <benchmark/benchmark.h>

#include <opencv2/imgproc.hpp>

namespace kep {

/// Every window's correlation coefficient, then the best, at each of the state's iterations; the
/// best window's lower left.
inline cv::Point BestMatchByScript(benchmark::State& state, const cv::Mat& scene,
                                   const cv::Mat& pattern) {
    cv::Mat scores;
    cv::Point best;
    for (auto _ : state) {
        cv::matchTemplate(scene, pattern, scores, cv::TM_CCOEFF_NORMED);
        cv::minMaxLoc(scores, nullptr, nullptr, nullptr, &best);
        benchmark::DoNotOptimize(best);
    }
    return best;
}

}  // namespace kep
