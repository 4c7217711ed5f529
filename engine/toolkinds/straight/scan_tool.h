// The Scan tool: one scan line, or a narrow band of them, along which a straight edge is found. It
// fits nothing and removes no outliers.
//
// Size x is half the length of a line and size y half the width of the band. It leaves the edge
// points, their centre and the second point list as the straight search gives them, in image
// pixels. Its length is not changed by sizing, and it may lie partly outside the image.
#pragma once

#include "engine/toolkinds/straight/straight_tool.h"

namespace kep {

class CScanTool : public CStraightTool {
public:
    explicit CScanTool(CEngine& engine);

    void Reset() override;
    /// Nothing is taught.
    bool Teach() override;
    /// Turns across the strongest edge through the tool's position.
    bool AutoTeach(AutoTeachMode mode) override;
    /// Moves to the wizard's first position, and turns across the edge there. False without one.
    bool DoWizard() override;

    bool IfInBound(const CTool&) const override { return true; }
    void Resize(ToolSize) override {}
    void SizeRelative(Point) override {}

protected:
    bool Search() override;
    void Draw(ToolPainter& painter) override;
    bool DrawsOthers(const ToolPainter& painter) const override;

private:
    void TurnAcrossEdge();
    void DrawCrossPoints(ToolPainter& painter) const;
};

}  // namespace kep
