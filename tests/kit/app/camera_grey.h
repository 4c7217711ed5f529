// The mean grey that a camera sees over part of its picture, from a frame snapped now.
#pragma once

#include "devbase/vision/vision.h"
#include "platform/drawing/rect.h"

namespace kep {

inline double MeanGrey(CVision& camera, const Rect& area) {
    camera.Snap();
    double sum = 0.0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            sum += camera.GetPixel(x, y);
    return sum / (static_cast<double>(area.Width()) * area.Height());
}

/// 80 by 80 pixels about the centre of a 640 by 480 picture.
inline double CentreGrey(CVision& camera) {
    return MeanGrey(camera, {280, 200, 360, 280});
}

}  // namespace kep
