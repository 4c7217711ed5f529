// Where a DXF insert puts the figures of its block: the block's base point goes to the insert's
// point, the figures are scaled along the block's axes and turned about that point, and an array
// insert repeats them along its turned rows and columns.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "cad/figures.h"
#include "devbase/entity.h"

namespace kep {

class DxfPlacement {
public:
    /// Leaves every figure where it stands.
    DxfPlacement() = default;

    struct Insert {
        Coordinates at{};
        Coordinates base{};  ///< the block's base point
        Coordinates scale{1, 1, 1};
        double degrees = 0;
        /// The copy in this column and row of an array, and the spacing of its columns and rows.
        int column = 0;
        int row = 0;
        double columnSpacing = 0;
        double rowSpacing = 0;
    };
    explicit DxfPlacement(const Insert& insert);

    /// This placement within a block that `outer` places.
    DxfPlacement Within(const DxfPlacement& outer) const;

    bool IsIdentity() const;
    Coordinates Apply(const Coordinates& point) const;

    /// The figure where this placement puts it; nothing for a circle or an arc that it stretches
    /// out of round.
    std::optional<CEntity> Place(const CEntity& figure) const;

private:
    /// In the drawing's plane x' = m[0][0] x + m[0][1] y + shift[0], and so for y; heights are
    /// scaled and shifted apart.
    std::array<std::array<double, 2>, 2> m_linear{{{1, 0}, {0, 1}}};
    std::array<double, 2> m_shift{0, 0};
    double m_heightScale = 1;
    double m_heightShift = 0;
};

/// An insert as the drawing writes it: its block's base point is the block's own.
struct DxfInsert {
    std::string block;  ///< upper case
    DxfPlacement::Insert placement;
    int columns = 1;
    int rows = 1;
};

}  // namespace kep
