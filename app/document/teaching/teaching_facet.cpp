#include "app/document/teaching/teaching_facet.h"

#include <QGuiApplication>
#include <utility>

#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/document/session_files.h"
#include "app/frames/main_frame.h"
#include "app/shell/system_settings.h"
#include "app/ui/language/phrase.h"
#include "devbase/motion/motion.h"
#include "devbase/zoom/zoom.h"
#include "engine/core/control.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/modes.h"
#include "engine/core/records/item.h"
#include "engine/core/records/item_array.h"
#include "engine/engine.h"
#include "engine/geometry/point.h"
#include "engine/tools/finders/tool_types.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

void HandJoystickBack() {
    if (CMotion* motion = App().Engine().Motion(); motion && !motion->IfStickOn())
        motion->StickOn();
}

/// The focus tool needs the axes that only the larger machines have.
bool RefusesFocusTool(const CEngine& engine, const CSystemSettings& settings) {
    return engine.GetToolID() == ToolType::Focus && !settings.Machine().FocusesUnattended();
}

bool IsIdleMode(WorkMode mode) {
    return mode == WorkMode::Idle || mode == WorkMode::Insert;
}

/// Whether the measurement being taught has all it needs, so that the small models finish it
/// without being asked.
bool HasEnoughPicks(const CEngine& engine) {
    const CFeature* taught = engine.GetTeachFeature();
    if (!taught)
        return false;
    const int picks = engine.GetNameArraySize();
    switch (taught->IsA()) {
    case StepKind::MeasureDistance:
    case StepKind::CalibrateX:
    case StepKind::CalibrateY: return picks == 2;
    case StepKind::MeasureCircle: return picks == 3;
    case StepKind::MeasureAngle:
    case StepKind::MeasureLinewidth: return picks == 4;
    default: return false;
    }
}

/// The step just made is current, and so its tool, where the window shows the program's steps. A
/// machine that keeps no program shows none to make current: the tool stays where the operator
/// left it.
void FollowStepMade(CKEDoc& doc) {
    if (doc.Settings().ShowsProgramSteps())
        FollowCurrentStep(doc);
}

}  // namespace

bool TeachingFacet::InsertStep(StepKind kind, int argument) {
    CKEDoc& doc = Doc();
    CEngine& engine = Engine();
    if (!Settings().CheckPassword(PasswordLevel::Programming))
        return false;
    // Taken before the step goes in.
    const int editLine = engine.GetEditLine();
    const CHint inserted =
        editLine >= 0 ? CHint{Hint::LineEdited, editLine, editLine + 1}
                      : CHint{Hint::LinesInserted, engine.GetItemLine(), engine.GetTotal()};
    if (engine.GetMode() == WorkMode::Teach && !engine.CanAddTeachItem())
        return true;
    switch (engine.Edit(kind, argument)) {
    case TeachResult::Refused: return false;
    case TeachResult::Accepted:
        doc.SetModifiedFlag();
        doc.UpdateAllViews(Hint::LinesInserted, inserted);
        break;
    case TeachResult::Continuing:
        doc.SetModifiedFlag();
        doc.UpdateAllViews(Hint::ProgramChanged);
        break;
    case TeachResult::Completed:
        m_teachStart.reset();
        doc.SetModifiedFlag();
        doc.SendViewMessage(&ControlStripRole::ShowIdleControls);
        doc.UpdateAllViews(Hint::ProgramChanged, inserted);
        FollowStepMade(doc);
        break;
    }
    HandJoystickBack();
    if (engine.GetMode() == WorkMode::Insert)
        engine.SetMode(WorkMode::Idle);
    // These models never ask to save the program.
    if (Settings().IsSmallModel() || Settings().IsModelSeries1())
        doc.SetModifiedFlag(false);
    return true;
}

void TeachingFacet::FinishOnceEnoughIsPicked() {
    if (!Settings().system.autoMeasure || !HasEnoughPicks(Engine()))
        return;
    FinishTeach();
    if (!m_pendingKind)
        Doc().SendViewMessage(&ControlStripRole::ShowIdleControls);
}

