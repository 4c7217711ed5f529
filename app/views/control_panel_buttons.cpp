// What the control strip's buttons do while a step is taught, modified or duplicated, and while a
// wizard collects. The run's own buttons go to the RunStepper.

#include <QPushButton>
#include <algorithm>
#include <array>

#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/document/reports.h"
#include "app/frames/main_frame.h"
#include "app/shell/system_settings.h"
#include "app/stepdialogs/move_to_dialog.h"
#include "app/ui/desktop/application.h"
#include "app/ui/language/phrase.h"
#include "app/views/control_panel.h"

#include "app/setup/color_dialog.h"
#include "app/ui/commands/command_router.h"
#include "devbase/motion/motion.h"
#include "devbase/util/constants.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/program/step.h"
#include "engine/core/records/item.h"
#include "engine/core/records/result.h"
#include "engine/core/step_kind.h"
#include "engine/engine.h"
#include "engine/tools/finders/tool_types.h"
#include "platform/text/numbers.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

/// The joystick goes back to the operator at the end of every teach, test and modify.
void HandJoystickBack(CEngine& engine) {
    // With no motion object there is no stick to hand back; the test sits here so that the callers
    // need not make it.
    if (CMotion* motion = engine.Motion())
        motion->StickOn();
}

}  // namespace

// Ties command ids to the strip's handlers. The predicates capture this and read the engine's mode
// each time they are called, so a row follows a change of mode without being added again.
void CFeatureView::AddCommandRows() {
    const auto inRun = [this] {
        const WorkMode mode = m_document.Engine().GetMode();
        return mode == WorkMode::Run || mode == WorkMode::ManualRun;
    };
    const auto teaching = [this] { return m_document.Engine().GetMode() == WorkMode::Teach; };
    // Run counts as modifying because OnTest and OnModify each have a branch of their own for a
    // step met during a run.
    const auto modifying = [this] {
        const WorkMode mode = m_document.Engine().GetMode();
        return mode == WorkMode::Modify || mode == WorkMode::Run;
    };
    AddCommands({
        // The pop-up menus of the measure view and the program list reach the strip by these.
        {.id = CommandId::PanelCancel, .run = [this] { OnCancel(); }, .whileWaiting = true},
        {.id = CommandId::PanelFinish, .run = [this] { OnDone(); }},
        {.id = CommandId::PanelRemove, .run = [this] { OnRemove(); }, .enabled = teaching},
        {.id = CommandId::PanelContinue, .run = [this] { OnGo(); }},
        {.id = CommandId::PanelTest, .run = [this] { OnTest(); }, .enabled = modifying},
        {.id = CommandId::PanelModify, .run = [this] { OnModify(); }, .enabled = modifying},
        {CommandId::PanelReset, [this] { m_document.Engine().ResetTool(); }},
        // Out of a run, Enter gives the tool's hits to the feature, as Tool > Tool does.
        {CommandId::KeyEnter,
         [this, inRun] {
             if (inRun())
                 return m_stepper.OnEnterKey();
             // Execute stands first in the condition, so the tool is entered on the small model
             // too; only the update of the views is left out there.
             if (Application::Instance().Commands().Execute(CommandId::EnterTool) &&
                 !m_document.Settings().IsSmallModel())
                 m_document.UpdateAllViews(Hint::ToolTested);
         }},
        {CommandId::KeySpace, [this] { m_stepper.OnSpaceKey(); }, inRun},
        {CommandId::FeatureColor, [this] { OnColors(); }},
    });
}

// The dialog works on copies of the two colours, so leaving it without accepting keeps the display
// settings as they were.
void CFeatureView::OnColors() {
    DisplaySettings& display = m_document.Settings().display;
    CColorDlg dialog;
    dialog.m_colors[0] = display.featureBkColor;
    dialog.m_colors[1] = display.featureTextColor;
    dialog.m_names[0] = Tr(TextId::Background);
    dialog.m_names[1] = Tr(TextId::Text);
    if (!dialog.DoModal())
        return;
    display.featureBkColor = dialog.m_colors[0];
    display.featureTextColor = dialog.m_colors[1];
    update();
}

