// Where a tool lies in the image, and whether it fits there.
#pragma once

#include <optional>

#include "platform/drawing/rect.h"

namespace kep {

/// Pixels: the half extents along and across a tool's direction, or a ring's inner and outer
/// radius.
struct ToolSize {
    int x = 0;
    int y = 0;

    friend bool operator==(ToolSize, ToolSize) = default;
};

/// A place that a tool is to take. Unlike a record, it can lie left of or above the image.
struct ToolPlacement {
    Point center;
    ToolSize size;
    double direction = 0.0;  ///< Eighths of a turn, counter-clockwise on the screen.
};

enum class ImageBorder { None = 0, Left = 1, Top = 2, Right = 3, Bottom = 4 };

struct Overshoot {
    ImageBorder border = ImageBorder::None;
    int pixels = 0;
};

// Each names the border that its first outlying point has crossed, and how far the farthest point
// lies beyond that border. Row 0 and column 0 count as outside.

/// `point`, once it is turned about `center` by `direction`.
std::optional<Overshoot> IfOutOfBound(Point point, Point center, double direction, Size image);
/// The corners of the turned rectangle.
std::optional<Overshoot> RectangleOvershoot(const ToolPlacement& place, Size image);
/// The leftmost, top, rightmost and bottom point of the outer circle.
std::optional<Overshoot> RingOvershoot(const ToolPlacement& place, Size image);

/// The offset in the image of a point `along` a direction and `across` it, to its right as seen.
/// The y offset is divided by `ratio`, a pixel's height over its width; both are cut towards zero.
Point TurnedOffset(double along, double across, double direction, double ratio = 1.0);
/// The reverse, for square pixels: x is along the direction and y across it.
Point InToolFrame(Point offset, double direction);

}  // namespace kep
