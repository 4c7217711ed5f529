// The commands that make one of the engine's image tools the active one, run it, copy it from
// a step, lock it, and hide or show the tools and their marks.
#include <algorithm>
#include <array>

#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/frames/main_frame.h"
#include "app/frames/view_modes.h"
#include "app/shell/system_settings.h"
#include "app/ui/language/phrase.h"
#include "devbase/motion/motion.h"
#include "devbase/vision/camera_codes.h"
#include "devbase/vision/vision.h"
#include "engine/core/engine_text.h"
#include "engine/core/records/item.h"
#include "engine/engine.h"
#include "engine/toolkinds/steps/tool_step.h"
#include "engine/tools/finders/tool_types.h"
#include "engine/tools/tool_settings_facet.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

struct ToolCommand {
    CommandId id;
    ToolType type;
    /// With the tool wizard on, the command builds the wizard's tool of this type.
    bool wizard;
};

constexpr std::array kToolCommands{
    ToolCommand{CommandId::CrosshairTool, ToolType::Crosshair, true},
    ToolCommand{CommandId::EdgeTool, ToolType::Edge, true},
    ToolCommand{CommandId::CircleTool, ToolType::Circle, true},
    ToolCommand{CommandId::ArcTool, ToolType::Arc, true},
    ToolCommand{CommandId::LinewidthTool, ToolType::Linewidth, true},
    ToolCommand{CommandId::AreaTool, ToolType::Area, true},
    ToolCommand{CommandId::SlotTool, ToolType::Slot, true},
    ToolCommand{CommandId::CornerTool, ToolType::Corner, true},
    ToolCommand{CommandId::CrossTarget, ToolType::CrossTarget, false},
    ToolCommand{CommandId::RectTarget, ToolType::RectTarget, false},
    ToolCommand{CommandId::CircleTarget, ToolType::CircleTarget, false},
    ToolCommand{CommandId::EllipseTool, ToolType::Ellipse, true},
    ToolCommand{CommandId::LineTool, ToolType::Scan, true},
    ToolCommand{CommandId::BgaTool, ToolType::BgaSide, false},
    ToolCommand{CommandId::BallTool, ToolType::Ball, true},
};

/// The new tool takes the old one's place where the settings ask; a circle that teaches itself
/// finds its own.
void ActivateTool(CKEDoc& doc, const ToolCommand& command) {
    CEngine& engine = doc.Engine();
    if (command.wizard && engine.IfToolWizard()) {
        doc.RunToolWizard(command.type);
        return;
    }
    const Point position = engine.GetToolPos();
    engine.EditTool(command.type);
    const bool keepsPlace = command.type != ToolType::Circle || !engine.IfToolAutoTeach();
    if (doc.Settings().tool.visualToolAtEdit && keepsPlace)
        engine.MoveTool(position);
    doc.ShowToolPanel();
}

constexpr ToolCommand kFocusTool{CommandId::FocusTool, ToolType::Focus, false};
constexpr int kAxesWithFocus = 3;

/// The two focus-window-only models show the window and keep the tool; a machine that cannot focus
/// itself shows the window beside the focus tool; the others take the tool alone.
void ActivateFocusTool(CKEDoc& doc) {
    const MachineModel machine = doc.Settings().Machine();
    if (machine.IsEntry()) {
        doc.MainFrame().ShowFocusDialog(true);
        return;
    }
    const CMotion* motion = doc.Engine().Motion();
    if (!machine.HasMotorisedStage() || !motion || motion->GetAxes() < kAxesWithFocus)
        doc.MainFrame().ShowFocusDialog(true);
    ActivateTool(doc, kFocusTool);
}

/// Live video of the current camera stops on the frame shown, or runs again.
void ToggleFreeze(CKEDoc& doc) {
    if (CVision* camera = doc.Engine().Vision())
        camera->Live(!camera->IsAlive());
}

bool IsFrozen(const CKEDoc& doc) {
    const CVision* camera = doc.Engine().Vision();
    return camera && !camera->IsAlive();
}

bool MayActivate(const CKEDoc& doc, ToolType type) {
    const CEngine& engine = doc.Engine();
    const WorkMode mode = engine.GetMode();
    if (doc.Settings().tool.hide || mode == WorkMode::Run || mode == WorkMode::Duplicate)
        return false;
    if (engine.IfToolWizard())
        return engine.CanDoWizardTool(type);
    return !doc.IsImageModeActive();
}

void TestActiveTool(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    if (!engine.ProcessTool())
        ShowMessage(Tr(EngineText::ToolFailed));
    if (CMotion* motion = engine.Motion())
        motion->StickOn();
    doc.UpdateAllViews(Hint::ToolTested);
}

