/*
 * Lays parallel scan lines over a rectangle and turns the edges they cross into points and a
 * centre in the tool's record. FindEdges clears the record, then the edge type decides: follow a
 * contour, search one profile averaged over the lines, search such a profile and scan again
 * closely about its edge, or take an edge from each line. The scans share the profile, the line
 * start and the list of edges as members, and each new line replaces them, so whatever is needed
 * from a line must be taken before the next is sampled.
 */
#include "engine/tools/finders/straight/line_edge_finder.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

namespace kep {
namespace {

/// Sums the first edges of a tool's scan lines, the second edges and so on. The first line says how
/// many edges there are.
class ParallelEdges {
public:
    void Add(std::span<const LineEdge> edges) {
        if (std::exchange(m_isFirstLine, false)) {
            m_sums.resize(edges.size());
            m_lines.resize(edges.size());
        }
        m_onLastLine = std::min(m_sums.size(), edges.size());
        for (std::size_t i = 0; i < m_onLastLine; ++i) {
            m_sums[i].position += edges[i].position;
            m_sums[i].gradient += edges[i].gradient;
            ++m_lines[i];
        }
    }

    /// The edges that the first line and the last both cross: mean positions, summed gradients.
    std::vector<LineEdge> Candidates() const {
        // Each position is divided by its own count of lines, which is at least one here because
        // the last line added to it. Gradients stay sums, so the number of lines that crossed an
        // edge tells in them.
        std::vector<LineEdge> candidates;
        for (std::size_t i = 0; i < m_onLastLine; ++i)
            candidates.push_back({m_sums[i].position / m_lines[i], m_sums[i].gradient});
        return candidates;
    }

private:
    std::vector<LineEdge> m_sums;
    std::vector<int> m_lines;
    std::size_t m_onLastLine = 0;
    bool m_isFirstLine = true;
};

void AppendPositions(std::span<const LineEdge> edges, std::vector<EdgeStruct>& points) {
    for (const LineEdge& edge : edges)
        points.push_back(edge.position);
}

}  // namespace

// The step reads m_width and m_next, so both must be declared before it. It comes to one interval
// along the width: half width 20 and interval 5 give 5 * 40 / 40 = 5 pixels. A zero width gives a
// zero step instead of a division by zero.
CLineEdgeFinder::ScanLayout::ScanLayout(EdgeStruct center, EdgeStruct toSide, int halfWidth,
                                        int interval)
    : m_width(2 * halfWidth),
      m_interval(interval),
      m_next(center - toSide),
      m_step(interval * (center + toSide - m_next) / std::max(m_width, 1)) {}

// Rounded up, and at least one line for a zero width. A width of 40 at interval 5 gives 8 lines,
// at -20 to 15 from the centre; 42 gives 9.
int CLineEdgeFinder::ScanLayout::Lines() const {
    return std::max((m_width + m_interval - 1) / m_interval, 1);
}

int CLineEdgeFinder::ScanLayout::InnerLines() const {
    return std::max(Lines() - 1, 1);
}

// Only the returned point is rounded; the exact position moves on, so rounding errors do not add
// up.
Point CLineEdgeFinder::ScanLayout::Next() {
    return RoundToPixel(std::exchange(m_next, m_next + m_step));
}

CLineEdgeFinder::ScanLayout CLineEdgeFinder::LayOut(const ScanArea& area, double direction) const {
    const EdgeStruct toSide = Along(DirectionToRadians(direction + kQuarterTurn), area.halfWidth);
    return {ToEdge(area.center), toSide, area.halfWidth, m_tool.GetScanInterval()};
}

bool CLineEdgeFinder::FindEdges() {
    const FramePin pin{*this};
    m_tool.Clear();
    switch (GetEdgeType()) {
    case EdgeType::Trace: return TraceEdge();
    case EdgeType::Averaged: return ScanAveraged(ToolArea());
    case EdgeType::TwoStage: return ScanTwoStage();
    default: return ScanLines(ToolArea(), GetEdgeType());
    }
}

bool CLineEdgeFinder::ScanLines(const ScanArea& area, EdgeType type) {
    EnableMultipEdge(type == EdgeType::Ranked);
    ScanLayout layout = LayOut(area);
    // Any tool but one of a single line takes a point fewer than it has intervals.
    const int mostPoints = area.halfWidth > 1 ? layout.Intervals() - 1 : layout.Lines();

    std::vector<EdgeStruct>& points = m_tool.m_pEdge;
    ParallelEdges parallel;
    double leastOffset = std::numeric_limits<double>::infinity();
    double greatestOffset = -leastOffset;
    for (int line = 0; line < layout.Lines() && std::ssize(points) < mostPoints; ++line) {
        const auto edge = ScanForEdge(layout.Next(), ScanAngle(), area.halfLength);
        if (!edge)
            continue;
        points.push_back(*edge);
        // Strict comparisons: of lines with equal offsets the first one keeps its place. The
        // infinite limits let the first edge set both.
        if (GetEdgeOffset() < leastOffset) {
            leastOffset = GetEdgeOffset();
            m_nearest = *edge;
        }
        if (GetEdgeOffset() > greatestOffset) {
            greatestOffset = GetEdgeOffset();
            m_farthest = *edge;
        }
        if (type == EdgeType::Ranked)
            parallel.Add(GetLineEdges());
    }
    if (points.empty())
        return FoundNothing();

    if (type == EdgeType::Mean) {
        CenterOnPoints();
    } else if (type == EdgeType::Nearest || type == EdgeType::Farthest) {
        m_tool.SetCenter(type == EdgeType::Nearest ? m_nearest : m_farthest);
        m_tool.Clear();
    } else if (type == EdgeType::Ranked) {
        const std::vector<LineEdge> candidates = parallel.Candidates();
        if (const auto chosen = ChooseByGradient(candidates))
            m_tool.SetCenter(*chosen);
        else
            AppendPositions(candidates, m_tool.m_pPoint);
    }
    return true;
}

bool CLineEdgeFinder::ScanAveraged(const ScanArea& area) {
    EnableMultipEdge(GetRank().low != kRankDominant);
    ScanLayout layout = LayOut(area);
    ProfileMean mean;
    EdgeStruct startSum;
    for (int line = 0; line < layout.Lines(); ++line) {
        if (SampleLine(layout.Next(), ScanAngle(), area.halfLength)) {
            mean.Add(m_profile.Samples());
            startSum += m_lineStart;
        }
    }
    if (mean.Lines() == 0)
        return FoundNothing();

    // The mean profile belongs to no single line, so it is given the mean of the starts of the
    // lines that went into it.
    m_lineStart = startSum / mean.Lines();
    mean.WriteTo(m_profile);
    FilterProfile();
    const auto strongest = FindEdge();
    if (!strongest)
        return FoundNothing();
    // The edge of a rank goes to the second list; the centre is the strongest whatever the rank.
    if (GetRank().low >= kRankFirst)
        AppendPositions(GetLineEdges(), m_tool.m_pPoint);
    m_tool.SetCenter(*strongest);
    return true;
}

bool CLineEdgeFinder::ScanTwoStage() {
    EnableMultipEdge(true);
    const ScanArea area = ToolArea();
    ScanLayout layout = LayOut(area);
    ProfileMean mean;
    EdgeStruct firstStart;
    for (int line = 0; line < layout.InnerLines(); ++line) {
        if (!SampleLine(layout.Next(), ScanAngle(), area.halfLength))
            continue;
        mean.Add(m_profile.Samples());
        if (line == 0)
            firstStart = m_lineStart;
    }
    if (mean.Lines() == 0)
        return FoundNothing();

    mean.WriteTo(m_profile);
    // Places the profile midway between the first line's start and the one the loop left: x 100
    // and 140 give 120. If the first line was not sampled, firstStart is still zero and the other
    // stands alone.
    if (firstStart.x > 0.0 && firstStart.y > 0.0)
        m_lineStart = (firstStart + m_lineStart) / 2;
    if (!FindEdge())
        return FoundNothing();

    const EdgeStruct rough = ChooseByGradient(GetLineEdges()).value_or(m_tool.GetCenter());
    // The second stage keeps the tool's width but takes the rank's high value as the half length
    // of its lines, about the rough edge.
    return ScanLines({TruncateToPixel(rough), area.halfWidth, GetRank().high}, EdgeType::Mean);
}

std::optional<double> CLineEdgeFinder::GetLineAngle() {
    // The result is not needed, as FitLine decides whether there is an angle; the call does
    // replace what the record held.
    FindEdges();
    const auto line = FitLine();
    return line ? std::optional{line->ScanDirection()} : std::nullopt;
}

}  // namespace kep
