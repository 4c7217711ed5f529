// Finds a straight edge with parallel scan lines laid over a tool's rectangle.
//
// The record's direction is that of the scan, across the edge. Size x is half the length of a scan
// line; size y is half the width over which the lines are spread, one every interval pixels.
#pragma once

#include <optional>

#include "engine/tools/finders/edge_fit.h"
#include "engine/tools/finders/edge_scanner.h"

namespace kep {

/// Where a straight search looks: the record's own position and sizes, or those of a later stage.
struct ScanArea {
    Point center;
    int halfWidth = 0;   ///< Across the scan.
    int halfLength = 0;  ///< Of a scan line.
};

class CLineEdgeFinder : public CEdgeScanner {
public:
    using CEdgeScanner::CEdgeScanner;

    /// The search that the record's edge type names. It leaves the points and the centre in the
    /// record, and sets the record's multiple-edges flag as it needs it.
    bool FindEdges();

    int GetEdgeTotal() const { return m_tool.GetEdgeTotal(); }
    EdgeStruct GetEdge(int index) const { return m_tool.m_pEdge[index]; }
    /// Of the last scan line by line: the points nearest to and farthest from their lines' starts.
    EdgeStruct GetNearestEdge() const { return m_nearest; }
    EdgeStruct GetFarthestEdge() const { return m_farthest; }

    std::optional<EdgeLine> FitLine(int step = 1) const {
        return FitEdgeLine(m_tool.m_pEdge, step);
    }
    bool RemoveOutliers(double fraction, double sampling) {
        return RemoveLineOutliers(m_tool.m_pEdge, fraction, sampling);
    }
    /// Searches, and gives the direction that scans squarely across the edge found.
    std::optional<double> GetLineAngle();

    // Setting a tool up from the image

    /// The direction across the strongest edge through a point; the record takes it too. With
    /// `checkPolarity` a record without a polarity gets the edge's, and for a record with the
    /// opposite one the result, but not the record, is turned about.
    double FindBestDirection(Point at, int halfLength, bool checkPolarity);
    /// Whether the last direction search met contrast as strong as an edge must be: on a plain
    /// picture every direction is as good as another, and the answer means nothing.
    bool FoundDirection() const { return m_directionFound; }
    /// Of the tool's middle scan line.
    std::optional<Polarity> DetectPolarity();
    std::optional<Point> FindStrongestPoint();
    /// A tool that stays on the edge through the record's position.
    ScanArea FindToolExtent();
    /// The prevailing polarity of the tool's scan lines, and their mean gradient.
    std::optional<EdgeContrast> FindTeachContrast();
    /// What the image does not tell stays as it is.
    void Teach(const TeachSwitches& switches);

    // Both leave a score in the record's first result. It is the larger the sharper the image is.

    void MeasureFocus();
    void MeasureCircleFocus();

protected:
    /// Hands out the centres of an area's scan lines, from one side to the other.
    class ScanLayout {
    public:
        ScanLayout(EdgeStruct center, EdgeStruct toSide, int halfWidth, int interval);

        /// How many lines start within the width, at least one.
        int Lines() const;
        /// Without the last of those, and still at least one.
        int InnerLines() const;
        /// How many whole intervals the width holds.
        int Intervals() const { return m_width / m_interval; }
        Point Next();

    private:
        int m_width;
        int m_interval;
        EdgeStruct m_next;
        EdgeStruct m_step;
    };

    ScanArea ToolArea() const { return {m_tool.GetPos(), m_tool.m_wSizeY, m_tool.m_wSizeX}; }
    double ScanAngle() const { return DirectionToRadians(m_tool.m_dDirection); }
    ScanLayout LayOut(const ScanArea& area, double direction) const;
    ScanLayout LayOut(const ScanArea& area) const { return LayOut(area, m_tool.m_dDirection); }
    PolarityVote SurveyPolarity();

private:
    bool m_directionFound = false;

    bool ScanLines(const ScanArea& area, EdgeType type);
    bool ScanAveraged(const ScanArea& area);
    bool ScanTwoStage();

    /// A place on a contour, and which of the eight neighbouring pixels lies ahead.
    struct Walker {
        Point at;
        int heading = 0;
    };
    bool TraceEdge();
    bool WalkContour(Walker walker, int side);
    std::optional<Walker> StepAlongContour(Walker from, int side) const;
    int SideContrast(Walker walker, int reach) const;
    bool ScanAcross(Walker walker);

    bool SampleMiddleLine();
    int FollowEdge(EdgeStruct towards, int samples) const;
    void MoveOntoNearbyEdge();

    EdgeStruct m_nearest;
    EdgeStruct m_farthest;
};

/// The corner tool finds each of its two legs as a straight edge.
using CCornerEdgeFinder = CLineEdgeFinder;

}  // namespace kep
