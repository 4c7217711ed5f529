// The points that a laser scan line gives to the steps built on it.
#pragma once

#include "engine/geometry/point.h"

#include <vector>

namespace kep {

class CLaserLine;

struct LaserFilter {
    /// The share of the line that is left out, 0 to 1.
    double outlierFraction = 0;
    /// Whether that share is the points farthest from the line, or simply its last ones.
    bool findOutliers = false;
    /// For sensors that report a height of 0 when they see nothing.
    bool dropZeroReadings = false;
};

/// In the order of the scan. A line of bare heights gives none.
std::vector<CDPoint> LaserLinePoints(const CLaserLine& line, LaserFilter filter = {});

}  // namespace kep
