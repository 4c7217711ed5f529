// The style of new text annotations and the names of defects, kept beside the settings.
#include "app/document/document.h"
#include "app/document/session_files.h"
#include "app/shell/system_settings.h"
#include "engine/engine.h"
#include "platform/files/installation.h"
#include "platform/not_built.h"

namespace kep {
namespace {

std::filesystem::path AnnotationFile() {
    return Installation::Current().SettingsFolder() / "annot.pst";
}

}  // namespace

/// A missing or empty file leaves the style and the names as they are.
void LoadAnnotations(CKEDoc&) {
    std::error_code error;
    const auto size = std::filesystem::file_size(AnnotationFile(), error);
    if (error || size == 0)
        return;
    NotBuilt("reading text annotations");
}

/// Written only when the operator has changed the style.
bool SaveAnnotations(CKEDoc& doc) {
    if (!doc.AreAnnotationsChanged())
        return true;
    return NotBuilt("writing text annotations");
}

/// Labels the step just taught with its result, when the operator asked for that.
void AddResultLabel(CKEDoc& doc) {
    if (doc.Settings().program.autoAddText == 0 || doc.Engine().GetTotal() == 0)
        return;
    NotBuilt("result labels");
}

}  // namespace kep
