// A file that could not be written is named with the file system's cause, as every file
// failure is (see file_failure.h).
#pragma once

#include <filesystem>

#include "app/ui/language/file_failure.h"

namespace kep {

/// Call at once after the failed save, while `error` (its `errno`) is still the save's own.
inline void TellSaveFailed(const std::filesystem::path& file, int error) {
    TellFileFailed(TextId::FailToSave, file, FileErrorText(error));
}

}  // namespace kep
