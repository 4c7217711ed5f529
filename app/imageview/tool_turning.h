// The angles of turning and stretching a tool with the mouse, shared by every view that edits the
// active tool. Directions count in eighths of a turn, counter-clockwise on the screen.
#pragma once

#include <cmath>
#include <numbers>

#include "engine/tools/finders/tool_types.h"
#include "platform/drawing/rect.h"

namespace kep {

inline constexpr double kEighthTurn = std::numbers::pi / 4;  // one unit of direction
inline constexpr double kLeastStretch = 0.2;                 // 9 degrees

/// Into [0, 8), for a direction at most one turn outside it.
inline double WrappedDirection(double direction) {
    if (direction >= kFullTurn)
        direction -= kFullTurn;
    if (direction < 0)
        direction += kFullTurn;
    return direction;
}

/// The direction from `centre` to `p` in radians, with the screen's rows counting downwards; the
/// pointer level with the centre counts as 0 or pi exactly.
inline double AngleAround(Point centre, Point p) {
    if (p.y == centre.y)
        return p.x >= centre.x ? 0.0 : std::numbers::pi;
    return std::atan2(p.y - centre.y, p.x - centre.x);
}

/// How far the pointer has turned about `centre` from `from` to `to`, in units of direction.
inline double TurnedBetween(Point centre, Point from, Point to) {
    return (AngleAround(centre, from) - AngleAround(centre, to)) / kEighthTurn;
}

}  // namespace kep
