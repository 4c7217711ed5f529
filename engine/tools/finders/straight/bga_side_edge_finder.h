// Measures a row of solder balls seen from the side: bright stretches along a horizontal band.
#pragma once

#include "engine/tools/finders/straight/linewidth_edge_finder.h"

namespace kep {

class CBGASideEdgeFinder : public CLinewidthEdgeFinder {
public:
    using CLinewidthEdgeFinder::CLinewidthEdgeFinder;

    /// Finds up to twenty balls in the record's rectangle, from the left. Each adds its left and
    /// its right end to the record's edge points, and (width, height) to the second list: pixels,
    /// and 0 where an edge is missing. False only for a rectangle without rows.
    bool Find();

private:
    void SampleColumnMeans(const Rect& region);
    EdgeStruct MeasureBall(int left, int right, const ScanArea& row);
    double MeasureAcross(const ScanArea& area, double direction);
};

}  // namespace kep
