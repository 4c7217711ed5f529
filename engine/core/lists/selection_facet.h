// The program lines that the operator has marked, each once, in the order of their marking. The
// second selection, whose operations end in 1, limits which results are listed.
#pragma once

#include "engine/core/facet.h"
#include "engine/core/item_bits.h"

#include <span>

namespace kep {

class SelectionFacet : public Facet<SelectionFacet> {
public:
    SelectionFacet();

    void AddSelection(int line);
    /// Adds every line whose item passes the teach mask.
    void SelectAll();
    void ClearSelection();
    std::span<const int> GetSelectedLines() const;
    int GetSelectionTotal() const;
    /// -1 outside the selection.
    int GetSelection(int index) const;
    bool IfSelected(int line) const;
    /// Whether no selected item lacks that bit.
    bool IfSelectRightKind(KindBit bit) const;

    void AddSelection1(int line);
    void ClearSelection1();
    int GetSelectionTotal1() const;
    int GetSelection1(int index) const;
    bool IfSelected1(int line) const;
    bool IfSelectRightKind1(KindBit bit) const;

private:
    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
