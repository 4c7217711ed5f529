// Changing the program from its list: insert, modify, delete, rename, find and extract steps, and
// the two switches of how the list shows them.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <tuple>
#include <vector>

#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/document/hooks/app_engine.h"
#include "app/document/printed_lines.h"
#include "app/document/view_roles.h"
#include "app/frames/machine/stage_control.h"
#include "app/frames/view_modes.h"
#include "app/rundialogs/print_all_dialog.h"
#include "app/shell/system_settings.h"
#include "app/stepdialogs/define_feature_dialog.h"
#include "app/stepdialogs/frame_choice.h"
#include "app/stepdialogs/grid_dialog.h"
#include "app/ui/dialogs/input_dialogs.h"
#include "app/ui/dialogs/pick_dialogs.h"
#include "app/ui/form/form_dialog.h"
#include "app/ui/language/lang_text.h"
#include "devbase/util/text_helpers.h"
#include "engine/core/control.h"
#include "engine/core/name_slot.h"
#include "engine/core/program/step.h"
#include "engine/core/records/item.h"
#include "engine/engine.h"
#include "engine/geometry/frame.h"
#include "engine/geometry/point.h"
#include "engine/tools/finders/tool.h"
#include "engine/tools/finders/tool_array.h"
#include "engine/tools/finders/tool_types.h"
#include "engine/tools/tool_conversion_facet.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

bool MayFollowWithTool(CEngine& engine);

bool MayEdit(CKEDoc& doc) {
    return doc.Settings().general.mode != OperationMode::Production &&
           doc.Settings().CheckPassword(PasswordLevel::Programming);
}

/// The views hear of the lines that have gone while the engine says so.
void TellDeleted(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    engine.SetMode(WorkMode::Deleted);
    doc.UpdateAllViews(Hint::Display);
    engine.SetMode(WorkMode::Idle);
}

void TellFramesChanged(CKEDoc& doc) {
    doc.SendViewMessage(&ReadOutRole::FramesChanged);
    App().AppEngine().UpdateFrame();
}

/// The current step brings its tool when the tool in hand was one that the program held: for a
/// deletion, as it was before, since the removed step's own tool is no longer the program's after.
void TakeUpCurrentStep(CKEDoc& doc, bool toolWasTheProgramsOwn) {
    if (toolWasTheProgramsOwn && doc.Engine().GetMode() == WorkMode::Idle) {
        ShowCurrentStepTool(doc.Engine());
        doc.ShowToolPanel();
    }
}

/// What every deletion ends with, once at least one line has gone.
void EndDeletion(CKEDoc& doc, bool frameDeleted, bool toolWasTheProgramsOwn) {
    CEngine& engine = doc.Engine();
    TellDeleted(doc);
    doc.ClearPartDrawers();
    if (engine.GetTotal() == 0) {
        engine.ClearTeachArray();
        engine.ClearFrame();
        engine.ClearToolArray();
        engine.SetToolCount(0);
    }
    // An emptied program has nothing left to lose, yet the file on the disk still holds the steps.
    doc.MarkProgramChanged();
    if (frameDeleted)
        TellFramesChanged(doc);
    // The line now current holds another step, whose tool the picture and the panel take up.
    TakeUpCurrentStep(doc, toolWasTheProgramsOwn);
}

bool IsFrameStep(const CItem* item) {
    return item && item->Has(KindBit::Frame);
}

void RemoveLastStep(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    if (!MayEdit(doc) || engine.GetTotal() == 0)
        return;
    const int last = engine.GetTotal() - 1;
    const CItem* item = engine.GetItem(last);
    const bool frame = IsFrameStep(item);
    const NameSlot slot = item->m_wNameIndex;
    const bool follow = MayFollowWithTool(engine);
    if (!engine.DeleteItem(last))
        return;
    doc.ForgetStep(last);
    // The next step of its kind takes the removed step's number again.
    engine.AdjustItemCount(slot);
    if (engine.GetItemLine() >= engine.GetTotal())
        engine.ChangeActiveTo(engine.GetTotal() - 1);
    if (frame)
        TellFramesChanged(doc);
    engine.SetMode(WorkMode::Changed);
    doc.UpdateAllViews(Hint::Display);
    engine.SetMode(WorkMode::Idle);
    doc.ClearPartDrawers();
    if (engine.GetTotal() == 0) {
        engine.ClearTeachArray();
        engine.ClearFrame();
    }
    doc.MarkProgramChanged();
    TakeUpCurrentStep(doc, follow);
}

