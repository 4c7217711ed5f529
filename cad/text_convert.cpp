#include "cad/text_convert.h"

#include <algorithm>
#include <utility>

#include "platform/files/files.h"
#include "platform/text/text.h"

namespace kep {

bool CTextConvert::OpenToRead(const std::filesystem::path& file) {
    auto bytes = ReadFile(file);
    m_file = bytes ? std::move(*bytes) : Bytes{};
    m_position = 0;
    Tally().Clear();
    return bytes.has_value();
}

bool CTextConvert::OpenToWrite(const std::filesystem::path& file) {
    return SaveFile(file, {});
}

bool CTextConvert::Close() {
    m_file = Bytes{};
    return true;
}

std::optional<std::string_view> CTextConvert::ReadLine() {
    if (m_position >= m_file.size())
        return std::nullopt;
    std::string_view line = AsCharacters(m_file).substr(m_position);
    line = line.substr(0, line.find('\n'));
    m_position += line.size() + 1;
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    return line;
}

std::string_view CTextConvert::Unread() const {
    return AsCharacters(m_file).substr(std::min(m_position, m_file.size()));
}

std::optional<std::string> CTextConvert::ReadCommand() {
    const auto line = ReadLine();
    return line ? std::optional{Upper(Trim(*line))} : std::nullopt;
}

std::optional<std::string_view> Field(std::string_view line, char letter, std::string_view enders) {
    const std::size_t at = line.find(letter);
    if (at == line.npos)
        return std::nullopt;
    line.remove_prefix(at + 1);
    return line.substr(0, line.find_first_of(enders));
}

}  // namespace kep
