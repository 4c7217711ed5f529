// One touch of the probe.
#pragma once

#include "engine/core/records/point_objects.h"
#include "engine/geometry/line3d.h"

namespace kep {

struct CProbePoint {
    double value = 0;
    CDPoint touchPosition;  ///< As read when the probe triggered.
    CDPoint probePosition;  ///< The same, compensated.
    CPointObj point;
    CD3Line approach;
};

}  // namespace kep
