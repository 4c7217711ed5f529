// Files of the program's own that earlier versions kept beside the part programs.
#include <system_error>

#include "app/document/session_files.h"
#include "platform/files/files.h"
#include "platform/files/installation.h"

namespace kep {

std::filesystem::path MoveIntoSettings(const std::filesystem::path& earlierFolder,
                                       std::string_view name) {
    const std::filesystem::path now = Installation::Current().SettingsFolder() / name;
    const std::filesystem::path earlier = earlierFolder / name;
    if (FileExists(now) || !FileExists(earlier))
        return now;
    std::error_code failed;
    std::filesystem::rename(earlier, now, failed);
    return failed ? earlier : now;
}

}  // namespace kep
