#include "engine/tools/base/placement.h"

#include <cmath>
#include <initializer_list>

#include "engine/tools/finders/edge_struct.h"
#include "engine/tools/finders/tool_types.h"

namespace kep {
namespace {

std::optional<Overshoot> FirstOvershoot(std::initializer_list<Point> offsets, Point center,
                                        double direction, Size image) {
    for (const Point offset : offsets) {
        if (const auto overshoot = IfOutOfBound(center + offset, center, direction, image))
            return overshoot;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Overshoot> IfOutOfBound(Point point, Point center, double direction, Size image) {
    const Point offset = point - center;
    const auto [x, y] = center + TurnedOffset(offset.x, offset.y, direction);
    if (x < 1)
        return Overshoot{ImageBorder::Left, 1 - x};
    if (y < 1)
        return Overshoot{ImageBorder::Top, 1 - y};
    if (x >= image.width)
        return Overshoot{ImageBorder::Right, x - (image.width - 1)};
    if (y >= image.height)
        return Overshoot{ImageBorder::Bottom, y - (image.height - 1)};
    return std::nullopt;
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
