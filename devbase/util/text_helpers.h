// Small text functions for item names, report columns and time stamps.
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kep {

/// The engine's own items have names that begin with a point: the hidden items made while a step
/// is taught, such as the image tool that a feature was measured with.
constexpr bool is_internal_item(std::string_view name) {
    return name.starts_with('.');
}

/// Appends blanks until the text is `width` characters long.
void append_space(std::string& text, int width);

/// The most decimals among three typed numbers. A text without a point counts all its characters.
int get_dynamic_digit(std::string_view a, std::string_view b, std::string_view c);

/// Splits at "==" into one, two or three pieces; further separators stay in the third.
std::vector<std::string> separate_string(std::string_view text);

std::string get_date();       ///< Local, as "3/7/2024" with the month first.
std::string get_time();       ///< Local, as "14:05:09".
std::string get_date_time();  ///< "3/7/2024, 14:05:09".
/// `get_date()` and `get_time()` of one reading of the clock, so that midnight cannot fall between.
std::pair<std::string, std::string> get_date_and_time();
/// The same texts of a local time already read.
std::pair<std::string, std::string> get_date_and_time(const std::tm& time);

}  // namespace kep
