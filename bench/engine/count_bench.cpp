// Counting the objects of a still picture as the Count step does it, against thresholding and
// labelling the same picture with a general vision library.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <fmt/format.h>
#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "camera_pictures.h"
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

/// The Count step's own calls on a still picture with a new step's settings, the camera being the
/// still picture: its picture brought into the analysis image and the analysis started, as every
/// count begins, the band of greys, the bin of sizes, the drawing of the last count undone, then
/// the objects found. With `draw` set, the found objects are drawn onto the picture as the step
/// does when no camera is live. The objects found must be `objects`.
void CountStepOn(benchmark::State& state, Picture picture, int objects) {
    const bool draw = state.range(0) != 0;
    CDibImage still;
    still.GetImage().SetPicture(std::move(picture));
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
            analysis.BlobAnalysisObjectsFound() != objects) {
            state.SkipWithError(
                fmt::format("{} objects found of {}", analysis.BlobAnalysisObjectsFound(), objects)
                    .c_str());
            break;
        }
        // With nothing found there is nothing to draw, and drawing says so.
        if (draw && objects > 0 && !analysis.BlobAnalysisDrawAll()) {
            state.SkipWithError("the objects were not drawn");
            break;
        }
    }
    state.counters["objects"] = objects;
}

/// What a user would script instead, on the grey picture alone: the band of the step as a
/// threshold, every object labelled with its box, area and centre, and those of the step's bin of
/// sizes counted, with `threads` threads, or with as many as the library takes by itself for 0.
int CountByScript(const cv::Mat& scene, int threads, benchmark::State* state = nullptr) {
    cv::setNumThreads(threads == 0 ? -1 : threads);
    cv::Mat binary, labels, statistics, centroids;
    int counted = 0;
    const auto once = [&] {
        cv::threshold(scene, binary, CountStep::kDefaultHigh, 255, cv::THRESH_BINARY_INV);
        const int found =
            cv::connectedComponentsWithStats(binary, labels, statistics, centroids, 8);
        counted = 0;
        for (int n = 1; n < found; ++n) {
            const int area = statistics.at<int>(n, cv::CC_STAT_AREA);
            counted += area >= CountStep::kDefaultMinimum && area <= CountStep::kDefaultMaximum;
        }
    };
    if (state) {
        for (auto _ : *state)
            once();
    } else {
        once();
    }
    cv::setNumThreads(1);
    return counted;
}

void CountStep(benchmark::State& state) {
    CountStepOn(state, ColourPicture(Scene()), kObjects);
}
BENCHMARK(CountStep)->ArgName("drawn")->Arg(0)->Arg(1);

void CountOpenCv(benchmark::State& state) {
    if (CountByScript(Scene(), 1, &state) != kObjects)
        state.SkipWithError("the objects were not all found");
}
BENCHMARK(CountOpenCv);

/// As a user's script runs.
void CountOpenCvAllCores(benchmark::State& state) {
    if (CountByScript(Scene(), 0, &state) != kObjects)
        state.SkipWithError("the objects were not all found");
}
BENCHMARK(CountOpenCvAllCores);

const Limit kCountKeepsAhead{"CountStep/drawn:0", "CountOpenCv", 0.5};
const Limit kCountAndDrawKeepsUp{"CountStep/drawn:1", "CountOpenCv", 1.0};
const Limit kCountKeepsAheadOfAllCores{"CountStep/drawn:0", "CountOpenCvAllCores", 0.5};
const Limit kCountAndDrawKeepUpWithAllCores{"CountStep/drawn:1", "CountOpenCvAllCores", 1.0};

/// The same two against each other on other pictures: boards as cameras of each kind give them,
/// and the photographs of $KEP_CAMERA_PICTURES, when it names a folder. Each counts what the
/// script counts.
struct CountedPicture {
    std::string name;
    cv::Mat greys;
    Picture picture;
};

std::vector<CountedPicture> CountedPictures() {
    std::vector<CountedPicture> pictures;
    const std::pair<double, double> cameras[] = {{0.7, 2.0}, {1.3, 5.0}, {2.0, 8.0}};
    for (std::size_t i = 0; i < std::size(cameras); ++i) {
        cv::setNumThreads(1);
        const cv::Mat board = BoardScene(1280, 1024, cameras[i].first, cameras[i].second);
        pictures.push_back({fmt::format("board{}", i + 1), board, ColourPicture(board)});
    }
    for (CameraPicture& photograph : CameraPictures())
        pictures.push_back({photograph.name, photograph.greens, photograph.picture});
    return pictures;
}

const bool kRegistered = [] {
    static std::deque<std::string> names;
    static std::deque<Limit> limits;
    static const std::vector<CountedPicture> pictures = CountedPictures();
    for (const CountedPicture& counted : pictures) {
        const int objects = CountByScript(counted.greys, 1);
        const std::string& step = names.emplace_back("CountStepOn:" + counted.name);
        const std::string& script = names.emplace_back("CountOpenCvAllCoresOn:" + counted.name);
        benchmark::RegisterBenchmark(step.c_str(),
                                     [&counted, objects](benchmark::State& state) {
                                         CountStepOn(state, counted.picture, objects);
                                     })
            ->ArgName("drawn")
            ->Arg(0)
            ->Arg(1);
        benchmark::RegisterBenchmark(script.c_str(), [&counted, objects](benchmark::State& state) {
            if (CountByScript(counted.greys, 0, &state) != objects)
                state.SkipWithError("the script counted otherwise");
        });
        limits.emplace_back(names.emplace_back(step + "/drawn:0"), script, 0.5);
        limits.emplace_back(names.emplace_back(step + "/drawn:1"), script, 1.0);
    }
    return true;
}();

}  // namespace
}  // namespace kep