// Teaching

void CFeatureView::OnAdd() {
    CEngine& engine = m_document.Engine();
    // A running wizard takes the tool for itself, whatever lines are selected; the teach below is
    // not reached.
    if (engine.IfToolWizard()) {
        engine.AddToolWizard();
        engine.ShowTool();
        return RefreshButtons();
    }
    const std::vector<int> lines = m_document.GetSelectedLines();
    if (lines.empty())
        engine.AddActiveToTeach();
    for (const int line : lines) {
        if (const CItem* item = engine.GetItem(line))
            engine.AddActiveToTeach(item->m_strName);
    }
}

void CFeatureView::OnRemove() {
    CEngine& engine = m_document.Engine();
    // Either sign of the wizard is enough: its own mode, or its flag while another mode, such as a
    // teach, is in force.
    if (engine.GetMode() == WorkMode::ToolWizard || engine.IfToolWizard()) {
        engine.RemoveToolWizard();
        engine.ShowTool();
        return RefreshButtons();
    }
    m_document.RemoveLastTeachPoint();
    update();
    if (m_document.Settings().IsSmallModel())
        m_document.UpdateAllViews(Hint::Overlay);
}

// In a teach this finishes the step and begins the next, in a run it lets the stepper go on, and
// in other modes it does nothing. The void() gives both arms of the conditional the same type, so
// that it can be returned.
void CFeatureView::OnGo() {
    CEngine& engine = m_document.Engine();
    if (engine.GetMode() != WorkMode::Teach)
        return engine.GetMode() == WorkMode::Run ? m_stepper.Go() : void();
    OnContinue();
}

/// Moves the stage to a typed position, and teaches it as a point when the operator asks.
void CFeatureView::OnPos() {
    CEngine& engine = m_document.Engine();
    CMotion* motion = engine.Motion();
    if (!motion)
        return;
    CMoveToDlg dialog{MoveToMode::Position};
    dialog.SetEngine(engine);
    dialog.m_frame = engine.GetActiveFrameNumber();
    dialog.m_x = dialog.m_y = dialog.m_a = "0";
    dialog.m_addPoint = m_addPoint;
    if (!dialog.DoModal())
        return;
    // Typed lengths are in the operator's unit and the stage wants them without the factor: with a
    // unitFactor of 25.4, a typed 50.8 becomes 2. The angle is typed in degrees and passed in
    // radians, so 180 becomes about 3.1416.
    const double unit = engine.GetControl().unitFactor;
    const std::array target{ToDouble(dialog.m_x) / unit, ToDouble(dialog.m_y) / unit,
                            ToDouble(dialog.m_z) / unit, ToDouble(dialog.m_a) / kDegreesPerRadian};
    motion->SetAbsPos(target);
    // The answer is kept for the next time the dialog opens, which starts from it; a dialog given
    // up leaves the earlier answer standing.
    m_addPoint = dialog.m_addPoint;
    if (m_addPoint)
        m_document.TeachActiveFeature();
}

/// Finishes the step, and teaches another of the same kind.
void CFeatureView::OnContinue() {
    CEngine& engine = m_document.Engine();
    engine.SetFeatureString({}, FeatureString::Title);
    // The document counts as changed only if FinishTeach reports success.
    if (m_document.FinishTeach())
        m_document.SetModifiedFlag();
    HandJoystickBack(engine);
    UpdateOtherViews(Hint::Overlay);
    // The kind is asked for after the step has been finished, so this relies on the engine still
    // holding the teach feature then. With none, no further step is begun.
    if (const CFeature* kind = engine.GetTeachFeature())
        m_document.TeachStep(kind->IsA());
    const CSystemSettings& settings = m_document.Settings();
    // This has to come last: it takes back the flag that finishing the step may have set above, so
    // these models do not keep the document marked as changed.
    if (settings.IsSmallModel() || settings.IsModelSeries1())
        m_document.SetModifiedFlag(false);
}