/// False when the step is in use, which the operator is told.
bool MayDeleteLine(CEngine& engine, int line) {
    const CItem* item = engine.GetItem(line);
    if (!item || !engine.CheckDependence(0, item->m_strName))
        return true;
    ShowMessage(Tr(TextId::ItemInUse));
    return false;
}

void DeleteCurrentLine(CKEDoc& doc, int line) {
    CEngine& engine = doc.Engine();
    if (!MayDeleteLine(engine, line))
        return;
    const int breakLine = engine.GetBreakLine();
    if (breakLine == line)
        engine.SetBreakLine(kNoLine);
    else if (breakLine > line)
        engine.SetBreakLine(breakLine - 1);
    const bool frame = IsFrameStep(engine.GetItem(line));
    const bool follow = MayFollowWithTool(engine);
    if (!engine.DeleteItem(line))
        return;
    doc.ForgetStep(line);
    EndDeletion(doc, frame, follow);
}

/// From the highest line down, so that the lines still to go keep their numbers. Every line is
/// checked, however long the program: a step in use stops the command.
void DeleteSelectedLines(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    std::vector<int> lines = doc.GetSelectedLines();
    if (lines.empty())
        lines.push_back(engine.GetItemLine());
    std::ranges::sort(lines, std::greater{});
    const auto [first, last] = std::ranges::unique(lines);
    lines.erase(first, last);

    bool deleted = false;
    bool frame = false;
    const bool follow = MayFollowWithTool(engine);
    const WaitCursor wait;
    for (const int line : lines) {
        if (!engine.GetItem(line))
            continue;
        if (!MayDeleteLine(engine, line))
            break;
        frame = frame || IsFrameStep(engine.GetItem(line));
        if (engine.DeleteItem(line)) {
            doc.ForgetStep(line);
            deleted = true;
        }
    }
    if (!deleted)
        return;
    // The numbers left in the selection now name other steps.
    doc.ClearSelection();
    EndDeletion(doc, frame, follow);
}

void DeleteStep(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    if (!MayEdit(doc))
        return;
    const int line = engine.GetItemLine();
    const bool inside = line >= 0 && line < engine.GetTotal();
    if (doc.GetSelectionCount() == 0 && inside) {
        if (line == engine.GetTotal() - 1)
            RemoveLastStep(doc);
        else
            DeleteCurrentLine(doc, line);
        return;
    }
    DeleteSelectedLines(doc);
}

void RenameStep(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    if (!MayEdit(doc))
        return;
    const CItem* item = engine.GetItem(engine.GetItemLine());
    if (!item)
        return;
    CRenameDlg dialog;
    dialog.m_oldName = item->m_strName;
    dialog.m_newName = item->m_strName;
    if (!dialog.DoModal())
        return;
    const bool frame = item->Has(KindBit::Frame);
    if (!engine.DoRename(dialog.m_newName)) {
        ShowMessage(Tr(TextId::InvalidItemName));
        return;
    }
    if (frame)
        doc.SendViewMessage(&ReadOutRole::FramesChanged);
    doc.MarkProgramChanged();
    doc.UpdateAllViews(Hint::Display);
}

void InsertBeforeLine(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    if (!MayEdit(doc))
        return;
    engine.SetMode(WorkMode::Insert);
    engine.SetEditLine(engine.GetItemLine());
    doc.InvalidateView(Pane::Program);
}

void ModifyStep(CKEDoc& doc) {
    if (!MayEdit(doc))
        return;
    App().AppEngine().ModifyProgram();
    doc.ShowToolPanel();
}

