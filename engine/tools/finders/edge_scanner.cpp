/*
 * Reads the grey values under a scan line into one shared profile and finds edges in it at
 * sub-pixel positions. `SampleLine` or `SampleSegment` sets the line's start and step and fills
 * the profile; `FindEdge` then takes the gradient, picks the strongest peak, refines it to a
 * centroid and turns that sample number into picture coordinates through `PositionOf`. Start,
 * step, profile and last edge are members that later calls overwrite, so `GetEdgeBlur` and
 * `KeepCentredEdge` belong between finding an edge and sampling the next line. In simulation an
 * artificial black-to-white step replaces the picture.
 */
#include "engine/tools/finders/edge_scanner.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

namespace kep {
namespace {

constexpr int kWhiteLevel = 255;
constexpr int kShortestHalfLength = 3;

// A position's two coordinates, reckoned together.
using Pair = double __attribute__((vector_size(16)));
using WholePair = std::int32_t __attribute__((vector_size(8)));

/// `RoundToPixel` of coordinates known to lie in the picture.
template <class Whole, class Coordinates>
Whole RoundInside(Coordinates at) {
    // Plain truncation, without the range check of `TruncateToPixel`, so the caller must have
    // bounded the line first. For 7.6 the whole is 7 and the rest 0.6; the first comparison gives
    // -1, and 7 - (-1) makes 8.
    const Whole whole = __builtin_convertvector(at, Whole);
    const Coordinates rest = at - __builtin_convertvector(whole, Coordinates);
    // Where a comparison holds it gives -1.
    return whole - __builtin_convertvector(rest > 0.5, Whole) +
           __builtin_convertvector(rest <= -0.5, Whole);
}

/// Whether a line's coordinate stays whole from sample to sample, one pixel a sample.
bool IsWholePixelAxis(double start, double step) {
    // A step of one is not enough: from 10.5 no sample would ever be whole. The bound on the start
    // keeps the casts to int in `ReadInside` in range.
    return (step == 1.0 || step == -1.0) && start == std::trunc(start) &&
           std::abs(start) < double{Picture::kMaxSide};
}

/// Calls `read(k, rounded)` for every sample k with its coordinate `start + k * step` rounded as
/// `RoundToPixel` rounds it, for a line known to lie in the picture. Two samples are reckoned at a
/// time, each as it is alone.
template <class Read>
void RoundEach(double start, double step, int count, Read read) {
    const Pair starts{start, start}, steps{step, step}, two{2.0, 2.0};
    // Whole numbers, counted exactly in doubles.
    Pair numbers{0.0, 1.0};
    int k = 0;
    for (; k + 2 <= count; k += 2, numbers += two) {
        const WholePair rounded = RoundInside<WholePair>(starts + numbers * steps);
        read(k, static_cast<int>(rounded[0]));
        read(k + 1, static_cast<int>(rounded[1]));
    }
    // An odd count leaves one sample without a partner: of 5, the pairs cover 0 to 3 and sample 4
    // is read here.
    if (k < count)
        read(k, RoundToPixel(start + static_cast<double>(k) * step));
}

bool IsDirectional(Polarity polarity) {
    return polarity == Polarity::Rising || polarity == Polarity::Falling;
}

}  // namespace

bool CEdgeScanner::SampleLine(Point center, double angle, int halfLength) {
    return SampleLine(center, EdgeStruct{std::cos(angle), std::sin(angle)}, halfLength);
}

bool CEdgeScanner::SampleLine(Point center, EdgeStruct heading, int halfLength) {
    const FramePin pin{*this};
    halfLength = std::max(halfLength, 0);
    // The sine is negated because y grows downwards, and divided by the ratio so that the
    // half-length counts pixel widths in every direction: with a ratio of 2, a vertical
    // half-length of 10 reaches over 5 rows.
    const EdgeStruct reach =
        static_cast<double>(halfLength) * EdgeStruct{heading.x, -heading.y / Ratio()};

    // Without the last row and column, rounding cannot carry a sample past them.
    const Rect inside{0, 0, ImageSize().width - 1, ImageSize().height - 1};
    const Point wholeReach = TruncateToPixel(reach);
    if (!inside.Contains(center - wholeReach) || !inside.Contains(center + wholeReach))
        return false;

    // Cutting the start to a whole pixel lets the major coordinate stay whole from sample to
    // sample, so the span must be measured anew from the cut start. About (100, 50) with heading
    // (0.8, 0.6), half-length 12 and ratio 1, the start (90.4, 57.2) becomes (90, 57) and the span
    // to (109.6, 42.8) is (19.6, -14.2).
    m_lineStart = ToEdge(TruncateToPixel(ToEdge(center) - reach));
    const EdgeStruct span = ToEdge(center) + reach - m_lineStart;
    const bool steep = std::abs(span.y) > std::abs(span.x);
    const int count =
        m_wholePixelStep ? TruncateToPixel(std::abs(steep ? span.y : span.x)) : 2 * halfLength;
    // In that example 19 samples give a step of (1.03, -0.75), whose major part is then set to
    // exactly 1. The divisor is at least 1 because a half-length of 0 gives no samples.
    m_step = span / std::max(count, 1);
    if (m_wholePixelStep) {
        double& major = steep ? m_step.y : m_step.x;
        major = major < 0.0 ? -1.0 : 1.0;
    }

    ReadSamples(count, halfLength);
    if (!IfSimulated())
        FilterProfile();
    return true;
}

// The end point itself gets no sample: from (10, 20) to (30, 20) with a `halfCount` of 20, the 40
// samples lie half a pixel apart and the last is at x = 29.5. The step mode has no effect here,
// and a caller that wants the noise filter runs `FilterProfile` itself.
void CEdgeScanner::SampleSegment(Point from, Point to, int halfCount) {
    const FramePin pin{*this};
    m_lineStart = ToEdge(from);
    m_step = ToEdge(to - from) / std::max(2 * halfCount, 1);
    ReadSamples(2 * halfCount, halfCount);
}

// The line's start and step must be set before this call. Pixels come from the grey copy if it
// holds the line, else from the frame, and a line that leaves both is read pixel by pixel through
// `Grey`.
void CEdgeScanner::ReadSamples(int count, int simulatedEdge) {
    const std::span<int> samples = m_profile.Resize(count);
    if (IfSimulated()) {
        for (int k = 0; k < count; ++k)
            samples[k] = k < simulatedEdge ? 0 : kWhiteLevel;
        return;
    }
    // The last sample's position, taken below, exists only for a count of at least one.
    if (count == 0)
        return;
    // Each coordinate of a sample grows or shrinks steadily with its number, rounding included, so
    // the two ends bound every pixel of the line: when both lie in the plane, or in the frame, all
    // do.
    const Point first = RoundToPixel(PositionOf(0)), last = RoundToPixel(PositionOf(count - 1));
    if (const GreyCopy* plane = Plane(); plane && plane->Contains(first) && plane->Contains(last))
        return ReadInside(GreyCopy::Reader{*plane}, samples);
    const FrameView& frame = Frame();
    if (frame.Contains(first.x, first.y) && frame.Contains(last.x, last.y))
        return ReadInside(frame, samples);
    for (int k = 0; k < count; ++k)
        samples[k] = Grey(RoundToPixel(PositionOf(k)));
}

template <class Pixels>
void CEdgeScanner::ReadInside(const Pixels& pixels, std::span<int> samples) const {
    // Each position is reckoned from the start, as `PositionOf` does, not summed step by step,
    // whose rounding would drift. The sample's number is converted rather than counted in a
    // double, whose sums would each wait on the last.
    const auto count = static_cast<int>(samples.size());
    // A line of one sample a pixel along an axis keeps that coordinate whole, and needs only the
    // other rounded.
    if (IsWholePixelAxis(m_lineStart.x, m_step.x)) {
        const auto x = static_cast<int>(m_lineStart.x);
        const int step = m_step.x > 0.0 ? 1 : -1;
        RoundEach(m_lineStart.y, m_step.y, count,
                  [&](int k, int y) { samples[k] = pixels.AtInside(x + k * step, y); });
        return;
    }
    if (IsWholePixelAxis(m_lineStart.y, m_step.y)) {
        const auto y = static_cast<int>(m_lineStart.y);
        const int step = m_step.y > 0.0 ? 1 : -1;
        RoundEach(m_lineStart.x, m_step.x, count,
                  [&](int k, int x) { samples[k] = pixels.AtInside(x, y + k * step); });
        return;
    }
    const Pair start{m_lineStart.x, m_lineStart.y}, step{m_step.x, m_step.y};
    for (int k = 0; k < count; ++k) {
        // Lines with no whole-pixel axis end here, such as those with the fractional steps of
        // `SampleSegment`; both coordinates are rounded as one pair.
        const WholePair at = RoundInside<WholePair>(start + static_cast<double>(k) * step);
        samples[k] = pixels.AtInside(static_cast<int>(at[0]), static_cast<int>(at[1]));
    }
}

std::optional<EdgeStruct> CEdgeScanner::ScanForEdge(Point center, double angle, int halfLength) {
    return SampleLine(center, angle, halfLength) ? FindEdge() : std::nullopt;
}

// The offset and peak index are stored only once an edge has passed the threshold and has a
// centroid. After a failure they still describe an earlier edge, so `GetEdgeOffset`, `GetEdgeBlur`
// and `KeepCentredEdge` have meaning only after a success. In simulation the offset is half the
// count, the gradient stays 0 and the peak index is not set.
std::optional<LineEdge> CEdgeScanner::LocateStrongestEdge() {
    if (IfSimulated()) {
        m_edgeOffset = m_profile.Count() * 0.5;
        return LineEdge{PositionOf(m_edgeOffset)};
    }
    m_profile.CalcGradient();
    // Only a directional search under the mean of seven passes a margin to `FindPeak`: a fifth of
    // the count, so 8 for 40 samples.
    const bool skipEnds = IsDirectional(GetPolarity()) && GetNoiseFilter() == NoiseFilter::Mean7;
    const GradientPeak peak =
        m_profile.FindPeak(GetPolarity(), skipEnds ? m_profile.Count() / 5 : 0);
    // A peak that just equals the fixed threshold still counts as an edge.
    if (std::abs(peak.value) < GetFixThreshold())
        return std::nullopt;
    const auto offset = m_profile.FindCentroid(peak.index);
    if (!offset)
        return std::nullopt;
    m_edgeOffset = *offset;
    m_edgePeak = peak.index;
    return LineEdge{PositionOf(*offset), peak.value};
}

void CEdgeScanner::KeepCentredEdge() {
    PeakWindow window = m_profile.WindowAt(m_edgePeak, m_edgeOffset);
    if (IfSimulated()) {
        // The peak index behind this window is not set in simulation, so the known offset takes
        // its place.
        window.byPeak = m_edgeOffset;
        window.centred.reset();
    }
    m_keptWindows.push_back(window);
    // Start and step are kept beside the window because the next line sampled overwrites both.
    // Entry k of one list belongs to entry k of the other.
    m_keptLines.push_back({m_lineStart, m_step});
}

// The windows are centred in one batch, then each offset is laid along its own stored line; where
// centring gives no value, the place found from the peak serves. Both lists are emptied
// afterwards, so the next batch starts afresh.
void CEdgeScanner::PlaceKeptEdges(std::span<EdgeStruct> points) {
    assert(points.size() == m_keptWindows.size());
    GreyProfile::CentreWindows(m_keptWindows);
    for (std::size_t k = 0; k < points.size(); ++k) {
        const PeakWindow& window = m_keptWindows[k];
        points[k] =
            m_keptLines[k].start + window.centred.value_or(window.byPeak) * m_keptLines[k].step;
    }
    m_keptWindows.clear();
    m_keptLines.clear();
}

std::optional<double> CEdgeScanner::GetEdgeBlur() const {
    // The gradient operator weighs the four grey steps about a sample 2, 6, 6 and 2: a spread of
    // 3/4 of a sample squared, and a step between two samples spreads by 1/12 more. A mean of
    // seven spreads by four more; a median keeps a steady rise.
    constexpr double kOperatorSpread = 0.75 + 1.0 / 12;
    // The offsets -3 to 3 have a variance of (9 + 4 + 1 + 0 + 1 + 4 + 9) / 7 = 4.
    constexpr double kMeanOfSevenSpread = 4.0;
    const auto spread = m_profile.SpreadAt(m_edgePeak);
    if (!spread || IfSimulated())
        return std::nullopt;
    const double filtered = GetNoiseFilter() == NoiseFilter::Mean7 ? kMeanOfSevenSpread : 0.0;
    const double sampleWidth = std::hypot(m_step.x, m_step.y * Ratio());
    // Variances add, so the known parts are subtracted in squared samples before the scale changes
    // to pixel widths. Under the mean filter a spread of 5.5 leaves 5.5 - 0.83 - 4 = 0.67; a step
    // of (1, 1) with ratio 1 doubles it to 1.33.
    return (*spread - kOperatorSpread - filtered) * sampleWidth * sampleWidth;
}

std::optional<EdgeStruct> CEdgeScanner::FindEdge() {
    const auto strongest = LocateStrongestEdge();
    if (!strongest)
        return std::nullopt;

    // The strongest edge becomes the centre before the multiple search, since `FindMultipEdges`
    // leaves the centre alone for ranks that count no edges. The old centre is therefore saved for
    // the case of failure.
    const EdgeStruct previousCenter = m_tool.GetCenter();
    m_tool.SetCenter(strongest->position);
    m_lineEdges.assign(1, *strongest);
    // The relative threshold is a percentage of the strongest gradient: 30 with a gradient of -80
    // gives 24.
    if (IfMultipEdge() && !IfSimulated() &&
        !FindMultipEdges(std::abs(m_tool.m_wRelThreshold * strongest->gradient / 100))) {
        // A line without the edge asked for must not put another in its place.
        m_tool.SetCenter(previousCenter);
        return std::nullopt;
    }
    return strongest->position;
}

// Works on the gradient as it stands, so `CalcGradient` must have run on this profile; within
// `FindEdge`, `LocateStrongestEdge` has done so.
bool CEdgeScanner::FindMultipEdges(double threshold) {
    m_lineEdges.clear();
    for (const GradientPeak peak : m_profile.FindRunPeaks(GetPolarity(), threshold)) {
        // Peaks below the fixed threshold take no rank: with gradients 40, 8 and 60 and a
        // threshold of 10, the 60 is the second edge.
        if (std::abs(peak.value) < GetFixThreshold())
            continue;
        const auto offset = m_profile.FindCentroid(peak.index);
        // If the first edge has no centroid the search fails; a later one merely ends the list,
        // and the edges before it stand.
        if (!offset && m_lineEdges.empty())
            return false;
        if (!offset)
            break;
        m_lineEdges.push_back({PositionOf(*offset), peak.value});
    }

    // Ranks below `kRankFirst` name no place in the list, so the whole list stays, ready for a
    // choice such as that of `ChooseByGradient`.
    const int wanted = GetRank().low - kRankFirst;
    if (wanted < 0)
        return true;
    if (wanted >= std::ssize(m_lineEdges))
        return false;
    // Copied first, because `assign` overwrites the element that a reference would point to.
    const LineEdge chosen = m_lineEdges[wanted];
    m_lineEdges.assign(1, chosen);
    m_tool.SetCenter(chosen.position);
    return true;
}

std::optional<EdgeStruct> CEdgeScanner::ChooseByGradient(std::span<const LineEdge> edges) const {
    const int rank = GetRank().low;
    if (edges.empty() || rank >= kRankFirst)
        return std::nullopt;
    // The smallest misfit wins, and the earlier edge wins a tie. For gradients 30, 50 and 90 with
    // a threshold of 45, the dominant rank takes 90; otherwise the misfits 15, 5 and 45 choose 50.
    const auto misfit = [&](const LineEdge& edge) {
        const double strength = std::abs(edge.gradient);
        return rank == kRankDominant ? -strength : std::abs(strength - GetFixThreshold());
    };
    return std::ranges::min(edges, {}, misfit).position;
}

bool CEdgeScanner::CenterOnPoints() {
    if (m_tool.m_pEdge.empty())
        return FoundNothing();
    m_tool.SetCenter(MeanOf(m_tool.m_pEdge));
    m_lineEdges.assign(1, {m_tool.GetCenter()});
    return true;
}

double CEdgeScanner::GetPeakGradient(Polarity polarity) const {
    if (IfSimulated())
        return 1.0;
    const double peak = m_profile.FindPeak(polarity).value;
    return IsDirectional(polarity) ? peak : std::abs(peak);
}

std::optional<int> CEdgeScanner::GetMaxGradient(Point center, double angle, int halfLength) {
    if (halfLength < kShortestHalfLength || !SampleLine(center, angle, halfLength))
        return std::nullopt;
    m_profile.CalcGradient();
    // The fraction is cut off, so -12.7 is reported as -12, and 0 means that no gradient reached a
    // magnitude of 1.
    int steepest = 0;
    for (const double gradient : m_profile.Gradient()) {
        if (std::abs(gradient) > std::abs(steepest))
            steepest = static_cast<int>(gradient);
    }
    return steepest;
}

// Replaces the profile's gradient by the unscaled one; a search that needs the smoothed gradient
// must calculate it again.
double CEdgeScanner::GetFocusGradient() {
    m_profile.CalcGradient(GradientOperator::Unscaled);
    if (GetFocusType() != FocusType::Edge || GetRank().low == kRankDominant)
        return std::abs(m_profile.FindPeak(Polarity::Any).value);
    const double steepest = std::abs(m_profile.FindPeak(GetPolarity()).value);
    // Here a gradient equal to the threshold counts as no edge, unlike in `LocateStrongestEdge`.
    return steepest > GetFixThreshold() ? steepest : 0.0;
}

std::vector<BrightBand> CEdgeScanner::FindBands(int width) const {
    return m_profile.FindBands(width, m_tool.m_wRelThreshold);
}

double CEdgeScanner::GetLineContrast(Point center, int halfLength, int reach, double angle) {
    if (halfLength < 1)
        return 0.0;
    const FramePin pin{*this};
    const int count = 2 * halfLength;
    const EdgeStruct start = ToEdge(center) - Along(angle, halfLength);
    // Dividing by one less than the count puts a sample on both ends, unlike in `SampleLine`: a
    // half-length of 5 gives 10 samples with 9 gaps. The check for a half-length below 1 also
    // keeps this divisor above zero.
    const EdgeStruct step = (ToEdge(center) + Along(angle, halfLength) - start) / (count - 1);
    const Point across = WholePixelsAlong(angle + std::numbers::pi / 2, reach);
    // Magnitudes are summed, so that contrasts of opposite sign along the line do not cancel.
    double sum = 0.0;
    for (int k = 0; k < count; ++k)
        sum += std::abs(CrossContrast(RoundToPixel(start + k * step), across));
    return sum / count;
}

// Refills the profile but leaves the line's start and step alone, so `PositionOf` does not apply
// to these samples; `pixelAt` maps a sample number back instead.
std::optional<Point> CEdgeScanner::FindRayEdge(Point from, double angle) {
    const FramePin pin{*this};
    const EdgeStruct heading{std::cos(angle), std::sin(angle)};
    const auto pixelAt = [&](int k) { return from + TruncateToPixel(k * heading); };

    // The walk stops at the first pixel outside the image. A start outside gives no samples.
    int count = 0;
    while (Rect::Of(ImageSize()).Contains(pixelAt(count)))
        ++count;
    const std::span<int> samples = m_profile.Resize(count);
    for (int k = 0; k < count; ++k)
        samples[k] = Grey(pixelAt(k));

    m_profile.CalcGradient();
    const auto onset = m_profile.FindFirstAbove(kEdgeOnset);
    return onset ? std::optional{pixelAt(*onset)} : std::nullopt;
}

// Overwrites the scanner's gradient with the smoothed one. With the default `kEveryLine` even a
// flat line votes, as 0 exceeds -1. Equal gradients count as falling, which is how simulated lines
// vote, with 1.0 on both sides.
void CEdgeScanner::PolarityVote::Add(CEdgeScanner& scanner, double weakest) {
    scanner.CalcGradient();
    const double rising = std::abs(scanner.GetPeakGradient(Polarity::Rising));
    const double falling = std::abs(scanner.GetPeakGradient(Polarity::Falling));
    const double steeper = std::max(rising, falling);
    if (steeper <= weakest)
        return;
    Tally& tally = rising > falling ? m_rising : m_falling;
    ++tally.lines;
    tally.gradients += steeper;
}

std::optional<int> CEdgeScanner::PolarityVote::ContrastOf(Polarity polarity) const {
    const Tally& tally = polarity == Polarity::Rising ? m_rising : m_falling;
    if (tally.lines == 0)
        return std::nullopt;
    return static_cast<int>(tally.gradients / tally.lines);
}

// The number of lines decides, not their steepness: three faint rising lines outvote two steep
// falling ones. Without votes the choice lands on falling, whose empty tally gives none.
std::optional<EdgeContrast> CEdgeScanner::PolarityVote::Winner() const {
    const Polarity polarity =
        m_rising.lines > m_falling.lines ? Polarity::Rising : Polarity::Falling;
    const auto contrast = ContrastOf(polarity);
    return contrast ? std::optional{EdgeContrast{*contrast, polarity}} : std::nullopt;
}

}  // namespace kep
