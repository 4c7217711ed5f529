#include "app/graphics/drawers/label_index.h"

#include <algorithm>
#include <cmath>

namespace kep {
namespace {

/// Far enough out that a cell number never overflows; places beyond share the outermost cells.
constexpr double kOutermostCell = 1 << 30;
/// The part of a cell to spare at a range's ends.
constexpr double kSpare = 0.01;

std::int64_t CellOf(double at, double size) {
    return static_cast<std::int64_t>(
        std::clamp(std::floor(at / size), -kOutermostCell, kOutermostCell));
}

std::uint64_t Key(std::int64_t column, std::int64_t row) {
    return (static_cast<std::uint64_t>(column) << 32) ^
           static_cast<std::uint64_t>(row & 0xFFFFFFFF);
}

}  // namespace

void LabelIndex::Clear() {
    m_cellWidth = 0;
    m_cellHeight = 0;
    m_longest = 0;
    m_cells.clear();
    m_loose.clear();
}

void LabelIndex::Add(int line, double x, double y, int textLength, double textHeight) {
    // A label off every finite place runs into no label that has one.
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    m_longest = std::max(m_longest, textLength);
    if (m_cellHeight == 0 && std::isfinite(textHeight) && textHeight > 0) {
        // Twenty characters wide and four texts high.
        m_cellWidth = 16 * textHeight;
        m_cellHeight = 4 * textHeight;
    }
    if (m_cellHeight == 0) {
        m_loose.push_back(line);
        return;
    }
    m_cells[Key(Column(x), CellOf(y, m_cellHeight))].push_back(line);
}

std::int64_t LabelIndex::Column(double x) const {
    return CellOf(x, m_cellWidth);
}

bool LabelIndex::ColumnsNear(double x, int textLength, double textHeight, Cells& columns) const {
    if (m_cellHeight == 0)
        return false;
    const double perCharacter = 0.8 * textHeight;
    const double spare = kSpare * m_cellWidth;
    columns = {Column(x - perCharacter * m_longest - spare),
               Column(x + perCharacter * textLength + spare)};
    return static_cast<double>(columns.right - columns.left) < static_cast<double>(m_cells.size());
}

std::int64_t LabelIndex::RowBelow(double y) const {
    return CellOf(y - kSpare * m_cellHeight, m_cellHeight);
}

std::int64_t LabelIndex::RowAbove(double y) const {
    return CellOf(y + kSpare * m_cellHeight, m_cellHeight);
}

const std::vector<int>* LabelIndex::LinesIn(std::int64_t column, std::int64_t row) const {
    const auto cell = m_cells.find(Key(column, row));
    return cell == m_cells.end() ? nullptr : &cell->second;
}

}  // namespace kep
