// A line that tells the operator how to fill a pane that has nothing to show yet.
#pragma once

#include <string_view>

namespace kep {

class Canvas;

/// Written in grey two lines down, where the pane's own content would begin.
void DrawHint(Canvas& canvas, std::string_view text);

}  // namespace kep
