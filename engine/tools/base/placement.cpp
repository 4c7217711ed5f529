#include "engine/tools/base/placement.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/tools/finders/edge_struct.h"
#include "engine/tools/finders/tool_types.h"

namespace kep {
namespace {

/// 0 or less for a point on the inner side of that border.
int PixelsBeyond(ImageBorder border, Point point, Size image) {
    switch (border) {
    case ImageBorder::Left: return 1 - point.x;
    case ImageBorder::Top: return 1 - point.y;
    case ImageBorder::Right: return point.x - (image.width - 1);
    case ImageBorder::Bottom: return point.y - (image.height - 1);
    case ImageBorder::None: break;
    }
    return 0;
}

Point Turned(Point offset, Point center, double direction) {
    return center + TurnedOffset(offset.x, offset.y, direction);
}

/// The first border that `point` lies beyond, and how far.
std::optional<Overshoot> Beyond(Point point, Size image) {
    using enum ImageBorder;
    for (const ImageBorder border : {Left, Top, Right, Bottom}) {
        if (const int pixels = PixelsBeyond(border, point, image); pixels > 0)
            return Overshoot{border, pixels};
    }
    return std::nullopt;
}

/// The offsets are turned before they are added to the centre: a size that a program gives may be
/// any whole number, and a turned offset lies no farther off than far outside every image.
std::optional<Overshoot> FirstOvershoot(std::initializer_list<Point> offsets, Point center,
                                        double direction, Size image) {
    for (const Point offset : offsets) {
        auto overshoot = Beyond(Turned(offset, center, direction), image);
        if (!overshoot)
            continue;
        for (const Point other : offsets) {
            const int pixels =
                PixelsBeyond(overshoot->border, Turned(other, center, direction), image);
            overshoot->pixels = std::max(overshoot->pixels, pixels);
        }
        return overshoot;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Overshoot> IfOutOfBound(Point point, Point center, double direction, Size image) {
    return Beyond(Turned(point - center, center, direction), image);
}

std::optional<Overshoot> RectangleOvershoot(const ToolPlacement& place, Size image) {
    const auto [x, y] = place.size;
    return FirstOvershoot({{-x, -y}, {x, -y}, {x, y}, {-x, y}}, place.center, place.direction,
                          image);
}

std::optional<Overshoot> RingOvershoot(const ToolPlacement& place, Size image) {
    const int r = place.size.y;
    return FirstOvershoot({{-r, 0}, {0, -r}, {r, 0}, {0, r}}, place.center, 0.0, image);
}

Point TurnedOffset(double along, double across, double direction, double ratio) {
    const double cos = std::cos(DirectionToRadians(-direction));
    const double sin = std::sin(DirectionToRadians(-direction));
    return TruncateToPixel({along * cos - across * sin, (along * sin + across * cos) / ratio});
}

Point InToolFrame(Point offset, double direction) {
    return TurnedOffset(offset.x, offset.y, -direction);
}

}  // namespace kep
