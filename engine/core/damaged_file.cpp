/*
 * Tells the operator about a file that exists but could not be read, and in one of the two cases
 * copies it first.
 */
#include "engine/core/damaged_file.h"

#include <fmt/format.h>

#include <cerrno>
#include <optional>

#include "engine/core/engine_text.h"
#include "engine/core/message_box.h"
#include "platform/files/files.h"

namespace kep {

void KeepUnreadFileAside(const std::filesystem::path& file, bool read, std::string_view cause,
                         std::string_view meanwhile) {
    // A missing file is no damage, so a first start without it passes in silence.
    if (read || !FileExists(file))
        return;
    // The copy comes before the message, which either names it or gives the reason there is none.
    const std::optional<std::filesystem::path> aside = KeepCopyAside(file);
    EngineMessageBox(fmt::format(
        "{}: {}: {}. {} {}", GetTextEntry(EngineText::OpenFileFailed), file.string(), cause,
        aside ? fmt::format("The damaged file is kept as {}.", aside->filename().string())
              : fmt::format("The damaged file could not be kept: {}.", FileErrorText(errno)),
        meanwhile));
}

void NameUnreadFile(const std::filesystem::path& file, bool read, std::string_view cause,
                    std::string_view meanwhile) {
    if (read || !FileExists(file))
        return;
    EngineMessageBox(fmt::format("{}: {}: {}. {}", GetTextEntry(EngineText::OpenFileFailed),
                                 file.string(), cause, meanwhile));
}

}  // namespace kep
