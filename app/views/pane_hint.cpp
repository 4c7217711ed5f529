#include "app/views/pane_hint.h"

#include "platform/drawing/canvas.h"

#include <string>

namespace kep {

void DrawHint(Canvas& canvas, std::string_view text) {
    const Size letter = canvas.TextExtent("x");
    const Size pane = canvas.DeviceSize();
    // The first line starts two letters in and two lines down, as the pane's content would.
    const Rect area{letter.width, 2 * letter.height - letter.height / 2, pane.width, pane.height};
    DrawHint(canvas, text, area, Color{96, 96, 96});
}

void DrawHint(Canvas& canvas, std::string_view text, const Rect& area, Color colour) {
    const Size letter = canvas.TextExtent("x");
    canvas.SetTextColor(colour);
    canvas.SetTextBackground(std::nullopt);
    const int width = area.Width() - 2 * letter.width;
    Point corner{area.left + letter.width, area.top + letter.height / 2};
    std::string line;
    while (!text.empty()) {
        const std::size_t end = text.find(' ');
        const std::string_view word = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        std::string longer = line.empty() ? std::string{word} : line + ' ' + std::string{word};
        // A word too long for a line of its own still stands whole on one.
        if (!line.empty() && canvas.TextExtent(longer).width > width) {
            canvas.Text(corner, line);
            corner.y += letter.height;
            longer = word;
        }
        line = std::move(longer);
    }
    if (!line.empty())
        canvas.Text(corner, line);
}

}  // namespace kep
