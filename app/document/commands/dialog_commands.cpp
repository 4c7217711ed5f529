// Commands that open one dialog and act on its answer.
#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/rundialogs/buffer_dialogs.h"
#include "app/rundialogs/edge_points_dialog.h"
#include "app/stepdialogs/variable_dialogs.h"
#include "engine/core/handlers/feature.h"
#include "engine/engine.h"

namespace kep {
namespace {

constexpr StepKind kScanKind{38};

/// A scan that is set up and run at once, and does not enter the program.
void Scan(CFeature& handler) {
    CItem item;
    item.m_wKind = kScanKind;
    RUN_STRUCT position;
    if (handler.Setup(item))
        handler.Run(item, position);
}

template <class Browser>
void Browse(CEngine& engine) {
    Browser browser;
    browser.SetEngine(engine);
    browser.DoModal();
}

}  // namespace

void AddDialogCommands(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    doc.AddCommands({
        {CommandId::ScanSetup, [&engine] { Scan(*engine.GetFeature(kScanKind)); },
         [&engine] { return engine.GetFeature(kScanKind) != nullptr; }},
        // The dialog changes the variables as it goes, so the views hear of it however it closes.
        {CommandId::CreateVariable,
         [&doc] {
             RunCreateVariableDialog(doc.Engine());
             doc.UpdateAllViews(Hint::Overlay);
         },
         IsEngineIdle},
        {CommandId::ResultBuffers, [&engine] { Browse<CMeasureBufferDlg>(engine); },
         [&engine] { return engine.IfMeasBufferCreated(); }},
        {CommandId::PointBuffer, [&engine] { Browse<CBufferedPointsDlg>(engine); },
         [&engine] { return engine.IfPointBufferCreated(); }},
        {CommandId::EdgePoints, [&engine] { Browse<CEdgePointsDlg>(engine); }},
    });
}

}  // namespace kep
