/*
 * Gathers the document's commands by passing it to the Add function of each topic, and supplies
 * the enabling rules that those topics share. The rules only read state, so they can be asked at
 * any time.
 */
#include "app/document/commands/document_commands.h"

#include "app/document/document.h"
#include "app/shell/main_app.h"
#include "engine/engine.h"

namespace kep {

bool IsEngineIdle() {
    // Asks the application's engine rather than a document's, so the function needs no argument
    // and can itself serve as a command's condition.
    return App().Engine().GetMode() == WorkMode::Idle;
}

bool IsFree(const CKEDoc& doc) {
    return IsEngineIdle() && !doc.IsImageModeActive() && !doc.Engine().IfOffline();
}

bool IsIdleWithPlainImage(const CKEDoc& doc) {
    // Unlike IsFree, this doesn't look at whether the engine is off line.
    return IsEngineIdle() && doc.GetImageMode() == ImageMode::None;
}

// A topic's commands reach the document through its call here.
void AddDocumentCommands(CKEDoc& doc) {
    AddFileCommands(doc);
    AddTextProgramCommands(doc);
    AddPasswordCommands(doc);
    AddDialogCommands(doc);
    AddImageCommands(doc);
    AddCameraAdjustCommands(doc);
    AddSetupCommands(doc);
    AddResultCommands(doc);
    AddStepEditCommands(doc);
    AddProgramEditCommands(doc);
    AddRunCommands(doc);
    AddMatrixCommands(doc);
    AddLaserDataCommands(doc);
    AddImageProcessCommands(doc);
    AddStepCopyCommands(doc);
    AddDrawingFileCommands(doc);
    AddCadCommands(doc);
    AddCadOverlayCommands(doc);
    AddComparisonCommands(doc);
    AddCalibrationCommands(doc);
    AddToolCommands(doc);
    AddTeachCommands(doc);
    AddBlobCommands(doc);
    AddBgaCommands(doc);
    AddStoneCommands(doc);
    AddDisplayAidCommands(doc);
    AddGraphicsCommands(doc);
    AddAnnotationCommands(doc);
    AddModeCommands(doc);
}

}  // namespace kep
