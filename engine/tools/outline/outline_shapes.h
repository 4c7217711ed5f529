// The shapes that a tool's outline can have: where each puts its handles, and what dragging one
// does.
#pragma once

#include <vector>

#include "platform/drawing/rect.h"

namespace kep {

class CTool;

enum class OutlineShape {
    None = 0,
    ScanArea = 1,            ///< A turned rectangle; its start is left to the rotation handle.
    Rectangle = 2,           ///< A handle on each side.
    RectangleAndRegion = 3,  ///< The same, and four more on the region of interest.
    TurningBand = 4,         ///< Two parallel lines, whose distance and direction are set.
    TurningCross = 5,
    Ring = 6,
    Arc = 8,
    Slot = 10,
    ScanLine = 11,
    RectTarget = 13,
    CrossTarget = 14,
    CircleTarget = 15,
    Disc = 16,
    User = 17,  ///< The user extension library places and moves the handles.
};

/// What a handle changes, named after its usual place. The image view chooses its cursor by it.
enum class HandleType {
    Right = 1,
    Left = 2,
    Bottom = 3,
    Top = 4,
    BottomRight = 5,
    BottomLeft = 6,
    TopRight = 7,
    TopLeft = 8,
    InnerRight = 9,
    InnerLeft = 10,
    InnerBottom = 11,
    InnerTop = 12,
    TurnAhead = 17,
    TurnBehind = 18,
};

struct CToolHandle {
    Point position;  ///< Image pixels.
    HandleType moveType{};
};

/// `ratio` is a pixel's height over its width. The user shape has no handles of its own.
std::vector<CToolHandle> HandlesOf(OutlineShape shape, const CTool& tool, double ratio);

struct HandleDrag {
    int index = 0;  ///< In the order of `HandlesOf`.
    CToolHandle handle;
    Point to;
};

/// Changes the record so that the handle follows, as far as the shape allows.
void ApplyDrag(OutlineShape shape, const HandleDrag& drag, CTool& tool);

/// The centre of an arc tool's circle; its position is the middle of the arc.
Point ArcCenter(const CTool& tool);

}  // namespace kep
