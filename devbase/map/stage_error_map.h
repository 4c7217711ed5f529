// The calibration of the stage: where it really stands (actual) when its scales read a position
// (nominal). The move thread corrects positions while the map is edited, so nodes are handed out
// as copies and every operation is atomic.
#pragma once

#include "devbase/map/node.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace kep {

/// Row numbers that address a list of nodes along one axis. Whichever the axis, such a node keeps
/// its position in `nominalX` and `actualX`.
enum MapRow : int { kMapRowX = -1, kMapRowY = -2, kMapRowZ = -3 };

struct MapIndex {
    int column = 0;
    int row = 0;
    bool operator==(const MapIndex&) const = default;
};

struct StageMapNodes {
    /// The lines of an XY grid; but exactly two rows are a list along X and a list along Y.
    std::vector<std::vector<CNode>> rows;
    std::vector<CNode> z{{0.0, 0.0}, {10.0, 0.0}};

    /// The two maps are stored apart: the Z list is a plain object array.
    void SerializeRows(Archive& ar);
    bool IsPerAxis() const { return rows.size() == 2; }
};

class StageErrorMap {
public:
    /// Builds a grid of nx by ny nodes without error. With a `MapRow` for `ny` it builds that list
    /// of nx nodes, dx apart: X replaces the XY map, Y is appended to it, Z replaces the Z map.
    void CreateMap(int nx, int ny, double dx, double dy);
    void CreateMapZ(int count, double spacing);
    void ClearMap();
    void ClearMapZ();

    int GetMapXCount() const;
    int GetMapYCount() const;
    int GetMapZCount() const;

    /// `row` is a grid line or a `MapRow`. Outside the map there is no node and nothing is set.
    std::optional<CNode> GetMapNode(int column, int row) const;
    void SetMapNode(int column, int row, const CNode& node);
    std::optional<CNode> GetMapZNode(int index) const { return GetMapNode(index, kMapRowZ); }
    void SetMapZNode(int index, const CNode& node) { SetMapNode(index, kMapRowZ, node); }

    /// The node nominally nearest to (x, y), if it is within 0.04 inch.
    std::optional<MapIndex> FindNode(double x, double y) const;

    /// A node of a `MapRow` is addressed by its index. Otherwise the indices are ignored, and the
    /// node is the one that `FindNode` gives for (x, y).
    void SetNominal(int column, int row, double x, double y);
    void SetActual(int column, int row, double x, double y);

    /// Z nodes are not searched or set by position: use `SetMapZNode`.
    bool FindNode(double /*z*/, int& /*index*/) const { return true; }
    void SetNominalZ(int /*index*/, double /*z*/) {}
    void SetActualZ(int /*index*/, double /*z*/) {}

    /// Convert X, Y and Z in place, in this order, while the map is switched on. False when a
    /// coordinate lies off the map; those before it stay converted. On a grid the two are each
    /// other's inverse to first order only.
    bool MapToActual(std::span<double, 3> point) const;
    bool MapToNominal(std::span<double, 3> point) const;

    /// Reads measured positions from a text file; each becomes the actual position of the node
    /// that it lies near. Tells the operator when the file is missing or empty.
    bool OpenMapdata(const std::filesystem::path& path, double offsetX, double offsetY);

protected:
    StageMapNodes MapNodes() const;
    void SetMapNodes(StageMapNodes nodes);
    bool IsMapPerAxis() const;

    std::atomic<int> m_mapSwitch = 0;

private:
    mutable std::mutex m_mapMutex;
    StageMapNodes m_map;
};

}  // namespace kep
