// Deleting and renaming a step, and mending all that refers to it.
#include <algorithm>
#include <string>

#include "devbase/util/text_helpers.h"
#include "engine/core/frames/stored_positions.h"
#include "engine/core/program/edit_facet.h"
#include "engine/core/program/step.h"
#include "engine/core/records/item_array.h"
#include "engine/engine.h"
#include "engine/geometry/frame.h"

namespace kep {
namespace {

// Deleting releases what a step owns, removes it, and then drops the results under its name; if it
// made a frame, the later positions are carried out of that frame first and into the remaining one
// afterwards. Renaming checks the new name, changes the step, and then replaces the old name in
// later steps, results and, for a frame, the frame records.
void ReleaseBelongings(CEngine& engine, CItem& item) {
    if (item.m_wKind == StepKind::Group)
        engine.ClearPosObjGroup(item.m_wGroup);
    if (CFeature* handler = engine.GetFeature(item))
        handler->Delete(item);
    for (const std::string& source : item.m_arrName)
        engine.DeleteTeachItem(source);
    engine.DeleteTool(item);
}

void DeleteResultsOf(CEngine& engine, const std::string& name) {
    // Runs from the last result down, so that a deletion does not shift the indices still to be
    // visited.
    for (int i = engine.GetResultTotal() - 1; i >= 0; --i) {
        if (engine.GetResult(i)->m_strName == name)
            engine.DeleteResult(i);
    }
}

struct Renaming {
    void Apply(std::string& name) const {
        if (name == from)
            name = to;
    }

    std::string from;
    std::string to;
    bool ofFrame = false;
};

void MendReferences(CEngine& engine, CItem& item, const Renaming& renaming) {
    if (renaming.ofFrame)
        renaming.Apply(item.m_strRefName);
    for (std::string& source : item.m_arrName) {
        renaming.Apply(source);
        // The source is looked up after its own renaming, hence by the new name. An item with an
        // internal name still has its sources renamed, but the descent ends there.
        if (CItem* hit = engine.GetTeachItem(source); hit && !is_internal_item(item.m_strName))
            MendReferences(engine, *hit, renaming);
    }
}

}  // namespace

bool EditFacet::CheckDependence(int firstLine, std::string_view name) {
    if (name.empty())
        return false;
    return std::ranges::any_of(LinesFrom(Engine(), firstLine), [&](int line) {
        const auto step = StepAt(Engine(), line);
        return step && step->handler.CheckDependence(step->item, name);
    });
}

bool EditFacet::DeleteItem(int line) {
    CEngine& engine = Engine();
    CItem* item = engine.GetItem(line);
    if (!item)
        return false;
    // Copied because the step is gone by the time its results are deleted.
    const std::string name = item->m_strName;
    const bool madeFrame = CategoryOf(item->m_wKind) == StepCategory::Frame;

    if (madeFrame)
        CarryStoredPositions(engine, line + 1, Carry::ToMachine);
    ReleaseBelongings(engine, *item);
    engine.GetProgramItems().DeleteItem(line);
    engine.RescanFrameLine(line);
    if (madeFrame) {
        engine.UpdateFrame();
        CarryStoredPositions(engine, line, Carry::IntoFrame);
    }

    engine.StampModificationTime();
    if (engine.GetTotal() == 0)
        engine.ClearFrame();
    DeleteResultsOf(engine, name);
    return true;
}

bool EditFacet::DeleteItem(std::string_view name) {
    return DeleteItem(Engine().FindItem(name));
}

bool EditFacet::DoRename(const std::string& newName) {
    CEngine& engine = Engine();
    const int line = engine.GetItemLine();
    CItem* item = engine.GetItem(line);
    if (!item)
        return false;
    // Tested before the check for names in use, which would otherwise find the step itself and
    // refuse.
    if (newName == item->m_strName)
        return true;
    if (newName.empty() || is_internal_item(newName) || engine.IfItemExist(newName))
        return false;

    // Holds copies of both names, since the old one is still needed after the step has taken the
    // new.
    const Renaming renaming{item->m_strName, newName, item->Has(KindBit::Frame)};
    if (!RenameItem(renaming.from, renaming.to, line))
        return false;

    item = engine.GetItem(line);
    item->m_Draw.m_strName = renaming.to;
    if (CategoryOf(item->m_wKind) == StepCategory::Measurement) {
        for (CResult& result : item->m_arrResult)
            result.m_strName = renaming.to;
    }
    for (const int later : LinesFrom(engine, line + 1)) {
        if (CItem* dependant = engine.GetItem(later))
            MendReferences(engine, *dependant, renaming);
    }
    for (int i = 0; i < engine.GetResultTotal(); ++i)
        renaming.Apply(engine.GetResult(i)->m_strName);
    // For a step that is not a frame the condition fails at once and no frame is touched.
    for (int i = 0; renaming.ofFrame && i < engine.GetFrameTotal(); ++i)
        renaming.Apply(engine.GetFrameStruct(i)->name);
    return true;
}

bool EditFacet::RenameItem(std::string_view oldName, std::string_view newName, int line) {
    // Read before the rename and set again afterwards, even if the rename failed, so that the same
    // step stays the one being modified.
    const CItem* beingModified = GetModifyItem();
    Engine().StampModificationTime();
    const bool renamed = Engine().GetProgramItems().RenameItem(oldName, newName, line);
    SetModifyItem(beingModified);
    return renamed;
}

}  // namespace kep
