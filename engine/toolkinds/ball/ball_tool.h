// The Ball tool: one ball at the tool's position, or with a circle fit other than least squares,
// every ball of a grid in the image.
//
// One ball leaves its edge points and fitted centre in image pixels, its diameter in inches as the
// centre's z, the ellipse's two axes in inches as results 1 and 2 and its angle as result 3. A grid
// goes to the engine's point array as the ball grid tool's does, each ball at its fitted centre
// and without a share of voids; the record then keeps no points. The tool keeps its place and its
// ring either way.
#pragma once

#include "engine/toolkinds/ball/ball_tool_base.h"
#include "engine/tools/finders/region/target_finder.h"

namespace kep {

class CBallTool : public CBallToolBase {
public:
    explicit CBallTool(CEngine& engine);

    /// One ball is measured by the Auto Ball step, and a grid by the Auto Ball Grid step.
    bool IfRightKind() const override;

protected:
    bool Search() override;
    /// The ring, what it found, and a cross on each ball of a grid.
    void Draw(ToolPainter& painter) override;
    /// A grid's balls have no circle in the record.
    void DrawResult(ToolPainter& painter) const override;

private:
    bool IsGrid() const { return GetCircle() != CircleFit::LeastSquares; }
    bool MeasureOneBall();
    bool MeasureGrid();

    CRoundTargetFinder m_targets;
};

}  // namespace kep
