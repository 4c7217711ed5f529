// Cuts a line of text into its characters.
#pragma once

#include <vector>

#include "grx/api/characters.h"
#include "grx/imaging/plane.h"

namespace kep::grx {

/// The box of each character, from left to right. One that runs into the right side is left out.
std::vector<GRX_ROI> ParseTextLine(const Plane& greys, const GRX_ROI& area,
                                   const GRX_OCR_PARAMS& params);

}  // namespace kep::grx
