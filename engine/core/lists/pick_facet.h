// The items picked as sources of the step being taught, and the mask that says which may be picked.
#pragma once

#include "engine/core/facet.h"
#include "engine/core/item_bits.h"

#include <optional>
#include <string>
#include <vector>

namespace kep {

class PickFacet : public Facet<PickFacet> {
public:
    PickFacet();

    /// With `unique`, a name that is listed in exactly that spelling is not added again.
    void AddNameString(std::string name, bool unique);
    void RemoveLastNameString();
    void ClearNameArray();
    /// In the order of their picking.
    const std::vector<std::string>& GetPickedNames() const;
    int GetNameArraySize() const;
    /// Empty outside the list.
    std::string GetNameString(int index) const;

    /// With a probe rack, the stage moves picked between the touches do not count. Beyond the
    /// valid names comes the last name picked.
    int GetValidNameArraySize() const;
    std::string GetValidNameString(int index) const;

    /// The number of points picked, a tool counting as its edge points; or, with `teachStrings`,
    /// the number of teach strings.
    int GetTeachPointCount(bool teachStrings = false) const;

    /// An item may be picked when it has any of the mask's bits. An empty mask admits everything.
    void AddTeachMask(KindBit bit);
    void ClearMaskArray();
    int GetMaskArraySize() const;
    std::optional<KindBit> GetTeachMask(int index) const;
    bool IsInTeachMask(KindMask kinds) const;
    bool IsInTeachMask(KindBit bit) const;

private:
    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
