/*
 * Builds steps from picked items. Teach selects the kind's handler, Edit and AddActiveToTeach
 * supply it with sources, and TeachDone or TeachCancel ends the session; when the taught handler
 * answers Completed to a new source, FinishTeach ends it at once. The picks are kept by the engine
 * as a list of names, while the state here holds the kind, two permissions and two texts.
 * TeachSelection needs no session: it has one handler make a step from each suitable selected
 * line.
 */
#include "engine/core/program/teach_facet.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "devbase/util/text_helpers.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/program/step.h"
#include "engine/engine.h"
#include "platform/scope_exit.h"

namespace kep {
namespace {

/// Tells a handler that the picks have changed, and nothing else.
TeachResult RereadPicks(CFeature& handler) {
    return handler.Teach(StepKind::None, 0);
}

// Idle is set first, because in Teach mode ChangeActiveTo would go on to test the new line against
// the teach mask.
void FinishTeach(CEngine& engine) {
    engine.SetMode(WorkMode::Idle);
    engine.ChangeActiveTo(engine.GetTotal() - 1);
    engine.ClearMaskArray();
}

/// A step cannot be built on one that will come after it: while an insert position is set, only
/// the lines above it can be sources.
bool ComesBeforeTheInsert(const CEngine& engine, int line) {
    const int editLine = engine.GetEditLine();
    return editLine < 0 || line < editLine;
}

/// The item of the name, or of the active line when the name is empty, if it can be a source.
/// The hits of the step being taught have no line and always can.
CItem* PickableItem(CEngine& engine, std::string_view name) {
    if (is_internal_item(name))
        return engine.GetItem(name);
    // GetItemLine first pulls an active line left beyond the end by a deletion back into the
    // program.
    const int line = name.empty() ? engine.GetItemLine() : engine.FindItem(name);
    return line != kNoLine && ComesBeforeTheInsert(engine, line) ? engine.GetItem(line) : nullptr;
}

bool CanBeMeasuredAs(StepKind kind, const CItem* item) {
    if (!item)
        return false;
    switch (kind) {
    case StepKind::MeasureCircle:
    case StepKind::MeasurePosition: return item->Has(KindBit::Circle);
    case StepKind::MeasurePoint: return item->Has(KindBit::Point);
    default: return true;
    }
}

/// Whether a step of the kind can be made from the item where it would go now.
bool CanBeTaughtFrom(CEngine& engine, StepKind kind, const CItem* item) {
    // The null test in CanBeMeasuredAs must come first, as the name is read next. A source at or
    // below the edit line resolves to null and so differs from the item.
    return CanBeMeasuredAs(kind, item) && PickableItem(engine, item->m_strName) == item;
}

/// Makes a step from one source, without its set-up. Null when none was made.
CItem* TeachFrom(CEngine& engine, CFeature& handler, const CItem& source) {
    // The new step is found through the active line, which AddItem sets to it. Comparing the
    // totals guards against a handler that reports success without adding a step, when the active
    // line would still be that of an older one.
    const int before = engine.GetTotal();
    engine.ClearNameArray();
    engine.AddNameString(source.m_strName, true);
    const bool made = handler.EndTeach(false) && engine.GetTotal() > before;
    return made ? engine.GetItem(engine.GetActiveLine()) : nullptr;
}

/// "(Circle1, Line2)", with the tool hits only counted: "((3), Circle1)".
std::string SummarizePicks(const CEngine& engine) {
    std::vector<std::string> entries;
    int hits = 0;
    for (const std::string& name : engine.GetPickedNames()) {
        if (is_internal_item(name))
            ++hits;
        else
            entries.push_back(name);
    }
    // The count goes in front wherever the hits stood among the picks: Circle1, then two hits,
    // gives " ((2), Circle1)". The leading space lets the result follow a title directly.
    if (hits > 0)
        entries.insert(entries.begin(), fmt::format("({})", hits));
    return entries.empty() ? "" : fmt::format(" ({})", fmt::join(entries, ", "));
}

}  // namespace

struct TeachFacet::State {
    StepKind kind = StepKind::None;
    // While this is off, AddActiveToTeach ignores picks in Teach mode but still reports success.
    bool canAdd = false;
    bool canFinish = false;
    std::string title;
    std::string picks;
};

TeachFacet::TeachFacet() = default;

TeachResult TeachFacet::Teach(StepKind kind, int argument) {
    // Stored before the lookup, because GetTeachFeature reads it. It is not reset when the session
    // ends.
    m_state->kind = kind;
    CFeature* handler = GetTeachFeature();
    return handler ? handler->Teach(kind, argument) : TeachResult::Refused;
}

TeachResult TeachFacet::Edit(StepKind kind, int argument) {
    CFeature* handler = Engine().GetFeature(kind);
    Engine().SetActiveFeature(handler);
    if (!handler)
        return TeachResult::Refused;

    // Outside Teach and Pick the handler makes a step of its own. In the other two modes it only
    // supplies a source. The mode is read before the handler runs, so a change made by the handler
    // does not alter the branch taken.
    const WorkMode mode = Engine().GetMode();
    if (mode != WorkMode::Teach && mode != WorkMode::Pick)
        return handler->Edit(kind, argument) ? TeachResult::Accepted : TeachResult::Refused;

    const bool picked = handler->Teach(kind, argument) != TeachResult::Refused;
    if (mode == WorkMode::Pick)
        return picked ? TeachResult::Accepted : TeachResult::Refused;

    // Two handlers take part: the one for the requested kind has just supplied the source, and the
    // one being taught is now asked whether that completes its step. A refused source also gives
    // Continuing, which leaves the session open.
    CFeature* taught = GetTeachFeature();
    if (!picked || !taught || taught->Teach(kind, argument) != TeachResult::Completed)
        return TeachResult::Continuing;
    FinishTeach(Engine());
    return TeachResult::Completed;
}

bool TeachFacet::AddActiveToTeach(std::string_view name) {
    CEngine& engine = Engine();
    if (engine.GetMode() == WorkMode::Teach && !m_state->canAdd)
        return true;

    const CItem* item = PickableItem(engine, name);
    if (!item || !engine.IsInTeachMask(item->m_dwKind))
        return false;
    // The name must be in the list before the handler is told to reread it. In Pick mode
    // collecting the name is all that happens.
    engine.AddNameString(item->m_strName, true);
    if (engine.GetMode() == WorkMode::Pick)
        return true;

    CFeature* taught = GetTeachFeature();
    if (!taught)
        return false;
    if (RereadPicks(*taught) == TeachResult::Completed)
        FinishTeach(engine);
    return true;
}

bool TeachFacet::TeachRemoveLast() {
    CEngine& engine = Engine();
    const auto& picks = engine.GetPickedNames();
    // The item goes before its name, because the name is read from the list. For a picked step
    // DeleteTeachItem succeeds without deleting, so only the pick is dropped.
    if (picks.empty() || !engine.DeleteTeachItem(picks.back()))
        return false;
    engine.RemoveLastNameString();
    // The answer is ignored, so a removal does not finish the step even if the remaining picks
    // would suffice.
    if (CFeature* taught = GetTeachFeature(); taught && engine.GetMode() == WorkMode::Teach)
        RereadPicks(*taught);
    return true;
}

bool TeachFacet::TeachDone() {
    CFeature* taught = GetTeachFeature();
    if (!taught)
        return false;
    // The session ends even when the handler made nothing; only the return value tells the
    // difference.
    const bool made = taught->EndTeach(true);
    FinishTeach(Engine());
    if (const CONTROL_STRUCT& control = Engine().GetControl();
        control.doStat > 0 && control.statMode > 0)
        Engine().GenerateStatResults();
    return made;
}

void TeachFacet::TeachCancel() {
    CEngine& engine = Engine();
    // Hits are deleted while the list still names them; picked steps stay in the program.
    for (const std::string& name : engine.GetPickedNames())
        engine.DeleteTeachItem(name);
    engine.ClearNameArray();
    engine.ClearMaskArray();
    engine.SetMode(WorkMode::Idle);
}

bool TeachFacet::TeachSelection(StepKind kind) {
    CEngine& engine = Engine();
    CFeature* handler = engine.GetFeature(kind);

    // Taken first, because a step inserted at the edit line moves the selected lines.
    std::vector<const CItem*> sources;
    // A line without an item adds a null here, which CanBeTaughtFrom turns down.
    for (const int line : engine.GetSelectedLines())
        sources.push_back(engine.GetItem(line));
    if (!handler || sources.empty() || !CanBeTaughtFrom(engine, kind, sources.front()))
        return false;

    CItem* first = TeachFrom(engine, *handler, *sources.front());
    if (!first)
        return false;
    // When the set-up fails, the first step is taken out again and no other source is tried.
    if (!handler->Setup(*first)) {
        engine.DeleteItem(first->m_strName);
        return false;
    }

    // Offline, a new step takes its settings from the working item and asks no questions.
    engine.GetWorkingItem().CopyFrom(*first);
    // Captures the earlier setting before the next line changes it, and restores it on every way
    // out.
    const ScopeExit online{[&, was = engine.IfOffline()] { engine.EnableOffline(was); }};
    engine.EnableOffline(true);
    // An unsuitable source is skipped and counts as success: measuring circles from a circle, a
    // line and another circle makes two steps and returns true. A suitable source that yields no
    // step stops the loop, and the steps made so far remain.
    return std::all_of(sources.begin() + 1, sources.end(), [&](const CItem* source) {
        return !CanBeTaughtFrom(engine, kind, source) || TeachFrom(engine, *handler, *source);
    });
}

void TeachFacet::ChangeActiveTo(int line) {
    Engine().SetActiveLine(line);
    if (Engine().GetMode() != WorkMode::Teach)
        return;
    const CItem* item = Engine().GetItem(line);
    // Moving the active line can only withdraw the permission. Once it is off, a fitting line does
    // not restore it; that takes EnableAddTeachItem.
    m_state->canAdd = m_state->canAdd && item && Engine().IsInTeachMask(item->m_dwKind);
}

CFeature* TeachFacet::GetTeachFeature() const {
    return Engine().GetFeature(m_state->kind);
}

bool TeachFacet::CanAddTeachItem() const {
    return m_state->canAdd;
}

void TeachFacet::EnableAddTeachItem(bool on) {
    m_state->canAdd = on;
}

bool TeachFacet::CanFinishTeach() const {
    return m_state->canFinish;
}

void TeachFacet::EnableFinishTeach(bool on) {
    m_state->canFinish = on;
}

bool TeachFacet::GetTeachType() const {
    return Engine().GetControl().countEdgePoints;
}

void TeachFacet::SetTeachType(bool countEdgePoints) {
    Engine().GetControl().countEdgePoints = countEdgePoints;
}

std::string TeachFacet::GetFeatureString(FeatureString which) const {
    // The wizard modes only hide the stored texts, which show again when the mode changes.
    switch (Engine().GetMode()) {
    case WorkMode::Pick: return GetTextEntry(EngineText::BuildingWizard) + SummarizePicks(Engine());
    case WorkMode::ToolWizard:
        return fmt::format("{}: {}", GetTextEntry(EngineText::ToolWizard),
                           Engine().GetToolWizardTotal());
    default: return which == FeatureString::Title ? m_state->title : m_state->picks;
    }
}

void TeachFacet::SetFeatureString(std::string text, FeatureString which) {
    (which == FeatureString::Title ? m_state->title : m_state->picks) = std::move(text);
}

}  // namespace kep
