// The style of new text annotations and the names of defects, kept beside the settings.
#include "app/document/document.h"
#include "app/document/session_files.h"
#include "app/shell/system_settings.h"
#include "engine/engine.h"
#include "platform/archive/archive_file.h"
#include "platform/files/installation.h"
#include "support/annotation/draw_text.h"

namespace kep {
namespace {

/// Files of version 1 hold the style alone.
constexpr std::uint16_t kAnnotationFileVersion = 2;

std::filesystem::path AnnotationFile() {
    return Installation::Current().SettingsFolder() / "annot.pst";
}

}  // namespace

/// A missing, empty or damaged file leaves the style and the names as they are; a file damaged
/// after the style still gives the style.
void LoadAnnotations(CKEDoc& doc) {
    CDrawText style;
    std::vector<std::string> names;
    bool styleRead = false;
    bool namesRead = false;
    LoadArchive(AnnotationFile(), [&](Archive& ar) {
        const auto version = ar.Exchange<std::uint16_t>(0);
        ar(style);
        styleRead = true;
        if (version > 1) {
            ar(names);
            namesRead = true;
        }
    });
    if (styleRead)
        doc.GetTextTemplate() = std::move(style);
    if (namesRead)
        doc.GetDefectNames() = std::move(names);
}

/// Written only when the operator has changed the style. False when the file cannot be
/// written, which then stays as it was.
bool SaveAnnotations(CKEDoc& doc) {
    if (!doc.AreAnnotationsChanged())
        return true;
    return SaveArchive(AnnotationFile(), [&](Archive& ar) {
        ar.Exchange(kAnnotationFileVersion);
        ar(doc.GetTextTemplate(), doc.GetDefectNames());
    });
}

void ClearAnnotationTexts(CKEDoc& doc) {
    doc.GetAnnotations().RemoveAll();
    doc.GetAnnotations().MarkSaved();
}

}  // namespace kep
