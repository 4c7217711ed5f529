// How a graphics view maps the stage to its pixels. Lengths are inches; arrays are X, Y and Z.
#pragma once

#include <array>

#include "platform/drawing/color.h"
#include "platform/drawing/rect.h"

namespace kep {

class Canvas;

/// What zooming, panning and turning change, and Zoom Previous brings back.
struct ViewportView {
    bool operator==(const ViewportView&) const = default;

    Point origin;      ///< The pixel at which `offset` lies.
    double scale = 0;  ///< 1, with no offset, is the unzoomed view.
    std::array<double, 3> offset{};
    std::array<double, 2> span{};
    std::array<double, 2> travel{};
    std::array<double, 2> spanPerPixel{};
    std::array<double, 3> frameOrigin{};
    double unitsPerPixel = 0;
    std::array<double, 3> angles{};  ///< degrees
    std::array<double, 3> extentMin{};
    std::array<double, 3> extentMax{};
};

struct VIEWPORT_STRUCT : ViewportView {
    /// What the drawers draw on without OpenGL; lent for one painting by the one who paints.
    Canvas* canvas = nullptr;
    Rect rect;
    int frame = 0;  ///< Drawings are in this datum frame's coordinates; -1 for the machine's.
    double unitFactor = 0;
    int digits = 0;
    bool flipX = false;
    bool flipY = false;
    bool showLabels = false;
    bool showValues = false;
    bool showLineNumbers = false;
    int pointType = 0;
    int textPosition = 0;
    int options = 0;
    std::array<Color, 6> colors{};
};

}  // namespace kep
