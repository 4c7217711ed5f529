// The ball calibration tool: a ball held under the camera, measured in inches and in pixels, so
// that a calibration can relate the two.
//
// It leaves the ball's edge points and the fitted centre in image pixels, the diameter in inches
// as the centre's z, the ellipse's half axes in inches as results 1 and 2, and the diameter in
// pixel widths as result 3. It draws only what it found.
#pragma once

#include "engine/toolkinds/ball/ball_tool_base.h"

namespace kep {

class CBallCalibrationTool : public CBallToolBase {
public:
    explicit CBallCalibrationTool(CEngine& engine);

protected:
    /// Reaches 15 pixels beyond the ball's edge as seen from the tool's position.
    bool Search() override;
    bool DrawsOthers(const ToolPainter& painter) const override;
};

}  // namespace kep
