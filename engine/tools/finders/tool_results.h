// What an image tool's last run left in its record. Besides the found centre, a record holds four
// values (the centre's z and three more) whose meaning follows the tool kind; each view here names
// them for one kind, so that the tool, its finder, its panel and the steps that read it agree.
//
// Lengths are in the engine's length unit once the tool has converted them; "pixels" are image
// pixel widths.
#pragma once

#include <cassert>
#include <cstddef>

#include "engine/tools/finders/edge_fit.h"
#include "engine/tools/finders/tool.h"

namespace kep {

/// Borrows its record, and is as cheap to make as a reference. A view of a const record only reads.
class ToolResultView {
public:
    explicit ToolResultView(CTool& tool) : m_tool(&tool), m_editable(&tool) {}
    explicit ToolResultView(const CTool& tool) : m_tool(&tool) {}
    explicit ToolResultView(const CTool&&) = delete;

    const CTool& Tool() const { return *m_tool; }

    /// Where the kinds that have one leave their main measure (a diameter, a width, an area, a
    /// height), for the steps that take it whatever the kind.
    double MainMeasure() const { return m_tool->m_dCenterZ; }
    void SetMainMeasure(double value) { Edit().m_dCenterZ = value; }

    /// The centre, where it was seen from, and the other four values of another record, whatever
    /// their kind.
    void TakeResults(const CTool& other) {
        CTool& tool = Edit();
        tool.SetCenter(other.GetCenter());
        tool.m_seenFrom = other.m_seenFrom;
        tool.m_dCenterZ = other.m_dCenterZ;
        tool.m_dResult1 = other.m_dResult1;
        tool.m_dResult2 = other.m_dResult2;
        tool.m_dResult3 = other.m_dResult3;
    }

protected:
    CTool& Edit() {
        assert(m_editable && "the view was made from a const record");
        return *m_editable;
    }

private:
    const CTool* m_tool;
    CTool* m_editable = nullptr;
};

/// The edge tool, and any tool whose points the engine has fitted a line to: a x + b y + c = 0,
/// with (a, b) a unit normal, in the coordinates of the points as they were when fitted.
class LineToolResult : public ToolResultView {
public:
    using ToolResultView::ToolResultView;

    EdgeLine Line() const { return {Tool().m_dResult1, Tool().m_dResult2, Tool().m_dResult3}; }
    void SetLine(const EdgeLine& line) {
        Edit().m_dResult1 = line.a;
        Edit().m_dResult2 = line.b;
        Edit().m_dResult3 = line.c;
    }
};

/// The circle tool, and the circle that the round finder fits.
class CircleToolResult : public ToolResultView {
public:
    using ToolResultView::ToolResultView;

    /// Lengths, averaged over the frames in which the circle was found.
    double Diameter() const { return MainMeasure(); }
    void SetDiameter(double length) { SetMainMeasure(length); }
    /// Pixels: the radius of the finder's last fit.
    double FitRadius() const { return Tool().m_dResult1; }
    void SetFitRadius(double pixels) { Edit().m_dResult1 = pixels; }
    /// Pixels: the radius of the last frame in which the circle was found, which its mark shows.
    double FoundRadius() const { return Tool().m_dResult2; }
    void SetFoundRadius(double pixels) { Edit().m_dResult2 = pixels; }
    /// The width of the ring that holds the points: for the circle tool in lengths, averaged like
    /// the diameter; for the arc tool in pixels, as the finder measures it.
    double Circularity() const { return Tool().m_dResult3; }
    void SetCircularity(double length) { Edit().m_dResult3 = length; }
};

/// The arc tool keeps the circle's values, its radius as the fitted radius.
class ArcToolResult : public CircleToolResult {
public:
    using CircleToolResult::CircleToolResult;

    /// Pixels.
    double Radius() const { return FitRadius(); }
    void SetRadius(double pixels) { SetFitRadius(pixels); }
};

/// An ellipse: as the round finder fits it, its half axes in pixels; after the ellipse tool has
/// run, its full axes in lengths.
class EllipseToolResult : public ToolResultView {
public:
    using ToolResultView::ToolResultView;

    double Major() const { return Tool().m_dResult1; }
    double Minor() const { return Tool().m_dResult2; }
    /// Of the major axis, in radians.
    double Angle() const { return Tool().m_dResult3; }
    void SetAxes(double major, double minor, double angle) {
        Edit().m_dResult1 = major;
        Edit().m_dResult2 = minor;
        Edit().m_dResult3 = angle;
    }
};

/// The ball tools: a circle or, where the ellipse fits, an ellipse.
class BallToolResult : public ToolResultView {
public:
    using ToolResultView::ToolResultView;

