// Starting a run: of the whole program, step by step, repeatedly, of one section or over the run
// matrix; and the break point, Cancel, Test Step and the run header around it. Each sets the
// engine's section and hands over to the document's run preparation.
#include <algorithm>
#include <memory>
#include <vector>

#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/document/hooks/app_engine.h"
#include "app/document/hooks/header_entry.h"
#include "app/rundialogs/matrix_pages.h"
#include "app/rundialogs/select_matrix_dialog.h"
#include "app/shell/system_settings.h"
#include "app/ui/dialogs/input_dialogs.h"
#include "app/ui/dialogs/pick_dialogs.h"
#include "devbase/motion/motion.h"
#include "engine/engine.h"
#include "platform/text/numbers.h"

namespace kep {
namespace {

// Registers the commands that start a run and those that surround it, each as an action, most with
// a condition that enables it. Starting actions, apart from the single-step one, first settle the
// engine's active section, then go through StartRun to the document's PrepareRun. The engine's
// mode, break line and section list are the state they share, and the conditions read it afresh at
// each call. Whole and step runs depend on WhyNotRun; repeated and section runs depend on the
// stricter IsFreeToRun.
constexpr int kBoardOperation = 1;

bool HasIdleProgram(const CEngine& engine) {
    return engine.GetMode() == WorkMode::Idle && engine.GetTotal() > 0;
}

bool MayRun(const CKEDoc& doc) {
    return !WhyNotRun(doc);
}

void RunWhole(CKEDoc& doc) {
    // Drops a section set earlier by SectionChoice, which would otherwise still be set when the
    // whole program is asked for.
    doc.Engine().SetActiveSection(kNoLine);
    StartRun(doc, RunType::Production);
}

void RunRepeat(CKEDoc& doc) {
    CInputDlg input{CommandId::RunRepeat, InputMode::Text, TextId::NumberOfRuns};
    // No runs (text that is no number counts as none) is nothing to start; a negative number
    // repeats until the operator stops it.
    const int runs = input.DoModal() ? ToInt(input.m_text) : 0;
    // A cancelled dialog also arrives here as 0, while 5 and -1 both go on to start a run.
    if (runs == 0) {
        doc.UpdateAllViews(Hint::Overlay);
        return;
    }
    doc.Engine().SetActiveSection(kNoLine);
    // The total is set only once the run has been accepted, so a refused start leaves the engine's
    // repeat total alone.
    if (StartRun(doc, RunType::Production))
        doc.Engine().SetRepeatTotal(runs);
    doc.UpdateAllViews(Hint::Overlay);
}

/// The Section steps, as the program list shows them.
std::vector<CBrowseToolDlg::Line> SectionLines(CEngine& engine) {
    std::vector<CBrowseToolDlg::Line> lines;
    for (int index = 0; index < engine.GetSectionArraySize(); ++index) {
        const int line = engine.GetSection(index);
        lines.push_back({line, engine.GetItemString(line)});
    }
    return lines;
}

/// The section that the operator ran last, kept while the program runs.
class SectionChoice {
public:
    // Searches for the sections anew each time, because the program may have changed since the
    // last choice. Without sections there is nothing to ask, and the run starts directly.
    void Run(CKEDoc& doc) {
        CEngine& engine = doc.Engine();
        engine.FindAllSections();
        if (engine.GetSectionArraySize() > 0) {
            std::vector<CBrowseToolDlg::Line> lines = SectionLines(engine);
            // Until a section has been run, or when that one has gone, the first is offered.
            const bool listed = std::ranges::any_of(
                lines,
                [this](const CBrowseToolDlg::Line& line) { return line.number == m_lastLine; });
            // With sections at 4 and 12 and 12 run last, 12 is offered; if that section has moved
            // to 13, 4 is. This must be worked out before the list is moved into the dialog.
            const int offered = listed ? m_lastLine : lines.front().number;
            CBrowseToolDlg browser{"Run Section", std::move(lines), offered};
            if (!browser.DoModal()) {
                // Cancelling discards the sections just found but keeps the remembered line for
                // next time.
                engine.ClearSectionArray();
                doc.UpdateAllViews(Hint::Overlay);
                return;
            }
            // Remembered before the start, so the choice survives even if the run is refused.
            m_lastLine = browser.ChosenLine();
            engine.SetActiveSection(m_lastLine);
            doc.UpdateAllViews(Hint::Overlay);
        }
        StartRun(doc, RunType::Production);
    }

private:
    int m_lastLine = kNoLine;
};

// Sets a break line or, given kNoLine, removes it; the program pane is redrawn either way.
void ShowBreakLine(CKEDoc& doc, int line) {
    doc.Engine().SetBreakLine(line);
    doc.InvalidateView(Pane::Program);
}

// Resets the edit line, break line and mode before telling the views, so that they redraw from the
// idle state.
void CancelInsert(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    engine.SetEditLine(kNoLine);
    engine.SetBreakLine(kNoLine);
    engine.SetMode(WorkMode::Idle);
    doc.UpdateAllViews(Hint::Everything);
    doc.InvalidateView(Pane::Program);
}

// A step can be tested while idle or in a stopped run, but not in an empty program or during the
// tool wizard.
bool MayTestStep(const CEngine& engine) {
    const bool paused =
        engine.GetMode() == WorkMode::Run && engine.GetRunStatus() == RunStatus::Stopped;
    return engine.GetTotal() > 0 && !engine.IfToolWizard() &&
           (engine.GetMode() == WorkMode::Idle || paused);
}

}  // namespace

// An empty result means idle. Any mode not named here, including one added later, is reported as
// teaching.
std::optional<TextId> WhyNotIdle(const CEngine& engine) {
    switch (engine.GetMode()) {
    case WorkMode::Idle: return std::nullopt;
    case WorkMode::Run:
    case WorkMode::ManualRun: return TextId::NotDoneWhileRunning;
    default: return TextId::NotDoneWhileTeaching;
    }
}

// Returns the first reason that applies, or nothing if a run may start. The order matters: the
// type-1 exit must stay after the busy and empty checks but before the image and offline ones.
std::optional<TextId> WhyNotRun(const CKEDoc& doc) {
    const CEngine& engine = doc.Engine();
    if (const std::optional<TextId> busy = WhyNotIdle(engine))
        return busy;
    if (engine.GetTotal() == 0)
        return TextId::NotRunWithoutSteps;
    // An inspection machine only visits places, and may do so without a machine behind it.
    if (doc.Settings().IsEditionCode1())
        return std::nullopt;
    if (doc.IsImageModeActive())
        return TextId::NotRunWhilePictureWorked;
    if (engine.IfOffline())
        return TextId::NotRunOffline;
    return std::nullopt;
}

// The engine may have no motion, hence the null check before StickOn after a refused start.
bool StartRun(CKEDoc& doc, RunType type) {
    if (doc.PrepareRun(type))
        return true;
    if (CMotion* motion = doc.Engine().Motion())
        motion->StickOn();
    return false;
}

// Unlike WhyNotRun this makes no exception for type-1 systems: offline, such a system may run its
// program once but not repeatedly.
bool IsFreeToRun(const CKEDoc& doc) {
    return HasIdleProgram(doc.Engine()) && !doc.IsImageModeActive() && !doc.Engine().IfOffline();
}

void AddRunCommands(CKEDoc& doc) {
    const CEngine& engine = doc.Engine();
    const auto mayRun = [&doc] { return MayRun(doc); };
    const auto freeToRun = [&doc] { return IsFreeToRun(doc); };
    const auto hasBreakLine = [&engine] { return engine.GetBreakLine() >= 0; };
    // The handler shares ownership, so the remembered section lasts as long as the command does.
    auto sections = std::make_shared<SectionChoice>();
    doc.AddCommands({
        {CommandId::Run, [&doc] { RunWhole(doc); }, mayRun},
        {CommandId::RunStep, [&doc] { StartRun(doc, RunType::Step); }, mayRun},
        {CommandId::RunRepeat, [&doc] { RunRepeat(doc); }, freeToRun},
        {CommandId::RunSection, [&doc, sections] { sections->Run(doc); }, freeToRun},
        {CommandId::SetupMatrix, [&doc] { SetUpMatrixCommand(doc); },
         [] { return IsEngineIdle(); }},
        {CommandId::SelectMatrix, [&doc] { SelectRunMatrix(doc); }, [] { return IsEngineIdle(); }},
        {CommandId::SetBreakPoint, [&doc] { ShowBreakLine(doc, doc.Engine().GetActiveLine()); },
         [&engine] { return HasIdleProgram(engine); }},
        {CommandId::ClearBreakPoint, [&doc] { ShowBreakLine(doc, kNoLine); },
         [&doc, hasBreakLine] {
             return doc.Engine().GetMode() == WorkMode::Idle && hasBreakLine() &&
                    doc.GetSelectedLines().empty();
         }},
        {CommandId::CancelTeach, [&doc] { CancelInsert(doc); },
         [&engine, hasBreakLine] {
             return engine.GetMode() == WorkMode::Insert || hasBreakLine();
         }},
        {CommandId::TestStep, [&doc] { doc.TestStep(); },
         [&engine] { return MayTestStep(engine); }},
        {CommandId::ProgramProperties,
         [&doc] {
             if (doc.Settings().general.operation != kBoardOperation)
                 App().AppEngine().SetHeader();
         },
         [] { return IsEngineIdle() && HasRunHeaderDialog(); }},
    });
}

}  // namespace kep
