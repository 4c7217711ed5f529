// The two ways of focusing with a laser. Each corrects the height in a single move, sets the
// engine's tool focus position and gives it; nothing when the focus was not found or not reached.
#pragma once

#include <optional>

namespace kep {

class CEngine;

/// By triangulation: a slanted beam's spot moves sideways in the image as the surface rises. Tells
/// the operator when there is no spot, or when it asks for too long a move.
std::optional<double> FocusByLaserBeam(CEngine& engine, int axis);

/// By the laser sensor's distance to the surface, which must be less than `range` out of focus.
std::optional<double> FocusByLaserProbe(CEngine& engine, double range);

}  // namespace kep