/// The selected lines, or the current one, go into the engine's selection.
void SelectLinesInEngine(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    engine.ClearSelection();
    if (doc.GetSelectionCount() == 0)
        engine.AddSelection(engine.GetItemLine());
    for (const int line : doc.GetSelectedLines())
        engine.AddSelection(line);
}

/// The operator then moves the stage to each place where the selected steps are to be copied.
void DuplicateSteps(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    if (!MayEdit(doc))
        return;
    SelectLinesInEngine(doc);
    for (const int line : engine.GetSelectedLines()) {
        const CItem* item = engine.GetItem(line);
        if (!item)
            continue;
        if (const std::uint32_t tool = ToolOfStep(engine, *item); tool != 0) {
            engine.ShowTool(tool);
            doc.UpdateAllViews(Hint::Overlay);
            break;
        }
    }
    engine.SetMode(WorkMode::Duplicate);
    doc.SendViewMessage(&ControlStripRole::ShowDuplicateControls);
}

/// Moves the base frame so that the current step lies where the stage is now.
void SetOriginAtStage(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    const CItem* item = engine.GetItem(engine.GetItemLine());
    CFrame* base = engine.GetFrameStruct(0);
    if (!item || !base)
        return;
    VIEWPORT_STRUCT& graphics = doc.GetGraphViewport(0);
    for (const auto& [axis, origin] : {std::pair{kAxisX, &base->origin.x},
                                       {kAxisY, &base->origin.y},
                                       {kAxisZ, &base->origin.z}}) {
        const double shift = item->m_dPoint[axis] + *origin - GetAxisFlyPos(axis);
        *origin -= shift;
        graphics.extentMin[axis] -= shift;
        graphics.extentMax[axis] -= shift;
    }
    doc.MarkProgramChanged();
    doc.UpdateAllViews(Hint::Display);
}

/// Keeps the selected steps and removes the rest. A step that a kept one needs and that is not
/// selected stops it, with a message from the engine.
void ExtractSteps(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    if (doc.IsModified() &&
        ShowMessage(Tr(TextId::AskSaveProgram), Buttons::YesNo, Severity::Question) ==
            Answer::Yes &&
        !doc.SaveProgram())
        return;
    SelectLinesInEngine(doc);
    const bool extracted = engine.Extractsteps(Extraction::KeepSelected);
    engine.ClearSelection();
    if (!extracted)
        return;
    doc.ClearSelection();
    doc.ClearPartDrawers();
    doc.MarkProgramChanged();
    doc.UpdateAllViews(Hint::Display);
}

/// Which kinds of step Select All takes: all of them, or those of the checked kinds.
class CSelectFeatureDlg : public FormDialog {
public:
    CSelectFeatureDlg() : FormDialog{TextId::SelectFeature} {
        SetLayout(Column{
            Check(TextId::All, m_all),
            Check("Tool", m_tool).EnabledIf([this] { return !m_all; }),
            Check("Point", m_point).EnabledIf([this] { return !m_all; }),
            Check("Circle", m_circle).EnabledIf([this] { return !m_all; }),
            Check("Line", m_line).EnabledIf([this] { return !m_all; }),
            Check(TextId::Measure, m_measure).EnabledIf([this] { return !m_all; }),
        });
    }

    /// Empty for every kind.
    std::vector<KindBit> Masks() const {
        if (m_all)
            return {};
        std::vector<KindBit> masks;
        for (const auto& [checked, bit] : {std::pair{m_tool, KindBit::ImageTool},
                                           {m_point, KindBit::Point},
                                           {m_line, KindBit::Line},
                                           {m_circle, KindBit::Circle},
                                           {m_measure, KindBit::Measurement}}) {
            if (checked)
                masks.push_back(bit);
        }
        return masks;
    }

private:
    bool m_all = true;
    bool m_tool = false;
    bool m_point = false;
    bool m_circle = false;
    bool m_line = false;
    bool m_measure = false;
};

