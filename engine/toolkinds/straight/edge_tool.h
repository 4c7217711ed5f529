// The Edge tool: a rectangle of parallel scan lines, laid across a straight edge.
//
// Size x is half the length of a scan line and size y half the width along the edge; a tool without
// width is a single line. It leaves the edge points and their centre in image pixels, and as its
// three results the line a x + b y + c = 0 through them, in machine coordinates.
#pragma once

#include "engine/toolkinds/straight/straight_tool.h"

namespace kep {

class CEdgeTool : public CStraightTool {
public:
    explicit CEdgeTool(CEngine& engine, ToolType type = ToolType::Edge);

    void Reset() override;
    bool DoWizard() override;

protected:
    bool Search() override;
    void Draw(ToolPainter& painter) override;
    bool DrawsOthers(const ToolPainter& painter) const override;

private:
    bool RepeatSearch(int searches);
    void FitLine();
    void DrawSecondPoints(ToolPainter& painter) const;
};

/// A second Edge tool, with a setting of its own. The host draws nothing along with it.
class CEdgeTool2 : public CEdgeTool {
public:
    explicit CEdgeTool2(CEngine& engine) : CEdgeTool{engine, ToolType::Edge2} {}

protected:
    bool DrawsOthers(const ToolPainter&) const override { return false; }
};

}  // namespace kep
