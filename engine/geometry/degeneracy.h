// When geometry is too close to degenerate to give an answer.
#pragma once

namespace kep {

/// Rounding leaves the determinant of parallel lines or collinear points near 1e-16 of its scale
/// rather than at zero, and dividing by that gives a confident, meaningless number. So a ratio
/// (the sine of an angle, a determinant over its scale) at or below this counts as zero.
inline constexpr double kDegenerateRatio = 1e-12;

/// A direction vector shorter than this points nowhere.
inline constexpr double kShortestDirection = 1e-10;

}  // namespace kep
