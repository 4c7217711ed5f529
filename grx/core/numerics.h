// Angles and parabolas, in single precision like all of the library.
#pragma once

#include <numbers>
#include <optional>

#include "grx/api/types.h"

namespace kep::grx {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kRadiansPerDegree = 0.017453292F;

/// Into 0 to 2 pi, both included.
float NormalizeAngle2Pi(float angle);
/// Into 0 to pi, for a direction whose sense does not matter.
float NormalizeAnglePi(float angle);

/// The x of the vertex of the parabola through three points; nothing when they lie on a line.
std::optional<float> Vertex(GRX_POINT a, GRX_POINT b, GRX_POINT c);

}  // namespace kep::grx
