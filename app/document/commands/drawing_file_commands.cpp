// The drawing over the image: a figure edited by its coordinates, and the whole written to a file
// of its own.
#include <cerrno>
#include <filesystem>
#include <optional>

#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/stepdialogs/define_feature_dialog.h"
#include "app/ui/language/phrase.h"
#include "app/ui/language/save_failure.h"
#include "engine/output/draw_list.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

void SaveDrawing(CKEDoc& doc) {
    const std::optional<std::filesystem::path> file = Desktop::Current().ChooseFile({
        .purpose = FileRequest::Purpose::Save,
        .filter = "APG Files (*.apg)|*.apg||",
        .defaultExtension = "apg",
        .folder = doc.GetProgramFolder(),
        .name = "*.apg",
    });
    // Without a chosen file the save is skipped and only the redraw below runs.
    if (file && !doc.GetDrawList().Save(*file)) {
        // Copied at once, because the redraw may make calls that overwrite errno before the
        // failure is told.
        const int error = errno;
        // The redraw comes before the failure message, and the return keeps it from being done a
        // second time.
        doc.UpdateAllViews(Hint::Overlay);
        TellSaveFailed(*file, error);
        return;
    }
    doc.UpdateAllViews(Hint::Overlay);
}

}  // namespace

// Saving is offered only while the draw list holds something, so an empty drawing can't be written
// from here.
void AddDrawingFileCommands(CKEDoc& doc) {
    doc.AddCommands({
        {CommandId::SaveDrawing, [&doc] { SaveDrawing(doc); },
         [&doc] { return !doc.GetDrawList().empty(); }},
        {CommandId::EditDrawing, [&doc] { EditDrawnFigure(doc); },
         [&doc] { return CanEditDrawnFigure(doc); }},
    });
}

}  // namespace kep