    /// Lengths.
    double Diameter() const { return MainMeasure(); }
    void SetDiameter(double length) { SetMainMeasure(length); }
    /// The fitted ellipse's axes: half axes in pixels as fitted, then as each ball tool scales
    /// them.
    double Major() const { return Tool().m_dResult1; }
    double Minor() const { return Tool().m_dResult2; }
    void SetAxes(double major, double minor) {
        Edit().m_dResult1 = major;
        Edit().m_dResult2 = minor;
    }
    /// Of the major axis, in radians, as fitted.
    double Angle() const { return Tool().m_dResult3; }
    void SetAngle(double radians) { Edit().m_dResult3 = radians; }
    /// The single ball tool's share of the ball that voids cover, 0 to 1.
    double VoidRatio() const { return Tool().m_dResult3; }
    /// The single ball tool lists its void pixels after its edge points, and keeps how many edge
    /// points lead the list as its one pair of values. Without that pair every point is an edge
    /// point.
    std::size_t EdgePointCount() const {
        const std::size_t points = Tool().m_pEdge.size();
        if (Tool().m_pPoint.empty())
            return points;
        const double edges = Tool().m_pPoint.front().x;
        return edges >= static_cast<double>(points) ? points : static_cast<std::size_t>(edges);
    }
    void SetEdgePointCount(std::size_t edges) {
        Edit().m_pPoint = {{static_cast<double>(edges), 0.0}};
    }
    void SetVoidRatio(double ratio) { Edit().m_dResult3 = ratio; }
    /// The ball calibration tool's diameter in pixels.
    double PixelDiameter() const { return Tool().m_dResult3; }
    void SetPixelDiameter(double pixels) { Edit().m_dResult3 = pixels; }
};

class LineWidthToolResult : public ToolResultView {
public:
    using ToolResultView::ToolResultView;

    /// Lengths.
    double MeanWidth() const { return MainMeasure(); }
    void SetMeanWidth(double length) { SetMainMeasure(length); }
    /// Pixels: the last width measured. Teaching sets it to how far the search for the narrowest
    /// crossing reaches.
    double PixelWidth() const { return Tool().m_dResult1; }
    void SetPixelWidth(double pixels) { Edit().m_dResult1 = pixels; }
    /// Lengths once measured; the finder's teaching leaves the narrowest crossing in pixels.
    double Narrowest() const { return Tool().m_dResult2; }
    void SetNarrowest(double width) { Edit().m_dResult2 = width; }
    double Widest() const { return Tool().m_dResult3; }
    void SetWidest(double length) { Edit().m_dResult3 = length; }
};

/// As the finder measures them, in pixels; the slot tool turns them into lengths.
class SlotToolResult : public ToolResultView {
public:
    using ToolResultView::ToolResultView;

    /// Across x, between the centres of the sides.
    double Width() const { return Tool().m_dResult1; }
    void SetWidth(double width) { Edit().m_dResult1 = width; }
    /// Across y.
    double Height() const { return Tool().m_dResult2; }
    void SetHeight(double height) { Edit().m_dResult2 = height; }
    /// Of the quadrilateral of the corners.
    double Area() const { return Tool().m_dResult3; }
    void SetArea(double area) { Edit().m_dResult3 = area; }
};

class AreaToolResult : public ToolResultView {
public:
    using ToolResultView::ToolResultView;

    /// Square lengths.
    double Area() const { return MainMeasure(); }
    void SetArea(double area) { SetMainMeasure(area); }
    double PixelCount() const { return Tool().m_dResult1; }
    void SetPixelCount(double pixels) { Edit().m_dResult1 = pixels; }

    // What the histogram mode finds instead, in grey levels.
    double MostFrequentGrey() const { return Tool().m_dResult1; }
    double LowestGrey() const { return Tool().m_dResult2; }
    double HighestGrey() const { return Tool().m_dResult3; }
    void SetGreys(double mostFrequent, double lowest, double highest) {
        Edit().m_dResult1 = mostFrequent;
        Edit().m_dResult2 = lowest;
        Edit().m_dResult3 = highest;
    }
};

class FocusToolResult : public ToolResultView {
public:
    using ToolResultView::ToolResultView;

    /// Where the focus search took the axis.
    double Height() const { return MainMeasure(); }
    void SetHeight(double height) { SetMainMeasure(height); }
    /// How sharp the picture inside the tool is; the finder's focus measures leave it here.
    double FocusValue() const { return Tool().m_dResult1; }
    void SetFocusValue(double value) { Edit().m_dResult1 = value; }
    /// The sample of the focus curve at its peak.
    double Peak() const { return Tool().m_dResult2; }
    void SetPeak(double peak) { Edit().m_dResult2 = peak; }
};

}  // namespace kep
