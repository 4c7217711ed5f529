// The target tools: they find a cross, a rectangle or a round mark anywhere in their search
// rectangle, which is the record's region of interest, and move onto it.
//
// Teaching keeps how strongly the mark under the tool stands out. The result is the tool's new
// position: a place of the search grid, so no finer than the record's interval.
#pragma once

#include "engine/tools/base/finder_tool.h"
#include "engine/tools/base/target_tool_base.h"
#include "engine/tools/finders/region/target_finder.h"

namespace kep {

/// The outline of the family; a kind supplies its pattern.
class CTargetTool : public CFinderTool<CCrossTargetFinder, CTargetToolBase> {
public:
    void Reset() override;
    /// The mark on what was found stays until the tool is moved or searches again.
    void Show() override;

protected:
    struct Pattern {
        ToolType type;
        EngineText name;
        OutlineShape outline;
        ToolSize defaultSize;
        void (CCrossTargetFinder::*teach)();
        bool (CCrossTargetFinder::*search)();
    };

    CTargetTool(CEngine& engine, const Pattern& pattern);

    /// `wider` is 1 for the copy that doubles the lines, else 0.
    virtual void DrawPattern(ToolPainter& painter, int wider) const = 0;

private:
    Rect SearchRegion() const override { return GetROI(); }
    bool Search() override;
    bool Learn(const TeachSwitches&) override;
    void Draw(ToolPainter& painter) override;

    Pattern m_pattern;
};

/// The sizes are the reach of the arms, and the pole is half their width.
class CCrossTargetTool : public CTargetTool {
public:
    explicit CCrossTargetTool(CEngine& engine);

private:
    void DrawPattern(ToolPainter& painter, int wider) const override;
};

/// The sizes are half the rectangle's sides.
class CRectTargetTool : public CTargetTool {
public:
    explicit CRectTargetTool(CEngine& engine);

private:
    void DrawPattern(ToolPainter& painter, int wider) const override;
};

/// Size y is the radius.
class CCircleTargetTool : public CTargetTool {
public:
    explicit CCircleTargetTool(CEngine& engine);

    void Direction(double) override { ReverseScan(); }

private:
    void DrawPattern(ToolPainter& painter, int wider) const override;
};

}  // namespace kep
