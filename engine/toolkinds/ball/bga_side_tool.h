// The BGA side tool: a row of solder balls seen from the side, as bright stretches along an
// upright rectangle. It measures up to twenty of them, from the left.
//
// Size x is half the rectangle's width and size y half its height. It leaves the left and the
// right end of each ball as edge points in image pixels, and for each ball its width and height
// in inches in the second point list. It draws only its rectangle.
#pragma once

#include "engine/tools/base/finder_tool.h"
#include "engine/tools/finders/straight/bga_side_edge_finder.h"

namespace kep {

class CBGASideTool : public CFinderTool<CBGASideEdgeFinder> {
public:
    explicit CBGASideTool(CEngine& engine);

    void Reset() override;
    bool AutoTeach(AutoTeachMode) override { return true; }
    /// The rectangle stays upright, as the row is scanned.
    void Direction(double) override {}

protected:
    /// No ball is a measurement too; only a rectangle without rows fails.
    bool Search() override;
    void Draw(ToolPainter& painter) override;
};

}  // namespace kep
