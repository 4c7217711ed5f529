// The control strip's side of a run: what the RunStepper asks of the window.

#include <QPushButton>

#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/frames/machine/lights.h"
#include "app/frames/main_frame.h"
#include "app/shell/system_settings.h"
#include "app/ui/language/phrase.h"
#include "app/views/control_panel.h"
#include "devbase/motion/motion.h"
#include "engine/engine.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

/// Paused before a tool step, the picture and the tool panel show that step's tool, which the run
/// lays down itself once it goes on; paused on a step without a tool that stands on show, the
/// crosshair. A tool that the run has placed for a line that has run, as where a pattern was found,
/// stays where the run put it.
void ShowPausedStepTool(CEngine& engine) {
    const RunStatus status = engine.GetRunStatus();
    const bool paused = status == RunStatus::Stopped || status == RunStatus::Halted;
    if (engine.GetMode() != WorkMode::Run || !paused || engine.GetItemLine() != engine.GetRunLine())
        return;
    const CItem* item = engine.GetItem(engine.GetRunLine());
    if (!item)
        return;
    const bool hasTool = ToolOfStep(engine, *item) != 0;
    const LineProgress progress = engine.GetLineProgress();
    if ((progress == LineProgress::Ahead && hasTool) ||
        (progress == LineProgress::Shown && !hasTool))
        ShowCurrentStepTool(engine);
}

}  // namespace

RunOptions CFeatureView::Options() const {
    const CSystemSettings& settings = m_document.Settings();
    // The start-up flag, which is always set, keeps every run on this timer.
    return {.inspection = settings.typeCode == Edition::Inspection,
            .dwell = Milliseconds{static_cast<long>(settings.program.delay * 1000)},
            .allowRunThread = false,
            .clearAt = settings.program.clearAt,
            .enterGoes = settings.general.mode == OperationMode::Matrix};
}

void CFeatureView::SetTimer(std::optional<Milliseconds> period) {
    if (!period) {
        m_timer.stop();
        return;
    }
    m_timer.start(static_cast<int>(period->count()));
}

void CFeatureView::ShowControls(const RunControls& controls) {
    using enum RunControls::Group;
    switch (controls.group) {
    case None: HideButtons(); break;
    case Run:
        if (m_shown.size() != 5 || m_shown.back() != Button::Cancel)
            ShowGroup({Button::Go, Button::Pause, Button::Previous, Button::Next, Button::Cancel});
        Enable(Button::Cancel, true);
        Enable(Button::Go, controls.go);
        Enable(Button::Pause, controls.pause);
        Enable(Button::Previous, controls.previous);
        Enable(Button::Next, controls.next);
        break;
    case ManualMove: AwaitManualMove(); break;
    case Modify:
        Enable(Button::Previous, controls.previous);
        Enable(Button::Next, controls.next);
        break;
    }
    update();
}

void CFeatureView::UpdateViews(RunUpdate update, std::optional<LineChange> lines) {
    std::optional<CHint> hint;
    if (lines)
        hint = CHint{Hint::ActiveLineMoved, lines->from, lines->to};
    m_document.UpdateAllViews(static_cast<Hint>(update), hint, this);
    this->update();
}

void CFeatureView::Request(WindowRequest request) {
    CMainFrame& frame = m_document.MainFrame();
    switch (request) {
    case WindowRequest::RepaintStatus: update(); break;
    case WindowRequest::RepaintProgramList: m_document.InvalidateView(Pane::Program); break;
    case WindowRequest::ShowToolPanel:
        ShowPausedStepTool(m_document.Engine());
        m_document.ShowToolPanel();
        break;
    case WindowRequest::RefreshLights:
        frame.RefreshLightDialog();
        RefreshLightPane();
        break;
    case WindowRequest::SyncLens: frame.SyncLens(false); break;
    case WindowRequest::HoldToolRepaint: frame.EnableToolRepaint(false); break;
    case WindowRequest::ResumeToolRepaint: frame.EnableToolRepaint(true); break;
    case WindowRequest::SaveAxisPositions: frame.SaveAxisPositions(); break;
    case WindowRequest::ResumeModify: ShowModifyControls(); break;
    case WindowRequest::FinishRun:
        m_document.UpdateAllViews(Hint::Display);
        m_document.FinishRun();
        update();
        break;
    case WindowRequest::AlignStageMap:
        // Only a matrix that measured the map's nodes says anything of the map.
        if (m_document.IsMapMatrix())
            m_document.AlignStageMap();
        break;
    // Comparison images and titles with the run's counters are not kept here.
    case WindowRequest::RefreshCompareImage:
    case WindowRequest::RefreshTitles: break;
    }
}

bool CFeatureView::ConfirmCancel() {
    return !m_document.Settings().Machine().AsksBeforeCancellingRun() ||
           ShowMessage(Tr(TextId::AskStopProgram), Buttons::YesNo) == Answer::Yes;
}

}  // namespace kep
