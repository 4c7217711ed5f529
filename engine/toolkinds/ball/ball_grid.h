// The balls of a ball grid array, found anywhere in the image and judged one by one: the engine's
// point array holds a result for each.
#pragma once

#include <functional>
#include <optional>

#include "engine/tools/finders/edge_struct.h"

namespace kep {

class CEngine;
class CRoundTargetFinder;
class CTool;

/// What the measurement of one ball of the grid gives.
struct MeasuredBall {
    std::optional<EdgeStruct> center;  ///< In pixels, where it replaces the target's.
    double diameter = 0.0;             ///< Inches.
    double voidRatio = 0.0;
};

using BallMeasurement = std::function<std::optional<MeasuredBall>(Point target)>;

/// Replaces the engine's point array with a result at each dark round target in the image whose
/// radius is the record's size y. It is left empty, and the answer is false, when there is none.
bool ListBalls(CEngine& engine, CRoundTargetFinder& finder, const CTool& record);

/// Turns a ring of the ball's size into one that reaches 10 pixels to either side of its edge,
/// with a ray every 6 degrees.
void SizeForEachBall(CTool& record);

/// Measures each ball of the point array where it was found, and judges its diameter against the
/// nominal ball: those out of tolerance are numbered from 1 in the array's order. A ball that is
/// not measured has no diameter and fails without a number. Gives whether the last one was
/// measured.
bool JudgeBalls(CEngine& engine, const BallMeasurement& measure);

}  // namespace kep
