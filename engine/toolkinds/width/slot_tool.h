// The Slot tool: four bands of scan lines on the sides of an upright rectangle, for the ends and
// the sides of a slot or a rectangular opening.
//
// Size x is half the rectangle's length along x and size y half its width along y; the pole is
// half the depth of each band. The scan lines run inwards, or outwards with the scan sign. It
// leaves the points of the right end, the left end, the top and the bottom, the corners where
// their lines meet, and their mean as the centre, all in image pixels; the length along x as
// result 1 and the width along y as result 2, in inches, and the area between the four lines in
// square inches as result 3.
#pragma once

#include <optional>

#include "engine/tools/base/finder_tool.h"
#include "engine/tools/finders/straight/slot_edge_finder.h"

namespace kep {

class CSlotTool : public CFinderTool<CSlotEdgeFinder> {
public:
    explicit CSlotTool(CEngine& engine);

    void Reset() override;
    bool AutoTeach(AutoTeachMode) override { return true; }
    /// One position gives a band three pixels wide across the edge there; two are the two sides.
    /// False without a position.
    bool DoWizard() override;
    /// Even while the tools are hidden.
    void Show() override { Redraw(); }
    /// Anywhere on the rectangle or its bands, which do not turn.
    bool IfMove(Point pointer) const override;

protected:
    bool Search() override;
    Rect SearchRegion() const override;
    /// The bands must lie in the image, for their scan lines to be read.
    std::optional<Overshoot> FindOvershoot(const ToolPlacement& place) const override;
    void Draw(ToolPainter& painter) override;

private:
    void DrawBands(ToolPainter& painter, Point center, int wider) const;
    void DrawScanArrows(ToolPainter& painter) const;
};

}  // namespace kep