void TeachingFacet::TeachActiveFeature() {
    CKEDoc& doc = Doc();
    CEngine& engine = Engine();
    CSystemSettings& settings = Settings();
    if (!settings.CheckPassword(PasswordLevel::Programming))
        return;
    if (settings.general.mode == OperationMode::Production ||
        settings.general.mode == OperationMode::Matrix)
        return;
    const WorkMode mode = engine.GetMode();
    if (settings.typeCode == Edition::Inspection ||
        (engine.GetProbeMode() && settings.Machine().HasMotorisedStage())) {
        if (mode == WorkMode::Teach) {
            InsertStep(StepKind::MoveTo, 1);
            doc.UpdateAllViews(Hint::ToolTested);
            // A small model's press enters the position under the crosshair here, and its
            // measurement finishes as one entered from the tool does.
            if (settings.IsSmallModel())
                FinishOnceEnoughIsPicked();
        } else if (IsIdleMode(mode)) {
            if (!InsertStep(StepKind::MoveTo, 1))
                return;
            engine.ClearNameArray();
            doc.UpdateAllViews(Hint::ToolTested);
        }
        HandJoystickBack();
        return;
    }
    if (engine.IfToolWizard()) {
        if (RefusesFocusTool(engine, settings))
            return;
        engine.AddToolWizard();
        doc.UpdateAllViews(Hint::ToolWizardChanged);
    } else if (mode == WorkMode::Teach) {
        if (RefusesFocusTool(engine, settings))
            return;
        if (!engine.IfRightTool() && engine.GetMaskArraySize() > 0) {
            ShowMessage(Tr(TextId::SelectProperTool), Buttons::Ok, Severity::Warning);
            return;
        }
        InsertStep(StepKind::Tool, 1);
        doc.UpdateAllViews(Hint::ToolTested);
        if (settings.IsSmallModel()) {
            doc.SetModifiedFlag(false);
            FinishOnceEnoughIsPicked();
        }
    } else if (mode == WorkMode::Pick) {
        if (RefusesFocusTool(engine, settings))
            return;
        InsertStep(StepKind::Tool, 1);
        // The first tool of a wizard program becomes its zero point.
        if (engine.GetTotal() == 1) {
            if (CFeature* zero = engine.GetFeature(StepKind::Zero))
                zero->EndTeach(true);
            doc.UpdateAllViews(Hint::Display);
        }
    } else if (IsIdleMode(mode)) {
        if (!InsertStep(StepKind::Tool, 1)) {
            HandJoystickBack();
            return;
        }
        doc.SetModifiedFlag();
        engine.ClearNameArray();
        MakeAutomaticDatum();
        if (settings.system.graphAutoFit || engine.GetToolTotal() <= 2)
            FitPartGraphics();
    } else {
        return;
    }
    HandJoystickBack();
    if (settings.program.sound & 1)
        Desktop::Current().Beep();
}

/// On the small models the first tool becomes the zero point and the second turns the frame,
/// where the settings ask for it.
void TeachingFacet::MakeAutomaticDatum() {
    CKEDoc& doc = Doc();
    CEngine& engine = Engine();
    const ProgramSettings& program = Settings().program;
    const int last = engine.GetTotal() - 1;
    const CItem* lastItem = engine.GetItem(last);
    if (!lastItem)
        return;
    if (program.autoZero && engine.GetToolTotal() == 1) {
        engine.AddActiveToTeach(std::string{lastItem->m_strName});
        if (CFeature* zero = engine.GetFeature(StepKind::Zero))
            zero->EndTeach(false);
        doc.UpdateAllViews(Hint::Display);
    }
    if (program.autoAlign && engine.GetToolTotal() == 2) {
        const CItem* firstTool = nullptr;
        for (int line = 0; line < last && !firstTool; ++line) {
            const CItem* item = engine.GetItem(line);
            if (item && item->m_wKind == StepKind::Tool)
                firstTool = item;
        }
        if (!firstTool)
            return;
        CDPoint from;
        CDPoint to;
        from.GetPoint(*firstTool);
        to.GetPoint(*lastItem);
        // Two tools on one spot give no direction.
        if (from.Distance(to, ProjectionPlane::XY) < 0.01)
            return;
        engine.AddActiveToTeach(std::string{firstTool->m_strName});
        engine.AddActiveToTeach(std::string{lastItem->m_strName});
        if (CFeature* frame = engine.GetFeature(StepKind::Frame))
            frame->EndTeach(false);
        doc.UpdateAllViews(Hint::Display);
    }
}

