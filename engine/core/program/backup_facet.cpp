/*
 * Copies program content out of the engine and back, and removes lines once their dependants have
 * been checked. A slot holds a whole program by value, while the undo store collects single steps
 * with what they were built from. Extraction first decides on every line and then deletes, so a
 * refusal leaves the program as it was. Slot names are a separate list tied to the slots by index
 * alone.
 */
#include "engine/core/program/backup_facet.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <ranges>
#include <utility>
#include <vector>

#include "engine/core/engine_text.h"
#include "engine/core/frames/frame_table.h"
#include "engine/core/lists/indexing.h"
#include "engine/core/message_box.h"
#include "engine/core/program/step.h"
#include "engine/core/records/item_array.h"
#include "engine/engine.h"
#include "engine/tools/finders/tool_array.h"

namespace kep {
namespace {

// The four lists belong together: a step refers to its tool by index and to its internal items by
// name, so restoring one without the others would leave references that lead nowhere.
struct StoredProgram {
    CToolArray tools;
    CItemArray items;
    CItemArray teachItems;
    FrameTable frames;
};

constexpr bool IsSlot(int slot) {
    return slot >= 0 && slot < kProgramSlotCount;
}

/// For each line, whether the extraction asks for it to go.
std::vector<bool> UnwantedLines(const CEngine& engine, Extraction extraction) {
    const bool selectedGo = extraction == Extraction::RemoveSelected;
    // Each line starts with the answer for an unselected one, and the selection then flips its
    // own. Of five lines with 1 and 3 selected, RemoveSelected marks 1 and 3, KeepSelected marks
    // 0, 2 and 4. Selected numbers outside the program are ignored.
    std::vector<bool> unwanted(engine.GetTotal(), !selectedGo);
    for (const int line : engine.GetSelectedLines()) {
        if (engine.ValidIndex(line))
            unwanted[line] = selectedGo;
    }
    return unwanted;
}

bool IsRemovable(const CItem* item) {
    return item && !item->Has(KindBit::Frame);
}

/// A step must go together with all lines down to its last dependant. Returns one that would stay,
/// a dependant if there is one.
const CItem* FindObstacle(const CEngine& engine, int line, const std::vector<bool>& unwanted) {
    const std::string& name = engine.GetItem(line)->m_strName;
    const CItem* bystander = nullptr;
    bool inRange = false;
    for (const int later : LinesFrom(engine, line + 1) | std::views::reverse) {
        CItem* item = engine.GetItem(later);
        const auto step = StepOf(engine, item);
        if (step && step->handler.CheckDependence(*item, name)) {
            if (!unwanted[later] || !IsRemovable(item))
                return item;
            inRange = true;
        } else if (inRange && !unwanted[later]) {
            bystander = item;
        }
    }
    return bystander;
}

}  // namespace

struct BackupFacet::State {
    void KeepForUndo(const CEngine& engine, const CItem& item) {
        if (const CTool* tool = engine.GetTool(item.m_dwTool))
            undoTools.SetAt(item.m_dwTool, *tool);
        undoItems.AddItem(item);
    }

    CItemArray undoItems;
    CToolArray undoTools;

