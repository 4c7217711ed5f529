// Commands that set the system up: output formats and calibration.
#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/setup/result_format.h"

namespace kep {

void AddSetupCommands(CKEDoc& doc) {
    doc.AddCommands({
        {CommandId::ResultFormat, [&doc] { EditResultFormat(doc); }, IsEngineIdle},
    });
}

}  // namespace kep
