/*
 * Holds a table of named columns and numeric rows and moves it to and from a tab-separated text
 * file. Open reads the whole file, the first line as names and each later line as a case, and
 * gives nullopt for one that is unreadable or no such table. Callers then find a column, fill the
 * last case through SetValue and write everything back with Save; until then the file is
 * unchanged.
 */
#include "engine/output/channels/worksheet.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <span>
#include <system_error>

#include "platform/files/files.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace kep {
namespace {

bool IsControl(char character) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and accented
    // letters would count as control characters.
    return static_cast<unsigned char>(character) < ' ';
}

/// A tab or a line end in a name would break the table.
std::string VariableName(std::string_view name) {
    std::string cut = Left(name, Worksheet::kNameLength);
    std::ranges::replace_if(cut, IsControl, ' ');
    return cut;
}

}  // namespace

std::optional<Worksheet> Worksheet::Open(const std::filesystem::path& file) {
    Worksheet sheet;
    if (std::error_code error; !std::filesystem::exists(file, error))
        return sheet;
    const auto lines = ReadLines(file);
    if (!lines)
        return std::nullopt;
    if (lines->empty())
        return sheet;

    sheet.m_names = Split(lines->front(), '\t');
    for (const std::string& name : sheet.m_names) {
        if (std::ranges::any_of(name, IsControl))
            return std::nullopt;
    }
    for (const std::string& line : std::span{*lines}.subspan(1)) {
        Case& values = sheet.m_cases.emplace_back();
        for (const std::string& cell : Split(line, '\t')) {
            values.push_back(ParseDouble(cell));
            // An empty cell is a missing value, but text that is not a number, or more cells than
            // names, marks a foreign file.
            if (values.size() > sheet.m_names.size() || (!values.back() && !cell.empty()))
                return std::nullopt;
        }
    }
    return sheet;
}

bool Worksheet::Save(const std::filesystem::path& file) const {
    std::string text = fmt::format("{}\n", fmt::join(m_names, "\t"));
    for (const Case& values : m_cases) {
        for (std::size_t variable = 0; variable < m_names.size(); ++variable) {
            if (variable > 0)
                text += '\t';
            // As many digits as a spreadsheet holds; more would only show 25.4 as a binary number.
            if (variable < values.size() && values[variable])
                fmt::format_to(std::back_inserter(text), "{:.15g}", *values[variable]);
        }
        text += '\n';
    }
    return SaveText(file, text);
}

std::size_t Worksheet::FindVariable(std::string_view name) const {
    const std::string wanted = Trim(VariableName(name));
    const auto same = [&](const std::string& known) { return EqualNoCase(Trim(known), wanted); };
    // When nothing matches, this is the number of columns, the place for a new one.
    return std::ranges::find_if(m_names, same) - m_names.begin();
}

void Worksheet::SetValue(std::size_t variable, std::string_view name, double value) {
    m_names.resize(std::max(m_names.size(), variable + 1));
    m_names[variable] = VariableName(name);

    if (m_cases.empty())
        AddCase();
    Case& values = m_cases.back();
    // Only the last case is widened; Save writes empty cells where earlier ones are shorter.
    values.resize(m_names.size());
    // Infinity and NaN are kept as missing values.
    values[variable] = std::isfinite(value) ? std::optional{value} : std::nullopt;
}

}  // namespace kep
