// The Linewidth tool: a rectangle of parallel scan lines laid across a stripe, such as a printed
// line, a track or a gap, which it crosses both ways to find the edge on either side.
//
// Size x is half the length of a scan line and size y half the width along the stripe. The
// polarity says what the stripe is like: `kDarkStripe` or `kBrightStripe`. It leaves the points of
// both edges in image pixels, the stripe's centre in image pixels, the width that its edge type
// names in pixels as result 1, and in inches the mean width as the centre's z, the narrowest as
// result 2 and the widest as result 3.
#pragma once

#include "engine/tools/base/finder_tool.h"
#include "engine/tools/finders/straight/linewidth_edge_finder.h"

namespace kep {

/// What the Linewidth tool keeps in the edge type's bits: the width that result 1 gives.
enum class WidthStatistic { Mean = 0, Narrowest = 1, Widest = 2 };

class CLinewidthTool : public CFinderTool<CLinewidthEdgeFinder> {
public:
    explicit CLinewidthTool(CEngine& engine);

    void Reset() override;
    bool Teach() override;
    /// Turns and centres the tool across the stripe at the wizard's first position, and searches as
    /// far as the nearer border allows. False without a position.
    bool AutoTeach(AutoTeachMode mode) override;
    /// Two positions lie on the two edges, and the scan runs from the first to the second. With any
    /// other number the tool moves to the first. False without a position.
    bool DoWizard() override;

protected:
    /// Fails unless both edges are there.
    bool Search() override;
    void Draw(ToolPainter& painter) override;

private:
    void CorrectDistortion();
    double WidthInPixels(double mean, const CTool& unmeasured);
    void MeasureInLengths();
    void DrawScanAxis(ToolPainter& painter) const;
};

}  // namespace kep
