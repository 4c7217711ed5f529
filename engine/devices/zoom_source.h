// Which device drives the zoom. The motion controller has the first word.
#pragma once

#include "devbase/motion/motion.h"
#include "devbase/zoom/zoom.h"
#include "engine/core/machine/device_facet.h"

namespace kep {

/// The motion controller, if it drives the zoom.
inline CMotion* ZoomController(const DeviceFacet& devices) {
    CMotion* motion = devices.Motion();
    return motion && motion->IfZoomEnabled() ? motion : nullptr;
}

/// The zoom lens, if it has a motor.
inline CZoom* MotorisedZoom(const DeviceFacet& devices) {
    CZoom* zoom = devices.Zoom();
    return zoom && zoom->GetType() > kZoomFixed ? zoom : nullptr;
}

}  // namespace kep