/// In a run, only while it stands still at a step, so that the operator may try the tool there.
bool MayTestTool(const CKEDoc& doc) {
    const CEngine& engine = doc.Engine();
    if (doc.Settings().tool.hide)
        return false;
    if (engine.GetMode() == WorkMode::Run)
        return engine.GetRunStatus() == RunStatus::Stopped;
    return !engine.IfToolWizard() && !doc.IsImageModeActive() && !engine.IfOffline();
}

void ToggleHiddenTools(CKEDoc& doc) {
    bool& hide = doc.Settings().tool.hide;
    hide = !hide;
    doc.Engine().EnableShowTool(!hide);
    doc.UpdateAllViews(Hint::Overlay);
}

/// The tool of the current step becomes the active one, with the step's prompt.
void CopyStepTool(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    const CItem* item = engine.GetItem(engine.GetItemLine());
    if (!item)
        return;
    engine.ShowTool(item->m_dwTool);
    engine.SetToolPromptString(ToolStep{*item}.Prompt());
    doc.ShowToolPanel();
    doc.UpdateAllViews(Hint::Overlay);
}

bool MayCopyStepTool(const CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    if (doc.Settings().tool.hide || engine.GetMode() == WorkMode::Run || engine.IfToolWizard() ||
        doc.IsImageModeActive())
        return false;
    const CItem* item = engine.GetTotal() > 0 ? engine.GetItem(engine.GetItemLine()) : nullptr;
    return item && item->m_dwTool != 0;
}

void ResetActiveTool(CKEDoc& doc) {
    doc.Engine().ResetTool();
    doc.UpdateAllViews(Hint::Overlay);
}

/// Every tool of the program is drawn over the image; their settings come back afterwards.
void ToggleAllTools(CKEDoc& doc) {
    const bool on = !doc.IsShowAllTools();
    if (on) {
        doc.Engine().BackupTools();
    } else {
        doc.Engine().RestoreTools();
        // The marks that the image view kept for all the tools go with them.
        if (doc.GetImageMode() == ImageMode::None)
            doc.Engine().ToolCamera().Stop(CameraActivity::ResetMarks);
    }
    doc.SetShowAllTools(on);
    doc.UpdateAllViews(Hint::Overlay);
}

/// The measuring template: 1 the line, 2 the box, 0 none. Choosing one twice drops it.
void ToggleToolMarks(CKEDoc& doc, int style) {
    int& marks = doc.Settings().vision.measureTemplate;
    marks = marks == style ? 0 : style;
    doc.UpdateAllViews(Hint::Display);
}

CommandRow ToolMarkCommand(CKEDoc& doc, CommandId id, int style) {
    return {id,
            [&doc, style] { ToggleToolMarks(doc, style); },
            {},
            [&doc, style] { return doc.Settings().vision.measureTemplate == style; }};
}

CommandRow ToolLockCommand(CKEDoc& doc, CommandId id, ToolLock lock) {
    return {id,
            [&doc, lock] { doc.Engine().EnableToolLock(lock, !doc.Engine().IfToolLock(lock)); },
            {},
            [&doc, lock] { return doc.Engine().IfToolLock(lock); }};
}

/// A setting switched between 1 and 0; a value below 1 counts as off.
CommandRow SwitchCommand(CKEDoc& doc, CommandId id, int& setting, Hint hint) {
    return {id,
            [&doc, &setting, hint] {
                setting = setting > 0 ? 0 : 1;
                doc.UpdateAllViews(hint);
            },
            {},
            [&setting] { return setting == 1; }};
}

/// The tool wizard builds its tools from picked positions, with the crosshair.
void FindTools(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    engine.EnableToolWizard(true);
    engine.SetMode(WorkMode::ToolWizard);
    doc.SetDrawMode(DrawMode::None);
    engine.EditTool(ToolType::Crosshair);
    engine.ShowTool();
    doc.ShowToolPanel();
    doc.RefreshFeatureView(true);
    doc.UpdateAllViews(Hint::ToolChanged);
}

bool MayFindTools(const CKEDoc& doc) {
    const CEngine& engine = doc.Engine();
    return !doc.Settings().tool.hide && engine.GetMode() != WorkMode::Run &&
           !engine.IfToolWizard() && !doc.IsImageModeActive() && !engine.IfOffline() &&
           doc.Settings().system.page != Page::Image;
}

void ToggleCrosshair(CKEDoc& doc) {
    ToggleHiddenTools(doc);
    doc.MainFrame().ArrangeWindows();
}

/// With the tool wizard on, the wizard builds its tool from the picked positions; otherwise the
/// active tool learns from the image, and one that finds edges is tried at once.
void TeachActiveTool(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    if (engine.IfToolWizard()) {
        doc.RunToolWizard();
        engine.ClearToolWizard();
        engine.ShowTool();
        engine.EnableToolWizard(false);
    } else {
        engine.TeachTool();
        if (engine.GetToolID() < ToolType::CrossTarget)
            TestActiveTool(doc);
    }
    doc.ShowToolPanel();
}

