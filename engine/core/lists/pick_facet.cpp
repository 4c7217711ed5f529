/*
 * Keeps two lists for teaching a step: the names picked so far and the kinds that may be picked.
 * Only names are stored, so whether a pick is valid and how many points it gives are worked out
 * from the program's items and tools at each call. The mask does not guard the name list:
 * AddNameString does not consult it, so a caller asks IsInTeachMask first.
 */
#include "engine/core/lists/pick_facet.h"

#include "engine/core/control.h"
#include "engine/core/lists/indexing.h"
#include "engine/core/records/item.h"
#include "engine/engine.h"
#include "engine/tools/finders/tool.h"

#include <algorithm>
#include <utility>

namespace kep {
namespace {

// Without a probe rack the item is not even looked up, and every name passes. With one, only a
// MoveTo item fails; a name that matches no item still passes.
bool IsValidPick(const CEngine& engine, const std::string& name) {
    const CItem* item = engine.GetControl().probeRack ? engine.GetItem(name) : nullptr;
    return !item || !item->Has(KindBit::MoveTo);
}

// A circle tool with 12 edge points counts 12, and one without any yet counts 1. An item whose
// tool is not found counts 0, while a name without an item counts 1.
int PointsOfPick(const CEngine& engine, const std::string& name) {
    const CItem* item = engine.GetItem(name);
    if (!item || !item->Has(KindBit::ImageTool))
        return 1;
    const CTool* tool = engine.GetTool(item->m_dwTool);
    return tool ? std::max(tool->GetEdgeTotal(), 1) : 0;
}

}  // namespace

struct PickFacet::State {
    std::vector<std::string> names;
    std::vector<KindBit> mask;
};

PickFacet::PickFacet() = default;

void PickFacet::AddNameString(std::string name, bool unique) {
    if (!unique || std::ranges::find(m_state->names, name) == m_state->names.end())
        m_state->names.push_back(std::move(name));
}

// Calling pop_back on an empty vector is undefined, hence the test.
void PickFacet::RemoveLastNameString() {
    if (!m_state->names.empty())
        m_state->names.pop_back();
}

void PickFacet::ClearNameArray() {
    m_state->names.clear();
}

const std::vector<std::string>& PickFacet::GetPickedNames() const {
    return m_state->names;
}

int PickFacet::GetNameArraySize() const {
    return CountOf(m_state->names);
}

std::string PickFacet::GetNameString(int index) const {
    return ValueAt(m_state->names, index);
}

int PickFacet::GetValidNameArraySize() const {
    return static_cast<int>(std::ranges::count_if(
        m_state->names, [this](const std::string& name) { return IsValidPick(Engine(), name); }));
}

std::string PickFacet::GetValidNameString(int index) const {
    if (!Engine().GetControl().probeRack)
        return GetNameString(index);
    // The index counts down on valid names only. For the picks A, move, B, move, index 1 gives B,
    // and index 2 runs out and gives the last move. With no names at all, the result is empty.
    for (const std::string& name : m_state->names) {
        if (IsValidPick(Engine(), name) && index-- == 0)
            return name;
    }
    return GetNameString(GetNameArraySize() - 1);
}

int PickFacet::GetTeachPointCount(bool teachStrings) const {
    if (teachStrings)
        return Engine().GetTeachArraySize();
    int count = 0;
    for (const std::string& name : m_state->names)
        count += PointsOfPick(Engine(), name);
    return count;
}

void PickFacet::AddTeachMask(KindBit bit) {
    m_state->mask.push_back(bit);
}

void PickFacet::ClearMaskArray() {
    m_state->mask.clear();
}

int PickFacet::GetMaskArraySize() const {
    return CountOf(m_state->mask);
}

// No bit could stand for "none", because KindBit::Point is already 0.
std::optional<KindBit> PickFacet::GetTeachMask(int index) const {
    const KindBit* bit = ElementAt(m_state->mask, index);
    return bit ? std::optional{*bit} : std::nullopt;
}

// One shared bit is enough: a mask of Circle and Sphere admits an item that is Circle and Fitted.
bool PickFacet::IsInTeachMask(KindMask kinds) const {
    return m_state->mask.empty() ||
           std::ranges::any_of(m_state->mask, [kinds](KindBit bit) { return kinds.Has(bit); });
}

bool PickFacet::IsInTeachMask(KindBit bit) const {
    return IsInTeachMask(KindMask{bit});
}

}  // namespace kep
