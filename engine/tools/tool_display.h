// How the image view shows an engine's tools.
#pragma once

#include "platform/drawing/color.h"
#include "platform/drawing/rect.h"

namespace kep {

struct ToolDisplay {
    double scale = 1.0;  ///< Display pixels to an image pixel.
    Point offset;        ///< Of the image in the view, in display pixels.
    bool showTool = true;
    bool showHandles = true;
    int edgeType = 0;  ///< 0 draws an edge point as one pixel, anything else as a small cross.
    Color edgeColor = kRed;
};

}  // namespace kep
