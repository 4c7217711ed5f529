// A line that tells the operator how to fill a pane that has nothing to show yet.
#pragma once

#include "platform/drawing/color.h"

#include <string_view>

namespace kep {

class Canvas;

/// Written two lines down, where the pane's own content would begin: in grey on a light pane.
void DrawHint(Canvas& canvas, std::string_view text, Color colour = Color{96, 96, 96});

}  // namespace kep
