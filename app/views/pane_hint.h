// A line that tells the operator how to fill a pane that has nothing to show yet.
#pragma once

#include "platform/drawing/color.h"

#include <string_view>

namespace kep {

class Canvas;
struct Rect;

/// Written in grey two lines down, where the pane's own content would begin, and broken between
/// words where it would run past the pane's right side.
void DrawHint(Canvas& canvas, std::string_view text);
/// Written in `colour` within `area`, a letter in from its sides and broken between words where
/// it would run past them, for a pane whose empty space is drawn in boxes of its own.
void DrawHint(Canvas& canvas, std::string_view text, const Rect& area, Color colour);

}  // namespace kep
