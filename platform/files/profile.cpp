/*
 * Keeps a settings file in memory as sections of lines, in the order of the file, so that Save can
 * write back comments and unknown keys too. The constructor reads and parses the file once; after
 * that, lookups and changes work on the lines alone until Save replaces the file. m_mutex guards
 * the sections and the notes of unread numbers. It is not recursive, so a method that holds it
 * must not call another that takes it.
 */
#include "platform/files/profile.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "platform/files/files.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace kep {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The length check keeps a lone quote mark from counting as both the opening and the closing one.
bool IsQuoted(std::string_view value) {
    return value.size() >= 2 && value.front() == '"' && value.back() == '"';
}

std::string Unquoted(const std::string& value) {
    return IsQuoted(value) ? value.substr(1, value.size() - 2) : value;
}

/// Quotes keep the blanks at either end, which reading would otherwise take off.
std::string Quoted(const std::string& value) {
    // A value that already has quotes gets a second pair, because reading takes one pair off: "a"
    // is written as ""a"" and comes back as "a", quotes included.
    return IsQuoted(value) || Trim(value) != value ? '"' + value + '"' : value;
}

template <class Entries, class Name>
auto* FindNoCase(Entries& entries, Name member, std::string_view name) {
    const auto found = std::ranges::find_if(
        entries, [&](const auto& entry) { return EqualNoCase(entry.*member, name); });
    return found == entries.end() ? nullptr : &*found;
}

/// Control characters, and bytes that UTF-8 never uses, are what noise and a torn write leave.
bool IsText(std::string_view line) {
    return std::ranges::none_of(line, [](char character) {
        // Where char is signed, bytes from 0x80 up are negative and would all pass for control
        // characters without the cast.
        const auto byte = static_cast<unsigned char>(character);
        return (byte < 0x20 && byte != '\t') || byte == 0x7F || byte == 0xC0 || byte == 0xC1 ||
               byte >= 0xF5;
    });
}

}  // namespace

Profile::Profile(std::filesystem::path file) : m_file{std::move(file)} {
    const std::optional<SequentialFile> reader = SequentialFile::Open(m_file);
    if (!reader)
        return;
    // The size is checked before the buffer is made, so a huge file costs no memory.
    if (reader->Size() > kLargestFile) {
        m_damage.tooLarge = true;
        return;
    }
    Bytes bytes(reader->Size());
    if (reader->Read(bytes))
        Parse(AsCharacters(bytes));
}

void Profile::Parse(std::string_view text) {
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    const bool unended = !text.empty() && !text.ends_with('\n');

    // Lines before the first header go to the nameless section, which is there from construction
    // and is never removed.
    Section* section = &m_sections.front();
    const std::vector<std::string> lines = SplitLines(text);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::string& raw = lines[index];
        if (!IsText(raw)) {
            m_damage.lost.push_back(fmt::format("line {}", index + 1));
            // The line is skipped before the check for a missing line end, so a damaged last line
            // is reported as lost and not as unended as well.
            continue;
        }
        const std::string line = Trim(raw);
        const std::size_t equals = line.find('=');
        const bool isSetting =
            equals != line.npos && equals != 0 && !line.starts_with(';') && !line.starts_with('#');
        if (unended && index + 1 == lines.size())
            m_damage.unended =
                isSetting ? fmt::format("{}/{}", section->name, Trim(line.substr(0, equals)))
                          : fmt::format("line {}", index + 1);
        // The header test comes first, so "[a=b]" opens a section although it holds an equals
        // sign. A header that appears twice leads back to the same section, and the lines of both
        // are joined under the first.
        if (line.starts_with('[') && line.ends_with(']'))
            section = &SectionNamed(Trim(line.substr(1, line.size() - 2)));
        else if (!isSetting)
            section->lines.push_back({{}, raw});
        else
            section->lines.push_back(
                {Trim(line.substr(0, equals)), Unquoted(Trim(line.substr(equals + 1)))});
    }
}

// The caller holds m_mutex, or is the constructor, whose object no other thread knows yet. Adding
// a section may move the others in memory, so a reference from an earlier call must not be used
// after the next one.
Profile::Section& Profile::SectionNamed(std::string_view name) {
    Section* section = FindNoCase(m_sections, &Section::name, name);
    return section ? *section : m_sections.emplace_back(Section{std::string{name}, {}});
}

