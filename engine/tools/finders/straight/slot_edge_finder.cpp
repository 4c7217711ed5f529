/*
 * Measures a rectangle by running the straight edge search once for each side, on the one record,
 * which is moved, sized and turned each time. FindSide returns a side's fitted line and centre and
 * gathers its points; FindEdges then crosses neighbouring lines into corners and derives the
 * width, height and area from them.
 */
#include "engine/tools/finders/straight/slot_edge_finder.h"

#include <cmath>
#include <utility>

#include "engine/tools/finders/tool_results.h"
#include "platform/scope_exit.h"

namespace kep {
namespace {

constexpr double kRight = 0.0;
constexpr double kUp = kQuarterTurn;
constexpr double kLeft = kHalfTurn;
constexpr double kDown = kHalfTurn + kQuarterTurn;

// Half the cross product of two sides; the absolute value makes the order of the corners
// irrelevant.
double TriangleArea(EdgeStruct a, EdgeStruct b, EdgeStruct c) {
    const EdgeStruct u = b - a;
    const EdgeStruct v = c - a;
    return std::abs(u.x * v.y - u.y * v.x) / 2;
}

}  // namespace

bool CSlotEdgeFinder::FindEdges() {
    const FramePin pin{*this};
    const Point center = m_tool.GetPos();
    const int halfX = m_tool.m_wSizeX;
    const int halfY = m_tool.m_wSizeY;
    // FindSide overwrites position and size, so they are put back on every return.
    const ScopeExit restore{[&] {
        m_tool.SetPos(center);
        m_tool.SetSize(halfX, halfY);
    }};

    std::vector<EdgeStruct> points;
    const auto right = FindSide(center + Point{halfX, 0}, halfY, kRight, points);
    const auto left = FindSide(center - Point{halfX, 0}, halfY, kLeft, points);
    const auto top = FindSide(center - Point{0, halfY}, halfX, kUp, points);
    const auto bottom = FindSide(center + Point{0, halfY}, halfX, kDown, points);
    ClearTool();
    if (!right || !left || !top || !bottom)
        return false;

    std::vector<EdgeStruct> corners;
    // The right side stands at both ends so that the last pair closes the ring. Neighbours must
    // stay adjacent: opposite sides are nearly parallel and have no useful crossing.
    const EdgeLine ring[] = {right->line, top->line, left->line, bottom->line, right->line};
    for (std::size_t i = 0; i + 1 < std::size(ring); ++i) {
        const auto corner = ring[i].Crossing(ring[i + 1]);
        if (!corner)
            return false;
        corners.push_back(*corner);
    }

    SlotToolResult result{m_tool};
    result.SetWidth(right->line.DistanceTo(left->center));
    result.SetHeight(top->line.DistanceTo(bottom->center));
    // The diagonal from corner 0 to corner 2 splits the slot into two triangles, which also holds
    // for a skewed outline.
    result.SetArea(TriangleArea(corners[0], corners[1], corners[2]) +
                   TriangleArea(corners[0], corners[2], corners[3]));
    m_tool.SetCenter(MeanOf(corners));
    m_tool.m_pEdge = std::move(points);
    m_tool.m_corners = std::move(corners);
    return true;
}

std::optional<CSlotEdgeFinder::Side> CSlotEdgeFinder::FindSide(Point center, int halfSide,
                                                               double outwards,
                                                               std::vector<EdgeStruct>& points) {
    // The scan lines keep a pole's length away from the corners.
    m_tool.SetPos(center);
    // A half side of 50 and a pole of 5 spread the lines over 45 to either side. SetSize cuts a
    // negative result to 0.
    m_tool.SetSize(m_tool.m_wPole, halfSide - m_tool.m_wPole);
    // Scanning inwards on the left side turns 4 into 8, which wraps to 0, to the right.
    m_tool.m_dDirection = GetScanSign() ? outwards : std::fmod(outwards + kHalfTurn, kFullTurn);

    const auto line = CLineEdgeFinder::FindEdges() ? FitLine() : std::nullopt;
    if (!line)
        return std::nullopt;
    points.insert(points.end(), m_tool.m_pEdge.begin(), m_tool.m_pEdge.end());
    return Side{*line, m_tool.GetCenter()};
}

}  // namespace kep
