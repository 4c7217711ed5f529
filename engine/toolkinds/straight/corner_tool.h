// The Corner tool: dense scan lines over a contour, for a feature to make a corner of. It fits
// nothing, and leaves only the edge points and their centre, in image pixels. It has no handles.
#pragma once

#include "engine/toolkinds/straight/straight_tool.h"

namespace kep {

class CCornerTool : public CStraightTool {
public:
    explicit CCornerTool(CEngine& engine);

    void Reset() override;
    bool DoWizard() override;
    /// The points are gone once they have been drawn: take them first.
    void Show() override;

protected:
    bool Search() override;
    void Draw(ToolPainter& painter) override;
};

}  // namespace kep