void SelectAllOfKinds(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    engine.ClearMaskArray();
    engine.ClearSelection();
    CSelectFeatureDlg dialog;
    if (dialog.DoModal()) {
        for (const KindBit bit : dialog.Masks())
            engine.AddTeachMask(bit);
        engine.SelectAll();
        for (const int line : engine.GetSelectedLines()) {
            if (!doc.IsLineSelected(line))
                doc.SelectLine(line);
        }
        engine.ClearMaskArray();
    }
    doc.InvalidateView(Pane::Program);
}

std::string Upper(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

/// "*AB" finds the names in which AB first turns up after their first letter, "AB*" those that
/// begin with AB, and "AB" only AB itself. Case does not matter.
bool Matches(const std::string& name, const std::string& pattern) {
    const std::string upper = Upper(name);
    if (pattern.starts_with('*')) {
        const std::size_t at = upper.find(pattern.substr(1));
        return at != std::string::npos && at > 0;
    }
    if (const std::size_t star = pattern.find('*'); star != std::string::npos)
        return upper.starts_with(pattern.substr(0, star));
    return upper == pattern;
}

void ShowActiveLine(CKEDoc& doc, int line) {
    CEngine& engine = doc.Engine();
    if (line == engine.GetActiveLine())
        return;
    engine.ChangeActiveTo(line);
    doc.UpdateAllViews(Hint::ActiveLineMoved, CHint{Hint::ActiveLineMoved, line, line});
    FollowCurrentStep(doc);
}

void FindStep(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    CInputDlg input{TextId::EnterItemOrLine};
    if (!input.DoModal()) {
        doc.UpdateAllViews(Hint::Overlay);
        return;
    }
    const std::string& entry = input.m_text;
    if (entry.starts_with('#')) {
        const int number = std::atoi(entry.c_str() + 1);
        if (number >= 1 && number <= engine.GetTotal())
            ShowActiveLine(doc, number - 1);
        return;
    }
    const std::string pattern = Upper(entry);
    std::vector<std::string> found;
    for (int line = 0; line < engine.GetTotal(); ++line) {
        if (const CItem* item = engine.GetItem(line); item && Matches(item->m_strName, pattern))
            found.push_back(item->m_strName);
    }
    if (found.empty()) {
        ShowMessage(Tr(TextId::StepNotFound));
        return;
    }
    std::string chosen = found.front();
    if (found.size() > 1) {
        CListSelectDlg list{TextId::SelectAnItem, found};
        if (!list.DoModal() || list.SelectedText().empty())
            return;
        chosen = list.SelectedText();
    }
    ShowActiveLine(doc, engine.FindItem(chosen));
    doc.UpdateAllViews(Hint::Overlay);
}

void PrintProgram(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    std::vector<std::string> lines{"", doc.GetTitle(), ""};
    for (int line = 0; line < engine.GetTotal(); ++line)
        lines.push_back(engine.GetItemString(line));
    PrintOrComplain(engine, lines);
}

/// What the engine's set-up strings say of the step that last described itself.
void AppendSetupLines(const CEngine& engine, std::vector<std::string>& lines) {
    for (int index = 0; index < engine.GetSetupArraySize(); ++index)
        lines.push_back(engine.GetSetupString(index));
}

/// What the set-up of the current step says about it, on the default printer.
void PrintFeature(CKEDoc& doc) {
    std::vector<std::string> lines;
    AppendSetupLines(doc.Engine(), lines);
    PrintOrComplain(doc.Engine(), lines);
}

/// Copies the selected steps, or the current one, in a pattern. The copies are made offline, and
/// the engine goes back to the mode it was in.
void DuplicateOnGrid(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    if (!doc.Settings().CheckPassword(PasswordLevel::Programming))
        return;
    CGridDlg dialog{FrameNames(engine, engine.GetValidFrameTotal(-1))};
    CONTROL_STRUCT& control = engine.GetControl();
    dialog.m_name = control.gridName;
    if (!dialog.DoModal())
        return;
    control.gridName = dialog.m_name;
    engine.ClearSelection();
    if (doc.GetSelectionCount() == 0)
        engine.AddSelection(engine.GetItemLine());
    for (const int line : doc.GetSelectedLines())
        engine.AddSelection(line);

    const bool ring = dialog.m_pattern == CGridDlg::kCircle;
    // A ring's first value is its turn in degrees, and is passed as typed.
    const double factor = ring ? 1.0 : control.unitFactor;
    const CDPoint offset{std::atof(dialog.m_offset[0].c_str()) / factor,
                         std::atof(dialog.m_offset[1].c_str()) / factor,
                         std::atof(dialog.m_offset[2].c_str()) / factor};
    {
        const WaitCursor waiting;
        const bool wasOffline = engine.IfOffline();
        engine.EnableOffline(true);
        engine.DuplicateGroups(
            {.pattern = ring ? DuplicateLayout::Pattern::Ring : DuplicateLayout::Pattern::Grid,
             .frame = dialog.m_frame,
             .columns = dialog.m_columns,
             .rows = dialog.m_rows,
             .offset = offset,
             .references = static_cast<CopyReferences>(dialog.m_type)});
        engine.EnableOffline(wasOffline);
    }
    if (doc.Settings().system.graphAutoFit)
        App().SendCommand(CommandId::ZoomAll);
    // The copies are made: the list shows the last one current, no longer the lines copied.
    engine.ClearSelection();
    doc.ClearSelection();
    doc.MarkProgramChanged();
    doc.UpdateAllViews(Hint::Display);
}

void ToggleListFlag(CKEDoc& doc, bool CONTROL_STRUCT::*flag) {
    bool& value = doc.Engine().GetControl().*flag;
    value = !value;
    doc.InvalidateView(Pane::Program);
    doc.InvalidateView(Pane::Control);
}

void CreateSteps(CKEDoc& doc) {
    if (doc.Settings().CheckPassword(PasswordLevel::Programming))
        CreateDefinedSteps(doc, [&doc] { RemoveLastStep(doc); });
}

bool MayCreateSteps(const CKEDoc& doc) {
    const CEngine& engine = doc.Engine();
    return engine.GetMode() != WorkMode::Run && !engine.IfToolWizard() &&
           !doc.IsImageModeActive() && engine.IfOffline();
}

/// Whether the tool in hand is the crosshair or one that the program holds, as it lies in the
/// picture: then making another step current may replace it. A tool that the operator has moved,
/// resized, set up or chosen since and not taught is theirs, and stays.
bool MayFollowWithTool(CEngine& engine) {
    const CTool* inHand = engine.GetTool();
    if (!inHand || inHand->m_wType == ToolType::Crosshair)
        return true;
    const auto setUp = [](const CTool& t) {
        return std::tie(t.m_wType, t.m_wX, t.m_wY, t.m_wSizeX, t.m_wSizeY, t.m_wPole,
                        t.m_dDirection, t.m_dStartAngle, t.m_dEndAngle, t.m_wFixThreshold,
                        t.m_wRelThreshold, t.m_wRank, t.m_wInterval, t.m_wContrast, t.m_wColor,
                        t.m_wFlags, t.m_wMode);
    };
    const auto held = setUp(*inHand);
    for (const auto& [number, stored] : engine.GetProgramTools()) {
        if (stored.m_wType != inHand->m_wType)
            continue;
        CTool placed = stored;
        engine.TransformTool({}, placed, ToolTransform::ToImage);
        if (setUp(placed) == held)
            return true;
    }
    return false;
}

}  // namespace

