/*
 * Takes a document through its life: start-up, closing and destruction. OnNewDocument ties the
 * engine to the document and passes the settings on, loads what is kept between sessions, and only
 * then adds the commands and creates the views. OnCloseDocument saves that session data again, and
 * the destructor closes the views before the engine lets go of the document.
 */
#include "app/document/document.h"

#include <fmt/format.h>

#include <string_view>

#include "app/document/commands/document_commands.h"
#include "app/document/session_files.h"
#include "app/document/view_table.h"
#include "app/shell/system_settings.h"
#include "app/ui/language/phrase.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "engine/tools/finders/tool_types.h"
#include "platform/drawing/color.h"
#include "platform/log.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

// With resultFeatures off the answer is Measurements whatever resultMeasures says, so both
// switches off still lists measurements.
ResultScope ScopeOf(const ResultListSettings& list) {
    if (!list.resultFeatures)
        return ResultScope::Measurements;
    return list.resultMeasures ? ResultScope::Both : ResultScope::Features;
}

void ConnectResultDatabase(CKEDoc& doc) {
    // The callback captures nothing, so it does not depend on doc or on this function still
    // running.
    OpenResultDatabase(doc, [](DatabaseOutcome outcome) {
        if (outcome == DatabaseOutcome::NoConnection)
            ShowMessage(Tr(TextId::FailToOpenDatabase));
        else if (outcome == DatabaseOutcome::NoResultSet)
            ShowMessage(Tr(TextId::FailToOpenResultSet));
    });
}

}  // namespace

CKEDoc::~CKEDoc() {
    CloseViews();
    Engine().AssignDocument(nullptr);
}

void CKEDoc::OnNewDocument() {
    SetTitle(std::string{kUntitled});
    ConfigureEngine();
    SetUpMachine();
    InitViewports();

    OpenImageProcess(*this);
    if (Settings().general.enableDatabase)
        ConnectResultDatabase(*this);
    LoadAnnotations(*this);
    Engine().SetupTool();
    if (Settings().Machine().HasRunMatrix())
        OpenRunMatrix(*this);

    AddDocumentCommands(*this);
    CreateViews();
    // Sending the command, rather than just leaving the tool active, also brings up the focus
    // window on machines that need it. The commands must be registered by then.
    if (Engine().GetToolID() == ToolType::Focus)
        App().SendCommand(CommandId::FocusTool);
}

void CKEDoc::ConfigureEngine() {
    CEngine& engine = Engine();
    const CSystemSettings& settings = Settings();

    engine.AssignDocument(this);
    engine.ScaleImage(true);
    engine.SetDrawEdgeType(settings.vision.showEdgeType);
    engine.SetDrawEdgeColor(Color::FromStored(settings.vision.showEdgeColor));
    engine.EnableShowTool(!settings.tool.hide);
    engine.GetControl().resultScope = ScopeOf(settings.result);
    // Otherwise the engine's edition is left as it was.
    if (settings.KeepsPrograms())
        engine.SetType(Edition::Inspection);
}

void CKEDoc::CreateViews() {
    for (const PaneTemplate& pane : PaneTemplates(Settings())) {
        if (pane.pane == Pane::ToolPanel)
            SetToolPanelClass(pane.view);
        // A pane without a view in its template is skipped.
        if (pane.view)
            SetView(pane.pane, pane.view(*this));
    }
}

// Nobody asked for these saves, so a failure is logged rather than shown.
void CKEDoc::OnCloseDocument() {
    OfferToParkZ();
    // Takes the finished result of a save, so one failure is logged and the remaining saves still
    // run.
    const auto logFailure = [](bool saved, std::string_view what) {
        if (!saved)
            Log(fmt::format("On closing, {} could not be saved", what));
    };
    logFailure(SaveAnnotations(*this), "the annotation style");
    logFailure(SaveImageDatabase(*this), "the image database");
    // Same condition as for opening it in OnNewDocument, so a matrix that was not opened is not
    // written.
    if (Settings().Machine().HasRunMatrix())
        logFailure(SaveRunMatrix(*this), "the run matrix");
    logFailure(SaveImageProcess(*this), "the image processing chain");
}

}  // namespace kep
