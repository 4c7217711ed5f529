// A colour, and the 32-bit form in which files and settings hold it.
#pragma once

#include <cstdint>

namespace kep {

struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    static constexpr Color Grey(std::uint8_t level) { return {level, level, level}; }

    /// The stored form is 0x00BBGGRR.
    static constexpr Color FromStored(std::uint32_t value) {
        return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                static_cast<std::uint8_t>(value >> 16)};
    }
    constexpr std::uint32_t Stored() const {
        return red | std::uint32_t{green} << 8 | std::uint32_t{blue} << 16;
    }

    friend constexpr bool operator==(Color, Color) = default;
};

inline constexpr Color kBlack{0, 0, 0};
inline constexpr Color kWhite{255, 255, 255};
inline constexpr Color kRed{255, 0, 0};
inline constexpr Color kGreen{0, 255, 0};
inline constexpr Color kBlue{0, 0, 255};
inline constexpr Color kCyan{0, 255, 255};
inline constexpr Color kMagenta{255, 0, 255};
inline constexpr Color kYellow{255, 255, 0};

}  // namespace kep
