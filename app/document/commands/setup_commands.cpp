// Commands that set the system up: the system sheet, output formats, the serial port and
// calibration.
#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/rundialogs/history_dialog.h"
#include "app/rundialogs/spc_record_dialog.h"
#include "app/setup/camera_mapping_dialogs.h"
#include "app/setup/result_format.h"
#include "app/setup/system/system_setup.h"
#include "engine/engine.h"

namespace kep {

// Ties each setup command to the dialog or engine call that carries it out. The handlers keep a
// reference to the document, which must therefore outlive them. An idle engine is enough for most,
// but the system sheet has its own condition, IsIdleWithPlainImage, which also looks at the
// document.
void AddSetupCommands(CKEDoc& doc) {
    doc.AddCommands({
        {CommandId::ResultFormat, [&doc] { EditResultFormat(doc); }, IsEngineIdle},
        {CommandId::SystemSetup, [&doc] { EditSystemSetup(doc); },
         [&doc] { return IsIdleWithPlainImage(doc); }},
        {CommandId::SetupRs232, [&doc] { doc.Engine().SetupComPort(); }, IsEngineIdle},
        {CommandId::ViewSpcRecord, [&doc] { ViewSpcRecord(doc); }, IsEngineIdle},
        {CommandId::History, [&doc] { ShowRunHistory(doc); }, IsEngineIdle},
        {CommandId::VideoMapping, [&doc] { RunVideoMapping(doc); }, IsEngineIdle},
    });
}

}  // namespace kep
