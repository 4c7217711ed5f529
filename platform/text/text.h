// Operations on UTF-8 text. Widths and cuts count characters; letter case means ASCII only.
#pragma once

#include <fmt/printf.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kep {

inline constexpr std::string_view kBlanks = " \t\r\n\v\f";

std::string VPrintf(std::string_view pattern, fmt::printf_args args);

/// printf for patterns that come from the text tables. A translated pattern that does not fit its
/// arguments is returned as it stands. For patterns written in the code, use fmt::format.
template <class... Args>
std::string Printf(std::string_view pattern, const Args&... args) {
    return VPrintf(pattern, fmt::make_printf_args(args...));
}

/// A figure written in fixed point that rounds to zero at its decimals ("-0.000") loses its sign; a
/// blank takes its place where the figure was aligned right. Any other text is returned as it is.
std::string WithoutNegativeZero(std::string figure);

std::size_t Length(std::string_view text);
std::string Left(std::string_view text, std::size_t count);
std::string Right(std::string_view text, std::size_t count);
std::string Mid(std::string_view text, std::size_t first, std::size_t count = std::string::npos);
/// Fill with blanks up to `width`; a longer text is kept whole.
std::string PadLeft(std::string_view text, std::size_t width);
std::string PadRight(std::string_view text, std::size_t width);

std::string Trim(std::string_view text, std::string_view characters = kBlanks);
std::string TrimLeft(std::string_view text, std::string_view characters = kBlanks);
std::string TrimRight(std::string_view text, std::string_view characters = kBlanks);

std::string Upper(std::string_view text);
std::string Lower(std::string_view text);
bool EqualNoCase(std::string_view a, std::string_view b);
bool EndsWithNoCase(std::string_view text, std::string_view ending);

inline bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
/// Keeps empty fields: "a,,b" has three, and an empty text has one.
std::vector<std::string> Split(std::string_view text, char separator);
/// Lines end in LF or CR LF; the last needs no ending.
std::vector<std::string> SplitLines(std::string_view text);

/// Removes the first character from `text`, which must not be empty, and returns it.
char32_t TakeCharacter(std::string_view& text);
void AppendCharacter(std::string& text, char32_t character);

}  // namespace kep
