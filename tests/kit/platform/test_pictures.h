// Small pictures whose every pixel is known, and ways to look at what was drawn.
#pragma once

#include "platform/drawing/picture.h"
#include "platform/drawing/surface.h"

#include <fmt/format.h>

#include <ostream>
#include <vector>

namespace kep {

inline constexpr Color kMarkColor{250, 200, 10};

/// Dark, with one bright pixel: a flipped, mirrored or sheared copy has it elsewhere.
inline Picture MarkedPicture(Size size, int bits, Point mark) {
    Picture picture{size, bits, 20};
    picture.SetColor(mark.x, mark.y, kMarkColor);
    return picture;
}

/// The pixels with some byte above `level`, in reading order.
inline std::vector<Point> BrightPixels(const Picture& picture, int level = 127) {
    std::vector<Point> found;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const Color color = picture.ColorAt(x, y);
            if (color.red > level || color.green > level || color.blue > level)
                found.push_back({x, y});
        }
    }
    return found;
}

inline std::vector<Point> BrightPixels(const Surface& surface) {
    return BrightPixels(surface.ToPicture());
}

/// How a stamp changed a picture of the same size: the pixels inside `area` that turned red, and
/// the pixels outside it that changed at all.
struct StampChange {
    int red = 0;
    int changedOutside = 0;
};

inline StampChange CompareStamped(const Picture& before, const Picture& after, const Rect& area) {
    StampChange change;
    for (int y = 0; y < after.Height(); ++y) {
        for (int x = 0; x < after.Width(); ++x) {
            const Color is = after.ColorAt(x, y);
            const Color was = before.ColorAt(x, y);
            const bool changed = is.red != was.red || is.green != was.green || is.blue != was.blue;
            if (!area.Contains({x, y}))
                change.changedOutside += changed ? 1 : 0;
            else if (changed && is.red > 160 && is.green < 100 && is.blue < 100)
                ++change.red;
        }
    }
    return change;
}

/// Where a stamp's text stands: from 15 pixels in and 27 up from the bottom, 12 points high.
inline Rect StampArea(int height) {
    return {13, height - 30, 400, height - 2};
}

/// The smallest rectangle that contains the points.
inline Rect BoundsOf(const std::vector<Point>& points) {
    Rect bounds = points.empty() ? Rect{} : Rect::At(points.front(), {1, 1});
    for (const auto [x, y] : points) {
        bounds = {std::min(bounds.left, x), std::min(bounds.top, y), std::max(bounds.right, x + 1),
                  std::max(bounds.bottom, y + 1)};
    }
    return bounds;
}

inline void PrintTo(Point point, std::ostream* out) {
    *out << fmt::format("({}, {})", point.x, point.y);
}
inline void PrintTo(const Rect& rect, std::ostream* out) {
    *out << fmt::format("({}, {})-({}, {})", rect.left, rect.top, rect.right, rect.bottom);
}

}  // namespace kep
