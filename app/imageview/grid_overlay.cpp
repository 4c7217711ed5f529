#include "app/imageview/grid_overlay.h"

#include <fmt/format.h>
#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/drawing/canvas.h"

namespace kep {
namespace {

constexpr double kLeastPixelSize = 1e-10;
constexpr int kBarInset = 50;
constexpr int kBarRise = 35;
constexpr int kBarFoot = 30;
constexpr int kBarLabel = 28;

int Round(double value) {
    return static_cast<int>(std::lround(value));
}

/// The long tick of every tenth, the middle one of every fifth.
int TickLength(int k) {
    const int counter = k % 10;
    return counter == 0 ? 8 : counter == 5 ? 6 : 4;
}

PenStyle StyleOf(int line) {
    return line == 1 ? PenStyle::Dotted : line == 2 ? PenStyle::Dashed : PenStyle::Solid;
}

double Step(double pixel, double zoom, double interval, int length, int ticks) {
    if (std::abs(pixel) <= kLeastPixelSize)
        return static_cast<double>(length) / std::max(1, ticks);
    return zoom / pixel * interval;
}

void DrawRuler(Canvas& canvas, const RulerSettings& ruler, const RulerScale& scale,
               const Rect& image, Point origin, Point topLeft) {
    // Without an interval there is nothing to count by: one step then spans the image.
    const auto ticks = [&ruler](int pixels, double pixel) {
        const double count = pixels * pixel / ruler.interval;
        return ruler.interval > 0 && count >= 1 && count < INT_MAX ? static_cast<int>(count) : 1;
    };
    const int nx = ticks(scale.camera.width, scale.pixelX);
    const int ny = ticks(scale.camera.height, scale.pixelY);
    const double sx = Step(scale.pixelX, scale.zoom, ruler.interval, image.Width(), nx);
    const double sy = Step(scale.pixelY, scale.zoom, ruler.interval, image.Height(), ny);
    if (ruler.placement == 0) {
        const Point centre = image.Center();
        canvas.Line({image.left, centre.y}, {image.right, centre.y});
        canvas.Line({centre.x, image.top}, {centre.x, image.bottom});
        for (int k = 0; k <= nx; ++k) {
            const int x = image.left + Round(k * sx);
            canvas.Line({x, centre.y}, {x, centre.y - TickLength(k)});
        }
        for (int k = 0; k <= ny; ++k) {
            const int y = image.top + Round(k * sy);
            canvas.Line({centre.x, y}, {centre.x + TickLength(k), y});
        }
        return;
    }
    for (int k = 0; k <= nx; ++k) {
        const int x = Round(k * sx) + origin.x + topLeft.x;
        canvas.Line({x, 0}, {x, topLeft.y + TickLength(k)});
        canvas.Line({x, image.bottom - 1}, {x, image.bottom - 1 - TickLength(k)});
    }
    for (int k = 0; k <= ny; ++k) {
        const int y = Round(k * sy) + origin.y + topLeft.y;
        canvas.Line({0, y}, {topLeft.x + TickLength(k), y});
        canvas.Line({image.right - 1, y}, {image.right - 1 - TickLength(k), y});
    }
}

void DrawScale(Canvas& canvas, const RulerSettings& ruler, const RulerScale& scale,
               const Rect& image) {
    const double sx = Step(scale.pixelX, scale.zoom, ruler.interval, image.Width(), 1);
    const int length = static_cast<int>(sx);
    const int right = image.right - kBarInset;
    const int top = image.bottom - kBarRise;
    const int foot = image.bottom - kBarFoot;
    const Point bracket[] = {
        {right, top}, {right, foot}, {right - length, foot}, {right - length, top}};
    canvas.Polyline(bracket);
    canvas.Line({right - length / 2, top}, {right - length / 2, foot});
    Canvas text = canvas;
    text.SetTextColor(Color::FromStored(ruler.color));
    text.SetTextBackground(std::nullopt);
    text.Text({right - length, image.bottom - kBarLabel},
              ScaleBarLabel(ruler.interval, scale.unit, scale.digits));
}

void DrawLines(Canvas& canvas, const RulerSettings& ruler, const Rect& image, Point origin,
               Point topLeft, bool vertical, bool horizontal) {
    const int columns = std::max(1, ruler.xCount);
    const int rows = std::max(1, ruler.yCount);
    if (vertical) {
        for (int i = 1; i <= columns; ++i) {
            const int x = Round(static_cast<double>(i) * image.Width() / (columns + 1)) + origin.x +
                          topLeft.x;
            canvas.Line({x, image.top}, {x, image.bottom});
        }
    }
    if (horizontal) {
        for (int i = 1; i <= rows; ++i) {
            const int y =
                Round(static_cast<double>(i) * image.Height() / (rows + 1)) + origin.y + topLeft.y;
            canvas.Line({image.left, y}, {image.right, y});
        }
    }
}

void DrawCircles(Canvas& canvas, const RulerSettings& ruler, const RulerScale& scale,
                 const Rect& image) {
    const double sx = Step(scale.pixelX, scale.zoom, ruler.interval, image.Width(), 1);
    const double sy = Step(scale.pixelY, scale.zoom, ruler.interval, image.Height(), 1);
    const Point centre = image.Center();
    const int n = sy == 0 || sx == 0 ? 5 : static_cast<int>(image.Width() / sx * 0.5);
    Canvas hollow = canvas;
    hollow.SetBrush(std::nullopt);
    for (int i = 1; i < n; ++i)
        hollow.Ellipse(Rect::Around(centre, static_cast<int>(i * sx), static_cast<int>(i * sy)));
    canvas.Line({image.left, centre.y}, {image.right, centre.y});
    canvas.Line({centre.x, image.top}, {centre.x, image.bottom});
}

}  // namespace

std::string ScaleBarLabel(double interval, LengthUnit unit, int digits) {
    double value = interval;
    const char* name = "in";
    switch (unit) {
    case LengthUnit::Inch:
        if (interval < 0.1) {
            value = interval * 1000;
            name = "mil";
        }
        break;
    case LengthUnit::Mil:
        value = interval * 1000;
        name = "mil";
        break;
    case LengthUnit::Micrometre:
        value = interval * 25400;
        name = "um";
        break;
    case LengthUnit::Millimetre:
        value = interval * 25.4;
        name = "mm";
        if (value < 0.1) {
            value *= 1000;
            name = "um";
        }
        break;
    }
    std::string number = fmt::format("{:.{}f}", value, std::max(0, digits));
    if (number.find('.') != std::string::npos) {
        number.erase(number.find_last_not_of('0') + 1);
        if (number.back() == '.')
            number.pop_back();
    }
    return number + name;
}

void DrawGridOverlay(Canvas& canvas, RulerSettings& ruler, const RulerScale& scale,
                     Point viewOrigin, Point topLeft, RulerMode mode) {
    if (mode == RulerMode::Setting)
        mode = static_cast<RulerMode>(ruler.mode);
    if (mode == RulerMode::Off || static_cast<int>(mode) < 0 ||
        static_cast<int>(mode) > static_cast<int>(RulerMode::Circles))
        return;
    Canvas pen = canvas;
    pen.SetPen(Pen{Color::FromStored(ruler.color), 1, StyleOf(ruler.line)});
    const Rect image = Rect{0, 0, static_cast<int>(scale.camera.width * scale.zoom),
                            static_cast<int>(scale.camera.height * scale.zoom)}
                           .Moved(topLeft);
    switch (mode) {
    case RulerMode::Setting:
    case RulerMode::Off: return;
    case RulerMode::Ruler:
        ruler.interval = std::max(ruler.interval, 2 * scale.pixelX);
        return DrawRuler(pen, ruler, scale, image, viewOrigin, topLeft);
    case RulerMode::ScaleBar:
        // A bar of no or negative length would be labelled with a length that is not there.
        if (!(ruler.interval > 0))
            return;
        return DrawScale(pen, ruler, scale, image);
    case RulerMode::VerticalLines:
        return DrawLines(pen, ruler, image, viewOrigin, topLeft, true, false);
    case RulerMode::HorizontalLines:
        return DrawLines(pen, ruler, image, viewOrigin, topLeft, false, true);
    case RulerMode::Grid: return DrawLines(pen, ruler, image, viewOrigin, topLeft, true, true);
    case RulerMode::Circles: return DrawCircles(pen, ruler, scale, image);
    }
}

}  // namespace kep