    std::array<StoredProgram, kProgramSlotCount> slots;
    std::vector<std::string> names;
    bool enabled = false;
    // One flag serves all slots: after filling slots 0 and 1 and clearing 1, it is false although
    // slot 0 still holds a program.
    bool made = false;
};

BackupFacet::BackupFacet() = default;

bool BackupFacet::BackupSteps(int line) {
    const CItem* item = Engine().GetItem(line);
    if (!item)
        return false;
    // Internal items go in ahead of the step built from them. Names that match no internal item
    // are passed over.
    for (const std::string& source : item->m_arrName) {
        if (const CItem* hit = Engine().GetTeachItem(source))
            m_state->KeepForUndo(Engine(), *hit);
    }
    m_state->KeepForUndo(Engine(), *item);
    return true;
}

bool BackupFacet::BackupSelectedSteps() {
    CEngine& engine = Engine();
    const auto selected = engine.GetSelectedLines();
    // The line numbers are copied out because the selection is emptied next, and that happens even
    // if the call is then refused.
    const std::vector<int> lines(selected.begin(), selected.end());
    engine.ClearSelection();

    const auto inUse = [&](int line) {
        const CItem* item = engine.GetItem(line);
        return item && engine.CheckDependence(line + 1, item->m_strName);
    };
    // All lines are checked before any is stored, so a refusal adds nothing to the undo store.
    if (std::ranges::any_of(lines, inUse)) {
        EngineMessageBox(GetTextEntry(EngineText::ItemInUse));
        return false;
    }
    for (const int line : lines | std::views::reverse)
        BackupSteps(line);

    engine.SetActiveLine(engine.GetTotal() > 0 ? engine.GetItemLine() : 0);
    // With no steps in the program, the internal items, frames and tools are cleared along with
    // the tool count.
    if (engine.GetTotal() == 0) {
        engine.GetTeachItems().RemoveAll();
        engine.ClearFrame();
        engine.ClearToolArray();
        engine.SetToolCount(0);
    }
    return true;
}

bool BackupFacet::CanUndo() const {
    return m_state->undoItems.GetCount() > 0;
}

void BackupFacet::UndoSteps() {
    Engine().StampModificationTime();
}

void BackupFacet::ClearUndo() {
    m_state->undoItems.RemoveAll();
    m_state->undoTools.RemoveAll();
}

bool BackupFacet::Extractsteps(Extraction extraction) {
    CEngine& engine = Engine();
    if (engine.GetTotal() == 0)
        return false;

    // Worked out once, while the line numbers still match the program; nothing is deleted until
    // the loop below has finished.
    const std::vector<bool> unwanted = UnwantedLines(engine, extraction);
    std::vector<int> doomed;
    for (const int line : LinesFrom(engine, 0)) {
        const CItem* item = engine.GetItem(line);
        if (!unwanted[line] || !IsRemovable(item))
            continue;
        if (const CItem* obstacle = FindObstacle(engine, line, unwanted)) {
            EngineMessageBox(fmt::format("{} {} {}", obstacle->m_strName,
                                         GetTextEntry(EngineText::DependsOn), item->m_strName));
            return false;
        }
        doomed.push_back(line);
    }
    for (const int line : doomed | std::views::reverse)
        engine.DeleteItem(line);

    // The active, edit and break lines may point at steps that are gone or have moved up, so they
    // are all reset.
    engine.SetActiveLine(0);
    engine.SetEditLine(kNoLine);
    engine.SetBreakLine(kNoLine);
    engine.SetMode(WorkMode::Idle);
    engine.ClearSelection();
    return true;
}

bool BackupFacet::BackupProgram(int slot) {
    if (!IsSlot(slot))
        return false;
    const CEngine& engine = Engine();
    m_state->slots[slot] = {engine.GetProgramTools(), engine.GetProgramItems(),
                            engine.GetTeachItems(), engine.GetFrameTable()};
    // The edit line is cleared in the copy alone; the live program keeps its own, and a restored
    // one comes back without any.
    m_state->slots[slot].items.SetEditLine(kNoLine);
    m_state->made = true;
    return true;
}

bool BackupFacet::RestoreProgram(int slot) {
    if (!IsSlot(slot))
        return false;
    // The slot keeps its content and can be restored again. One that was never filled holds
    // default-constructed lists, and these then replace the program.
    const StoredProgram& stored = m_state->slots[slot];
    Engine().GetProgramTools() = stored.tools;
    Engine().GetProgramItems() = stored.items;
    Engine().GetTeachItems() = stored.teachItems;
    Engine().GetFrameTable() = stored.frames;
    return true;
}

void BackupFacet::ClearBackupProgram(int slot) {
    if (!IsSlot(slot))
        return;
    m_state->slots[slot] = {};
    m_state->made = false;
}

void BackupFacet::ClearBackupProgramAll() {
    for (int slot = 0; slot < kProgramSlotCount; ++slot)
        ClearBackupProgram(slot);
    m_state->names.clear();
}

std::optional<int> BackupFacet::FindBackupProgram(std::string_view name) const {
    // If a name occurs twice, the lowest index is returned. An empty name matches the first gap
    // left by SetBkProgramName.
    const auto found = std::ranges::find(m_state->names, name);
    if (found == m_state->names.end())
        return std::nullopt;
    return static_cast<int>(found - m_state->names.begin());
}

void BackupFacet::AddBkProgramName(std::string name) {
    m_state->names.push_back(std::move(name));
}

void BackupFacet::SetBkProgramName(int slot, std::string name) {
    if (!IsSlot(slot))
        return;
    // The list grows to reach the slot but is not cut: with two names, setting slot 4 makes five
    // entries, and 2 and 3 are empty.
    m_state->names.resize(std::max(GetBkProgramTotal(), slot + 1));
    m_state->names[slot] = std::move(name);
}

std::string BackupFacet::GetBkProgramName(int slot) const {
    return ValueAt(m_state->names, slot);
}

int BackupFacet::GetBkProgramTotal() const {
    return static_cast<int>(m_state->names.size());
}

void BackupFacet::EnableBackupProgram(bool on) {
    m_state->enabled = on;
}

bool BackupFacet::IfEnableBackup() const {
    return m_state->enabled;
}

bool BackupFacet::IfBackuped() const {
    return m_state->made;
}

}  // namespace kep
