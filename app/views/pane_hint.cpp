#include "app/views/pane_hint.h"

#include "platform/drawing/canvas.h"

namespace kep {

void DrawHint(Canvas& canvas, std::string_view text) {
    const Size letter = canvas.TextExtent("x");
    canvas.SetTextColor(Color{96, 96, 96});
    canvas.SetTextBackground(std::nullopt);
    canvas.Text({2 * letter.width, 2 * letter.height}, text);
}

}  // namespace kep
