/*
 * Readies the engine and the windows for a run, puts them back afterwards, and tests single steps.
 * PrepareRun collects what the operator must enter, initialises the engine and tells the control
 * strip through OnRunStart; FinishRun follows once the strip has ended the run, restores the
 * screen and sends the results on. The two share m_runStart, from which the elapsed time is worked
 * out. TestStep goes through neither: it calls the engine's Run directly and leaves the start time
 * and the board files alone.
 */
#include "app/document/running/run_frame_facet.h"

#include <fmt/printf.h>

#include <chrono>

#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/document/hooks/app_engine.h"
#include "app/document/report_template.h"
#include "app/frames/cameras.h"
#include "app/frames/machine/lights.h"
#include "app/frames/main_frame.h"
#include "app/shell/system_settings.h"
#include "app/ui/language/phrase.h"
#include "devbase/motion/motion.h"
#include "devbase/util/text_helpers.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/program/step.h"
#include "engine/core/records/format.h"
#include "engine/core/run_struct.h"
#include "engine/output/channels/data_files.h"
#include "engine/output/link_settings.h"
#include "engine/output/statistics/history.h"
#include "engine/steps/flow/while_step.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

constexpr int kBoardOperation = 1;

void HandJoystickBack(CEngine& engine) {
    if (CMotion* motion = engine.Motion())
        motion->StickOn();
}

void ShowLivePicture(CEngine& engine) {
    if (CVision* camera = engine.Vision(); camera && camera->IsSingleSnap())
        camera->StopSingleSnap();
}

/// A counted loop may have its passes confirmed before every run.
void SetUpCountedLoops(CEngine& engine) {
    CFeature* loops = engine.GetFeature(StepKind::While);
    if (!loops)
        return;
    for (const int line : LinesFrom(engine, 0)) {
        CItem& item = *engine.GetItem(line);
        // Only a counted loop marked to change at run asks; the others run as they were set.
        const WhileStep loop{item};
        if (item.m_wKind == StepKind::While && !loop.IsConditional() && loop.AsksAtRun())
            loops->Setup(item);
    }
}

// The duration is converted to floating-point seconds, so the fraction survives: 12345 ms is shown
// as 12.3.
std::string RunTimeText(Milliseconds elapsed) {
    const double seconds = std::chrono::duration<double>(elapsed).count();
    return fmt::sprintf("%s %.1f %s", Tr(TextId::TotalRunTimeIs), seconds, Tr(Id::Seconds));
}

}  // namespace

bool RunFrameFacet::PrepareRun(RunType type) {
    CEngine& engine = Engine();
    // AskRunHeader reads the run type back from the engine, so it has to be set before that call.
    engine.SetRunType(type);
    ShowLivePicture(engine);
    MainFrame().EnableToolRepaint(false);
    engine.ClearTool();
    engine.EnableShowTool(true);

    AskRunHeader();
    engine.SetFileName(Doc().GetPathName().string());
    if (Settings().Machine().KeepsRunHistory())
        engine.GetHistory().AddHistory(Doc().GetPathName().string());
    SetUpCountedLoops(engine);

    // A refusal returns before the start time is taken and before the control strip hears of a
    // run.
    if (!engine.InitRun()) {
        HandJoystickBack(engine);
        return false;
    }
    const int itemLine = engine.GetItemLine();
    const int runLine = type == RunType::Step ? itemLine : std::max(m_runStartLine, 0);
    engine.SetRunLine(runLine);
    Doc().UpdateAllViews(Hint::Overlay, CHint{Hint::ActiveLineMoved, itemLine, runLine});
    // The clock starts after the header and loop questions, so the time the operator takes to
    // answer is not counted.
    m_runStart = Now();
    if (const CVision* camera = engine.Vision(); camera && !StreamsPicture(*camera))
        MainFrame().ArrangeWindows();
    Doc().SendViewMessage(&ControlStripRole::OnRunStart);
    return true;
}

// An output is consulted only while it is on, and one that needs the operator's entries is enough
// to ask. A step run skips the question even when showHeader is set.
void RunFrameFacet::AskRunHeader() {
    CEngine& engine = Engine();
    const CONTROL_STRUCT& control = engine.GetControl();
    bool asks = control.showHeader;
    if (control.outputPrint != 0)
        asks = asks || engine.IfHeaderUserInfo(FormatTarget::Print);
    if (IsDataFileOn(control))
        asks = asks || engine.IfHeaderUserInfo(FormatTarget::File);
    if (engine.IfDDEConnected(Conversation::Sheet))
        asks = asks || engine.IfHeaderUserInfo(FormatTarget::Dde);
    if (asks && engine.GetRunType() != RunType::Step)
        App().AppEngine().SetHeader();
}

void RunFrameFacet::FinishRun() {
    CEngine& engine = Engine();
    ShowLivePicture(engine);
    MainFrame().EnableToolRepaint(true);
    engine.EnableShowTool(true);
    // The picture and the tool panel show the tool of the step that the run leaves current, which
    // is not always the tool that ran last.
    ShowCurrentStepTool(engine);
    Doc().ShowToolPanel();
    if (engine.GetControl().outputReport != 0)
        FillReportMeasures(Doc());

    const std::string runTime = RunTimeText(Since(m_runStart));
    // Statistics take precedence: after repeated runs that left data, the run time is not shown
    // even if showRunTime is set.
    if (engine.GetRepeatTotal() > 1 && engine.GetStatSize() > 0)
        App().SendCommand(CommandId::ShowStatistics);
    else if (Settings().program.showRunTime)
        ShowMessage(runTime);
    Doc().UpdateAllViews(Hint::Overlay);
    Doc().UpdateAllViews(Hint::ToolTested);

    // This comes last because WriteBoardResults sends the import command for the next board, and
    // the views should first be updated for this one.
    if (Settings().general.operation == kBoardOperation && m_boardFile.size() > 1)
        WriteBoardResults();
}

// Does nothing unless the engine is idle and the program has a current step.
void RunFrameFacet::TestStep() {
    CAppEngine& engine = App().AppEngine();
    if (engine.GetMode() != WorkMode::Idle || engine.GetTotal() == 0)
        return;
    const int line = engine.GetItemLine();
    const CItem* item = engine.GetItem(line);
    if (!item)
        return;
    RUN_STRUCT position{.m_bMove = true,
                        .m_bProcess = true,
                        .m_nLine = line,
                        .m_nSubIndex = RUN_STRUCT::kWholeLine};
    // A calibration measures what it refers to first.
    if (item->m_wKind == StepKind::CalibrateX || item->m_wKind == StepKind::CalibrateY) {
        for (const std::string& name : item->m_arrName) {
            if (is_internal_item(name))
                continue;
            position.m_nLine = engine.FindItem(name);
            engine.Run(position);
        }
    }
    // The loop above may have left a referenced step's line here, so the tested step's own line is
    // put back.
    position.m_nLine = line;
    engine.SetPauseType(PauseType::None);
    engine.Run(position);

    Doc().ShowToolPanel();
    MainFrame().SyncLens(false);
    MainFrame().RefreshLightDialog();
    RefreshLightPane();
    if (item->m_wKind == StepKind::Camera) {
        MainFrame().ArrangeWindows();
        Doc().UpdateAllViews(Hint::Display);
    } else {
        Doc().UpdateAllViews(Hint::StepTested);
    }
    HandJoystickBack(engine);
}

}  // namespace kep
