// The normalised correlation of a pattern with every window of its size in a plane.
#pragma once

#include "grx/imaging/plane.h"

namespace kep::grx {

/// Score [y][x], from 0 to 1, is that of the window whose lower left lies x and y from that of
/// `area`, which must be large enough for one. Every `step`th row and column is compared.
Plane Correlate(const Plane& image, const GRX_ROI& area, const Plane& pattern, int step);

}  // namespace kep::grx
