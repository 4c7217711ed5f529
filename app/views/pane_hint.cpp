#include "app/views/pane_hint.h"

#include "platform/drawing/canvas.h"

#include <string>

namespace kep {

void DrawHint(Canvas& canvas, std::string_view text) {
    const Size letter = canvas.TextExtent("x");
    canvas.SetTextColor(Color{96, 96, 96});
    canvas.SetTextBackground(std::nullopt);
    canvas.Text({2 * letter.width, 2 * letter.height}, text);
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
