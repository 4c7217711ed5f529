// A file that could not be read or written is named in the message with the cause, one way
// everywhere: the text, then ": " and the file, then ": " and the cause, as in
// "Fail to open: <file>: <cause>", so that the operator knows which file to look at and what is
// wrong with it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "app/ui/language/phrase.h"
#include "platform/files/files.h"
#include "platform/ui/desktop.h"

namespace kep {

inline std::string FileFailureText(TextId text, const std::filesystem::path& file,
                                   std::string_view cause) {
    std::string message = Tr(text) + ": " + file.string() + ": ";
    message += cause;
    return message;
}

inline void TellFileFailed(TextId text, const std::filesystem::path& file, std::string_view cause) {
    ShowMessage(FileFailureText(text, file, cause), Buttons::Ok, Severity::Warning);
}

}  // namespace kep
