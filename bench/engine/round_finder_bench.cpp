// Measuring a disc of radius 100, against the usual way to do it with a general vision library:
// the edges of the tool's region, their outlines, and an ellipse fitted to the longest.

#include <algorithm>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "engine/tools/finders/round/circle_edge_finder.h"
#include "limit.h"
#include "sim/renderer.h"
#include "tests/kit/engine/image_tools.h"

namespace kep {
namespace {

constexpr Point kCenter{320, 240};
constexpr int kInnerRadius = 60;
constexpr int kOuterRadius = 140;

Picture Disc() {
    return RenderInPixels(Part{}.Disc({320.3, 239.6}, 200), {640, 480});
}

/// All that one run of the circle tool asks of its finder, with the settings of a new tool.
void RoundFinder(benchmark::State& state) {
    const FinderSource source{FrameView{Disc()}};
    CCircleEdgeFinder finder{source};
    CTool tool = finder.GetTool();
    tool.SetPos(kCenter);
    tool.SetSize(kInnerRadius, kOuterRadius);
    tool.m_wInterval = 2;
    tool.m_wFixThreshold = 5;
    tool.SetNoiseFilter(NoiseFilter::Median3);
    for (auto _ : state) {
        finder.SetTool(tool);
        if (!finder.FindEdges() || !finder.RemoveOutliers(0.1, 0.5) || !finder.FitCircle())
            state.SkipWithError("no circle");
        benchmark::DoNotOptimize(finder.CalcCircularity());
    }
}
BENCHMARK(RoundFinder);

/// The whole tool, from taking the frame to the diameter.
void CircleTool(benchmark::State& state) {
    Workstation ws{Part{}.Disc({0.003_mm, 0.004_mm}, 2.0_mm)};
    PlaceTool(ws, ToolType::Circle, {kCenter, {kInnerRadius, kOuterRadius}});
    for (auto _ : state) {
        if (!ws.engine.ProcessTool())
            state.SkipWithError("no circle");
    }
}
BENCHMARK(CircleTool);

void CannyAndFitEllipse(benchmark::State& state) {
    cv::setNumThreads(1);
    Picture picture = Disc();
    const cv::Mat image{picture.Height(), picture.Width(), CV_8UC1, picture.Bytes().data()};
    const cv::Mat region = image(cv::Rect{kCenter.x - kOuterRadius, kCenter.y - kOuterRadius,
                                          2 * kOuterRadius, 2 * kOuterRadius});
    cv::Mat edges;
    std::vector<std::vector<cv::Point>> contours;
    for (auto _ : state) {
        cv::Canny(region, edges, 100, 200);
        cv::findContours(edges, contours, cv::RETR_LIST, cv::CHAIN_APPROX_NONE);
        if (contours.empty())
            state.SkipWithError("no edge");
        else
            benchmark::DoNotOptimize(cv::fitEllipse(*std::ranges::max_element(
                contours, {}, [](const std::vector<cv::Point>& c) { return c.size(); })));
    }
}
BENCHMARK(CannyAndFitEllipse);

const Limit kRoundFinderKeepsUp{"RoundFinder", "CannyAndFitEllipse", 1.0};
// Twice as fast as the script.
const Limit kCircleToolKeepsAhead{"CircleTool", "CannyAndFitEllipse", 0.5};

}  // namespace
}  // namespace kep
