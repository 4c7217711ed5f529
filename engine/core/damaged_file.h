// Files that kep reads at start and could not.
#pragma once

#include <filesystem>
#include <string_view>

namespace kep {

/// Where `file` is there but was not read, a copy is kept beside it before anything writes it
/// over, and the operator is told which file it was and `cause`, where the copy is, and
/// `meanwhile`: what kep goes on with.
void KeepUnreadFileAside(const std::filesystem::path& file, bool read, std::string_view cause,
                         std::string_view meanwhile);

/// Where `file` is there but was not read, the operator is told which file it was, `cause` and
/// `meanwhile`. For a file that nothing writes over, so that it stays as it was.
void NameUnreadFile(const std::filesystem::path& file, bool read, std::string_view cause,
                    std::string_view meanwhile);

}  // namespace kep