// Ends whatever is under way according to the mode, keeping the result, and then does the closing
// work common to all modes. OnCancel is the counterpart that gives the work up.
void CFeatureView::OnDone() {
    CEngine& engine = m_document.Engine();
    engine.SetFeatureString({}, FeatureString::Picks);
    WorkMode mode = engine.GetMode();
    // The ball tool is closed first and then handled as a teach. The switch goes by this local
    // copy, so it takes the Teach case whatever mode the engine reports by then.
    if (mode == WorkMode::BallTool) {
        EndBallTool();
        mode = WorkMode::Teach;
    }
    switch (mode) {
    case WorkMode::Teach:
        // While a wizard is on, the button completes the wizard and not the step: FinishTeach is
        // left for a later press.
        if (engine.IfToolWizard()) {
            m_document.RunToolWizard();
            RefreshButtons();
            break;
        }
        if (m_document.FinishTeach())
            m_document.SetModifiedFlag();
        ShowIdleControls();
        // This must follow ShowIdleControls, because it may put the ball tool's controls in place
        // of the idle ones.
        ResumeBallTool();
        break;
    case WorkMode::Modify:
        engine.SetMode(WorkMode::Idle);
        EndModify(true);
        m_document.SetModifiedFlag();
        break;
    case WorkMode::Duplicate:
        engine.SetMode(WorkMode::Idle);
        EndDuplicate();
        m_document.SetModifiedFlag();
        break;
    case WorkMode::ToolWizard:
        m_document.RunToolWizard();
        ResetToIdle();
        break;
    default: break;
    }
    CommonEnd();
}

/// A teach that began from the ball tool's area returns to the ball tool.
void CFeatureView::ResumeBallTool() {
    // Unless the control block names the ball tool as the mode to resume, nothing happens, so both
    // OnDone and OnCancel can call this after a teach without asking first.
    CEngine& engine = m_document.Engine();
    if (engine.GetControl().resumeMode != WorkMode::BallTool)
        return;
    engine.EditTool(ToolType::SingleBall);
    engine.SetMode(WorkMode::BallTool);
    ShowBallToolControls();
}

// Closes OnDone in every mode and OnCancel in a run. On the two models named below the modified
// flag is cleared after OnDone has set it, so the order of the two decides the outcome.
void CFeatureView::CommonEnd() {
    HandJoystickBack(m_document.Engine());
    UpdateOtherViews(Hint::Overlay);
    const CSystemSettings& settings = m_document.Settings();
    if (settings.IsSmallModel() || settings.IsModelSeries1())
        m_document.SetModifiedFlag(false);
    if (settings.Machine().ArrangesWindowsAfterTeach())
        m_document.MainFrame().ArrangeWindows();
    update();
}

namespace {

// The values are compared exactly, without a tolerance, and lists of different length count as
// different: {1.0, 2.0} does not match {1.0}.
bool SameValues(const CItem& one, const CItem& other) {
    return std::ranges::equal(
        one.m_arrResult, other.m_arrResult,
        [](const CResult& a, const CResult& b) { return a.m_dActual == b.m_dActual; });
}

/// A measurement whose value a modify changed is listed with its new value, as after its set-up,
/// so that the result list does not go on showing the value of the step as it was. The working
/// item holds the step as it was when the modify began.
void ListModifiedResult(CEngine& engine) {
    CItem* item = engine.GetModifyItem();
    CFeature* feature = item ? engine.GetFeature(item->m_wKind) : nullptr;
    // The order of the tests matters: a feature is found only when there is an item, so by the
    // time SameValues looks at the item it cannot be null.
    if (!feature || feature->IsKind() != StepCategory::Measurement ||
        SameValues(*item, engine.GetWorkingItem()))
        return;
    if (engine.GetControl().outputAtSetup && engine.GetMode() == WorkMode::Idle)
        feature->ShowResult(*item);
}

// Copies the numbers out, so that they can still be compared after the item itself has been given
// new results.
std::vector<double> ActualsOf(const CItem& item) {
    std::vector<double> actuals;
    for (const CResult& result : item.m_arrResult)
        actuals.push_back(result.m_dActual);
    return actuals;
}

/// The measurements that a kept modify changed are listed again with their new values, as the
/// modified measurement itself is.
void ListChangedMeasurements(CEngine& engine, const std::map<int, std::vector<double>>& before) {
    if (!engine.GetControl().outputAtSetup || engine.GetMode() != WorkMode::Idle)
        return;
    for (const auto& [line, actuals] : before) {
        // The line is looked up afresh, since only the old numbers were kept; one that no longer
        // holds a valid measurement is passed over.
        const auto step = StepAt(engine, line);
        if (step && step->Is(StepCategory::Measurement) && step->item.IsValid() &&
            ActualsOf(step->item) != actuals)
            step->handler.ShowResult(step->item);
    }
}

}  // namespace

