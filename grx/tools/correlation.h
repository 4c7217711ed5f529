// The normalised correlation of a pattern with every window of its size in a plane.
#pragma once

#include <functional>

#include "grx/imaging/plane.h"

namespace kep::grx {

/// Score [y][x], from 0 to 1, is that of the window whose lower left lies x and y from that of
/// `area`, which must be large enough for one. Every `step`th row and column is compared.
Plane Correlate(const Plane& image, const GRX_ROI& area, const Plane& pattern, int step);

/// The same scores, handed to `take(first, scores)` a band of rows at a time as each band is
/// scored: row y of `scores` is row first + y of the whole. Bands may be handed over on several
/// threads at once, each band once; which rows a band holds follows from the search alone.
using ScoredRows = std::function<void(int first, const Plane& scores)>;
void Correlate(const Plane& image, const GRX_ROI& area, const Plane& pattern, int step,
               const ScoredRows& take);

/// While one exists anywhere in the process, the scores are worked out as on a processor without
/// wide vectors, which gives the same bits.
class PlainLanes {
public:
    PlainLanes();
    ~PlainLanes();
    PlainLanes(const PlainLanes&) = delete;
    PlainLanes& operator=(const PlainLanes&) = delete;
};

}  // namespace kep::grx
