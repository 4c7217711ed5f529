// The factors between the units used inside (inches, radians) and those met at the edges.
#pragma once

#include <numbers>

namespace kep {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTwoPi = 2.0 * kPi;
inline constexpr double kHalfPi = kPi / 2.0;
inline constexpr double kQuarterPi = kPi / 4.0;

inline constexpr double kDegreesPerRadian = 180.0 / kPi;
inline constexpr double kRadiansPerDegree = kPi / 180.0;

inline constexpr double kMmPerInch = 25.4;
inline constexpr double kMilsPerInch = 1000.0;
inline constexpr double kMicronsPerInch = 25400.0;

/// A length or a determinant below this is too small to divide by.
inline constexpr double kNearZero = 1e-10;

}  // namespace kep
