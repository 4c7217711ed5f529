// The program lines that are selected in the program view.
#pragma once

#include <vector>

#include "app/document/document_facet.h"
#include "engine/core/records/line.h"

namespace kep {

class LineSelectionFacet : public DocumentFacet<LineSelectionFacet> {
public:
    /// Appends a line that is not selected yet. kNoLine toggles the current line instead, and puts
    /// it before the first greater one.
    void SelectLine(int line);
    bool IsLineSelected(int line) const;
    void ClearSelection() { m_lines.clear(); }

    int GetSelectionCount() const { return static_cast<int>(m_lines.size()); }
    int GetSelectedLine(int index) const { return m_lines.at(index); }
    /// Not always in ascending order.
    const std::vector<int>& GetSelectedLines() const { return m_lines; }

private:
    std::vector<int> m_lines;
};

}  // namespace kep
