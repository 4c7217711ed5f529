// How a camera's lens distorts its image: nodes with a nominal and an actual image position.
// Unlike the stage's error map it corrects nothing beyond its last nodes.
#pragma once

#include "devbase/map/node.h"

#include <span>
#include <vector>

namespace kep {

class DistortionMap {
public:
    void Clear() { m_rows.clear(); }
    /// A grid without error. `kMapRowX` for `rows` starts a per-axis map with its X row, and
    /// `kMapRowY` appends the Y row; both are `columns` nodes, `spacingX` apart.
    void Create(int columns, int rows, double spacingX, double spacingY);

    int XCount() const;
    int YCount() const;
    /// Null outside the map.
    CNode* Node(int column, int row);

    /// A per-axis map that fails on Y has already converted X. The two are each other's inverse
    /// to first order only.
    bool ToActual(double& x, double& y) const;
    bool ToNominal(double& x, double& y) const;

private:
    struct Direction;

    /// Exactly two rows are a list along X and a list along Y.
    bool IsPerAxis() const { return m_rows.size() == 2; }
    bool Convert(double& x, double& y, const Direction& direction) const;
    bool ConvertOnGrid(double& x, double& y, const Direction& direction) const;
    static bool ConvertAlong(std::span<const CNode> nodes, double& position,
                             const Direction& direction);

    std::vector<std::vector<CNode>> m_rows;
};

}  // namespace kep
