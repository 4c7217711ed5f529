#include "app/document/commands/document_commands.h"

namespace kep {

void AddDocumentCommands(CKEDoc& doc) {
    AddFileCommands(doc);
    AddTextProgramCommands(doc);
    AddPasswordCommands(doc);
    AddDialogCommands(doc);
}

}  // namespace kep
