// The units in which lengths and angles are shown. Inside, they are always inches and radians.
#pragma once

#include <string_view>

namespace kep {

/// Any other stored value counts as the inch.
enum class LengthUnit { Inch = 0, Millimetre = 1, Mil = 2, Micrometre = 3 };

/// Any higher stored value counts as radians.
enum class AngleUnit { Degrees = 0, DegreesMinutesSeconds = 1, Radians = 2 };

constexpr double UnitsPerInch(LengthUnit unit) {
    switch (unit) {
    case LengthUnit::Millimetre: return 25.4;
    case LengthUnit::Mil: return 1000.0;
    case LengthUnit::Micrometre: return 25400.0;
    default: return 1.0;
    }
}

constexpr std::string_view UnitText(LengthUnit unit) {
    switch (unit) {
    case LengthUnit::Millimetre: return "mm";
    case LengthUnit::Mil: return "mil";
    case LengthUnit::Micrometre: return "um";
    default: return "in";
    }
}

}  // namespace kep
