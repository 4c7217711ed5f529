// The difference between the camera's frame and a reference picture of the same part, which
// shows what has changed: a missing hole, a burr, a part out of place.
#pragma once

#include "platform/drawing/picture.h"
#include "platform/drawing/rect.h"

namespace kep {

/// How the difference is shown.
enum class DifferenceDisplay {
    Original,      ///< the plain difference of the two pictures
    Thresholding,  ///< what is darker than the threshold counts as black on either side
    Colored,       ///< the same, and the rest as full: white in the frame, green in the reference
};

struct DifferenceRule {
    DifferenceDisplay display = DifferenceDisplay::Original;
    /// Compared with the green byte of a colour pixel, or the grey of a grey one.
    int threshold = 0;
    /// Where the reference lies over the frame, in pixels.
    Point shift;
};

/// Replaces each frame pixel that the shifted reference covers by the difference of the two, a
/// channel at a time. False, and the frame untouched, when the depths differ.
bool SubtractReference(Picture& frame, const Picture& reference, const DifferenceRule& rule);

}  // namespace kep
