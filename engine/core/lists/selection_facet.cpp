/*
 * Holds two independent selections of program lines behind one pair of parallel method sets. Both
 * use the same Selection type, so duplicates, order and kind tests behave alike in each. Lines are
 * stored as plain numbers, and an item is looked up only when SelectAll or a kind test runs.
 */
#include "engine/core/lists/selection_facet.h"

#include "engine/core/lists/indexing.h"
#include "engine/core/records/item.h"
#include "engine/engine.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace kep {
namespace {

// The vector keeps the order of marking and the set answers membership quickly. Both must hold the
// same lines, so additions go through Add.
struct Selection {
    std::vector<int> lines;
    std::unordered_set<int> members;

    void Add(int line) {
        // The insertion reports false for a line already present: adding 5, 3, 5 leaves 5, 3.
        if (members.insert(line).second)
            lines.push_back(line);
    }

    bool AllHave(KindBit bit, const CEngine& engine) const {
        return std::ranges::all_of(lines, [&](int line) {
            const CItem* item = engine.GetItem(line);
            // A line without an item does not spoil the result, and an empty selection gives true.
            return !item || item->Has(bit);
        });
    }
};

}  // namespace

struct SelectionFacet::State {
    Selection marked;
    Selection listed;
};

SelectionFacet::SelectionFacet() = default;

void SelectionFacet::SelectAll() {
    // Lines marked earlier stay, ahead of the newly added ones.
    for (int line = 0; const CItem* item = Engine().GetItem(line); ++line) {
        if (Engine().IsInTeachMask(item->m_dwKind))
            AddSelection(line);
    }
}

std::span<const int> SelectionFacet::GetSelectedLines() const {
    // The span looks into the stored vector, so adding to or clearing the selection can leave it
    // dangling.
    return m_state->marked.lines;
}

void SelectionFacet::AddSelection(int line) {
    m_state->marked.Add(line);
}

void SelectionFacet::ClearSelection() {
    // Assigning a fresh Selection empties the vector and the set together.
    m_state->marked = {};
}

int SelectionFacet::GetSelectionTotal() const {
    return CountOf(m_state->marked.lines);
}

int SelectionFacet::GetSelection(int index) const {
    return ValueAt(m_state->marked.lines, index, kNoLine);
}

bool SelectionFacet::IfSelected(int line) const {
    return m_state->marked.members.contains(line);
}

bool SelectionFacet::IfSelectRightKind(KindBit bit) const {
    return m_state->marked.AllHave(bit, Engine());
}

void SelectionFacet::AddSelection1(int line) {
    m_state->listed.Add(line);
}

void SelectionFacet::ClearSelection1() {
    m_state->listed = {};
}

int SelectionFacet::GetSelectionTotal1() const {
    return CountOf(m_state->listed.lines);
}

int SelectionFacet::GetSelection1(int index) const {
    return ValueAt(m_state->listed.lines, index, kNoLine);
}

bool SelectionFacet::IfSelected1(int line) const {
    return m_state->listed.members.contains(line);
}

bool SelectionFacet::IfSelectRightKind1(KindBit bit) const {
    return m_state->listed.AllHave(bit, Engine());
}

}  // namespace kep