std::uint32_t ToolOfStep(const CEngine& engine, const CItem& item) {
    const auto isTool = [&engine](const CItem* step) {
        const auto found = StepOf(engine, const_cast<CItem*>(step));
        return found && found->Is(StepCategory::Tool) && step->m_dwTool != 0;
    };
    if (isTool(&item))
        return item.m_dwTool;
    for (const std::string& name : item.m_arrName) {
        if (const CItem* source = engine.GetItem(name); source && isTool(source))
            return source->m_dwTool;
    }
    return 0;
}

void ShowCurrentStepTool(CEngine& engine) {
    const CItem* item = engine.GetItem(engine.GetItemLine());
    if (const std::uint32_t tool = item ? ToolOfStep(engine, *item) : 0; tool != 0) {
        engine.ShowTool(tool);
        return;
    }
    // A step without a tool keeps none of the tool that was shown before: the crosshair, as on a
    // new program.
    engine.EditTool(ToolType::Crosshair);
    engine.ShowTool();
}

void FollowCurrentStep(CKEDoc& doc) {
    if (doc.Engine().GetMode() == WorkMode::Idle)
        TakeUpCurrentStep(doc, MayFollowWithTool(doc.Engine()));
}

void PrintAllSteps(CKEDoc& doc) {
    CPrintAllDlg choice;
    if (!choice.DoModal())
        return;
    CEngine& engine = doc.Engine();
    std::vector<std::string> lines{doc.GetTitle(), get_date_time(), " "};
    for (int line = 0; line < engine.GetTotal(); ++line) {
        CItem* item = engine.GetItem(line);
        if (!item || !choice.Prints(*item))
            continue;
        engine.GetSetup(*item);
        AppendSetupLines(engine, lines);
        lines.emplace_back(" ");
    }
    PrintOrComplain(engine, lines);
}

