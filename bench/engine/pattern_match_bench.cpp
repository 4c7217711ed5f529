// The Pattern Match step's search as the image hooks run it, against what a user would script
// instead: every window's correlation coefficient with a general vision library, then the best.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "devbase/vision/dib.h"
#include "limit.h"
#include "support/analysis/analysis_vision.h"
#include "support/picture/dib_image.h"
#include "support/picture/lead_image.h"

namespace kep {
namespace {

/// A few hundred bright discs on a dark ground, 1280 by 1024.
cv::Mat Scene() {
    cv::setNumThreads(1);
    cv::Mat scene{cv::Size{1280, 1024}, CV_8U, cv::Scalar{20}};
    cv::RNG random{1};
    for (int i = 0; i < scene.cols * scene.rows / 4000; ++i)
        cv::circle(scene, {random.uniform(0, scene.cols), random.uniform(0, scene.rows)},
                   random.uniform(4, 22), 220, cv::FILLED, cv::LINE_AA);
    return scene;
}

/// Rows from the top.
const cv::Rect kCut{600, 400, 128, 128};

/// The scene in colour, as the camera delivers it.
Picture ScenePicture(const cv::Mat& grey) {
    Picture picture({grey.cols, grey.rows}, 24);
    for (int y = 0; y < grey.rows; ++y)
        cv::cvtColor(grey.row(y), cv::Mat{1, grey.cols, CV_8UC3, picture.Row(y).data()},
                     cv::COLOR_GRAY2BGR);
    return picture;
}

/// The hooks' calls for a Pattern Match step without a tool, on a still picture: the whole picture
/// as the region, the search prepared, the pattern given, the search, the position found. The
/// still picture is the analysis picture, so the capture copies nothing.
void PatternMatchStep(benchmark::State& state) {
    const cv::Mat scene = Scene();
    CDibImage still;
    still.GetImage().SetPicture(ScenePicture(scene));
    CDib pattern;
    if (!pattern.CreateFromBitmap(ScenePicture(scene(kCut).clone()).View()))
        state.SkipWithError("no pattern");
    CAnalysisVision& analysis = still.GetAnalysis();
    double x = 0, y = 0;
    for (auto _ : state) {
        analysis.SetROI(0, scene.rows, scene.cols, 0);
        if (!analysis.FBPMatchingInit(0) || !analysis.FBPMatchingSetPattern(&pattern) ||
            !analysis.FBPMatchingProcess(0) || !analysis.FBPMatchingGetCoordinate(x, y))
            state.SkipWithError("the pattern was not found");
        analysis.FBPMatchingClose();
    }
    // The pattern's centre, rows from the bottom.
    if (std::abs(x - (kCut.x + kCut.width / 2)) > 1 ||
        std::abs(y - (scene.rows - (kCut.y + kCut.height / 2))) > 1)
        state.SkipWithError("the pattern was found elsewhere");
}
BENCHMARK(PatternMatchStep)->Unit(benchmark::kMillisecond);

void PatternMatchOpenCv(benchmark::State& state) {
    const cv::Mat scene = Scene();
    const cv::Mat pattern = scene(kCut).clone();
    cv::Mat scores;
    cv::Point best;
    for (auto _ : state) {
        cv::matchTemplate(scene, pattern, scores, cv::TM_CCOEFF_NORMED);
        cv::minMaxLoc(scores, nullptr, nullptr, nullptr, &best);
        benchmark::DoNotOptimize(best);
    }
    if (best != kCut.tl())
        state.SkipWithError("the pattern was found elsewhere");
}
BENCHMARK(PatternMatchOpenCv)->Unit(benchmark::kMillisecond);

const Limit kPatternMatchKeepsUp{"PatternMatchStep", "PatternMatchOpenCv", 1.0};

}  // namespace
}  // namespace kep
