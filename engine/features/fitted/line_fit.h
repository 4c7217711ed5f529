// The two ways of laying a line through points, for features and measurements alike. Both give the
// line with the straightness of all the points about it.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/geometry/line.h"

namespace kep {

class CEngine;
class CFeature;
class CItem;

struct FittedLine {
    CDLine line;
    CDPoint centre;  ///< Of the points that define the line.
};

/// Least squares. None unless there are two points that differ within the plane.
std::optional<FittedLine> FitBestLine(std::span<const CDPoint> points, ProjectionPlane plane);

/// The axis that a sitting line runs along: the first or the second of its plane.
enum class LineAxis { X = 0, Y = 1 };
/// Below or left of the points, or above or right of them.
enum class SittingSide { Low = 0, High = 1 };

struct Sitting {
    ProjectionPlane plane = ProjectionPlane::XY;
    LineAxis axis = LineAxis::X;
    SittingSide side = SittingSide::Low;
    std::string_view frame;  ///< In which low and high are meant.
};

/// The line that rests on the outermost point of each half of the points.
std::optional<FittedLine> FitSittingLine(CEngine& engine, std::vector<CDPoint> points,
                                         const Sitting& sitting);

/// As the line settings of `item` say (see `LineStep`): along the two points of its two sources,
/// resting on one side of its points, or by least squares. `points` are those that it gathers.
std::optional<FittedLine> FitLineOf(const CFeature& handler, const CItem& item,
                                    std::vector<CDPoint> points);

}  // namespace kep
