#include "cad/drawing_content.h"

#include <fstream>
#include <string>
#include <vector>

#include "platform/text/text.h"

namespace kep {
namespace {

/// Enough for the comments that writers put before a drill header or a Gerber format statement.
constexpr std::size_t kHeadBytes = 8192;
constexpr std::size_t kFirstLines = 40;

/// The lines of the text without their line ends, as many as `most`.
std::vector<std::string_view> FirstLines(std::string_view text, std::size_t most) {
    std::vector<std::string_view> lines;
    while (!text.empty() && lines.size() < most) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.push_back(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

/// An IGES record is 80 columns; column 73 names its section.
constexpr std::size_t kIgesRecord = 80;
constexpr std::size_t kIgesSection = 72;

bool IsIges(const std::vector<std::string_view>& lines) {
    if (lines.size() < 2)
        return false;
    const auto section = [](std::string_view line) {
        return line.size() == kIgesRecord ? line[kIgesSection] : '\0';
    };
    std::size_t line = 0;
    while (line < lines.size() && section(lines[line]) == 'S')
        ++line;
    return line > 0 && line < lines.size() && section(lines[line]) == 'G';
}

/// Group codes and their values alternate; comments (999) may come before the first section.
bool IsDxf(const std::vector<std::string_view>& lines) {
    constexpr std::string_view kComment = "999";
    std::size_t line = 0;
    while (line + 1 < lines.size() && Trim(lines[line], " \t") == kComment)
        line += 2;
    return line + 1 < lines.size() && Trim(lines[line], " \t") == "0" &&
           Trim(lines[line + 1], " \t") == "SECTION";
}

/// The header's opening, after comments and a rewind stop (%) that some writers put first.
bool IsExcellon(const std::vector<std::string_view>& lines) {
    for (const std::string_view line : lines) {
        const std::string text = Trim(line, " \t");
        if (text.empty() || text.starts_with(';') || text == "%")
            continue;
        return text == "M48";
    }
    return false;
}

/// A format statement among the first blocks, after whatever comments (G04) a writer puts first.
bool IsGerber(const std::vector<std::string_view>& lines) {
    for (const std::string_view line : lines) {
        const std::string text = Trim(line, " \t");
        if (text.starts_with("%FS"))
            return true;
        if (!text.empty() && !text.starts_with("G04") && !text.starts_with('%'))
            return false;
    }
    return false;
}

}  // namespace

std::optional<DrawingContent> ContentOf(std::string_view head) {
    const std::vector<std::string_view> lines = FirstLines(head, kFirstLines);
    if (IsIges(lines))
        return DrawingContent::Iges;
    if (IsDxf(lines))
        return DrawingContent::Dxf;
    if (IsExcellon(lines))
        return DrawingContent::Excellon;
    if (IsGerber(lines))
        return DrawingContent::Gerber;
    return std::nullopt;
}

std::optional<DrawingContent> ContentOf(const std::filesystem::path& file) {
    std::ifstream in{file, std::ios::binary};
    if (!in)
        return std::nullopt;
    std::string head(kHeadBytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return ContentOf(std::string_view{head});
}

}  // namespace kep
