// The classes of character that an edit lets the operator type.
#pragma once

#include <cstdint>

namespace kep {

enum class Mask : std::uint16_t {
    Nothing = 0,
    Digits = 1,
    Letters = 2,  ///< A to Z, in either case
    Others = 4,   ///< whatever belongs to no other class
    Decimal = 8,  ///< digits, point and minus
    Anything = 15,
};

constexpr Mask operator|(Mask a, Mask b) {
    return static_cast<Mask>(static_cast<std::uint16_t>(a) | static_cast<std::uint16_t>(b));
}

constexpr bool Overlap(Mask a, Mask b) {
    return (static_cast<std::uint16_t>(a) & static_cast<std::uint16_t>(b)) != 0;
}

}  // namespace kep
