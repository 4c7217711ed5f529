// For translators: the present language out as text, the translation back in, and out as a language
// file.
#include <functional>

#include "app/document/document.h"
#include "app/frames/frame_commands.h"
#include "app/frames/main_frame.h"
#include "app/ui/language/lang_text.h"
#include "app/ui/language/phrase.h"
#include "app/ui/language/save_failure.h"
#include "platform/files/installation.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

using Purpose = FileRequest::Purpose;
using Path = std::filesystem::path;

// A cancelled dialog skips `use`, yet the views are still updated. With the extension "lng" the
// filter becomes "*.lng|*.lng||", the pattern serving as its own label.
CommandRow FileCommand(CommandId id, Purpose purpose, const std::string& extension,
                       std::function<void(const Path&)> use) {
    // The captures are copies, because the command runs after this call has returned, when the
    // string behind `extension` may be gone.
    return {id, [=] {
                const std::string pattern = "*." + extension;
                const auto file = Desktop::Current().ChooseFile({
                    .purpose = purpose,
                    .filter = pattern + '|' + pattern + "||",
                    .defaultExtension = extension,
                    .folder = Installation::Current().SettingsFolder(),
                });
                if (file)
                    use(*file);
                App().Document().UpdateAllViews(Hint::Overlay);
            }};
}

}  // namespace

void AddLanguageCommands(CMainFrame& frame) {
    frame.AddCommands({
        FileCommand(CommandId::SaveLanguage, Purpose::Save, "lng",
                    [](const Path& file) { Lang().SaveLanguageFile(file); }),
        FileCommand(CommandId::SaveLanguageText, Purpose::Save, "txt",
                    [](const Path& file) {
                        // `errno` is read only once the export has failed, with no other call in
                        // between that could overwrite it.
                        if (!Lang().ExportText(file))
                            TellSaveFailed(file, errno);
                    }),
        FileCommand(CommandId::OpenLanguageText, Purpose::Open, "txt",
                    [&frame](const Path& file) {
                        // A failed import skips the retranslation. `frame` is held by reference,
                        // so it must outlive the commands added to it.
                        if (Lang().ImportText(file))
                            frame.OnRetranslate();
                    }),
    });
}

}  // namespace kep
