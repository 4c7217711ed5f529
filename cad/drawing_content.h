// What kind of drawing a file holds, told from its first lines where they say it plainly, for
// files whose names do not.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace kep {

enum class DrawingContent { Dxf, Iges, Excellon, Gerber };

/// The kind of the text: an Excellon header opened by M48, a Gerber format statement (%FS), a
/// text DXF file's first section, or IGES's 80-column records opened by a start (S) and a global
/// (G) record. Nothing when the start of the text says none of these.
std::optional<DrawingContent> ContentOf(std::string_view head);
/// The same of the file's first few kilobytes; nothing when it cannot be read.
std::optional<DrawingContent> ContentOf(const std::filesystem::path& file);

}  // namespace kep