/// Shows the whole part again in the main graphics view.
void TeachingFacet::FitPartGraphics() {
    CKEDoc& doc = Doc();
    VIEWPORT_STRUCT& viewport = doc.GetGraphViewport(0);
    viewport.scale = 1.0;
    viewport.offset[0] = 0;
    viewport.offset[1] = 0;
    doc.SetGraphZoomMode(GraphZoom::All);
    doc.SetZoomWindow(false);
    doc.InvalidateView(Pane::Graphics);
}

bool TeachingFacet::TeachStep(StepKind kind, int argument) {
    CKEDoc& doc = Doc();
    CEngine& engine = Engine();
    if (!Settings().CheckPassword(PasswordLevel::Programming))
        return false;
    if (engine.GetMode() == WorkMode::Pick) {
        const bool made = engine.DoMeasWizard(kind);
        if (made) {
            engine.ClearNameArray();
            doc.UpdateAllViews(Hint::Display);
        }
        return made;
    }
    engine.ClearNameArray();
    // Ctrl as it was held on the click or key that gave the command.
    if (QGuiApplication::keyboardModifiers() & Qt::ControlModifier)
        m_pendingKind = kind;
    if (engine.GetMode() == WorkMode::Teach) {
        m_pendingKind = kind;
        return true;
    }
    m_teachStart = TeachStart{.modified = doc.IsModified(), .extent = Extent()};
    engine.SetMode(WorkMode::Teach);
    if (Settings().Machine().ArrangesWindowsForTeach())
        MainFrame().ArrangeWindows();
    MainFrame().StartProbeWatch();
    doc.SendViewMessage(&ControlStripRole::ShowTeachControls);
    doc.ClearSelection();
    if (engine.Teach(kind, argument) == TeachResult::Completed) {
        // The kind needed nothing picked.
        m_teachStart.reset();
        doc.SetModifiedFlag();
        engine.SetMode(WorkMode::Idle);
        doc.SendViewMessage(&ControlStripRole::ShowIdleControls);
        const int line = engine.GetActiveLine();
        doc.UpdateAllViews(Hint::Everything, CHint{Hint::LinesInserted, line, line});
        FollowStepMade(doc);
    }
    HandJoystickBack();
    doc.UpdateAllViews(Hint::Everything);
    if (Settings().IsSmallModel() || Settings().IsModelSeries1()) {
        doc.SetModifiedFlag(false);
        doc.UpdateAllViews(Hint::Overlay);
    }
    return true;
}

bool TeachingFacet::FinishTeach() {
    CKEDoc& doc = Doc();
    CEngine& engine = Engine();
    bool made = false;
    if (engine.GetMode() == WorkMode::Teach) {
        made = engine.TeachDone();
        EndTeachOf(made);
        // Where no program runs, each measurement is the part's whole report: its results go
        // out as a run's would at its end, but for the printer, which prints when asked.
        if (made && !Settings().ShowsProgramSteps())
            engine.OutputMeasuredResults();
        // A refused step leaves the label of the one before it alone.
        if (made)
            AddResultLabel(doc);
        doc.SendViewMessage(&ControlStripRole::ShowIdleControls);
        // A step finished from the Feature menu is shown as one entered straight from a tool.
        if (made && (Settings().system.graphAutoFit || engine.GetToolTotal() <= 2))
            FitPartGraphics();
        const int line = engine.GetActiveLine();
        doc.UpdateAllViews(Hint::Everything, CHint{Hint::LinesInserted, line, line});
        engine.SetEditLine(-1);
        // The step made is current, and so its tool, as a step made current any other way.
        FollowStepMade(doc);
    }
    m_teachStart.reset();
    MainFrame().StopProbeWatch();
    SyncLensWithOptics();
    return made;
}

TeachingFacet::ProgramExtent TeachingFacet::Extent() const {
    const CEngine& engine = Engine();
    return {.steps = engine.GetTotal(),
            .internalItems = engine.GetTeachItems().GetCount(),
            .tools = engine.GetToolTotal()};
}

