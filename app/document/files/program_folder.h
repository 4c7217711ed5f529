// The programs of a folder, as the dialogs list them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kep {

/// The files with that extension, such as ".prg", in any letter case; sorted, and none hidden.
std::vector<std::filesystem::path> ProgramsIn(const std::filesystem::path& folder,
                                              std::string_view extension);

/// A file's name up to its first point.
std::string ProgramName(const std::filesystem::path& file);
std::vector<std::string> ProgramNames(const std::vector<std::filesystem::path>& files);

}  // namespace kep