// Takes down the values of the measurements below a line, for ListChangedMeasurements to compare
// with later. The line itself is left out, as ListModifiedResult deals with the modified step.
std::map<int, std::vector<double>> CFeatureView::MeasuredAfter(const CEngine& engine, int line) {
    std::map<int, std::vector<double>> measured;
    for (const int later : LinesFrom(engine, line + 1)) {
        if (const auto step = StepAt(engine, later); step && step->Is(StepCategory::Measurement))
            measured.emplace(later, ActualsOf(step->item));
    }
    return measured;
}

void CFeatureView::EndModify(bool keep) {
    CEngine& engine = m_document.Engine();
    // The line is noted before anything is ended, because the update of the measurements and the
    // hint to the views must both name the step that was modified.
    const int line = engine.GetActiveLine();
    // Only a modify that is given up is reported to the engine here; a kept one goes straight on
    // to the steps below.
    if (!keep)
        engine.EndModify(false);
    // The mode must be Idle before the listing below, as both list functions do nothing in any
    // other mode.
    engine.SetMode(WorkMode::Idle);
    HideButtons();
    HandJoystickBack(engine);
    // The measurements are updated before they are listed: the listing compares the present values
    // with the earlier ones, and would find no change that this call has yet to make.
    if (m_updatesMeasurement)
        engine.UpdateMeas(line);
    if (keep) {
        ListModifiedResult(engine);
        ListChangedMeasurements(engine, m_measuredBeforeModify);
    }
    // The values belong to this one modify, so they are dropped whether it was kept or not.
    m_measuredBeforeModify.clear();
    m_document.UpdateAllViews(Hint::Everything, CHint{Hint::LineModified, line, line});
    // The step kept may take its tool from another source now.
    if (keep)
        FollowCurrentStep(m_document);
}

// Cancel

/// The tool wizard is given up whatever the mode.
void CFeatureView::CancelWizard() {
    // Besides clearing the wizard, this ends the teach it interrupted and resets the draw mode. It
    // leaves the engine Idle, so a caller that needs the former mode must have read it before.
    CEngine& engine = m_document.Engine();
    engine.ClearToolWizard();
    engine.ShowTool();
    engine.EnableToolWizard(false);
    m_document.EndTeachInterruptedByWizard();
    m_document.SetDrawMode(DrawMode{});
    engine.SetMode(WorkMode::Idle);
}

