// Follows a contour pixel by pixel, and measures it with a scan line across every step.

#include <cstdlib>

#include "engine/tools/finders/straight/line_edge_finder.h"

namespace kep {
namespace {

/// By heading, in eighths of a turn counter-clockwise on the screen.
constexpr Point kMoves[] = {{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}};
constexpr int kHeadings = std::size(kMoves);
constexpr int kRightAngle = kHeadings / 4;

constexpr int kSideReach = 5;
constexpr int kShortestLoop = 16;
constexpr int kMovesPerPoint = 4;

int Turned(int heading, int eighths) {
    return ((heading + eighths) % kHeadings + kHeadings) % kHeadings;
}

bool AreNeighbours(Point a, Point b) {
    return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
}

}  // namespace

bool CLineEdgeFinder::TraceEdge() {
    const auto first = ScanForEdge(m_tool.GetPos(), ScanAngle(), m_tool.m_wSizeX);
    if (!first)
        return false;

    const Walker start{TruncateToPixel(*first),
                       Turned(RoundToPixel(m_tool.m_dDirection), kRightAngle)};
    m_tool.m_pEdge.push_back(ToEdge(start.at));
    ScanAcross(start);

    const int side = SideContrast(start, kSideReach);
    if (!WalkContour(start, side))
        WalkContour({start.at, Turned(start.heading, 2 * kRightAngle)}, -side);
    return CenterOnPoints();
}

// True when the contour leads back to where the walk began.
bool CLineEdgeFinder::WalkContour(Walker walker, int side) {
    const Point start = walker.at;
    const auto [width, height] = ImageSize();
    const Rect walkable{kSideReach, kSideReach, width - kSideReach + 1, height - kSideReach + 1};
    const int mostPoints = 2 * (width + height);

    // The moves are counted too: a walk can fall into a loop on which no scan finds a point.
    int scans = 0;
    for (int moves = 0; moves < kMovesPerPoint * mostPoints; ++moves) {
        if (GetEdgeTotal() >= mostPoints || !walkable.Contains(walker.at))
            break;
        const auto next = StepAlongContour(walker, side);
        if (!next)
            break;
        walker = *next;
        if (ScanAcross(walker) && ++scans >= kShortestLoop && AreNeighbours(walker.at, start))
            return true;
    }
    return false;
}

// Of the five pixels ahead and aside, the one on the sharpest edge that keeps the bright side.
std::optional<CLineEdgeFinder::Walker> CLineEdgeFinder::StepAlongContour(Walker from,
                                                                         int side) const {
    std::optional<Walker> best;
    int sharpest = 0;
    for (int turn = -kRightAngle; turn <= kRightAngle; ++turn) {
        const int heading = Turned(from.heading, turn);
        const Walker candidate{from.at + kMoves[heading], heading};
        const int contrast = SideContrast(candidate, 1);
        if (side * contrast >= 0 && std::abs(contrast) > sharpest) {
            sharpest = std::abs(contrast);
            best = candidate;
        }
    }
    return sharpest >= GetFixThreshold() ? best : std::nullopt;
}

// The grey value to the walker's right, less the one to its left.
int CLineEdgeFinder::SideContrast(Walker walker, int reach) const {
    const Point right = kMoves[Turned(walker.heading, -kRightAngle)];
    const Point offset{right.x * reach, right.y * reach};
    return Grey(walker.at + offset) - Grey(walker.at - offset);
}

// False only when the line does not fit into the image.
bool CLineEdgeFinder::ScanAcross(Walker walker) {
    if (!SampleLine(walker.at, DirectionToRadians(walker.heading - kRightAngle), m_tool.m_wSizeX))
        return false;
    if (const auto edge = FindEdge())
        m_tool.m_pEdge.push_back(*edge);
    return true;
}

}  // namespace kep
