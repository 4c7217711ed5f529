// What a crosshair keeps in the fields of its tool record.
#pragma once

#include "devbase/vision/camera_codes.h"
#include "engine/tools/finders/tool.h"

namespace kep {

/// In the bits of the edge type. Sizes x and y are half extents, radii, pitches or offsets.
enum class CrosshairStyle {
    Cross = 0,
    Rect = 1,         ///< With a box, and the frame of the region of interest.
    Circle = 2,       ///< With two circles.
    Grid = 3,         ///< With numbered grid lines.
    Lines = 4,        ///< Two parallel lines, size y to either side, turned by the direction.
    Intersected = 5,  ///< Two perpendicular lines, and a wedge that opens by the start angle.
    DoubleCross = 6,  ///< With a second cross.
    User = 7,         ///< The image tool of the user extension library.
};

inline CrosshairStyle StyleOf(const CTool& crosshair) {
    return crosshair.GetEdgeType<CrosshairStyle>();
}

/// The colour word holds a `ToolColor` and a line type, four bits each.
struct CrosshairPen {
    int color = ToolColor::Red;
    LineType lineType = LineType::Solid;

    static constexpr CrosshairPen FromWord(int word) {
        return {word & 0xF, static_cast<LineType>(word >> 4 & 0xF)};
    }
    constexpr int ToWord() const { return color | static_cast<int>(lineType) << 4; }
};

}  // namespace kep
