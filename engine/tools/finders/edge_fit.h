// Lines, circles and ellipses through edge points, and the removal of points that stray from them.
//
// Taught nominals rest on these very formulas: a better fit would change what old programs measure.
// Where a fit takes a `step`, it uses the points 0, step, 2 step and so on. Where it takes a
// `ratio`, a pixel's height over its width, it multiplies every y by it.
#pragma once

#include "engine/tools/finders/edge_struct.h"

#include <cmath>
#include <optional>
#include <span>
#include <vector>

namespace kep {

/// a x + b y + c = 0, with (a, b) a unit normal.
struct EdgeLine {
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;

    double DistanceTo(EdgeStruct point) const { return std::abs(a * point.x + b * point.y + c); }
    /// The tool direction that scans across the line, from 0 up to a full turn.
    double ScanDirection() const;
    /// None for parallel lines.
    std::optional<EdgeStruct> Crossing(const EdgeLine& other) const;
};

struct EdgeCircle {
    EdgeStruct center;
    double radius = 0.0;  ///< In pixel widths.

    /// Negative inside.
    double SignedDistanceTo(EdgeStruct point, double ratio) const {
        const EdgeStruct d = point - center;
        return Distance({}, {d.x, d.y * ratio}) - radius;
    }
};

struct EdgeEllipse {
    EdgeStruct center;   ///< Its y stays multiplied by the ratio.
    double major = 0.0;  ///< Half the axis, in pixel widths.
    double minor = 0.0;
    double angle = 0.0;  ///< Of the major axis, in radians from +x towards -y, 0 to pi.
};

/// Orthogonal least squares. None for fewer than two different points.
std::optional<EdgeLine> FitEdgeLine(std::span<const EdgeStruct> points, int step = 1);

/// Algebraic least squares. None for fewer than three points, for points in a row, or for points
/// too close together to span a circle.
std::optional<EdgeCircle> FitEdgeCircle(std::span<const EdgeStruct> points, double ratio,
                                        int step = 1);

/// An algebraic fit, refined towards the true distances. None for fewer than six points or for
/// points that suggest another conic.
std::optional<EdgeEllipse> FitEdgeEllipse(std::span<const EdgeStruct> points, double ratio);

// Both drop the `fraction` of the points that lies farthest from a first fit, and keep the order of
// the rest. That fit uses the share `sampling` of the points; false when it fails.
bool RemoveLineOutliers(std::vector<EdgeStruct>& points, double fraction, double sampling);
bool RemoveCircleOutliers(std::vector<EdgeStruct>& points, double ratio, double fraction,
                          double sampling);

}  // namespace kep
