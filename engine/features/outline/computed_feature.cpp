/*
 * Takes a computed step from its picks into the program and recalculates it later. Teaching
 * prepares the item, names it, calculates it around its setup, and then adds and draws it; Create
 * leaves out the naming and the setup. All of these ways, and the run, go through Calculation,
 * which checks the sources and leaves the result itself to Compute.
 */
#include "engine/features/outline/computed_feature.h"

#include <utility>

#include "engine/core/handlers/setup_list.h"
#include "engine/engine.h"

namespace kep {

CComputedFeature::CComputedFeature(CEngine& engine, StepKind kind, NameSlot slot, KindMask roles)
    : CPickingFeature(engine, kind), m_slot(slot), m_roles(roles) {}

bool CComputedFeature::EndTeach(bool) {
    CItem item;
    TakePicks(item);
    return Complete(std::move(item));
}

bool CComputedFeature::Complete(CItem item) {
    if (!Prepare(item))
        return Discard(item);
    Name(item);
    if (!Settle(item))
        return Discard(item);

    // The local item has been moved from, so drawing uses the step that the program now holds.
    CItem* step = AddToProgram(std::move(item));
    if (step)
        Draw(*step);
    return step != nullptr;
}

bool CComputedFeature::Create(CItem item) {
    if (!Prepare(item) || !Calculation(item, true))
        return Discard(item);
    return AddToProgram(std::move(item)) != nullptr;
}

bool CComputedFeature::Prepare(CItem& item) {
    Adopt(item, m_slot);
    SetSysFlag(item);
    item.Set(ItemFlag::Enabled);
    item.Set(ItemFlag::Taught);
    item.Set(m_roles);
    // Classify comes last, so it finds the flags and roles already set, and its answer decides
    // whether the item goes on.
    return Classify(item);
}

void CComputedFeature::Name(CItem& item) {
    if (item.m_wNameIndex != NameSlot::None)
        item.m_strName = Engine().AssignItemName(item.m_wNameIndex);
}

bool CComputedFeature::Settle(CItem& item) {
    // The first calculation gives the setup a result to work with, and the second takes in what
    // the setup changed. A failure or refusal ends the chain.
    return Calculation(item, true) && Setup(item) && Calculation(item, true);
}

bool CComputedFeature::AskSetupAndRecalculate(CItem& item) {
    const bool confirmed = AskSetup(item);
    // This runs even if the setup was not confirmed. The return value tells only about the
    // confirmation, not whether the calculation succeeded.
    Calculation(item, true);
    return confirmed;
}

bool CComputedFeature::Calculation(CItem& item, bool showMessages) {
    // Clearing this first means that every early return leaves the item invalid.
    item.SetValid(false);
    // Sources leaves out names that have no item, so three names with two items found stop here
    // and Compute never sees an incomplete list.
    if (Sources(item).size() != item.m_arrName.size() || !Compute(item, showMessages))
        return false;
    // Editing recalculates too, and must not make the leavings of a failed source valid.
    CheckValid(item);
    Draw(item);
    return true;
}

bool CComputedFeature::Run(CItem& item, RUN_STRUCT&) {
    // If CheckValid fails, nothing is recalculated and the old values stay, but the item is marked
    // invalid.
    const bool succeeded = CheckValid(item) && Calculation(item, true);
    item.SetValid(succeeded);
    item.SetSucceeded(succeeded);
    // The outcome is held in the two flags; the return value is true even for a failed step.
    return true;
}

std::string CComputedFeature::GetString(int, const CItem& item) const {
    return GetString(kWithName, GetItemName(), Detail(item), item);
}

bool CComputedFeature::GetSetup(CItem& item, int layout) {
    return GetShapeSetup(item, GetItemName(), layout);
}

bool CComputedFeature::GetShapeSetup(const CItem& item, std::string_view title, int layout) const {
    SetupList list{Engine()};
    // An item may have several kinds, so the order decides: circle before line, and point for
    // whatever is left.
    if (item.Has(KindBit::Circle))
        return list.GetCircleSetup(title, item);
    if (item.Has(KindBit::Line))
        return list.GetLineSetup(title, item, layout);
    return list.GetPointSetup(title, item);
}

std::vector<const CItem*> CComputedFeature::Sources(const CItem& item) const {
    std::vector<const CItem*> sources;
    for (const std::string& name : item.m_arrName)
        if (const CItem* source = Engine().GetItem(name))
            sources.push_back(source);
    return sources;
}

bool CComputedFeature::OpenFigure(CItem& item, std::size_t fewestLinked) const {
    if (!Engine().IfUpdateGraphics())
        return false;
    if (Engine().GetMode() != WorkMode::Run && item.m_arrName.size() >= fewestLinked) {
        // The links are cleared before they are rebuilt, so repeated drawing does not pile them
        // up. During a run the existing links stay.
        item.m_Draw.m_arrId.clear();
        for (const std::string& name : item.m_arrName)
            item.m_Draw.m_arrId.push_back(Engine().FindItem(name));
    }
    return true;
}

}  // namespace kep
