// What the main window reads from a camera's type and kind.
#pragma once

#include "devbase/vision/vision.h"

namespace kep {

inline bool IsDigital(const CVision& camera) {
    return camera.GetType() >= CameraType::FirstDigital;
}

/// Its picture never lies in the image view.
inline bool IsWindowless(const CVision& camera) {
    return camera.GetType() >= 100;
}

/// Nothing can be drawn into its live picture, only into a frame that has been captured.
inline bool StreamsPicture(const CVision& camera) {
    return camera.GetClearType() >= 10;
}

/// Its frames are copied into the view by the watch thread, which must stop while a frame is taken.
inline bool IsCopiedByWatch(const CVision& camera) {
    return camera.GetClearType() == 10 || camera.GetClearType() == 20;
}

inline bool DrawsItself(const CVision& camera) {
    return camera.GetClearType() >= CameraKind::DrawsItself;
}

}  // namespace kep
