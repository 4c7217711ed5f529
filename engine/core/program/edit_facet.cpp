/*
 * Edits the steps of a program: modifying, undoing a modify, setting up, and recalculating the
 * steps that depend on a change. A modify runs on the state held here. SaveItem takes a snapshot
 * of the step, its tool hits and their tools, SetModifyItem notes the step by name, and EndModify
 * either keeps the change or puts the snapshot back. Changes that can alter a frame step go
 * through KeepingPlacesOnMachine, which carries the stored positions after it out of the old frame
 * and into the new one. The actual calculation and drawing are left to the handler of each step's
 * kind.
 */
#include "engine/core/program/edit_facet.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devbase/util/text_helpers.h"
#include "engine/core/frames/stored_positions.h"
#include "engine/core/program/step.h"
#include "engine/core/run_struct.h"
#include "engine/engine.h"
#include "engine/tools/finders/tool.h"

namespace kep {
namespace {

// A negative line stands for the engine's current line.
int OrCurrent(CEngine& engine, int line) {
    return line < 0 ? engine.GetItemLine() : line;
}

/// The steps of a text program are changed through its text.
std::optional<Step> EditableStep(CEngine& engine, int line) {
    if (engine.GetProgramType() == ProgramType::Text)
        return std::nullopt;
    return StepAt(engine, OrCurrent(engine, line));
}

// Gives -1 for a step without sources, so a range check against it refuses every index.
int LastSource(const CItem& item) {
    return static_cast<int>(item.m_arrName.size()) - 1;
}

/// The source at `index`, if it is one of the step's own tool hits.
std::optional<Step> InternalSource(const CEngine& engine, const CItem& item, int index) {
    if (index < 0 || index > LastSource(item) || !is_internal_item(item.m_arrName[index]))
        return std::nullopt;
    return StepOf(engine, engine.GetItem(item.m_arrName[index]));
}

// The tool hit is modified first, and the step itself only if that succeeded. A source that is not
// a tool hit goes straight to the step's handler, and an index out of range changes nothing.
bool ModifySource(const CEngine& engine, Step step, int index) {
    if (index < 0 || index > LastSource(step.item))
        return false;
    const auto hit = InternalSource(engine, step.item, index);
    return (!hit || hit->handler.Modify(index, hit->item)) && step.handler.Modify(index, step.item);
}

/// Returns the new modify index. A tool hit is run, so that the operator sees what it measures.
int ShowSource(CEngine& engine, const CItem& item, int index) {
    // With three sources, an index of 3 becomes 2 and -1 becomes 0. Without sources the upper
    // bound would be -1, below the lower one, which std::clamp does not allow; hence the inner
    // max.
    index = std::clamp(index, 0, std::max(LastSource(item), 0));
    engine.SetModifyIndex(index);
    engine.SetActiveFeature(engine.GetFeature(item));
    if (const auto hit = InternalSource(engine, item, index)) {
        // Replaces the step's handler set just above, so the tool hit's handler is the active one
        // while it runs.
        engine.SetActiveFeature(&hit->handler);
        RUN_STRUCT position{.m_bMove = true,
                            .m_bProcess = true,
                            .m_nLine = engine.GetItemLine(),
                            .m_nSubIndex = RUN_STRUCT::kWholeLine};
        hit->handler.Run(hit->item, position);
    }
    return index;
}

/// The tool that a modify of the step shows: the step's own, or that of the tool hit at `index`.
std::uint32_t ToolShownBy(const CEngine& engine, const CItem& item, int index) {
    if (const auto hit = InternalSource(engine, item, index))
        return hit->item.m_dwTool;
    const CFeature* handler = engine.GetFeature(item);
    // Zero means that there is no tool to show.
    return handler && handler->IsKind() == StepCategory::Tool ? item.m_dwTool : 0;
}

/// A frame step changed in an edit: the part has not moved, so the steps after it keep their
/// places on the machine while the frame changes under them.
template <class Change>
void KeepingPlacesOnMachine(CEngine& engine, const CItem* item, Change change) {
    const bool makesFrame = item && item->Has(KindBit::Frame);
    const int after = makesFrame ? engine.FindItem(item->m_strName) + 1 : 0;
    if (makesFrame)
        CarryStoredPositions(engine, after, Carry::ToMachine);
    change();
    if (makesFrame)
        CarryStoredPositions(engine, after, Carry::IntoFrame);
}

// The actual value, name and position of the target result are left as they are; just the type,
// unit, output and limits are taken over.
void CopyTolerances(const CResult& from, CResult& to) {
    to.m_wType = from.m_wType;
    to.m_wUnit = from.m_wUnit;
    to.m_wOutput = from.m_wOutput;
    to.m_dNominal = from.m_dNominal;
    to.m_dPlus = from.m_dPlus;
    to.m_dMinus = from.m_dMinus;
}

void CopySettings(const CItem& from, CItem& to) {
    to.m_dwFlag = from.m_dwFlag;
    to.m_dwState = from.m_dwState;
    to.m_strRefName = from.m_strRefName;
    to.m_wLight = from.m_wLight;
    // Results are matched by position, so with differing counts the tolerances are left alone,
    // although the settings above have already been copied.
    if (from.m_arrResult.size() != to.m_arrResult.size())
        return;
    for (std::size_t i = 0; i < from.m_arrResult.size(); ++i)
        CopyTolerances(from.m_arrResult[i], to.m_arrResult[i]);
}

void Recalculate(Step step) {
    step.handler.Calculation(step.item, false);
    step.handler.Draw(step.item);
}

/// Leaves the names of a step's set-up lines and takes away their figures, past the two lines that
/// name the step.
void HideFigures(CEngine& engine) {
    constexpr int kFirstFigure = 2;
    for (int index = kFirstFigure; index < engine.GetSetupArraySize(); ++index) {
        std::string text = engine.GetSetupString(index);
        const std::size_t equals = text.find('=');
        if (equals == std::string::npos)
            continue;
        // Keeps the equals sign: "X = 12.5" has it at index 2 and is cut to three characters, "X
        // =".
        text.resize(equals + 1);
        engine.ChangeSetupString(index, std::move(text));
    }
}

}  // namespace

struct EditFacet::State {
    // Held by name and not by pointer, so GetModifyItem looks the step up again on each call and
    // may find none.
    std::string modifyName;
    int modifyIndex = 0;
    CItem working;
    /// A modify also changes the step's own tool hits and the tools kept apart from the steps, so
    /// they are saved with it.
    std::vector<CItem> workingHits;
    std::vector<CTool> workingTools;
    DuplicateNames duplicateNames;
};

EditFacet::EditFacet() = default;

// Handed out by reference because DuplicateName advances the numbers in place, so that the next
// copy goes on counting from there.
DuplicateNames& EditFacet::DuplicateList() {
    return m_state->duplicateNames;
}

bool EditFacet::CanModify(int line) {
    const auto step = EditableStep(Engine(), line);
    return step && step->handler.CanModify();
}

bool EditFacet::CanRename(int line) {
    const auto step = EditableStep(Engine(), line);
    return step && step->handler.CanRename();
}

bool EditFacet::CanSetup(int line) {
    const auto step = EditableStep(Engine(), line);
    return step && step->handler.CanSetupLater(step->item);
}

// Frame steps are refused. A line that holds no step is allowed, but nothing can be deleted from a
// text program or an empty one.
bool EditFacet::CanDelete(int line) const {
    if (Engine().GetProgramType() == ProgramType::Text || Engine().GetTotal() == 0)
        return false;
    const CItem* item = Engine().GetItem(line);
    return !item || !item->Has(KindBit::Frame);
}

// With `reload` the step on the current line becomes the one being modified; otherwise the step
// noted earlier is used. The result tells whether a handler accepted the change, while the
// calculation, drawing and time stamp at the end happen either way.
bool EditFacet::Modify(bool reload) {
    CEngine& engine = Engine();
    if (reload)
        SetModifyItem(engine.GetItem(engine.GetItemLine()));
    const auto step = StepOf(engine, GetModifyItem());
    if (!step)
        return false;
    engine.SetActiveFeature(&step->handler);

    bool modified = false;
    if (step->Is(StepCategory::Tool)) {
        engine.TakeActiveTool(step->item.m_dwTool);
        modified = step->handler.Modify(RUN_STRUCT::kWholeLine, step->item);
    } else if (step->IsModifiedBySource()) {
        KeepingPlacesOnMachine(engine, &step->item, [&] {
            modified = ModifySource(engine, *step, m_state->modifyIndex);
            // Must stay inside the change: the following steps are recalculated before the stored
            // positions are carried back into the frame.
            Update(engine.GetItemLine());
        });
    }

    step->handler.Calculation(step->item, true);
    step->handler.Draw(step->item);
    engine.StampModificationTime();
    return modified;
}

// Returns whether there is still an earlier source to go to: from index 2 it shows 1 and returns
// true, from 1 it shows 0 and returns false.
bool EditFacet::ModifyPrevious() {
    const CItem* item = GetModifyItem();
    return item && ShowSource(Engine(), *item, m_state->modifyIndex - 1) > 0;
}

bool EditFacet::ModifyNext() {
    const CItem* item = GetModifyItem();
    // With three sources, going from 0 shows 1 and gives true, as 1 is below 2; going on to 2
    // gives false.
    return item && ShowSource(Engine(), *item, m_state->modifyIndex + 1) < LastSource(*item);
}

void EditFacet::EndModify(bool keep) {
    CEngine& engine = Engine();
    engine.SetMode(WorkMode::Idle);
    if (keep) {
        Update(engine.GetItemLine());
        return;
    }
    const CItem* item = GetModifyItem();
    // Undoing a modify changes a frame just as the modify did, so it needs the same carrying of
    // positions, with the recalculation again inside.
    KeepingPlacesOnMachine(engine, item, [&] {
        RestoreItem();
        Update(engine.GetItemLine());
    });
    // The active tool is still the one drawn during the modify; it shows what the step holds.
    const std::uint32_t tool = item ? ToolShownBy(engine, *item, m_state->modifyIndex) : 0;
    if (engine.GetTool(tool))
        engine.ShowTool(tool);
}

CItem* EditFacet::GetModifyItem() const {
    return Engine().GetItem(m_state->modifyName);
}

void EditFacet::SetModifyItem(const CItem* item) {
    m_state->modifyName = item ? item->m_strName : "";
}

int EditFacet::GetModifyIndex() const {
    return m_state->modifyIndex;
}

// Stored as given; ModifySource checks the range when the index is used, and ShowSource clamps the
// one it moves to.
void EditFacet::SetModifyIndex(int index) {
    m_state->modifyIndex = index;
}

CItem& EditFacet::GetWorkingItem() {
    return m_state->working;
}

void EditFacet::SaveItem(int line) {
    CEngine& engine = Engine();
    const CItem* item = engine.GetItem(OrCurrent(engine, line));
    // A missing step leaves a default item here, and the lists are emptied before the early
    // return, so nothing of an earlier snapshot survives.
    m_state->working = item ? *item : CItem{};
    m_state->workingHits.clear();
    m_state->workingTools.clear();
    const auto saveTool = [&](const CItem& owner) {
        const CFeature* handler = engine.GetFeature(owner);
        // The tool number is followed only for steps whose handler is of the Tool category.
        const bool isTool = handler && handler->IsKind() == StepCategory::Tool;
        if (const CTool* tool = isTool ? engine.GetTool(owner.m_dwTool) : nullptr)
            m_state->workingTools.push_back(*tool);
    };
    if (!item)
        return;
    saveTool(*item);
    for (const std::string& name : item->m_arrName) {
        const CItem* hit = is_internal_item(name) ? engine.GetItem(name) : nullptr;
        if (!hit)
            continue;
        m_state->workingHits.push_back(*hit);
        saveTool(*hit);
    }
}

// The copy of another step would give this one a second name, under which it cannot be found.
void EditFacet::RestoreItem(int line) {
    CEngine& engine = Engine();
    CItem* item = engine.GetItem(OrCurrent(engine, line));
    if (!item || item->m_strName != m_state->working.m_strName)
        return;
    item->CopyFrom(m_state->working);
    // Hits are found again by name and tools by number; one that no longer exists is passed over
    // and not created anew.
    for (const CItem& saved : m_state->workingHits) {
        if (CItem* hit = engine.GetItem(saved.m_strName))
            hit->CopyFrom(saved);
    }
    for (const CTool& saved : m_state->workingTools) {
        if (CTool* tool = engine.GetTool(saved.m_dwNumber))
            *tool = saved;
    }
}

bool EditFacet::Setup() {
    CEngine& engine = Engine();
    const auto step = StepAt(engine, engine.GetItemLine());
    if (!step)
        return false;
    if (step->Is(StepCategory::Tool)) {
        // Of the Tool steps, RelativeTool alone can be set up here. The chain stops at the first
        // call that fails, so the active tool is taken into the step's record only after its
        // set-up succeeded.
        return step->item.m_wKind == StepKind::RelativeTool &&
               step->handler.SetupLater(step->item) && engine.SetupActiveTool() &&
               engine.TakeActiveTool(step->item.m_dwTool);
    }
    bool setUp = false;
    KeepingPlacesOnMachine(engine, &step->item,
                           [&] { setUp = step->handler.SetupLater(step->item); });
    if (!setUp)
        return false;
    engine.StampModificationTime();
    return true;
}

// During a modify the handler describes the source at the modify index; in other modes it
// describes the step's set-up.
bool EditFacet::GetSetup(int layout) {
    const auto step = StepAt(Engine(), Engine().GetItemLine());
    if (!step)
        return false;
    if (Engine().GetMode() == WorkMode::Modify)
        return step->handler.GetModify(step->item, layout, m_state->modifyIndex);
    if (!step->handler.GetSetup(step->item, layout))
        return false;
    // Has to follow the handler's GetSetup, since it edits the set-up lines already in the engine.
    if (!Engine().IfRunInThisRun(step->item))
        HideFigures(Engine());
    return true;
}

bool EditFacet::GetSetup(CItem& item) {
    CFeature* handler = Engine().GetFeature(item);
    return handler && handler->GetSetup(item, CFeature::kCompactLayout);
}

// Gives the settings and tolerances of one edited step to every selected step; their measured
// values stay their own.
void EditFacet::UpdateEditMeasurement(const CItem& edited) {
    for (const int line : Engine().GetSelectedLines()) {
        if (CItem* item = Engine().GetItem(line))
            CopySettings(edited, *item);
    }
}

void EditFacet::Update(int firstLine) {
    for (const int line : LinesFrom(Engine(), firstLine)) {
        const auto step = StepAt(Engine(), line);
        // Tool steps are neither recalculated nor redrawn here.
        if (!step || step->Is(StepCategory::Tool))
            continue;
        // The run state is reset and the flag set before the calculation, so that it does not
        // start from what an earlier use of the handler left.
        step->handler.ResetRunStruct();
        step->handler.SetRunFlag(true);
        Recalculate(*step);
    }
}

// Narrower than Update: only measurements are recalculated, and the handlers' run state is left
// untouched.
void EditFacet::UpdateMeas(int firstLine) {
    for (const int line : LinesFrom(Engine(), firstLine)) {
        if (const auto step = StepAt(Engine(), line); step && step->Is(StepCategory::Measurement))
            Recalculate(*step);
    }
}

bool EditFacet::Optimize() {
    return true;
}

}  // namespace kep
