// The labels of the part graphic filed by where they start, so that placing a label meets only
// those near it, and placing them all costs in step with their number.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace kep {

class LabelIndex {
public:
    /// Columns of the grid, from left to right.
    struct Cells {
        std::int64_t left = 0;
        std::int64_t right = 0;
    };

    void Clear();
    /// Files the label of that line, which starts at (x, y) and is `textLength` characters long.
    /// Lines are filed in rising order. The grid takes its cell size from the first text height
    /// after a Clear that is a size.
    void Add(int line, double x, double y, int textLength, double textHeight);

    /// The columns that hold every label that a text `textLength` characters long at `x` and
    /// `textHeight` high may run into: those that start within reach of it on the left or under
    /// it. None when there is no grid yet, or when they are more than the grid has cells, so that
    /// only a walk over all lines is sure.
    bool ColumnsNear(double x, int textLength, double textHeight, Cells& columns) const;
    /// The row of a height, with a little to spare below or above, so that rounding at a cell's
    /// edge loses nothing.
    std::int64_t RowBelow(double y) const;
    std::int64_t RowAbove(double y) const;

    /// The highest line below `before` filed in those columns and rows from `bottom` to `top`
    /// for which `meets` holds; -1 if none.
    template <class Meets>
    int HighestMeeting(Cells columns, std::int64_t bottom, std::int64_t top, int before,
                       const Meets& meets) const {
        int found = -1;
        for (std::int64_t row = bottom; row <= top; ++row) {
            for (std::int64_t column = columns.left; column <= columns.right; ++column) {
                const std::vector<int>* lines = LinesIn(column, row);
                if (!lines)
                    continue;
                // Down from the last line below `before`, up to the first that meets or that
                // could not be higher than the one already found.
                auto at = std::lower_bound(lines->begin(), lines->end(), before);
                while (at != lines->begin()) {
                    const int line = *--at;
                    if (line <= found)
                        break;
                    if (meets(line)) {
                        found = line;
                        break;
                    }
                }
            }
        }
        return found;
    }

    /// Lines filed before the grid had a cell size; every placing meets them.
    std::span<const int> Loose() const { return m_loose; }

private:
    std::int64_t Column(double x) const;
    const std::vector<int>* LinesIn(std::int64_t column, std::int64_t row) const;

    double m_cellWidth = 0;
    double m_cellHeight = 0;
    int m_longest = 0;
    std::unordered_map<std::uint64_t, std::vector<int>> m_cells;
    std::vector<int> m_loose;
};

}  // namespace kep