void CFeatureView::OnCancel() {
    CEngine& engine = m_document.Engine();
    // The mode is read once, at the start: the branch for a manual move sets the engine to Idle,
    // and the switch below must still see what is being cancelled.
    const WorkMode mode = engine.GetMode();
    if (mode == WorkMode::Run || mode == WorkMode::ManualRun) {
        // The stepper asks before it stops anything, and ends the run itself.
        m_stepper.Cancel();
        CommonEnd();
        return;
    }
    engine.EnableShowToolDots(true);
    engine.ClearSelection();
    engine.SetFeatureString({}, FeatureString::Picks);
    if (engine.IfWaitManualMove()) {
        engine.EnableWaitManualMove(false);
        HideButtons();
        engine.SetMode(WorkMode::Idle);
        m_document.UpdateAllViews(Hint::Display);
    }
    engine.SetPauseType(PauseType::None);
    engine.AbortTask();
    // A wizard opened inside another mode is given up here and the switch is skipped. A wizard in
    // its own mode goes to its case below, which also resets the strip and takes up the current
    // step's tool again.
    if (engine.IfToolWizard() && mode != WorkMode::ToolWizard) {
        CancelWizard();
        RefreshButtons();
        HandJoystickBack(engine);
        m_document.InvalidateView(Pane::Program);
        m_document.InvalidateView(Pane::Measure);
        return;
    }
    switch (mode) {
    case WorkMode::Teach:
    case WorkMode::ManualRun:
        // Idle is set first and ResumeBallTool comes last, since it may set the mode to BallTool,
        // which a later change to Idle would undo.
        engine.SetMode(WorkMode::Idle);
        m_document.ClearPendingTeachKind();
        m_document.CancelTeach();
        ResumeBallTool();
        break;
    case WorkMode::Modify:
        EndModify(false);
        m_document.UpdateAllViews(Hint::Display);
        break;
    case WorkMode::ToolWizard:
        CancelWizard();
        ResetToIdle();
        // The crosshair was only lent for the picks: the current step's tool is taken up again.
        FollowCurrentStep(m_document);
        m_document.UpdateAllViews(Hint::Display);
        break;
    case WorkMode::Pick:
        EndPick();
        m_document.CancelTeach();
        m_document.UpdateAllViews(Hint::Display);
        break;
    default: break;
    }
    // This ending resembles CommonEnd but does not touch the modified flag.
    HandJoystickBack(engine);
    m_document.InvalidateView(Pane::Program);
    m_document.InvalidateView(Pane::Measure);
    if (m_document.Settings().Machine().ArrangesWindowsAfterTeach())
        m_document.MainFrame().ArrangeWindows();
    update();
}

// Modifying and testing

void CFeatureView::OnTest() {
    CEngine& engine = m_document.Engine();
    // In a run the test runs the active line through the engine, with only the line number filled
    // in; otherwise it processes the current tool where it stands.
    if (engine.GetMode() == WorkMode::Run) {
        RUN_STRUCT position;
        position.m_nLine = engine.GetActiveLine();
        engine.Run(position);
    } else {
        engine.ProcessTool();
    }
    HandJoystickBack(engine);
    update();
    m_document.UpdateAllViews(Hint::ToolTested);
}

void CFeatureView::OnModify() {
    CEngine& engine = m_document.Engine();
    // During a run only a tool step can be modified; on a step of another category the button does
    // no more than refresh the views and hand back the joystick. The engine gets true when coming
    // from a run, false when a modify is already under way.
    const StepCategory category = engine.IsKindofFeature(engine.GetActiveLine());
    if (engine.GetMode() == WorkMode::Run && category == StepCategory::Tool) {
        engine.Modify(true);
    } else if (engine.GetMode() == WorkMode::Modify) {
        engine.Modify(false);
    }
    update();
    UpdateOtherViews(Hint::Overlay);
    HandJoystickBack(engine);
}

// Duplicating and the measuring wizard

void CFeatureView::OnDuplicate() {
    m_document.Engine().DuplicateSingle(DuplicateNaming::ByName);
    m_document.UpdateAllViews(Hint::Display);
}

void CFeatureView::OnMeasure() {
    CEngine& engine = m_document.Engine();
    // The names are cleared only when the wizard reports success, while the views are refreshed
    // either way.
    if (engine.DoMeasWizard(StepKind::None))
        engine.ClearNameArray();
    m_document.UpdateAllViews(Hint::Display);
}

// The panel mode

void CFeatureView::OnOperation(Operation operation) {
    // Run, Review and Change are sent as application commands, whereas the two reports are made
    // directly from the document. Count is listed only to complete the switch and does nothing.
    switch (operation) {
    case Operation::Run: App().SendCommand(CommandId::RunMatrix); break;
    case Operation::Review: App().SendCommand(CommandId::Review); break;
    case Operation::Change: App().SendCommand(CommandId::SetupMatrix); break;
    case Operation::Summary: MakeSummaryReport(m_document, SummaryReport::Summary); break;
    case Operation::Slides: MakeSummaryReport(m_document, SummaryReport::Slides); break;
    case Operation::Count: break;
    }
}

}  // namespace kep
