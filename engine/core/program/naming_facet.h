// Automatic names: the prefix of a name slot and a running number, such as Circle12.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/facet.h"

namespace kep {

enum class NameSlot : std::uint16_t;

class NamingFacet : public Facet<NamingFacet> {
public:
    NamingFacet();

    /// The next name of the slot. With `unused` it counts on past the names that steps have.
    virtual std::string AssignItemName(NameSlot slot, bool unused = true);
    /// A free name for an internal item: .1, .2 and so on.
    std::string GetTeachName();

    /// The number that the slot tries next.
    int GetItemCount(NameSlot slot) const;

    /// Give a number back, after a step or an internal item has gone.
    void AdjustItemCount(NameSlot slot);
    void AdjustTeachNameCount();

    /// Starts every slot at 1 again, for a new program.
    void ResetNameCounts();
    /// Recovers the counters from the names in a program that was just read.
    void FindMaxNameCount();
    void SetItemCount(int count);

private:
    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
