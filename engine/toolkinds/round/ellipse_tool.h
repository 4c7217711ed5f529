// The Ellipse tool: the Circle tool's ring of radial scan lines, with an ellipse fitted to the
// edge that it crosses.
//
// It leaves the edge points and the fitted centre in image pixels, in inches the major axis as
// result 1 and the minor as result 2, and as result 3 the angle of the major axis in radians,
// counter-clockwise from the image's x axis.
#pragma once

#include "engine/toolkinds/round/circle_tool.h"

namespace kep {

class CEllipseTool : public CCircleTool {
public:
    explicit CEllipseTool(CEngine& engine);

    void Reset() override;
    /// As the Circle tool's, and then it teaches itself the edge that it has found.
    bool AutoTeach(AutoTeachMode mode) override;

protected:
    /// Fails unless an ellipse fits the points.
    bool Search() override;
    void DrawResult(ToolPainter& painter) const override;
};

}  // namespace kep
