// The Circle tool: a ring, or a sector of one, of radial scan lines laid over a round edge.
//
// It leaves the edge points and the fitted centre in image pixels, the diameter in inches as the
// centre's z, the radius in pixels as results 1 and 2, and the circularity in inches as result 3.
// With averaging, centre, diameter and circularity are means; the rest is the last frame's.
//
// The other tools that fit a round edge in a ring, the Ellipse and the ball tools, are built on it:
// they share its figure, its wizard and its automatic teach, and supply their own measurement.
#pragma once

#include <optional>

#include "engine/toolkinds/round/ring_search.h"
#include "engine/tools/base/finder_tool.h"
#include "engine/tools/base/round_tool_base.h"
#include "engine/tools/finders/round/circle_edge_finder.h"

namespace kep {

class CCircleTool : public CFinderTool<CCircleEdgeFinder, CRoundToolBase> {
public:
    explicit CCircleTool(CEngine& engine);

    void Reset() override;
    /// False when there is no round edge about the wizard's first position.
    bool AutoTeach(AutoTeachMode mode) override;
    /// One position lies inside the circle, two are its diameter, and more lie on it.
    bool DoWizard() override;

protected:
    /// `band` is the ring that the automatic teach lays over the edge it finds.
    CCircleTool(CEngine& engine, const ToolTraits& traits, RingBand band = {});

    bool Search() override;
    void Draw(ToolPainter& painter) override;
    /// What was found, when it is shown.
    virtual void DrawResult(ToolPainter& painter) const;

    std::optional<ToolSize> FindRing(Point center, RingContrast contrast);

private:
    std::optional<FoundCircle> FindCircle();
    std::optional<EdgeCircle> FitAnyEdge();

    void DrawRing(ToolPainter& painter) const;
    void DrawFourArrows(ToolPainter& painter) const;
    void DrawSectorArrow(ToolPainter& painter) const;

    RingBand m_band;
};

}  // namespace kep
