// Commands that set up the aids drawn over the image.
#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/imaging/ruler_dialog.h"

namespace kep {

void AddDisplayAidCommands(CKEDoc& doc) {
    doc.AddCommands({
        {CommandId::Ruler, [&doc] { RunRulerDialog(doc); }},
    });
}

}  // namespace kep
