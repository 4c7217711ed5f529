/*
 * Scans a stripe from both sides into two point sets, one for each edge, and measures the width
 * between them. The width methods don't search: they work on the sets that FindEdges or
 * SetEdgePoints left, fit a line to each, and write the centre and the two width positions.
 * Teaching goes the other way, from the image to the record: it turns the tool to the narrowest
 * crossing, refines that with a line fit, then reads polarity and contrast from the scan lines.
 * The record's polarity describes the stripe, so FindEdges swaps in an edge polarity while it
 * scans.
 */
#include "engine/tools/finders/straight/linewidth_edge_finder.h"
#include "engine/tools/finders/tool_results.h"
#include "platform/scope_exit.h"

#include <algorithm>
#include <limits>

namespace kep {
namespace {

constexpr double kOutlierSampling = 0.5;
constexpr int kLeastTaughtSize = 15;

// Compares the two samples at each end with the four around the middle one. Nine samples set 0, 1,
// 7 and 8 against 2, 3, 5 and 6. It needs at least five samples to stay within the span, and a tie
// counts as brighter.
bool IsBrighterInTheMiddle(std::span<const int> p) {
    const std::size_t n = p.size();
    const std::size_t middle = n / 2;
    return p[0] + p[1] + p[n - 2] + p[n - 1] <=
           p[middle - 2] + p[middle - 1] + p[middle + 1] + p[middle + 2];
}

}  // namespace

void CLinewidthEdgeFinder::FindEdges() {
    const FramePin pin{*this};
    FreePointSets();
    const Polarity stripe = GetPolarity();
    // A dark stripe is entered over a falling edge and a bright one over a rising edge. As the
    // second scan runs the opposite way, the same polarity fits both edges.
    SetPolarity(stripe == kDarkStripe ? Polarity::Falling : Polarity::Rising);
    ScanEdge(m_first, m_tool.m_dDirection);
    ScanEdge(m_second, m_tool.m_dDirection + kHalfTurn);
    SetPolarity(stripe);

    m_tool.m_pEdge = m_first;
    m_tool.m_pEdge.insert(m_tool.m_pEdge.end(), m_second.begin(), m_second.end());
    // The centre is taken while the record still holds both sets. The lists are emptied
    // afterwards, but the centre stays, and the points live on in m_first and m_second.
    CenterOnPoints();
    m_tool.Clear();
}

void CLinewidthEdgeFinder::ScanEdge(std::vector<EdgeStruct>& points, double direction) {
    ScanLayout layout = LayOut(ToolArea());
    const double angle = DirectionToRadians(direction);
    // The set is also limited to the number of whole intervals, so a width that holds none yields
    // no points.
    for (int line = 0; line < layout.Lines() && std::ssize(points) < layout.Intervals(); ++line) {
        if (const auto edge = ScanForEdge(layout.Next(), angle, m_tool.m_wSizeX))
            points.push_back(*edge);
    }
    RemoveLineOutliers(points, GetOutlier() / 100, kOutlierSampling);
}

void CLinewidthEdgeFinder::FreePointSets() {
    m_first.clear();
    m_second.clear();
    ClearTool();
}

void CLinewidthEdgeFinder::ScaleEdgePoints() {
    ScaleToLengths(m_first);
    ScaleToLengths(m_second);
}

bool CLinewidthEdgeFinder::HasSinglePointSet() const {
    // Sizes 1 and 20 qualify, but 0 and 1 do not, so WidthOfFirstPoints never takes the front of
    // an empty set.
    return std::min(m_first.size(), m_second.size()) == 1;
}

double CLinewidthEdgeFinder::WidthOfFirstPoints() {
    m_firstPosition = m_first.front();
    m_secondPosition = m_second.front();
    m_tool.SetCenter((m_firstPosition + m_secondPosition) / 2);
    return Distance(m_firstPosition, m_secondPosition);
}

// The record holds both sets afterwards, or no points when either admits no line.
std::optional<CLinewidthEdgeFinder::StripeLines> CLinewidthEdgeFinder::FitBothEdges() {
    m_tool.m_pEdge.clear();
    const auto first = FitEdgeLine(m_first);
    const auto second = FitEdgeLine(m_second);
    if (!first || !second)
        return std::nullopt;
    m_tool.m_pEdge = m_first;
    m_tool.m_pEdge.insert(m_tool.m_pEdge.end(), m_second.begin(), m_second.end());
    return StripeLines{*first, *second};
}

std::optional<double> CLinewidthEdgeFinder::CalcAverageWidth() {
    if (HasSinglePointSet())
        return WidthOfFirstPoints();
    const auto lines = FitBothEdges();
    if (!lines)
        return std::nullopt;

    double sum = 0.0;
    for (const EdgeStruct point : m_second)
        sum += lines->first.DistanceTo(point);
    for (const EdgeStruct point : m_first)
        sum += lines->second.DistanceTo(point);

    m_firstPosition = MeanOf(m_first);
    m_secondPosition = MeanOf(m_second);
    m_tool.SetCenter((m_firstPosition + m_secondPosition) / 2);
    // The record holds both sets since FitBothEdges, so every point weighs the same. Three points
    // at 10 and two at 12.5 give 55 / 5 = 11.
    return sum / m_tool.GetEdgeTotal();
}

std::optional<double> CLinewidthEdgeFinder::CalcMaxWidth() {
    return HasSinglePointSet() ? WidthOfFirstPoints() : CalcExtremeWidth(Extreme::Widest);
}

std::optional<double> CLinewidthEdgeFinder::CalcMinWidth() {
    // Unlike the largest width, a set of one point goes to the line fit here.
    return CalcExtremeWidth(Extreme::Narrowest);
}

std::optional<double> CLinewidthEdgeFinder::CalcExtremeWidth(Extreme extreme) {
    const auto lines = FitBothEdges();
    if (!lines)
        return std::nullopt;

    const bool widest = extreme == Extreme::Widest;
    // Both searches share this value, so the second one only replaces what it beats. If the widest
    // point of the second edge lies at 12 and the first edge offers 13, the width becomes 13 and
    // the centre moves to the first edge; with 11 it stays 12. The exact comparison below works
    // because an unbeaten value is left untouched.
    double width = widest ? 0.0 : std::numeric_limits<double>::infinity();
    const auto search = [&](std::span<const EdgeStruct> points, const EdgeLine& opposite) {
        EdgeStruct found = points.front();
        for (const EdgeStruct point : points) {
            const double distance = opposite.DistanceTo(point);
            if (widest ? distance > width : distance < width) {
                width = distance;
                found = point;
            }
        }
        return found;
    };
    m_secondPosition = search(m_second, lines->first);
    const double onSecondEdge = width;
    m_firstPosition = search(m_first, lines->second);
    m_tool.SetCenter(width == onSecondEdge ? m_secondPosition : m_firstPosition);
    return width;
}

void CLinewidthEdgeFinder::Teach(const TeachSwitches& switches) {
    const FramePin pin{*this};
    // Taken before FindDirection, which resizes the record to the crossing. Without the position
    // switch these sizes are put back at the end.
    const ScanArea area = ToolArea();
    if (switches.direction) {
        if (const auto direction = FindDirection())
            m_tool.m_dDirection = *direction;
    }

    const auto stripe = SurveyStripe();
    if (stripe && switches.polarity)
        SetPolarity(stripe->polarity);
    if (stripe && switches.threshold)
        SetFixThreshold(stripe->contrast / kContrastPerThreshold);

    if (switches.position)
        m_tool.SetPos(GetCenter());
    else
        m_tool.SetSize(area.halfLength, area.halfWidth);
}

std::optional<double> CLinewidthEdgeFinder::FindDirection() {
    const FramePin pin{*this};
    if (!TurnToNarrowestCrossing())
        return std::nullopt;
    FindEdges();
    const auto line = FitEdgeLine(m_first);
    return line ? std::optional{line->ScanDirection()} : std::nullopt;
}

// Samples a pixel apart along every line, so that counting them measures the crossing whatever
// its angle, and the middle one lies on the tool's position.
bool CLinewidthEdgeFinder::TurnToNarrowestCrossing() {
    // The step mode is read before it is changed, and comes back on every return, including the
    // one inside the loop.
    const ScopeExit restore{[this, wholePixels = IfWholePixelStep()] { SetStepMode(wholePixels); }};
    SetStepMode(false);
    const int reach = TruncateToPixel(LineWidthToolResult{m_tool}.PixelWidth());
    std::optional<int> narrowest;
    int narrowestAt = 0;
    for (int degrees = 0; degrees < kDegreesPerTurn; ++degrees) {
        if (!SampleLine(m_tool.GetPos(), WholeDegrees(degrees), reach))
            return false;
        CalcGradient();
        // The line reaches equally far to both sides, so index `reach` is its middle. Onsets at 38
        // and 57 make a crossing of 19. An angle with no onset on one side doesn't compete.
        const auto before = m_profile.FindFirstAbove(kEdgeOnset, reach, -1);
        const auto after = m_profile.FindFirstAbove(kEdgeOnset, reach, +1);
        if (before && after && (!narrowest || *after - *before < *narrowest)) {
            narrowest = *after - *before;
            narrowestAt = degrees;
        }
    }
    if (!narrowest)
        return false;

    const int size = std::max(*narrowest, kLeastTaughtSize);
    m_tool.m_dDirection = narrowestAt / kDegreesPerDirection;
    LineWidthToolResult{m_tool}.SetNarrowest(*narrowest);
    m_tool.SetSize(size, size);
    return true;
}

// It counts as a stripe only when the steeper edge rises on some lines and falls on others.
std::optional<EdgeContrast> CLinewidthEdgeFinder::SurveyStripe() {
    constexpr int kFewestSamples = 5;
    const PolarityVote vote = SurveyPolarity();
    const auto rising = vote.ContrastOf(Polarity::Rising);
    const auto falling = vote.ContrastOf(Polarity::Falling);
    // The profile is that of the last line surveyed, and it alone decides between bright and dark.
    // The count guards the indices of IsBrighterInTheMiddle.
    if (!rising || !falling || m_profile.Count() < kFewestSamples)
        return std::nullopt;
    return EdgeContrast{(*rising + *falling) / 2,
                        IsBrighterInTheMiddle(m_profile.Samples()) ? kBrightStripe : kDarkStripe};
}

Point CLinewidthEdgeFinder::GetCenter() {
    if (m_first.empty() && m_second.empty())
        FindEdges();
    return TruncateToPixel(m_tool.GetCenter());
}

}  // namespace kep
