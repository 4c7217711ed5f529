// Reading numbers, always with a decimal point, whatever the user's locale. fmt writes them.
#pragma once

#include <optional>
#include <string_view>

namespace kep {

/// As C's atof and atoi: the number at the start, after any blanks, or 0. Never infinite or NaN,
/// and integers saturate.
double ToDouble(std::string_view text);
int ToInt(std::string_view text);

/// The whole text, blanks around it aside, must be the number.
std::optional<double> ParseDouble(std::string_view text);
std::optional<int> ParseInt(std::string_view text);

/// As C's strtod and strtol: a number that is there is removed from the front of `text`.
std::optional<double> TakeDouble(std::string_view& text);
std::optional<int> TakeInt(std::string_view& text);

/// Cuts toward zero like a cast, but is defined everywhere: it saturates, and NaN gives 0.
constexpr int Truncate(double value) {
    constexpr double kMost = 2147483647.0;
    if (value > -kMost && value < kMost)
        return static_cast<int>(value);
    return value > 0 ? static_cast<int>(kMost) : value < 0 ? -static_cast<int>(kMost) : 0;
}

}  // namespace kep