/// A target is taught from the image alone; another tool only when it learns something.
bool MayTeachTool(const CKEDoc& doc) {
    const CEngine& engine = doc.Engine();
    if (doc.Settings().tool.hide || engine.IfOffline() || engine.GetMode() == WorkMode::Run)
        return false;
    // With the tool wizard on, Teach builds the tool from the wizard's positions.
    if (doc.IsImageModeActive() && !engine.IfToolWizard())
        return false;
    if (engine.GetToolID() > ToolType::Focus)
        return true;
    const TeachSwitches& teach = engine.GetToolTeach(TeachRow::Manual);
    return teach.threshold || teach.polarity || teach.position || teach.direction || teach.size;
}

void ToggleShowEdges(CKEDoc& doc) {
    doc.SetShowEdges(!doc.IsShowEdges());
    doc.UpdateAllViews(Hint::Overlay);
}

void SetUpToolParameters(CKEDoc& doc) {
    doc.MainFrame().SetToolSetupMode(true);
    doc.MainFrame().ArrangeWindows();
}

}  // namespace

std::optional<CommandId> ToolCommandOf(ToolType type) {
    if (type == ToolType::Focus)
        return CommandId::FocusTool;
    const auto* found = std::ranges::find(kToolCommands, type, &ToolCommand::type);
    if (found == kToolCommands.end())
        return std::nullopt;
    return found->id;
}

void AddToolCommands(CKEDoc& doc) {
    for (const ToolCommand& command : kToolCommands) {
        doc.AddCommands({{
            .id = command.id,
            .run = [&doc, command] { ActivateTool(doc, command); },
            .enabled = [&doc, type = command.type] { return MayActivate(doc, type); },
            .checked = [&doc, type = command.type] { return doc.Engine().IsToolA() == type; },
            .radio = true,
        }});
    }
    doc.AddCommands({
        {.id = CommandId::FocusTool,
         .run = [&doc] { ActivateFocusTool(doc); },
         .enabled = [&doc] { return MayActivate(doc, ToolType::Focus); },
         .checked = [&doc] { return doc.Engine().IsToolA() == ToolType::Focus; },
         .radio = true},
        {CommandId::Freeze, [&doc] { ToggleFreeze(doc); },
         [&doc] { return !doc.Engine().IfOffline() && doc.Settings().IsLiveSource(); },
         [&doc] { return IsFrozen(doc); }},
        {CommandId::TestTool, [&doc] { TestActiveTool(doc); }, [&doc] { return MayTestTool(doc); }},
        {CommandId::HideTool,
         [&doc] { ToggleHiddenTools(doc); },
         {},
         [&doc] { return doc.Settings().tool.hide; }},
        {CommandId::ResetTool, [&doc] { ResetActiveTool(doc); },
         [&doc] { return MayTestTool(doc); }},
        {CommandId::CopyTool, [&doc] { CopyStepTool(doc); },
         [&doc] { return MayCopyStepTool(doc); }},
        {CommandId::ShowAllTools, [&doc] { ToggleAllTools(doc); },
         [&doc] { return !doc.Engine().IfToolWizard(); }, [&doc] { return doc.IsShowAllTools(); }},
        {CommandId::FindTool, [&doc] { FindTools(doc); }, [&doc] { return MayFindTools(doc); }},
        {CommandId::ShowCrosshair,
         [&doc] { ToggleCrosshair(doc); },
         {},
         [&doc] { return !doc.Settings().tool.hide; }},
        {CommandId::SetupToolParameters, [&doc] { SetUpToolParameters(doc); }},
        {CommandId::TeachTool, [&doc] { TeachActiveTool(doc); },
         [&doc] { return MayTeachTool(doc); }},
        {CommandId::ShowEdges, [&doc] { ToggleShowEdges(doc); }, [&doc] { return IsFree(doc); },
         [&doc] { return doc.IsShowEdges(); }},
        ToolLockCommand(doc, CommandId::LockToolX, ToolLock::X),
        ToolLockCommand(doc, CommandId::LockToolY, ToolLock::Y),
        ToolMarkCommand(doc, CommandId::MeasureTemplate, 1),
        ToolMarkCommand(doc, CommandId::MeasureBox, 2),
        {CommandId::AddTemplateResult,
         [&doc] { doc.SendViewMessage(&ImageViewRole::OnAddTemplateResult); },
         [&doc] { return doc.Settings().vision.measureTemplate != 0; }},
        SwitchCommand(doc, CommandId::EdgeDetection, doc.Settings().tool.edgeDetection,
                      Hint::Overlay),
        SwitchCommand(doc, CommandId::QuickPick, doc.Settings().vision.measurePicker,
                      Hint::Overlay),
        SwitchCommand(doc, CommandId::ShowMeasurement, doc.Settings().display.drawMeasure,
                      Hint::Overlay),
    });
}

}  // namespace kep
