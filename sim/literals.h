// Lengths and angles as a drawing gives them, turned into inches and radians.
#pragma once

#include <numbers>

namespace kep {

constexpr double operator""_mm(long double length) {
    return static_cast<double>(length) / 25.4;
}
constexpr double operator""_mm(unsigned long long length) {
    return static_cast<double>(length) / 25.4;
}
constexpr double operator""_um(long double length) {
    return static_cast<double>(length) / 25400;
}
constexpr double operator""_um(unsigned long long length) {
    return static_cast<double>(length) / 25400;
}
constexpr double operator""_deg(long double angle) {
    return static_cast<double>(angle) * std::numbers::pi / 180;
}
constexpr double operator""_deg(unsigned long long angle) {
    return static_cast<double>(angle) * std::numbers::pi / 180;
}

}  // namespace kep
