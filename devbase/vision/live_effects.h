// What a camera can do to its live picture before showing it. Measuring never sees the result.
// All pictures here have 24 bits.
#pragma once

#include "devbase/vision/camera_codes.h"
#include "platform/drawing/picture.h"

namespace kep {

/// Applies one of the `View...` activities. The pictures meet at their bottom left corners, and
/// the live one stays as it is where the reference does not reach.
void CompareWithReference(Picture& live, const Picture& reference, CameraActivity view);

/// An inset that shows the pixels round a point nine times as large.
struct Magnifier {
    enum Corner : int { None = 0, TopLeft = 1, TopRight = 2, BottomLeft = 3, BottomRight = 4 };

    int corner = None;
    bool hidden = false;
    Point center{640, 512};

    bool IsShown(Size frameSize) const;
    /// Enlarges from `frame` into `shown`.
    void Draw(const Picture& frame, Picture& shown) const;
};

}  // namespace kep
