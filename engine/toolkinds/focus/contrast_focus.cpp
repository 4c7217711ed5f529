#include "engine/toolkinds/focus/contrast_focus.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <string>
#include <string_view>
#include <utility>

#include "devbase/vision/vision.h"
#include "engine/engine.h"
#include "engine/toolkinds/focus/focus_axis.h"
#include "engine/toolkinds/focus/reduced_readout.h"
#include "engine/tools/base/image_tool.h"
#include "engine/tools/finders/straight/line_edge_finder.h"
#include "engine/tools/finders/tool_results.h"
#include "platform/files/files.h"
#include "platform/files/installation.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

constexpr double kLongestRange = 0.5;
constexpr double kShortestTime = 0.1;
/// Only a damaged record asks for more.
constexpr double kLongestTime = 3600.0;
constexpr int kMostSamples = 2000;
/// The fine pass covers this share of the range, in the same time.
constexpr double kFineShare = 0.25;
constexpr int kLongestSettlingMs = 3000;
constexpr std::string_view kDebugFile = "focus.txt";

enum class Pass { Coarse, Fine };

FocusParam WithinLimits(FocusParam sweep) {
    return {std::min(sweep.range, kLongestRange),
            std::min(sweep.time > kShortestTime ? sweep.time : kShortestTime, kLongestTime)};
}

Milliseconds InMilliseconds(double seconds) {
    return std::chrono::duration_cast<Milliseconds>(std::chrono::duration<double>{seconds});
}

void WriteDebugFile(const FocusCurve& curve) {
    std::string text;
    for (int sample = 0; sample < curve.Samples(); ++sample)
        text += fmt::format("{:f}, {:f}\n", curve.positions[sample], curve.scores[sample]);
    // The search does not depend on it.
    [[maybe_unused]] const bool saved = SaveText(Installation::Current().Home() / kDebugFile, text);
}

class ContrastSearch {
public:
    ContrastSearch(CEngine& engine, CImageToolFeature& tool, CLineEdgeFinder& finder, int axis)
        : m_engine{engine},
          m_tool{tool},
          m_finder{finder},
          m_axis{engine, axis},
          m_sweep{WithinLimits(tool.GetFocusParam())} {}

    ContrastFocus Run() &&;

private:
    std::optional<double> SweepCoarsely();
    std::optional<double> SweepFinely(double about);
    FocusCurve Sweep(double distance, Milliseconds duration, Pass pass);
    std::optional<double> FindSharpest(const FocusCurve& sampled, double distance, Pass pass);
    bool SettleAt(double height);

    CEngine& m_engine;
    CImageToolFeature& m_tool;
    CLineEdgeFinder& m_finder;
    FocusAxis m_axis;
    FocusParam m_sweep;
    ContrastFocus m_result;
};

ContrastFocus ContrastSearch::Run() && {
    if (m_engine.IfInMoveThread())
        Sleep(100ms);
    const auto start = m_axis.RestingPosition(50ms);
    if (!start)
        return {};

    auto height = SweepCoarsely();
    if (height && m_tool.IfMultipEdge())
        height = SweepFinely(*height);

    m_axis.RestoreSpeed();
    if (height && SettleAt(*height))
        m_result.height = height;
    else
        m_axis.MoveTo(*start);
    m_engine.SetToolFocusPos(m_result.height.value_or(*start));
    return std::move(m_result);
}

std::optional<double> ContrastSearch::SweepCoarsely() {
    m_axis.RestoreSpeed();
    if (!m_axis.StartMove(m_sweep.range / 2))
        return std::nullopt;
    m_axis.Wait();
    Sleep(20ms);

    m_tool.Camera().StopSingleSnap();
    // The extra time lets the axis run up to its speed and down again.
    const FocusCurve curve =
        Sweep(m_sweep.range, InMilliseconds(1.2 * m_sweep.time) + 200ms, Pass::Coarse);
    if (m_engine.GetLaserFocusDebug())
        WriteDebugFile(curve);
    return FindSharpest(curve, m_sweep.range, Pass::Coarse);
}

std::optional<double> ContrastSearch::SweepFinely(double about) {
    const double distance = kFineShare * m_sweep.range;
    m_axis.RestoreSpeed();
    m_axis.MoveTo(about + distance / 2);
    Sleep(100ms);
    return FindSharpest(Sweep(distance, InMilliseconds(m_sweep.time), Pass::Fine), distance,
                        Pass::Fine);
}

