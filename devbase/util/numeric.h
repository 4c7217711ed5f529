// Rounding, single bits, and angles in degrees, minutes and seconds.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/text/numbers.h"

namespace kep {

/// Rounds to `digits` decimals. A half goes up whatever the sign: -1.25 becomes -1.2.
double round(double value, int digits);

/// The nearest integer, a half going up. Saturates at the ends of `int`; NaN gives 0.
inline int round_to_int(double value) {
    return Truncate(std::floor(value + 0.5));
}

constexpr bool get_bit(std::uint16_t word, int bit) {
    return ((word >> bit) & 1) != 0;
}

constexpr void set_bit(std::uint16_t& word, int bit, bool on) {
    word = static_cast<std::uint16_t>(on ? word | (1 << bit) : word & ~(1 << bit));
}

constexpr std::uint32_t convert_bit_todword(int bit) {
    return std::uint32_t{1} << bit;
}

/// Whether bit 0..63 of a step-kind mask, stored as two words, is set.
constexpr bool check_valid_kind(std::uint32_t low, std::uint32_t high, int bit) {
    return (bit < 32 ? low & convert_bit_todword(bit) : high & convert_bit_todword(bit - 32)) != 0;
}

struct DegMinSec {
    bool negative = false;  ///< The only trace of the sign between -1 and 0 degrees.
    int degrees = 0;        ///< Signed.
    int minutes = 0;
    int seconds = 0;

    /// The whole degrees with the angle's sign, "-0" included. Every text should use this.
    std::string DegreesText() const;
};

/// Splits an angle in degrees. Minutes and seconds are truncated, not rounded, but what lies a
/// millionth of a second of arc below a whole second counts as that second.
DegMinSec degree_to_second(double degrees);

}  // namespace kep
