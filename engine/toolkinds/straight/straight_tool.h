// The base of the tools that scan across one straight edge. It lays them over that edge from the
// positions that the operator marks.
#pragma once

#include "engine/tools/base/finder_tool.h"
#include "engine/tools/finders/straight/line_edge_finder.h"

namespace kep {

class CStraightTool : public CFinderTool<CLineEdgeFinder> {
public:
    using CFinderTool::CFinderTool;

    /// A kind adds its interval, its rank and its share of outliers.
    void Reset() override;
    bool AutoTeach(AutoTeachMode mode) override;

protected:
    /// One position gives a single scan line across the edge there; two give the edge between them,
    /// with scan lines that reach at most `longestReach` to either side. False without a position.
    bool PlaceByWizard(int longestReach);
    /// Across the strongest edge through the tool's position.
    double FindBestDirection();

private:
    void SizeToEdge();
    void PlaceAcross(Point onEdge);
    void PlaceBetween(Point from, Point to, int longestReach);
};

}  // namespace kep