void TeachingFacet::EndTeachOf(bool madeStep) {
    const std::optional<TeachStart> start = std::exchange(m_teachStart, std::nullopt);
    if (!madeStep && start && !start->modified && Extent() == start->extent)
        Doc().SetModifiedFlag(false);
}

/// The lens that the optics are at now is the one the settings name.
void TeachingFacet::SyncLensWithOptics() {
    OpticsSettings& optics = Settings().optics;
    if (optics.curLens < 0 || optics.curLens >= 50)
        return;
    CEngine& engine = Engine();
    const CMotion* motion = engine.Motion();
    const CZoom* zoom = engine.Zoom();
    int lens = optics.curLens;
    if (motion && motion->IfZoomEnabled()) {
        lens = motion->GetZoomCurLens();
    } else if (zoom && zoom->GetType() == 0) {
        if (LensCalibration* entry = optics.CurrentLens()) {
            entry->pixelX = engine.GetControl().pixelX;
            entry->pixelY = engine.GetControl().pixelY;
        }
        return;
    } else if (zoom) {
        lens = zoom->GetCurLensIndex();
    }
    if (lens == optics.curLens)
        return;
    optics.curLens = lens;
    MainFrame().SyncLens(false);
}

void TeachingFacet::CancelTeach() {
    CKEDoc& doc = Doc();
    Engine().TeachCancel();
    Engine().SetEditLine(-1);
    doc.SendViewMessage(&ControlStripRole::ShowIdleControls);
    ClearPendingTeachKind();
    EndTeachOf(false);
    MainFrame().StopProbeWatch();
    // A step clicked for the teach was made current: it brings its tool, as after a Finish.
    FollowStepMade(doc);
    if (Settings().Machine().ArrangesWindowsAfterTeach())
        MainFrame().ArrangeWindows();
    if (Settings().IsSmallModel())
        doc.UpdateAllViews(Hint::Overlay);
}

bool TeachingFacet::RunToolWizard(std::optional<ToolType> type) {
    CKEDoc& doc = Doc();
    CEngine& engine = Engine();
    // Against the start of a teach that the wizard interrupts, or else the program as it is now.
    const ProgramExtent before = m_teachStart ? m_teachStart->extent : Extent();
    bool done = true;
    if (engine.IfToolWizardLargeCircle(type)) {
        // Out of view, a large circle is found by edge tools, where the machine can move to them.
        if (!Settings().Machine().AsksForEdgeToolCircle())
            ShowMessage(Tr(TextId::FeatureOutOfView));
        else if (ShowMessage(Tr(TextId::AskCreateByEdgeTools), Buttons::YesNo,
                             Severity::Question) == Answer::Yes)
            done = engine.DoToolWizardLargeCircle();
    } else {
        done = engine.DoToolWizard(type);
    }
    // A teach that the wizard interrupts is over; steps that the wizard made are unsaved work.
    const bool changed = Extent() != before;
    EndTeachOf(changed);
    if (changed)
        doc.MarkProgramChanged();
    engine.ClearToolWizard();
    doc.SetDrawMode(DrawMode::None);
    engine.SetMode(WorkMode::Idle);
    engine.ShowTool();
    engine.EnableToolWizard(false);
    doc.RefreshFeatureView(false);
    doc.ShowToolPanel();
    if (!done)
        ShowMessage(Tr(TextId::FailToRunToolWizard));
    return done;
}

void TeachingFacet::RemoveLastTeachPoint() {
    if (Engine().TeachRemoveLast())
        Doc().UpdateAllViews(Hint::Everything, CHint{Hint::TeachPointRemoved, -1, -1});
}

void TeachingFacet::AddStepToTeach(int line) {
    CEngine& engine = Engine();
    if (!engine.CanAddTeachItem())
        return;
    const CItem* item = engine.GetItem(line < 0 ? engine.GetItemLine() : line);
    if (!item)
        return;
    if (engine.AddActiveToTeach(std::string{item->m_strName}))
        Doc().UpdateAllViews(Hint::Everything);
}

}  // namespace kep
