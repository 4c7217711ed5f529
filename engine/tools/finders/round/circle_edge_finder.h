// Finds a round edge with rays across a ring, and fits circles and ellipses to the record's points.
//
// For a circle the record's position is the ring's centre, size y its outer and size x its inner
// radius. For an arc the position is the arc's own midpoint, size y its radius and size x half the
// length of a ray. The rays lie one every interval degrees from the start angle to the end angle,
// and run inwards, or outwards with the scan sign.
#pragma once

#include <optional>

#include "engine/tools/finders/edge_fit.h"
#include "engine/tools/finders/edge_scanner.h"

namespace kep {

struct FoundCircle {
    EdgeCircle circle;
    double circularity = 0.0;
};

/// In radians, counter-clockwise on the screen. The end may lie beyond a full turn.
struct ArcRange {
    double start = 0.0;
    double end = 0.0;
};

class CCircleEdgeFinder : public CEdgeScanner {
public:
    using CEdgeScanner::CEdgeScanner;

    // Both leave the points and their mean in the record, and refuse fewer than three rays.

    /// False when no ray finds an edge.
    bool FindEdges();
    /// True even then: look at the record's points.
    bool ScanArc();

    // A fit that succeeds also leaves its centre in the record, and as the results its radius, or
    // its two half axes and its angle. `step` is that of `FitEdgeCircle`.

    std::optional<EdgeCircle> FitCircle(int step = 1);
    /// Drops the points outside the fitted circle, up to five times over, and fits the rest.
    std::optional<EdgeCircle> FitInnerCircle(int step = 1);
    std::optional<EdgeCircle> FitOuterCircle(int step = 1);
    /// Whichever of those three `fit` names.
    std::optional<EdgeCircle> FitCircleBy(CircleFit fit);
    std::optional<EdgeEllipse> FitEllipse();

    bool RemoveOutliers(double fraction, double sampling) {
        return RemoveCircleOutliers(m_tool.m_pEdge, Ratio(), fraction, sampling);
    }
    /// How much the radii differ that fit the points outside and inside the circle last fitted.
    double CalcCircularity() const;
    /// Whether the points of the last scan, lying on a ring of this width about their fit, show a
    /// contour. A sensor's noise alone passes the threshold on many rays, anywhere in the stretch
    /// of each where an edge can be found: its points lie on a ring a fifth of that stretch wide
    /// and more. A contour lies on a much narrower ring, and shows on more than a quarter of the
    /// rays; rays too short to see it on so many give no contour either.
    bool FoundAContour(double ringWidth) const;
    /// The fit that `fit` names, with its circularity in pixels; none when the fit fails or when
    /// the points show no contour. A one-sided fit thins the points out, so they are judged about
    /// their least-squares circle first.
    std::optional<FoundCircle> FitContour(CircleFit fit);
    /// How wide the ring is that holds the points about a fit: the mean distance of those outside
    /// less that of those inside, measured along the rays from its centre, in pixel widths.
    double CalcRingWidth(const EdgeCircle& circle) const;
    double CalcRingWidth(const EdgeEllipse& ellipse) const;

    // Setting a tool up from the image

    /// The mean of the grey values `reach` pixels outside a circle, less those as far inside.
    double GetCircleIntensity(Point center, int radius, int reach, int stepDegrees);
    /// The median distance from a point to the first edge about it.
    std::optional<int> MeasureRadius(Point from);
    /// Where an edge begins and ends on the circle of radius size y about the record's position.
    std::optional<ArcRange> FindArcRange();
    /// What the image does not tell stays as it is.
    void Teach(const TeachSwitches& switches);
    /// Leaves the position and the size alone.
    void TeachArc(const TeachSwitches& switches);

private:
    /// The circle on which the rays are centred, and how far they reach to either side of it.
    struct Ring {
        Point center;
        double radius = 0.0;
        int halfLength = 0;
    };

    /// Hands out the angles of the rays in the record's range.
    class RayFan {
    public:
        RayFan(const CTool& tool, int intervalDegrees);

        /// How many rays start within the range.
        int Rays() const { return (m_degrees + m_interval - 1) / m_interval; }
        /// How many whole intervals it holds: the most points that a search keeps.
        int Intervals() const { return m_degrees / m_interval; }
        bool IsTooNarrow() const { return Intervals() < 3; }
        double Next();

    private:
        int m_interval;
        int m_degrees;
        double m_next;
    };

    enum class Side { Inside, Outside };

    RayFan Fan() const { return {m_tool, m_tool.GetScanInterval()}; }
    Ring RingBetween(int inner, int outer) const;
    Ring ToolRing() const { return RingBetween(m_tool.m_wSizeX, m_tool.m_wSizeY); }
    Ring ArcRing() const;
    Point PointOn(Point center, double radius, double angle) const;
    /// Holds every pixel that the rays across `ring` read.
    Rect Reads(const Ring& ring) const;
    bool SampleRay(const Ring& ring, double angle);
    bool ScanRing(const Ring& ring);
    /// Moves the points out of the centre by what the blur of their edges took them in, when they
    /// lie on a circle.
    void UndoCurvatureShift(std::vector<double>& blurs);
    bool ScanTwoStage();
    std::optional<double> FindMeanRadius(RayFan fan);

    std::optional<EdgeCircle> FitOneSide(Side side, int step);

    /// What the last scan of a ring covered and found.
    struct Coverage {
        int rays = 0;  ///< The most points it can keep.
        int edges = 0;
        int reach = 0;  ///< The stretch of each ray in which an edge can be found.
    };
    Coverage m_scanned;

    void CenterRingOnEdge(const TeachSwitches& switches);
    void TeachEdge(const Ring& ring, double weakest, const TeachSwitches& switches);
};

}  // namespace kep
