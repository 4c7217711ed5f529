/*
 * Keeps a list of selected program lines without duplicates, appending lines given by number and
 * toggling the engine's current line.
 */
#include "app/document/state/line_selection_facet.h"

#include <algorithm>

#include "engine/engine.h"

namespace kep {

void LineSelectionFacet::SelectLine(int line) {
    if (line != kNoLine) {
        if (!IsLineSelected(line))
            m_lines.push_back(line);
        return;
    }

    const int current = Engine().GetItemLine();
    // Erasing doubles as the test: a line that was selected is removed, and the toggle ends here.
    if (!Engine().ValidIndex(current) || std::erase(m_lines, current) > 0)
        return;
    // With 2, 5 and 9 selected, toggling 7 gives 2, 5, 7, 9.
    m_lines.insert(std::ranges::find_if(m_lines, [&](int each) { return each > current; }),
                   current);
}

bool LineSelectionFacet::IsLineSelected(int line) const {
    return std::ranges::find(m_lines, line) != m_lines.end();
}

}  // namespace kep
