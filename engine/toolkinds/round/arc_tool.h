// The Arc tool: a curved band of radial scan lines, laid over a part of a round edge.
//
// Its position is the middle of the arc, not the centre, which may lie far outside the image. Size
// y is the radius and size x half the width of the band. It leaves the edge points and the fitted
// centre in image pixels, the diameter in inches as the centre's z, the radius in pixels as result
// 1, and the circularity in inches as result 3.
#pragma once

#include <optional>
#include <span>

#include "engine/toolkinds/round/arc_band.h"
#include "engine/toolkinds/round/ring_search.h"
#include "engine/tools/base/finder_tool.h"
#include "engine/tools/finders/round/circle_edge_finder.h"

namespace kep {

class CArcTool : public CFinderTool<CCircleEdgeFinder> {
public:
    explicit CArcTool(CEngine& engine);

    void Reset() override;
    /// False when there is no round edge about the centre that the mode names.
    bool AutoTeach(AutoTeachMode mode) override;
    /// Three positions lie on the arc, the second between the others. One is the centre, two lie
    /// either side of it, and more than three close the arc to a circle.
    bool DoWizard() override;

    /// Only the corners of the band count.
    bool IfInBound(const CTool& record) const override;
    /// Does not move at all when it would meet a border.
    ImageBorder MoveRelative(Point by) override;
    void Resize(ToolSize size) override;
    /// Outwards widens the band, and sideways changes the radius.
    void SizeRelative(Point by) override;
    void DragHandle(Point to) override;
    /// The direction is where the arc starts; it turns about its middle.
    void Direction(double direction) override;
    void SetAngle(ToolAngles angles) override;
    /// Takes the end to an angle, and the start as far the other way.
    void Stretch(double end) override;

    bool IfMove(Point pointer) const override;
    /// The handle lies on the outer edge, in the middle.
    bool IfPtInRotateRect(Point pointer) const override;
    bool IfStretch() const override { return true; }

protected:
    bool Search() override;
    bool Learn(const TeachSwitches& switches) override;
    Rect SearchRegion() const override;
    void Draw(ToolPainter& painter) override;

private:
    ArcBand Band() const { return ArcBand{m_Tool}; }
    std::optional<EdgeCircle> FitInLengths();
    void DrawBand(ToolPainter& painter) const;
    void DrawFoundArc(ToolPainter& painter) const;

    // arc_tool_placing.cpp
    ImageBorder TryChange(const auto& change);
    bool TryAngles(ToolAngles angles);
    void LimitRadius();

    // arc_tool_wizard.cpp
    std::optional<int> FindRadius(Point center, RingContrast contrast);
    void PlaceAbout(Point center);
    bool PlaceByCenter(std::span<const Point> points);
    bool PlaceThrough(std::span<const Point> points);
    void TakeExtentOfEdge(Point center);
};

}  // namespace kep
