/*
 * Works on UTF-8 as plain bytes, telling characters apart by the bytes that continue one. Offset
 * turns a character count into a byte position, and the cutting functions build on it, Right by
 * way of Mid and Mid by way of Left. TakeCharacter and AppendCharacter are the decoding and
 * encoding pair for code that needs the character's number. Nothing here keeps state, and the
 * functions that return text return a new string.
 */
#include "platform/text/text.h"

#include <algorithm>
#include <bit>

namespace kep {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

bool IsContinuation(char byte) {
    return (byte & 0xC0) == 0x80;
}

/// Where character number `count` starts, or the end of the text.
std::size_t Offset(std::string_view text, std::size_t count) {
    std::size_t offset = 0;
    for (; offset < text.size(); ++offset) {
        // count falls only on bytes that start a character, because && skips the decrement on the
        // others. In "aéb", count 2 passes a, both bytes of é and stops at offset 3.
        if (!IsContinuation(text[offset]) && count-- == 0)
            break;
    }
    return offset;
}

char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Padding(std::string_view text, std::size_t width) {
    // The min keeps the unsigned subtraction from wrapping when the text is wider than width.
    return std::string(width - std::min(width, Length(text)), ' ');
}

}  // namespace

std::string VPrintf(std::string_view pattern, fmt::printf_args args) {
    try {
        return fmt::vsprintf(fmt::string_view{pattern}, args);
    } catch (const fmt::format_error&) {
        return std::string{pattern};
    }
}

std::string WithoutNegativeZero(std::string figure) {
    const std::size_t sign = figure.find_first_not_of(' ');
    if (sign == std::string::npos || figure[sign] != '-')
        return figure;
    // end is the first character after the sign that is neither 0 nor a point. "-0.010" stops at
    // the 1 and is kept; "-0.00 mm" stops at the blank and counts as zero. At least one 0 is
    // required, so "-" and "-." stay as they are.
    const std::size_t end = figure.find_first_not_of("0.", sign + 1);
    const bool zero = end != sign + 1 && figure.find('0', sign + 1) < end &&
                      (end == std::string::npos || figure[end] == ' ');
    if (!zero)
        return figure;
    // With blanks in front the width must hold, or a right-aligned column would shift: "  -0.0"
    // becomes three blanks and "0.0".
    if (sign > 0)
        figure[sign] = ' ';
    else
        figure.erase(0, 1);
    return figure;
}

std::size_t Length(std::string_view text) {
    return text.size() - std::ranges::count_if(text, IsContinuation);
}

std::string Left(std::string_view text, std::size_t count) {
    return std::string{text.substr(0, Offset(text, count))};
}

std::string Right(std::string_view text, std::size_t count) {
    const std::size_t length = Length(text);
    // A count beyond the length starts at 0 and so returns the whole text.
    return Mid(text, length - std::min(length, count));
}

std::string Mid(std::string_view text, std::size_t first, std::size_t count) {
    // Offset never exceeds the size, so substr cannot throw for a first beyond the end; the result
    // is then empty.
    return Left(text.substr(Offset(text, first)), count);
}

std::string PadLeft(std::string_view text, std::size_t width) {
    return Padding(text, width).append(text);
}

std::string PadRight(std::string_view text, std::size_t width) {
    return std::string{text} + Padding(text, width);
}

std::string Trim(std::string_view text, std::string_view characters) {
    return TrimLeft(TrimRight(text, characters), characters);
}

std::string TrimLeft(std::string_view text, std::string_view characters) {
    return std::string{text.substr(std::min(text.find_first_not_of(characters), text.size()))};
}

std::string TrimRight(std::string_view text, std::string_view characters) {
    // When nothing but the given characters is found, npos + 1 wraps to 0 and the result is empty.
    return std::string{text.substr(0, text.find_last_not_of(characters) + 1)};
}

std::string Upper(std::string_view text) {
    std::string upper{text};
    // Bytes of multi-byte characters are all 0x80 or above, so changing single bytes cannot damage
    // them.
    std::ranges::transform(upper, upper.begin(), UpperAscii);
    return upper;
}

std::string Lower(std::string_view text) {
    std::string lower{text};
    std::ranges::transform(lower, lower.begin(), LowerAscii);
    return lower;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, {}, UpperAscii, UpperAscii);
}

bool EndsWithNoCase(std::string_view text, std::string_view ending) {
    return text.size() >= ending.size() &&
           EqualNoCase(text.substr(text.size() - ending.size()), ending);
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string replaced;
    // The search goes on behind each match and never looks at inserted text: "aaa" with "aa"
    // replaced by "a" gives "aa". An empty from would match forever, so it ends the loop at once.
    for (std::size_t at; !from.empty() && (at = text.find(from)) != text.npos;) {
        replaced.append(text.substr(0, at)).append(to);
        text.remove_prefix(at + from.size());
    }
    return replaced.append(text);
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> fields;
    for (std::size_t at; (at = text.find(separator)) != text.npos; text.remove_prefix(at + 1))
        fields.emplace_back(text.substr(0, at));
    fields.emplace_back(text);
    return fields;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines = Split(text, '\n');
    // Split returns at least one field, so back is valid. "a\n" loses the empty field after its
    // ending, "a\n\n" keeps one empty line, and an empty text has no lines.
    if (lines.back().empty())
        lines.pop_back();
    for (std::string& line : lines) {
        if (line.ends_with('\r'))
            line.pop_back();
    }
    return lines;
}

char32_t TakeCharacter(std::string_view& text) {
    const auto lead = static_cast<unsigned char>(text.front());
    text.remove_prefix(1);
    // The leading one bits of the first byte give the sequence's length: none for ASCII, two for
    // 0xC3. A single one marks a continuation byte with no start before it.
    const int size = std::countl_one(lead);
    if (size == 0)
        return lead;
    if (size == 1 || size > 4)
        return kReplacementCharacter;

    // For é, 0xC3 & 0x1F leaves 3, and the next byte 0xA9 adds its low six bits: 3 << 6 | 0x29 is
    // 0xE9.
    char32_t character = lead & (0x7F >> size);
    for (int i = 1; i < size; ++i, text.remove_prefix(1)) {
        // The byte that breaks a sequence is not removed, so the next call starts with it. At
        // least the lead is gone by then, which lets callers loop until the text is empty.
        if (text.empty() || !IsContinuation(text.front()))
            return kReplacementCharacter;
        character = character << 6 | (text.front() & 0x3F);
    }
    return character;
}

void AppendCharacter(std::string& text, char32_t character) {
    if (character < 0x80) {
        text += static_cast<char>(character);
        return;
    }
    const int following = character < 0x800 ? 1 : character < 0x10000 ? 2 : 3;
    // The low byte of the shifted 0xFF80 is the lead's marker: 0xC0, 0xE0 or 0xF0 for one, two or
    // three following bytes. The cast drops the bits above it.
    text += static_cast<char>(0xFF80 >> following | character >> 6 * following);
    for (int i = following - 1; i >= 0; --i)
        text += static_cast<char>(0x80 | (character >> 6 * i & 0x3F));
}

}  // namespace kep
