// A file that the operator chose and that could not be written is named in the message with the
// cause, as "Fail to save <file>: <cause>", the way the settings save says it.
#pragma once

#include <filesystem>

#include "app/ui/language/phrase.h"
#include "platform/files/files.h"
#include "platform/ui/desktop.h"

namespace kep {

/// Call at once after the failed save, while `error` (its `errno`) is still the save's own.
inline void TellSaveFailed(const std::filesystem::path& file, int error) {
    ShowMessage(Tr(TextId::FailToSave) + ' ' + file.string() + ": " + FileErrorText(error),
                Buttons::Ok, Severity::Warning);
}

}  // namespace kep
