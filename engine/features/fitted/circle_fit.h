// The circle through the points of a step's sources, for features and measurements alike.
#pragma once

#include "engine/geometry/projection_plane.h"
#include "engine/tools/finders/tool_types.h"

namespace kep {

class CFeature;
struct CItem;

struct CircleFitting {
    ProjectionPlane plane = ProjectionPlane::XY;
    CircleFit fit = CircleFit::LeastSquares;
    /// The share of the points farthest from a first fit that is dropped. Up to 0.01, none is.
    double outlierFraction = 0;
};

/// Stores the point count, the centre, the diameter and the circularity where `CircleStep` reads
/// them. Probe touches are first corrected for the tip's radius. Out of the plane the centre lies
/// level with the first source. False when the points make no circle.
[[nodiscard]] bool FitCircleToSources(const CFeature& handler, CItem& item,
                                      const CircleFitting& fitting);

}  // namespace kep
