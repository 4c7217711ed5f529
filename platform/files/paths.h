// Paths as programs and settings store them: with backslashes, drive letters and any letter case.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace kep {

/// The real path for a stored one. Names are matched to existing files without regard to case. A
/// relative path starts from `folder`. A drive letter stands for the installation: from a
/// component named like one of its folders (C:\kep\Image\a.bmp) on, or else from its root.
std::filesystem::path RealPath(std::string_view stored, const std::filesystem::path& folder = {});

/// The same for a name that comes from a file or a peer: nothing when it leads out of `folder`.
std::optional<std::filesystem::path> PathInside(const std::filesystem::path& folder,
                                                std::string_view name);

}  // namespace kep
