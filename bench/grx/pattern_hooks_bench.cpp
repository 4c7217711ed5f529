// The grey-scale correlation search as the image hooks run it, at three sizes of picture, against
// the script a user would write with a general vision library given all of the machine's cores.
#include <opencv2/imgproc.hpp>

#include <fmt/format.h>

#include <cmath>

#include "devbase/vision/dib.h"
#include "limit.h"
#include "match_script.h"
#include "pictures.h"
#include "support/analysis/analysis_vision.h"
#include "support/picture/dib_image.h"

namespace kep {
namespace {

/// Bright discs on a dark ground, one for each 1,000 pixels, with the noise of a camera, so that
/// no window is flat.
cv::Mat Discs(int width, int height) {
    const cv::Mat scene = DiscScene(width, height, width * height / 1000);
    cv::Mat noise{scene.size(), CV_8U};
    cv::RNG{2}.fill(noise, cv::RNG::UNIFORM, 0, 16);
    return scene + noise;
}

/// A tenth of the picture's width square, from a little above and left of its middle.
cv::Rect Cut(int width, int height) {
    const int side = width / 10;
    return {width / 2 - side, height / 2 - side, side, side};
}

/// The hooks' calls for one search of the analysis picture with the default step: the picture
/// copied into the library's image, the pattern given, the whole picture searched, the best match
/// and its centre, the search closed.
void PatternHooks(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const cv::Mat scene = Discs(width, height);
    const cv::Rect cut = Cut(width, height);
    CDibImage analysisPicture;
    analysisPicture.GetImage().SetPicture(ColourPicture(scene));
    CAnalysisVision& analysis = analysisPicture.GetAnalysis();
    CDib pattern;
    if (!pattern.CreateFromBitmap(ColourPicture(scene(cut).clone()).View()))
        state.SkipWithError("no pattern");
    double x = 0, y = 0;
    for (auto _ : state) {
        if (!analysis.NGCPMatchingInit(0) || !analysis.NGCPMatchingSetPattern(&pattern) ||
            !analysis.NGCPMatchingProcess(0) ||
            !analysis.NGCPMatchingGetCoordinate(analysis.NGCPMatchingHighestScoreMatchNumber(), x,
                                                y))
            state.SkipWithError("the pattern was not found");
        analysis.NGCPMatchingClose();
    }
    // The pattern's centre, rows from the bottom.
    if (std::abs(x - (cut.x + cut.width / 2.0)) > 0.5 ||
        std::abs(y - (height - (cut.y + cut.height / 2.0))) > 0.5)
        state.SkipWithError(fmt::format("the pattern was found at {}, {}", x, y).c_str());
}

/// Every window's correlation coefficient, then the best, with `threads` threads (-1: as many as
/// the library takes by itself).
void PatternByScript(benchmark::State& state, int threads) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const cv::Mat scene = Discs(width, height);
    const cv::Rect cut = Cut(width, height);
    const cv::Mat pattern = scene(cut).clone();
    const int before = cv::getNumThreads();
    cv::setNumThreads(threads);
    const cv::Point best = BestMatchByScript(state, scene, pattern);
    cv::setNumThreads(before);
    if (best != cut.tl())
        state.SkipWithError(fmt::format("the pattern was found at {}, {}", best.x, best.y).c_str());
}

void PatternOpenCvAllCores(benchmark::State& state) {
    PatternByScript(state, -1);
}

/// On one thread, for the processor time that the search costs.
void PatternOpenCvOneThread(benchmark::State& state) {
    PatternByScript(state, 1);
}

/// The hooks' search again, timed by the processor time of all its threads.
void PatternHooksCost(benchmark::State& state) {
    PatternHooks(state);
}

void Sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgNames({"width", "height"})
        ->Args({320, 240})
        ->Args({640, 480})
        ->Args({1280, 1024})
        ->Unit(benchmark::kMillisecond);
}

BENCHMARK(PatternHooks)->Apply(Sizes);
BENCHMARK(PatternOpenCvAllCores)->Apply(Sizes);
BENCHMARK(PatternOpenCvOneThread)->Apply(Sizes);
// Measured out by the wall clock, as long as the script's runs, like `PatternSearch`.
BENCHMARK(PatternHooksCost)->Apply(Sizes)->MeasureProcessCPUTime()->UseRealTime();

const Limit kSmall{"PatternHooks/width:320/height:240",
                   "PatternOpenCvAllCores/width:320/height:240", 1.0};
const Limit kMiddle{"PatternHooks/width:640/height:480",
                    "PatternOpenCvAllCores/width:640/height:480", 1.0};
const Limit kLarge{"PatternHooks/width:1280/height:1024",
                   "PatternOpenCvAllCores/width:1280/height:1024", 1.0};
// Spread over the cores, the search costs no more processor time than the script on one thread.
const Limit kSmallCost{"PatternHooksCost/width:320/height:240",
                       "PatternOpenCvOneThread/width:320/height:240", 1.0, Limit::Clock::Cpu};
const Limit kMiddleCost{"PatternHooksCost/width:640/height:480",
                        "PatternOpenCvOneThread/width:640/height:480", 1.0, Limit::Clock::Cpu};
const Limit kLargeCost{"PatternHooksCost/width:1280/height:1024",
                       "PatternOpenCvOneThread/width:1280/height:1024", 1.0, Limit::Clock::Cpu};
// Comparing every third row and column costs less than comparing every one: less processor time of
// all the search's threads. By the wall clock the coarser search, whose phases share out better
// over the cores, is ahead on an idle machine only.
const Limit kCoarserIsCheaper{"PatternSearch/3", "PatternSearch/1", 1.0, Limit::Clock::Cpu};

}  // namespace
}  // namespace kep