std::optional<std::string> Profile::Find(std::string_view section, std::string_view key) const {
    const std::lock_guard guard{m_mutex};
    // Where a key stands twice in a section, the first line counts, here as in WriteString.
    const Section* found = FindNoCase(m_sections, &Section::name, section);
    const Line* line = found ? FindNoCase(found->lines, &Line::key, key) : nullptr;
    return line ? std::optional{line->text} : std::nullopt;
}

std::string Profile::GetString(std::string_view section, std::string_view key,
                               std::string_view whenAbsent) const {
    return Find(section, key).value_or(std::string{whenAbsent});
}

int Profile::GetInt(std::string_view section, std::string_view key, int whenAbsent) const {
    const std::optional<std::string> value = Find(section, key);
    if (!value)
        return whenAbsent;
    std::string_view text = *value;
    const int number = TakeInt(text).value_or(whenAbsent);
    // A whole number beyond an int's range reads as the nearest that fits.
    const std::optional<int> whole = ParseInt(*value);
    // The comparison as doubles finds numbers that were cut to the range: 99999999999 reads as
    // 2147483647, the two differ, and the value is noted. A double holds every int exactly, so a
    // number in range is not noted by mistake.
    if (!whole || ParseDouble(*value) != static_cast<double>(*whole))
        NoteUnread(section, key, *value, fmt::to_string(number));
    return number;
}

void Profile::NoteUnread(std::string_view section, std::string_view key, std::string_view text,
                         std::string used) const {
    std::string name = fmt::format("{}/{}", section, key);
    const std::lock_guard guard{m_mutex};
    // Settings may be read many times over, and without this check each reading would add the same
    // note again.
    if (std::ranges::none_of(m_unread,
                             [&](const UnreadValue& note) { return EqualNoCase(note.key, name); }))
        m_unread.push_back({std::move(name), std::string{text}, std::move(used)});
}

std::vector<UnreadValue> Profile::UnreadValues() const {
    const std::lock_guard guard{m_mutex};
    return m_unread;
}

double Profile::GetDouble(std::string_view section, std::string_view key, double whenAbsent) const {
    // A missing key becomes an empty text here and ends in `whenAbsent`. Unlike GetInt, this notes
    // nothing about a text it could not take in whole.
    const std::string value = GetString(section, key);
    std::string_view text = value;
    return TakeDouble(text).value_or(whenAbsent);
}

void Profile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    // A line break in a value would start a line of its own, which could set any key.
    std::string oneLine = ReplaceAll(ReplaceAll(value, "\r", ""), "\n", " ");
    const std::lock_guard guard{m_mutex};
    std::vector<Line>& lines = SectionNamed(section).lines;
    // Changing the line where it stands keeps its place among the comments around it; a new key
    // goes to the end of its section.
    if (Line* line = FindNoCase(lines, &Line::key, key))
        line->text = std::move(oneLine);
    else
        lines.push_back({std::string{key}, std::move(oneLine)});
}

void Profile::WriteInt(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, fmt::to_string(value));
}

void Profile::WriteDouble(std::string_view section, std::string_view key, double value) {
    WriteString(section, key, fmt::to_string(value));
}

void Profile::Remove(std::string_view section, std::string_view key) {
    const std::lock_guard guard{m_mutex};
    // All lines with the key go, since a second one left behind would become the value that Find
    // gives. The section stays, even when empty.
    if (Section* found = FindNoCase(m_sections, &Section::name, section))
        std::erase_if(found->lines, [&](const Line& line) { return EqualNoCase(line.key, key); });
}

bool Profile::Save() const {
    const std::lock_guard guard{m_mutex};
    std::string text;
    // The nameless section is the first and must be written first: it has no header, so anywhere
    // else its lines would fall to the section before it.
    for (const Section& section : m_sections) {
        if (!section.name.empty())
            text += fmt::format("[{}]\n", section.name);
        for (const auto& [key, value] : section.lines)
            text += key.empty() ? value + '\n' : fmt::format("{}={}\n", key, Quoted(value));
    }
    return SaveFile(m_file, AsBytes(text));
}

}  // namespace kep
