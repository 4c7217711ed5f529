/*
 * Converts image positions between nominal and actual by interpolating the errors stored at nodes.
 * ToActual and ToNominal share one path, Convert, and differ only in the Direction they pass.
 * Convert then treats the map either as two independent lists, one per axis, or as a grid of
 * four-cornered cells. A false result means that no enclosing nodes were found or that they were
 * degenerate.
 */
#include "devbase/vision/distortion_map.h"

#include "devbase/map/grid_cell.h"
#include "devbase/map/stage_error_map.h"
#include "devbase/util/constants.h"

#include <algorithm>
#include <cmath>

namespace kep {
namespace {

/// The highest index below `count` for which `holds`; -1 when there is none.
template <class Test>
int HighestIndex(std::size_t count, Test holds) {
    int index = static_cast<int>(count) - 1;
    while (index >= 0 && !holds(index))
        --index;
    return index;
}

}  // namespace

/// Which of a node's positions the given point is compared with, and how its error is applied.
struct DistortionMap::Direction {
    // These choose the node positions used for finding the interval or cell: nominal ones on the
    // way to actual, actual ones on the way back.
    double CNode::*fromX;
    double CNode::*fromY;
    // The error counts as nominal minus actual, so it is subtracted to reach the actual position
    // and added to reach the nominal one.
    double errorSign;
};

void DistortionMap::Create(int columns, int rows, double spacingX, double spacingY) {
    // A Y row is appended to what is there, so the X row has to be created first; every other call
    // starts afresh.
    if (rows != kMapRowY)
        Clear();
    const int added = rows == kMapRowX || rows == kMapRowY ? 1 : rows;
    for (int row = 0; row < added; ++row) {
        auto& nodes = m_rows.emplace_back();
        // Both rows of a per-axis map keep their positions in the nodes' X members, the Y row too.
        // That is why ConvertAlong reads X members for either axis.
        for (int column = 0; column < columns; ++column)
            nodes.emplace_back(column * spacingX, row * spacingY);
    }
}

int DistortionMap::XCount() const {
    return m_rows.empty() ? 0 : static_cast<int>(m_rows[0].size());
}

int DistortionMap::YCount() const {
    return static_cast<int>(IsPerAxis() ? m_rows[1].size() : m_rows.size());
}

CNode* DistortionMap::Node(int column, int row) {
    // A per-axis map answers to the two row codes as well as to the plain indices 0 and 1.
    if (IsPerAxis() && (row == kMapRowX || row == kMapRowY))
        row = row == kMapRowX ? 0 : 1;
    if (row < 0 || row >= std::ssize(m_rows) || column < 0 || column >= std::ssize(m_rows[row]))
        return nullptr;
    return &m_rows[row][column];
}

bool DistortionMap::ToActual(double& x, double& y) const {
    return Convert(x, y, {&CNode::nominalX, &CNode::nominalY, -1.0});
}

bool DistortionMap::ToNominal(double& x, double& y) const {
    return Convert(x, y, {&CNode::actualX, &CNode::actualY, 1.0});
}

bool DistortionMap::Convert(double& x, double& y, const Direction& direction) const {
    if (IsPerAxis())
        return ConvertAlong(m_rows[0], x, direction) && ConvertAlong(m_rows[1], y, direction);
    return !m_rows.empty() && ConvertOnGrid(x, y, direction);
}

bool DistortionMap::ConvertAlong(std::span<const CNode> nodes, double& position,
                                 const Direction& direction) {
    const int index =
        HighestIndex(nodes.size(), [&](int i) { return nodes[i].*direction.fromX <= position; });
    // A position before the first node, or at or past the last, has no interval round it and is
    // left alone.
    if (index < 0 || index + 1 == std::ssize(nodes))
        return false;
    const CNode& low = nodes[index];
    const CNode& high = nodes[index + 1];
    const double span = high.nominalX - low.nominalX;
    if (std::abs(span) < kNearZero)
        return false;
    // The share is measured on nominal positions in both directions. With nodes at 0 and 10 and
    // errors 0 and 0.2, nominal 5 gives 5 - 0.1 = 4.9; going back, 4.9 has share 0.49 and gives
    // 4.998.
    const double share = (position - low.nominalX) / span;
    position += direction.errorSign * (low.ErrorX() + share * (high.ErrorX() - low.ErrorX()));
    return true;
}

bool DistortionMap::ConvertOnGrid(double& x, double& y, const Direction& direction) const {
    // The column is sought in the first row only, and the row then within that column. A point
    // before the first column still uses column 0, whereas one before the first row fails.
    const int column = std::max(0, HighestIndex(m_rows[0].size(), [&](int i) {
                                    return m_rows[0][i].*direction.fromX <= x;
                                }));
    // Appending a Y row to a grid leaves rows of different lengths.
    if (std::ranges::any_of(m_rows, [&](const auto& row) { return column + 1 >= std::ssize(row); }))
        return false;
    const int row =
        HighestIndex(m_rows.size(), [&](int i) { return m_rows[i][column].*direction.fromY <= y; });
    if (row < 0 || row + 1 == std::ssize(m_rows))
        return false;

    const GridCell cell{m_rows[row][column], m_rows[row][column + 1], m_rows[row + 1][column],
                        m_rows[row + 1][column + 1]};
    if (cell.IsDegenerate())
        return false;
    x += direction.errorSign * cell.ErrorX(x, y);
    y += direction.errorSign * cell.ErrorY(x, y);
    return true;
}

}  // namespace kep
