#include "devbase/map/stage_error_map.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "devbase/map/grid_cell.h"
#include "devbase/util/constants.h"

namespace kep {
namespace {

using NodeRow = std::vector<CNode>;

/// How far from a node's nominal position a measured one still belongs to it, in the stage's unit.
constexpr double kNodeReach = 0.04;

NodeRow MakeRow(int count, double spacing, double y = 0.0) {
    NodeRow row;
    for (int i = 0; i < count; ++i)
        row.emplace_back(i * spacing, y);
    return row;
}

int XCount(const StageMapNodes& map) {
    return map.rows.empty() ? 0 : static_cast<int>(map.rows.front().size());
}

int YCount(const StageMapNodes& map) {
    return static_cast<int>(map.IsPerAxis() ? map.rows.back().size() : map.rows.size());
}

/// Null outside the map, and as const as the map.
template <class Map>
auto NodeAt(Map& map, int column, int row) -> decltype(map.z.data()) {
    const auto in = [column](auto& nodes) {
        return column >= 0 && column < std::ssize(nodes) ? &nodes[column] : nullptr;
    };
    if (row == kMapRowZ)
        return in(map.z);
    if (map.IsPerAxis() && (row == kMapRowX || row == kMapRowY))
        return in(row == kMapRowX ? map.rows.front() : map.rows.back());
    return row >= 0 && row < std::ssize(map.rows) ? in(map.rows[row]) : nullptr;
}

std::optional<MapIndex> NearestNode(const StageMapNodes& map, double x, double y) {
    std::optional<MapIndex> nearest;
    double least = kNodeReach;
    for (int row = 0; row < YCount(map); ++row) {
        for (int column = 0; column < XCount(map); ++column) {
            const CNode* node = NodeAt(map, column, row);
            if (!node)
                continue;
            const double distance = std::hypot(x - node->nominalX, y - node->nominalY);
            if (nearest ? distance < least : distance <= least) {
                nearest = MapIndex{column, row};
                least = distance;
            }
        }
    }
    return nearest;
}

CNode* NodeToSet(StageMapNodes& map, int column, int row, double x, double y) {
    if (column >= 0 && row < 0)
        return NodeAt(map, column, row);
    const auto nearest = NearestNode(map, x, y);
    return nearest ? NodeAt(map, nearest->column, nearest->row) : nullptr;
}

/// The highest index below `count` whose `position(index)` is at most `value`; -1 when none is.
template <class Position>
int LastAtOrBelow(int count, double value, Position position) {
    int index = count - 1;
    while (index >= 0 && !(position(index) <= value))
        --index;
    return index;
}

/// Which way a point is converted.
struct Direction {
    double CNode::*fromX;
    double CNode::*fromY;
    double errorSign;
    bool extrapolates;  ///< below the first line of a grid, and past the end of the X or Y list
};

constexpr Direction kToActual{&CNode::nominalX, &CNode::nominalY, -1.0, true};
constexpr Direction kToNominal{&CNode::actualX, &CNode::actualY, +1.0, false};

bool ConvertAlong(const NodeRow& nodes, double& value, const Direction& way, bool pastTheEnd) {
    const int count = static_cast<int>(nodes.size());
    const int index = LastAtOrBelow(count, value, [&](int i) { return nodes[i].*way.fromX; });
    if (index < 0 || (index == count - 1 && !pastTheEnd))
        return false;

    const CNode& node = nodes[index];
    double error = node.ErrorX();
    if (index < count - 1) {
        const CNode& next = nodes[index + 1];
        const double span = next.*way.fromX - node.*way.fromX;
        if (std::abs(span) < kNearZero)
            return false;
        error += (value - node.*way.fromX) / span * (next.ErrorX() - node.ErrorX());
    }
    value += way.errorSign * error;
    return true;
}

/// The cell that holds (x, y), or the nearest one on the border.
std::optional<GridCell> CellAt(const StageMapNodes& map, double x, double y, const Direction& way) {
    const int columns = XCount(map);
    const int rows = YCount(map);
    const auto isShort = [&](const NodeRow& row) { return std::ssize(row) < columns; };
    if (columns < 2 || rows < 2 || std::ranges::any_of(map.rows, isShort))
        return std::nullopt;

    const auto& grid = map.rows;
    int i = std::max(LastAtOrBelow(columns, x, [&](int n) { return grid[0][n].*way.fromX; }), 0);
    int j = LastAtOrBelow(rows, y, [&](int n) { return grid[n][i].*way.fromY; });
    if (j < 0 && !way.extrapolates)
        return std::nullopt;
    i = std::min(i, columns - 2);
    j = std::clamp(j, 0, rows - 2);
    return GridCell{grid[j][i], grid[j][i + 1], grid[j + 1][i], grid[j + 1][i + 1]};
}

bool ConvertXY(const StageMapNodes& map, double& x, double& y, const Direction& way) {
    if (map.IsPerAxis())
        return ConvertAlong(map.rows[0], x, way, way.extrapolates) &&
               ConvertAlong(map.rows[1], y, way, way.extrapolates);

    const auto cell = CellAt(map, x, y, way);
    if (!cell || cell->IsDegenerate())
        return false;
    x += way.errorSign * cell->ErrorX(x, y);
    y += way.errorSign * cell->ErrorY(x, y);  // at the X that is already converted
    return true;
}

bool Convert(const StageMapNodes& map, std::span<double, 3> point, const Direction& way) {
    return ConvertXY(map, point[0], point[1], way) &&
           (map.z.empty() || ConvertAlong(map.z, point[2], way, false));
}

}  // namespace

void StageMapNodes::SerializeRows(Archive& ar) {
    ar.Sequence(rows,
                [&](NodeRow& row) { ar.Object(kObjectArrayClass, [&] { ar.Objects(row); }); });
}

void StageErrorMap::CreateMap(int nx, int ny, double dx, double dy) {
    if (ny == kMapRowZ)
        return CreateMapZ(nx, dx);

    const std::scoped_lock lock{m_mapMutex};
    if (ny != kMapRowY)
        m_map.rows.clear();
    if (ny == kMapRowX || ny == kMapRowY)
        m_map.rows.push_back(MakeRow(nx, dx));
    for (int row = 0; row < ny; ++row)
        m_map.rows.push_back(MakeRow(nx, dx, row * dy));
}

void StageErrorMap::CreateMapZ(int count, double spacing) {
    const std::scoped_lock lock{m_mapMutex};
    m_map.z = MakeRow(count, spacing);
}

void StageErrorMap::ClearMap() {
    const std::scoped_lock lock{m_mapMutex};
    m_map.rows.clear();
}

void StageErrorMap::ClearMapZ() {
    const std::scoped_lock lock{m_mapMutex};
    m_map.z.clear();
}

int StageErrorMap::GetMapXCount() const {
    const std::scoped_lock lock{m_mapMutex};
    return XCount(m_map);
}

int StageErrorMap::GetMapYCount() const {
    const std::scoped_lock lock{m_mapMutex};
    return YCount(m_map);
}

int StageErrorMap::GetMapZCount() const {
    const std::scoped_lock lock{m_mapMutex};
    return static_cast<int>(m_map.z.size());
}

std::optional<CNode> StageErrorMap::GetMapNode(int column, int row) const {
    const std::scoped_lock lock{m_mapMutex};
    const CNode* node = NodeAt(m_map, column, row);
    return node ? std::optional{*node} : std::nullopt;
}

void StageErrorMap::SetMapNode(int column, int row, const CNode& node) {
    const std::scoped_lock lock{m_mapMutex};
    if (CNode* stored = NodeAt(m_map, column, row))
        *stored = node;
}

std::optional<MapIndex> StageErrorMap::FindNode(double x, double y) const {
    const std::scoped_lock lock{m_mapMutex};
    return NearestNode(m_map, x, y);
}

void StageErrorMap::SetNominal(int column, int row, double x, double y) {
    const std::scoped_lock lock{m_mapMutex};
    if (CNode* node = NodeToSet(m_map, column, row, x, y)) {
        node->nominalX = x;
        node->nominalY = y;
    }
}

void StageErrorMap::SetActual(int column, int row, double x, double y) {
    const std::scoped_lock lock{m_mapMutex};
    if (CNode* node = NodeToSet(m_map, column, row, x, y)) {
        node->actualX = x;
        node->actualY = y;
    }
}

bool StageErrorMap::MapToActual(std::span<double, 3> point) const {
    const std::scoped_lock lock{m_mapMutex};
    return m_mapSwitch == 0 || Convert(m_map, point, kToActual);
}

bool StageErrorMap::MapToNominal(std::span<double, 3> point) const {
    const std::scoped_lock lock{m_mapMutex};
    return m_mapSwitch == 0 || Convert(m_map, point, kToNominal);
}

StageMapNodes StageErrorMap::MapNodes() const {
    const std::scoped_lock lock{m_mapMutex};
    return m_map;
}

void StageErrorMap::SetMapNodes(StageMapNodes nodes) {
    const std::scoped_lock lock{m_mapMutex};
    m_map = std::move(nodes);
}

bool StageErrorMap::IsMapPerAxis() const {
    const std::scoped_lock lock{m_mapMutex};
    return m_map.IsPerAxis();
}

}  // namespace kep
