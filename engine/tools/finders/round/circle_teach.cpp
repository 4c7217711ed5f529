// Sets a circle or an arc tool up from what the image shows under it.

#include <algorithm>
#include <vector>

#include "engine/tools/finders/round/circle_edge_finder.h"

namespace kep {
namespace {

// Teach never sets the inner radius below this.
constexpr int kLeastInnerRadius = 5;
/// An arc tool may reach past the ends of its edge; rays this flat have no say.
constexpr double kFlatArcRay = 5.0;

// Sixty steps of 6 degrees make a turn, so FindArcRange gives its ends in multiples of 6 degrees.
constexpr int kArcSteps = 60;
constexpr double kArcStep = WholeDegrees(kDegreesPerTurn / kArcSteps);

}  // namespace

double CCircleEdgeFinder::GetCircleIntensity(Point center, int radius, int reach, int stepDegrees) {
    const FramePin pin{*this};
    double sum = 0.0;
    int rays = 0;
    // A step below 1 counts as 1, or the loop would never end. The ray at 0 is always taken, so
    // the division has a count of at least one: a step of 100 gives four rays, at 0, 100, 200 and
    // 300.
    for (int degrees = 0; degrees < kDegreesPerTurn; degrees += std::max(stepDegrees, 1), ++rays) {
        const double angle = WholeDegrees(degrees);
        sum += GetCrossContrast(center + WholePixelsAlong(angle, radius), reach, angle);
    }
    return sum / rays;
}

std::optional<int> CCircleEdgeFinder::MeasureRadius(Point from) {
    const FramePin pin{*this};
    std::vector<int> distances;
    // The turn ends where it began, so that the eight directions give an odd count.
    for (int direction = 0; direction <= kFullTurn; ++direction) {
        if (const auto edge = FindRayEdge(from, DirectionToRadians(direction)))
            distances.push_back(TruncateToPixel(Distance(ToEdge(from), ToEdge(*edge))));
    }
    if (distances.size() < 3)
        return std::nullopt;
    std::ranges::sort(distances);
    // With an even count this is the upper of the two middle values: of four distances, the third
    // smallest.
    return distances[distances.size() / 2];
}

std::optional<ArcRange> CCircleEdgeFinder::FindArcRange() {
    const FramePin pin{*this};
    // No answer where the ray leaves the image.
    const auto hasEdge = [&](int step) -> std::optional<bool> {
        const double angle = step * kArcStep;
        if (!SampleLine(PointOn(m_tool.GetPos(), m_tool.m_wSizeY, angle), angle, m_tool.m_wSizeX))
            return std::nullopt;
        return FindEdge().has_value();
    };

    // A start counts only after a ray without an edge, since the walk may begin in the middle of
    // the arc. With edges from 300 degrees round to 54, steps 0 to 9 are passed over, step 10
    // opens the gap and step 50 is the start. The end is step 70, the first without an edge, so
    // the range is 300 to 420 degrees.
    bool inGap = false;
    for (int start = 0; start < kArcSteps - 1; ++start) {
        const auto edge = hasEdge(start);
        // An empty answer equals neither true nor false, so a ray that leaves the image opens no
        // gap and starts no arc.
        if (edge == false)
            inGap = true;
        if (!inGap || edge != true)
            continue;
        for (int end = start; end < start + kArcSteps; ++end) {
            if (hasEdge(end) == false)
                return ArcRange{start * kArcStep, end * kArcStep};
        }
        break;
    }
    return std::nullopt;
}

void CCircleEdgeFinder::Teach(const TeachSwitches& switches) {
    if (IfSimulated())
        return;
    const FramePin pin{*this};
    CenterRingOnEdge(switches);
    // The ring is built only now, so that the vote reads the position and size just written.
    TeachEdge(ToolRing(), PolarityVote::kEveryLine, switches);
}

void CCircleEdgeFinder::TeachArc(const TeachSwitches& switches) {
    if (IfSimulated())
        return;
    const FramePin pin{*this};
    TeachEdge(ArcRing(), kFlatArcRay, switches);
}

void CCircleEdgeFinder::CenterRingOnEdge(const TeachSwitches& switches) {
    const Polarity polarity = GetPolarity();
    SetPolarity(Polarity::Any);
    const auto circle = FindEdges() ? FitCircle() : std::nullopt;
    // Put back before the fit is looked at, so a failed search leaves the operator's polarity too.
    SetPolarity(polarity);
    if (!circle)
        return;

    if (switches.position)
        m_tool.SetPos(TruncateToPixel(circle->center));
    if (switches.size) {
        const int radius = TruncateToPixel(circle->radius);
        // Read before the size changes, to keep the ring's reach: an edge at 55 with a reach of 10
        // gives radii 45 and 65.
        const int halfWidth = ToolRing().halfLength;
        m_tool.SetSize(std::max(radius - halfWidth, kLeastInnerRadius), radius + halfWidth);
    }
}

void CCircleEdgeFinder::TeachEdge(const Ring& ring, double weakest, const TeachSwitches& switches) {
    RayFan fan = Fan();
    if (fan.IsTooNarrow())
        return;
    PolarityVote vote;
    for (int ray = 0; ray < fan.Rays(); ++ray) {
        if (SampleRay(ring, fan.Next()))
            vote.Add(*this, weakest);
    }
    const auto edge = vote.Winner();
    if (!edge)
        return;

    if (switches.polarity && GetPolarity() != edge->polarity) {
        // Where it may, the scan turns about to meet the edge with the operator's polarity.
        if (GetPolarity() != Polarity::Any && switches.direction)
            SetScanSign(!GetScanSign());
        else
            SetPolarity(edge->polarity);
    }
    if (switches.threshold)
        SetFixThreshold(edge->contrast / kContrastPerThreshold);
}

}  // namespace kep
