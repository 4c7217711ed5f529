// Counting the objects of a still picture as the Count step does it, against thresholding and
// labelling the same picture with a general vision library.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <memory>

#include "engine/measure/counting/blob_picture.h"
#include "engine/measure/counting/count_steps.h"
#include "limit.h"
#include "pictures.h"
#include "support/analysis/analysis_vision.h"
#include "support/picture/dib_image.h"
#include "support/picture/lead_vision.h"
#include "tests/kit/engine/workstation.h"

namespace kep {
namespace {

constexpr int kObjects = 200;

/// 200 dark discs, 20 across and 10 down, of radii 8 to 20 pixels, on a bright ground of 1280 by
/// 1024: each in its own cell, so that none touch and the count is known.
cv::Mat Scene() {
    cv::setNumThreads(1);
    cv::Mat scene{cv::Size{1280, 1024}, CV_8U, cv::Scalar{220}};
    cv::RNG random{1};
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 20; ++column) {
            const cv::Point centre{column * 64 + 32 + random.uniform(-8, 9),
                                   row * 102 + 51 + random.uniform(-20, 21)};
            cv::circle(scene, centre, random.uniform(8, 21), 40, cv::FILLED, cv::LINE_AA);
        }
    }
    return scene;
}

/// The scene as the camera delivers it.
Picture ScenePicture() {
    return ColourPicture(Scene());
}

/// The Count step's own calls on a still picture with a new step's settings, the camera being the
/// still picture: its picture brought into the analysis image and the analysis started, as every
/// count begins, the band of greys, the bin of sizes, the drawing of the last count undone, then
/// the objects found. With `draw` set, the found objects are drawn onto the picture as the step
/// does when no camera is live.
void CountStep(benchmark::State& state) {
    const bool draw = state.range(0) != 0;
    CDibImage still;
    still.GetImage().SetPicture(ScenePicture());
    Workstation ws;
    ws.engine.AssignVision(CameraSlot::Still, std::make_unique<CLeadVision>(still));
    if (!ws.engine.ChangeVision(CameraSlot::Still) || HasLiveCamera(ws.engine) ||
        ws.engine.GetToolID() == ToolType::Area) {
        state.SkipWithError("the still picture is not the whole picture counted");
        return;
    }
    for (auto _ : state) {
        CAnalysisVision& analysis = StartBlobAnalysis(ws.engine, 0);
        analysis.BlobAnalysisSetBorderObjectFlags(0, 0, 0, 0);
        analysis.BlobAnalysisSetThreshold(CountStep::kDefaultLow, CountStep::kDefaultHigh,
                                          CountStep::kDefaultExtra);
        analysis.BlobAnalysisSetBinZize(CountStep::kDefaultMinimum, CountStep::kDefaultMaximum);
        analysis.BlobAnalysisSetSetting(0, 0);
        analysis.BlobAnalysisSetSetting(1, 0);
        analysis.BlobAnalysisRestoreImage();
        if (!analysis.BlobAnalysisFindObjects(0) ||
            analysis.BlobAnalysisObjectsFound() != kObjects ||
            (draw && !analysis.BlobAnalysisDrawAll()))
            state.SkipWithError("the objects were not all found");
    }
}
BENCHMARK(CountStep)->ArgName("drawn")->Arg(0)->Arg(1);

/// What a user would script instead, on the grey picture alone: the band of the step as a
/// threshold, then every object labelled with its box, area and centre, with `threads` threads,
/// or with as many as the library takes by itself for 0.
void CountByScript(benchmark::State& state, int threads) {
    const cv::Mat scene = Scene();
    cv::setNumThreads(threads == 0 ? -1 : threads);
    cv::Mat binary, labels, statistics, centroids;
    for (auto _ : state) {
        cv::threshold(scene, binary, CountStep::kDefaultHigh, 255, cv::THRESH_BINARY_INV);
        if (cv::connectedComponentsWithStats(binary, labels, statistics, centroids, 8) !=
            kObjects + 1)
            state.SkipWithError("the objects were not all found");
    }
    cv::setNumThreads(1);
}

void CountOpenCv(benchmark::State& state) {
    CountByScript(state, 1);
}
BENCHMARK(CountOpenCv);

/// As a user's script runs.
void CountOpenCvAllCores(benchmark::State& state) {
    CountByScript(state, 0);
}
BENCHMARK(CountOpenCvAllCores);

const Limit kCountKeepsAhead{"CountStep/drawn:0", "CountOpenCv", 0.5};
const Limit kCountAndDrawKeepsUp{"CountStep/drawn:1", "CountOpenCv", 1.0};
const Limit kCountKeepsUpWithAllCores{"CountStep/drawn:0", "CountOpenCvAllCores", 1.0};

}  // namespace
}  // namespace kep