/// Moves down by `distance` in the sweep time, and samples for `duration`. A sweep that is cut
/// short, or whose positions cannot be read, gives no samples.
FocusCurve ContrastSearch::Sweep(double distance, Milliseconds duration, Pass pass) {
    // However fast the camera is, the samples must last to the end.
    const auto interval = std::chrono::ceil<Milliseconds>(duration / double{kMostSamples});
    m_tool.Camera().CGrab();
    m_axis.SetSpeed(distance / m_sweep.time);
    if (!m_axis.StartMove(-distance))
        return {};

    FocusCurve curve;
    std::optional<double> before = m_axis.Position();
    const TimePoint start = Now();
    while (curve.Samples() < kMostSamples && Since(start) < duration) {
        m_tool.Camera().Snap();
        const auto after = m_axis.Position();
        m_finder.MeasureFocus();
        const Milliseconds untilNext = (curve.Samples() + 1) * interval - Since(start);
        if (!before || !after || !Sleep(std::max(untilNext, 0ms))) {
            m_axis.Stop();
            return {};
        }
        // The frame was exposed somewhere between the two readings.
        curve.positions.push_back(pass == Pass::Fine ? std::midpoint(*before, *after) : *after);
        curve.scores.push_back(FocusToolResult{m_finder.GetTool()}.FocusValue());
        before = after;
    }
    m_axis.Wait();
    return curve;
}

/// The coarse curve's peak may be a single sample, which the filter would take out.
std::optional<double> ContrastSearch::FindSharpest(const FocusCurve& sampled, double distance,
                                                   Pass pass) {
    if (sampled.Samples() < 2 || std::ranges::max(sampled.scores) < m_tool.GetFixThreshold())
        return std::nullopt;

    m_result.curve = sampled.Filtered();
    const FocusCurve& judged = pass == Pass::Coarse ? sampled : m_result.curve;
    m_result.peak = FindPeak(judged.scores);
    if (!m_result.peak)
        return std::nullopt;
    // The axis waits at the end of its travel while the sweep goes on sampling, and a camera or a
    // computer that is slow to give the first frames leaves nothing else. Only a peak that is
    // sharper than both the highest and the lowest height sampled has the surface between them.
    const auto [lowest, highest] = std::ranges::minmax_element(judged.positions);
    const auto scoreAt = [&](auto position) {
        return judged.scores[static_cast<std::size_t>(position - judged.positions.begin())];
    };
    const double sharpest = judged.scores[static_cast<std::size_t>(*m_result.peak)];
    if (scoreAt(lowest) >= sharpest || scoreAt(highest) >= sharpest)
        return std::nullopt;
    return judged.MiddleOfFlatTop(*m_result.peak)
        .value_or(m_result.curve.RefinedHeight(*m_result.peak, distance / sampled.Samples()));
}

bool ContrastSearch::SettleAt(double height) {
    Sleep(50ms);
    if (!m_axis.MoveTo(height))
        return false;
    const int settling = m_engine.Motion()->GetSetting(MotionSetting::FocusSettleMs);
    const Milliseconds usual = m_tool.IfMultipEdge() ? 250ms : 50ms;
    Sleep(settling > 0 && settling < kLongestSettlingMs ? Milliseconds{settling} : usual);
    return true;
}

ContrastFocus SearchInReducedFrames(CEngine& engine, CImageToolFeature& tool,
                                    CLineEdgeFinder& finder, int axis) {
    const ReducedReadout readout{engine, tool};
    const WaitCursor waitCursor;
    finder.GetTool().SetPos(tool.GetPos());
    return ContrastSearch{engine, tool, finder, axis}.Run();
}

}  // namespace

ContrastFocus FocusByContrast(CEngine& engine, CImageToolFeature& tool, CLineEdgeFinder& finder,
                              int axis) {
    ContrastFocus focus = SearchInReducedFrames(engine, tool, finder, axis);
    if (focus.height)
        engine.EnableRepaintTool(true);
    // The move thread gets a cycle or two to take the stage over again.
    if (engine.IfInMoveThread())
        Sleep(250ms);
    return focus;
}

}  // namespace kep
