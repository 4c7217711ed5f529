// Measures a row of solder balls seen from the side: bright stretches along a horizontal band.
#pragma once

#include <optional>

#include "engine/tools/finders/straight/linewidth_edge_finder.h"

namespace kep {

class CBGASideEdgeFinder : public CLinewidthEdgeFinder {
public:
    using CLinewidthEdgeFinder::CLinewidthEdgeFinder;

    /// Finds up to twenty balls in the record's rectangle, from the left. Each adds its left and
    /// its right end to the record's edge points, and (width, height) to the second list, in
    /// pixels: a width that is not found is the ball's bright stretch, a height that is not
    /// found is -1. False only for a rectangle without rows.
    bool Find();

private:
    void SampleColumnMeans(const Rect& region);
    EdgeStruct MeasureBall(int left, int right, const ScanArea& row);
    std::optional<double> MeasureAcross(const ScanArea& area, double direction);
};

}  // namespace kep
