/*
 * Asks for the picture file of a pattern step and stores the chosen path in the step. Both set-ups
 * share one file request and differ in when they ask and in whether the file is opened or saved.
 * Cancel leaves the step as it was.
 */
#include "app/stepdialogs/pattern_setups.h"

#include <filesystem>

#include "app/document/imaging/image_capture_facet.h"
#include "engine/core/records/item.h"
#include "engine/steps/imaging/pattern_features.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

/// Patterns are pictures in any of the formats that kep reads and writes.
bool AskFile(CItem& item, FileRequest::Purpose purpose) {
    PatternStep step{item};
    // The chooser starts from the folder and name of the path already in the step.
    const std::filesystem::path current = step.File();
    const auto file = Desktop::Current().ChooseFile({
        .purpose = purpose,
        .filter = kImageFilter,
        .defaultExtension = "jpg",
        .folder = current.parent_path(),
        .name = current.filename().string(),
    });
    if (!file)
        return false;
    step.SetFile(file->string());
    return true;
}

}  // namespace

bool SetupPatternLoadStep(CEngine&, CFeature&, CItem& item) {
    return AskFile(
        item, item.m_arrName.empty() ? FileRequest::Purpose::Open : FileRequest::Purpose::Save);
}

bool SetupPatternMatchStep(CEngine&, CFeature&, CItem& item) {
    return !item.m_arrName.empty() || AskFile(item, FileRequest::Purpose::Open);
}

}  // namespace kep
