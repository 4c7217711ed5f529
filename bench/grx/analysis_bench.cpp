#include <malloc.h>

#include <fmt/format.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <memory>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "camera_pictures.h"
#include "devbase/vision/dib.h"
#include "grx/grx.h"
#include "limit.h"
#include "match_script.h"
#include "pictures.h"
#include "platform/threads/clock.h"
#include "platform/threads/worker.h"
#include "support/analysis/analysis_vision.h"
#include "support/picture/dib_image.h"
#include "support/picture/lead_image.h"
#include "support/picture/lead_vision.h"

namespace kep {
namespace {

using Image = std::unique_ptr<GRX_IMAGE, int (*)(GRX_IMAGE*)>;

/// A few hundred bright discs on a dark ground.
cv::Mat Scene(int width, int height) {
    cv::setNumThreads(1);
    return DiscScene(width, height, width * height / 4000);
}

Image ToGrx(const cv::Mat& grey) {
    GRX_Initialize();
    Image image{GRX_CreateImageBuffer(grey.cols, grey.rows, nullptr), GRX_DestroyImageBuffer};
    cv::cvtColor(grey, cv::Mat{grey.size(), CV_8UC3, image->bits}, cv::COLOR_GRAY2BGR);
    return image;
}

const cv::Rect kCut{300, 200, 64, 64};
const cv::Rect kSearchCut{600, 400, 128, 128};

void Blobs(benchmark::State& state) {
    const Image image = ToGrx(Scene(1280, 1024));
    GRX_BlobAnalysisCreateStructure(image.get());
    GRX_BlobAnalysisSetThresholds(image.get(), 128, 255);
    for (auto _ : state)
        GRX_BlobAnalysisFindObjects(image.get(), GRX_LUMINANCE);
}

void BlobsOpenCv(benchmark::State& state) {
    const cv::Mat binary = Scene(1280, 1024) >= 128;
    cv::Mat labels, statistics, centroids;
    for (auto _ : state)
        cv::connectedComponentsWithStats(binary, labels, statistics, centroids);
}

/// The grey-scale correlation search as the image hooks run it, but for their copy of the camera's
/// picture: a 128 by 128 pattern over the whole of a 1280 by 1024 picture, loaded, prepared and
/// searched, then the best match and its position, every `step`th row and column of the pattern
/// compared.
void PatternSearch(benchmark::State& state) {
    const cv::Mat scene = Scene(1280, 1024);
    const Image image = ToGrx(scene);
    const Image pattern = ToGrx(scene(kSearchCut));
    GRX_PatternMatchingNGCCreateStructure(image.get());
    GRX_PatternMatchingNGCSetGrayscaleVar(image.get(), GRX_GREEN);
    GRX_PatternMatchingNGCSetCalculationParams(image.get(), static_cast<int>(state.range(0)));
    int error = 0;
    for (auto _ : state) {
        GRX_PatternMatchingNGCLoadPattern(image.get(), pattern.get());
        GRX_PatternMatchingNGCPrepareAnalysis(image.get());
        GRX_PatternMatchingNGCCarryOutAnalysis(image.get());
        const int best = GRX_PatternMatchingNGCGetHighestScoreMatchNumber(image.get(), &error);
        benchmark::DoNotOptimize(GRX_PatternMatchingNGCGetMatchCoords(image.get(), best, &error));
    }
    if (error != 0)
        state.SkipWithError("the pattern was not found");
}

/// What the Pattern Match step runs through the image hooks when it searches a still picture
/// without a tool: the camera's picture captured into the analysis picture, the whole picture as
/// the region, the edge-based search prepared and given the pattern, the search at the one angle
/// the step asks for, the position found. The pattern is the picture's `cut`, and must be found
/// there.
void PatternMatchStepOn(benchmark::State& state, const cv::Mat& scene, const cv::Rect& cut) {
    CDibImage still;
    still.GetImage().SetPicture(ColourPicture(scene));
    CLeadVision camera{still};
    CDib pattern;
    if (!pattern.CreateFromBitmap(ColourPicture(scene(cut).clone()).View()))
        state.SkipWithError("no pattern");
    CDibImage analysisPicture;
    CLeadImage& captured = analysisPicture.GetImage();
    CAnalysisVision& analysis = analysisPicture.GetAnalysis();
    const Size size = camera.GetImageSize();
    double x = 0, y = 0;
    for (auto _ : state) {
        if (captured.GetSize() != size)
            captured.Create(size, 24);
        if (!camera.FillBitmap(captured.AccessBitmap(), Rect::Of(size), 24))
            state.SkipWithError("nothing was captured");
        captured.ReleaseBitmap();
        analysis.SetROI(0, size.height, size.width, 0);
        if (!analysis.FBPMatchingInit(0) || !analysis.FBPMatchingSetPattern(&pattern) ||
            !analysis.FBPMatchingProcess(0) || !analysis.FBPMatchingGetCoordinate(x, y))
            state.SkipWithError("the pattern was not found");
        analysis.FBPMatchingClose();
    }
    // The pattern's centre, rows from the bottom; elsewhere only where the picture repeats it.
    if (std::abs(x - (cut.x + cut.width / 2)) <= 1 &&
        std::abs(y - (scene.rows - (cut.y + cut.height / 2))) <= 1)
        return;
    const cv::Rect there{static_cast<int>(std::lround(x)) - cut.width / 2,
                         scene.rows - static_cast<int>(std::lround(y)) - cut.height / 2, cut.width,
                         cut.height};
    cv::Mat score;
    if ((there & cv::Rect{0, 0, scene.cols, scene.rows}) == there)
        cv::matchTemplate(scene(there), scene(cut), score, cv::TM_CCOEFF_NORMED);
    if (score.empty() || score.at<float>(0, 0) < 0.99F)
        state.SkipWithError("the pattern was found elsewhere");
}

void PatternMatchStep(benchmark::State& state) {
    PatternMatchStepOn(state, Scene(1280, 1024), kSearchCut);
}

/// What a user would script instead: every window's correlation coefficient, then the best.
void PatternSearchOpenCv(benchmark::State& state) {
    const cv::Mat scene = Scene(1280, 1024);
    if (BestMatchByScript(state, scene, scene(kSearchCut).clone()) != kSearchCut.tl())
        state.SkipWithError("the pattern was found elsewhere");
}

void RotationSearch(benchmark::State& state) {
    const cv::Mat scene = Scene(1280, 1024);
    const Image image = ToGrx(scene);
    GRX_FBPatternMatchingCreateStructure(image.get());
    GRX_FBPatternMatchingSetAngularSearchRange(image.get(), 0, 90);
    GRX_FBPatternMatchingLoadPattern(image.get(), ToGrx(scene(kCut)).get(), 32, 32);
    std::atomic<std::size_t> megabytes = 0;
    const Worker meter{"heap meter", [&] {
                           while (Sleep(2ms))
                               megabytes =
                                   std::max(megabytes.load(),
                                            (mallinfo2().uordblks + mallinfo2().hblkhd) >> 20);
                       }};
    for (auto _ : state) {
        GRX_FBPatternMatchingPrepareAnalysis(image.get());
        GRX_FBPatternMatchingCarryOutAnalysis(image.get(), nullptr);
    }
    state.counters["heap MB"] = static_cast<double>(megabytes);
}

BENCHMARK(Blobs);
BENCHMARK(BlobsOpenCv);
// Its processor time is that of all the threads the search spreads over, several times its
// wall-clock time, so its runs are measured out by the wall clock: as long as the script's, and no
// likelier to fall wholly in a quiet moment of a busy machine.
BENCHMARK(PatternSearch)->Arg(3)->Arg(1)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(PatternMatchStep);
BENCHMARK(PatternSearchOpenCv);
BENCHMARK(RotationSearch);
const Limit kBlobs{"Blobs", "BlobsOpenCv", 2.0};
// At the default step and comparing every pixel alike, no slower than the script.
const Limit kPatternSearch{"PatternSearch/3", "PatternSearchOpenCv", 1.0};
const Limit kPatternSearchEveryPixel{"PatternSearch/1", "PatternSearchOpenCv", 1.0};
// The search that the Pattern Match step runs, no slower than the script either.
const Limit kPatternMatchStep{"PatternMatchStep", "PatternSearchOpenCv", 1.0};
// Under 100 MB.
const Ceiling kRotationSearchHeap{"RotationSearch", "heap MB", 99.0};

/// The Pattern Match step and the script on small pictures, each with a pattern of a fifth of its
/// height cut from its middle: boards at 320 by 240 and 384 by 303, and the
/// photographs of $KEP_CAMERA_PICTURES, when it names a folder, in grey.
struct SearchedPicture {
    std::string name;
    cv::Mat greys;
};

std::vector<SearchedPicture> SearchedPictures() {
    std::vector<SearchedPicture> pictures;
    for (const cv::Size size : {cv::Size{320, 240}, cv::Size{384, 303}})
        pictures.push_back({fmt::format("{}x{}", size.width, size.height),
                            BoardScene(size.width, size.height, 1.3, 5.0)});
    for (CameraPicture& photograph : CameraPictures())
        pictures.push_back({photograph.name, photograph.greens});
    return pictures;
}

cv::Rect MiddleCut(const cv::Mat& scene) {
    const int side = std::max(16, scene.rows / 5);
    return {(scene.cols - side) / 2, (scene.rows - side) / 2, side, side};
}

const bool kSizesRegistered = [] {
    static std::deque<std::string> names;
    static std::deque<Limit> limits;
    static const std::vector<SearchedPicture> pictures = SearchedPictures();
    for (const SearchedPicture& searched : pictures) {
        const std::string& step = names.emplace_back("PatternMatchStepOn:" + searched.name);
        const std::string& script = names.emplace_back("PatternSearchOpenCvOn:" + searched.name);
        benchmark::RegisterBenchmark(step.c_str(), [&searched](benchmark::State& state) {
            PatternMatchStepOn(state, searched.greys, MiddleCut(searched.greys));
        });
        benchmark::RegisterBenchmark(script.c_str(), [&searched](benchmark::State& state) {
            cv::setNumThreads(1);
            const cv::Rect cut = MiddleCut(searched.greys);
            if (BestMatchByScript(state, searched.greys, searched.greys(cut).clone()) != cut.tl())
                state.SkipWithError("the pattern was found elsewhere");
        });
        limits.emplace_back(step, script, 1.0);
    }
    return true;
}();

}  // namespace
}  // namespace kep
