/*
 * Reads numbers with from_chars, which ignores the locale. The Take functions do the work and move
 * the caller's view past the number only when they return one. The To functions replace a failure
 * by 0, and the Parse functions go through Whole, which also looks at what was left behind.
 */
#include "platform/text/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/text/text.h"

namespace kep {
namespace {

/// from_chars takes neither blanks nor a plus sign before the number.
std::string_view NumberStart(std::string_view text) {
    // For blank text the search gives npos, which min cuts to the size, leaving an empty view.
    text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
    // "+5" is read as 5, but "+-5" keeps its plus so that from_chars refuses it rather than
    // reading -5.
    if (text.starts_with('+') && !text.starts_with("+-"))
        text.remove_prefix(1);
    return text;
}

template <class Number>
std::optional<Number> Whole(std::string_view text,
                            std::optional<Number> (*take)(std::string_view&)) {
    // take shortens the local view first, so the test below sees only the rest: "12 " passes,
    // "12x" does not.
    const auto number = take(text);
    return text.find_first_not_of(kBlanks) == text.npos ? number : std::nullopt;
}

}  // namespace

std::optional<double> TakeDouble(std::string_view& text) {
    const std::string_view start = NumberStart(text);
    double number = 0;
    const auto [end, error] = std::from_chars(start.begin(), start.end(), number);
    // from_chars accepts "inf" and "nan", hence the second test. "1e999" fails as out of range;
    // the caller's text is then left as it was.
    if (error != std::errc{} || !std::isfinite(number))
        return std::nullopt;
    text = {end, start.end()};
    return number;
}

std::optional<int> TakeInt(std::string_view& text) {
    const std::string_view start = NumberStart(text);
    int number = 0;
    const auto [end, error] = std::from_chars(start.begin(), start.end(), number);
    if (error == std::errc::invalid_argument)
        return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        using Limits = std::numeric_limits<int>;
        // from_chars leaves number unset here but still moves end past all the digits, so
        // "99999999999" gives 2147483647 and is consumed whole.
        number = start.starts_with('-') ? Limits::min() : Limits::max();
    }
    text = {end, start.end()};
    return number;
}

double ToDouble(std::string_view text) {
    return TakeDouble(text).value_or(0.0);
}

int ToInt(std::string_view text) {
    return TakeInt(text).value_or(0);
}

std::optional<double> ParseDouble(std::string_view text) {
    return Whole(text, TakeDouble);
}

std::optional<int> ParseInt(std::string_view text) {
    return Whole(text, TakeInt);
}

}  // namespace kep
