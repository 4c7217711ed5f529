// A file that the operator chose and that could not be read or written is named in the message,
// as "Fail to open: <file>", so that the operator knows which one to look at.
#pragma once

#include <filesystem>

#include "app/ui/language/phrase.h"
#include "platform/ui/desktop.h"

namespace kep {

inline void TellFileFailed(TextId text, const std::filesystem::path& file) {
    ShowMessage(Tr(text) + ": " + file.string(), Buttons::Ok, Severity::Warning);
}

}  // namespace kep
