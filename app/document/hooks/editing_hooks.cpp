// Naming, finding and modifying steps, with the operator's help.
#include "app/document/document.h"
#include "app/document/hooks/app_engine.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "app/stepdialogs/step_setup.h"
#include "app/ui/dialogs/input_dialogs.h"
#include "app/ui/dialogs/pick_dialogs.h"
#include "devbase/motion/motion.h"
#include "devbase/util/text_helpers.h"
#include "engine/core/control.h"
#include "engine/core/program/step.h"
#include "platform/text/text.h"

namespace kep {
namespace {

/// The steps before `item` that are of a kind with `source`.
std::vector<CBrowseToolDlg::Line> Alternatives(CEngine& engine, const CItem& item,
                                               const CItem& source) {
    std::vector<CBrowseToolDlg::Line> lines;
    // The search ends at the item's own line, so neither the item nor a later step is offered as
    // its source.
    const int end = engine.FindItem(item.m_strName);
    for (int line = 0; line < end; ++line) {
        if (engine.GetItem(line)->m_dwKind.HasAny(source.m_dwKind))
            lines.push_back({line, engine.GetItemString(line)});
    }
    return lines;
}

std::vector<std::string> NamesContaining(const CEngine& engine, std::string_view text) {
    // Both sides are put in upper case, so "cir" finds "Circle1".
    const std::string part = Upper(text);
    std::vector<std::string> names;
    for (const int line : LinesFrom(engine, 0)) {
        const CItem* item = engine.GetItem(line);
        if (item && Contains(Upper(item->m_strName), part))
            names.push_back(item->m_strName);
    }
    return names;
}

void ShowModifyControls(CKEDoc& doc) {
    doc.SendViewMessage(&ControlStripRole::ShowModifyControls);
    doc.InvalidateView(Pane::Step);
}

}  // namespace

bool CAppEngine::Setup() {
    // Cleared first because DoSetup sets it during the engine's set-up. A success that opened no
    // dialog is then not taken for a change.
    m_setupOpenedNothing = false;
    const bool changed = CEngine::Setup() && !m_setupOpenedNothing;
    OnDocument([changed](CKEDoc& doc) {
        if (changed)
            doc.SetModifiedFlag();
        doc.InvalidateView(Pane::Step);
        doc.InvalidateView(Pane::Measure);
    });
    return changed;
}

bool CAppEngine::DoSetup(SetupScope scope, CFeature& handler, CItem& item) {
    // Set offline too: DoSetup answers true there without a dialog, and this flag keeps Setup from
    // marking the program changed.
    m_setupOpenedNothing = IfOffline() || FindSetupRow(item.m_wKind) == nullptr;
    if (IfOffline())
        return true;
    // Stays false when there is no document to run the dialog for.
    bool confirmed = false;
    OnDocument([&](CKEDoc& doc) {
        const bool basic = !App().Settings().KeepsPrograms();
        confirmed = RunStepSetup(*this, scope, handler, item, basic);
        doc.UpdateAllViews(Hint::Overlay);
    });
    return confirmed;
}

// Replaces one of the names by which the step refers to others. True means that the name could be
// handled, not that it changed: cancelling the browser also gives true and leaves the name alone.
bool CAppEngine::DoModify(int index, CFeature&, CItem& item) {
    if (index < 0 || index >= std::ssize(item.m_arrName))
        return false;
    // A reference into the step, so the assignment in the action below changes the step itself.
    std::string& name = item.m_arrName[index];
    // An internal name is left as it is, and no browser opens for it.
    if (is_internal_item(name))
        return true;
    const CItem* source = GetItem(name);
    if (!source)
        return false;

    OnDocument([&](CKEDoc& doc) {
        CBrowseToolDlg browser{TextId::Modify, Alternatives(*this, item, *source), FindItem(name)};
        if (const CItem* chosen = browser.DoModal() ? GetItem(browser.ChosenLine()) : nullptr)
            name = chosen->m_strName;
        doc.UpdateAllViews(Hint::Overlay);
    });
    return true;
}

// An exact name wins at once. Otherwise the operator picks among the names that contain the text,
// even when there is just one; cancelling leaves kNoLine.
int CAppEngine::FindItemLine(std::string_view text) {
    int line = FindItem(text);
    if (line != kNoLine)
        return line;
    const std::vector<std::string> names = NamesContaining(*this, text);
    if (names.empty())
        return kNoLine;

    OnDocument([&](CKEDoc& doc) {
        CBrowseToolDlg browser{"Browse", names};
        // ChosenLine is here an index into names, not a program line as in DoModify, so the chosen
        // name must be looked up again.
        if (browser.DoModal() && browser.ChosenLine() >= 0)
            line = FindItem(names[browser.ChosenLine()]);
        doc.UpdateAllViews(Hint::Overlay);
    });
    return line;
}

std::string CAppEngine::AssignItemName(NameSlot slot, bool unused) {
    std::string typed;
    if (slot != NameSlot::None && !GetControl().autoName) {
        OnDocument([&](CKEDoc&) {
            CInputDlg input{"Assign item name"};
            if (input.DoModal())
                typed = input.m_text;
        });
    }
    // An empty, internal or already used name is dropped without a message, and the engine assigns
    // one instead. The same happens on Cancel or when no dialog was shown.
    const bool usable = !typed.empty() && !is_internal_item(typed) && !IfItemExist(typed);
    return usable ? typed : CEngine::AssignItemName(slot, unused);
}

bool CAppEngine::Modify(bool reload) {
    const bool modified = CEngine::Modify(reload);
    const auto step = StepOf(*this, GetModifyItem());
    if (!step)
        return false;
    // Steps not modified through their source are updated here at their line.
    if (!step->IsModifiedBySource())
        Update(GetItemLine());
    // A changed tool, reference or frame changes what the part graphic draws, and the step's
    // values that its texts show.
    OnDocument([&](CKEDoc& doc) {
        // The panes are refreshed and the program is marked changed even when the engine reports
        // no modification.
        for (const Pane pane : {Pane::Graphics, Pane::Step, Pane::Measure})
            doc.InvalidateView(pane);
        doc.MarkProgramChanged();
    });
    return modified;
}

// Chooses one of three ways: a tool is run again at its place, a definition or a step without
// source names opens its set-up, and a step modified by its source waits in Modify mode for the
// strip's controls.
bool CAppEngine::ModifyProgram() {
    SetModifyIndex(0);
    const auto step = StepAt(*this, GetItemLine());
    if (!step)
        return false;
    // Or Modify on the strip would change the step modified last, or nothing.
    SetModifyItem(&step->item);

    if (step->Is(StepCategory::Tool)) {
        BeginToolModify(step->handler, step->item);
        return true;
    }
    if (step->item.m_arrName.empty() || step->Is(StepCategory::Definition))
        return SetUpInstead(step->handler, step->item);
    if (!step->IsModifiedBySource())
        return false;
    SetMode(WorkMode::Modify);
    OnDocument(ShowModifyControls);
    return true;
}

// The step runs once, which brings the stage to it and makes its tool the active one.
void CAppEngine::BeginToolModify(CFeature& handler, CItem& item) {
    SetPauseType(PauseType::None);
    // The mode changes before the run, so hooks called during it, such as ReadCurrentFlyPos, no
    // longer see WorkMode::Run.
    SetMode(WorkMode::Modify);
    RUN_STRUCT position{.m_nLine = GetItemLine(), .m_nSubIndex = RUN_STRUCT::kWholeLine};
    const bool arrived = handler.Run(item, position);
    // On a manual stage a failed run can mean that the operator still has to move it. The strip
    // then waits for that move, and neither the modify controls nor the stick are turned on yet.
    if (!arrived && GetMoveType() == MoveType::Manual && IfWaitManualMove()) {
        OnDocument([](CKEDoc& doc) { doc.SendViewMessage(&ControlStripRole::AwaitManualMove); });
        return;
    }
    OnDocument(ShowModifyControls);
    Motion()->StickOn();
}

bool CAppEngine::SetUpInstead(CFeature& handler, CItem& item) {
    const bool changed = handler.Setup(item);
    if (changed) {
        OnDocument([](CKEDoc& doc) {
            doc.MarkProgramChanged();
            doc.UpdateAllViews(Hint::Everything);
        });
    }
    // The stick is turned on after Cancel too; only the marking and the repaint depend on a
    // change.
    Motion()->StickOn();
    return changed;
}

}  // namespace kep