void AddProgramEditCommands(CKEDoc& doc) {
    const auto idle = [&doc] { return IsEngineIdle() && doc.Engine().GetTotal() > 0; };
    const auto stepProgram = [&doc, idle] {
        return idle() && doc.Engine().GetProgramType() == ProgramType::Steps;
    };
    doc.AddCommands({
        {CommandId::ModifyStep, [&doc] { ModifyStep(doc); },
         [&doc, stepProgram] { return stepProgram() && doc.Engine().CanModify(); }},
        {CommandId::InsertStep, [&doc] { InsertBeforeLine(doc); },
         [&doc, stepProgram] { return stepProgram() && doc.GetSelectionCount() == 0; }},
        {CommandId::DeleteStep, [&doc] { DeleteStep(doc); }, stepProgram},
        {CommandId::RemoveLast, [&doc] { RemoveLastStep(doc); },
         [&doc, idle] { return idle() && !doc.IsImageModeActive(); }},
        {CommandId::RenameStep, [&doc] { RenameStep(doc); },
         [&doc, idle] { return idle() && doc.Engine().CanRename(); }},
        {CommandId::FindStep, [&doc] { FindStep(doc); },
         [&doc] { return doc.Engine().GetTotal() > 0; }},
        {CommandId::DuplicateSteps, [&doc] { DuplicateSteps(doc); }, idle},
        {CommandId::SetOrigin, [&doc] { SetOriginAtStage(doc); },
         [&doc, idle] { return idle() && !doc.Engine().IfOffline(); }},
        {CommandId::SelectAll, [&doc] { SelectAllOfKinds(doc); }, idle},
        {CommandId::CreateFeature, [&doc] { CreateSteps(doc); },
         [&doc] { return MayCreateSteps(doc); }},
        {CommandId::ExtractSteps, [&doc] { ExtractSteps(doc); }, idle},
        {CommandId::DuplicateOnGrid, [&doc] { DuplicateOnGrid(doc); }, stepProgram},
        {CommandId::PrintProgram, [&doc] { PrintProgram(doc); },
         [&doc] { return doc.Engine().GetTotal() > 0; }},
        {CommandId::PrintFeatures, [&doc] { PrintFeature(doc); }, idle},
        {CommandId::ShowDetail,
         [&doc] { ToggleListFlag(doc, &CONTROL_STRUCT::lineDetail); },
         {},
         [&doc] { return doc.Engine().GetControl().lineDetail; }},
        {CommandId::ShowLineNumber,
         [&doc] { ToggleListFlag(doc, &CONTROL_STRUCT::lineNumbers); },
         {},
         [&doc] { return doc.Engine().GetControl().lineNumbers; }},
    });
}

}  // namespace kep
