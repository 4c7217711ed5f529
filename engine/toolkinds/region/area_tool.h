// The Area tool: it measures an upright rectangle, a disc or a ring by grey value, not by edges.
//
// The band of grey values runs from the fixed to the relative threshold; with a polarity the pixels
// outside it count. It leaves their centroid in image pixels, their area in square inches as the
// centre's z, and their number as result 1. As a histogram it leaves the most frequent, the lowest
// and the highest grey value as its results, and one edge point for each grey value below white,
// whose x is its count.
#pragma once

#include "engine/tools/base/finder_tool.h"
#include "engine/tools/finders/region/area_finder.h"

namespace kep {

class CAreaTool : public CFinderTool<CAreaFinder> {
public:
    explicit CAreaTool(CEngine& engine);

    /// With the mode: "Area, Histogram".
    std::string GetString(int what = 0) const override;
    void Reset() override;
    bool AutoTeach(AutoTeachMode) override { return Teach(); }
    bool CanDoWizard() const override;
    /// Two positions are opposite corners; four lie anywhere on the four sides.
    bool DoWizard() override;
    void Show() override { Redraw(); }
    /// Marks what the tool would count in that band: of its own disc or ring, else of `region`. The
    /// bitmap has the camera's depth, and at 8 bits the mark is white.
    int FillHistogramArea(std::span<std::uint8_t> bitmap, Size size, const Rect& region, int low,
                          int high) override;
    /// Does not mind the borders.
    void Resize(ToolSize size) override { SetSize(size); }

protected:
    /// An area of no pixels is a measurement; the histogram of a single grey value is none.
    bool Search() override;
    /// Sets the band's lower limit to the level that parts the rectangle's dark and bright pixels.
    bool Learn(const TeachSwitches&) override { return m_finder.TeachThreshold(); }
    void Draw(ToolPainter& painter) override;

private:
    AreaShape Shape() const { return GetEdgeType<AreaShape>(); }
    AreaMode Mode() const { return GetEdgeType<AreaMode>(); }
    bool IsRound() const { return Shape() == AreaShape::Disc || Shape() == AreaShape::Ring; }
    bool TakeHistogram();
    void DrawRegion(ToolPainter& painter, int wider) const;
    void DrawCentroid(ToolPainter& painter) const;
};

}  // namespace kep
