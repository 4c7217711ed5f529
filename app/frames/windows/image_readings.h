// What the histogram and pixel windows show of the image.
#pragma once

#include <optional>

#include "app/frames/windows/tool_window.h"

namespace kep {

class CEngine;
class CVision;

/// Of the area tool if that is active, and otherwise of the whole image.
GreyCounts ReadHistogram(CEngine& engine);
/// From a fresh frame. Nothing outside the image.
std::optional<PixelReading> ReadPixel(CVision& camera, Point at);

}  // namespace kep
