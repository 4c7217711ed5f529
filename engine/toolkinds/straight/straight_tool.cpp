/*
 * Sets the defaults that the straight-edge tools share and lays such a tool over an edge from the
 * operator's marks. PlaceByWizard takes a frame and hands one mark to PlaceAcross or the first two
 * to PlaceBetween, while AutoTeach takes over only the settings chosen in the teach selection. The
 * finder is loaded again whenever the tool has changed, so that it works on the current placement.
 */
#include "engine/toolkinds/straight/straight_tool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace kep {
namespace {

/// Half the length of the lines with which a teach probes the image around a point.
constexpr int kProbeReach = 10;
constexpr int kGradientPerThreshold = 4;
// Lower bound of the clamp in PlaceBetween; `longestReach` must not be below it, since std::clamp
// is undefined with crossed bounds.
constexpr int kShortestReach = 10;

}  // namespace

void CStraightTool::Reset() {
    ResetPosition();
    SetSize({60, 40});
    SetPolarity(Polarity::Any);
    SetMultipLine(2);
    SetNoiseFilter(NoiseFilter::Median3);
    SetFixThreshold(5);
    SetRelThreshold(40);
    EnableOutlier(false);
    EnableExpected(false);
    EnableMultipEdge(true);
    EnableExport(true);
    EnableFocus(true);
    SetPole(0);
    ResetResult();
}

double CStraightTool::FindBestDirection() {
    LoadFinder();
    return m_finder.FindBestDirection(GetPos(), kProbeReach, true);
}

void CStraightTool::SizeToEdge() {
    LoadFinder();
    const ScanArea extent = m_finder.FindToolExtent();
    SetSize({extent.halfLength, extent.halfWidth});
}

bool CStraightTool::AutoTeach(AutoTeachMode mode) {
    const CTool* first = m_engine.GetToolWizard(0);
    if (!first)
        return false;
    const TeachSwitches& take = m_engine.GetTeachSelection();

    Camera().Snap();
    SetPos(first->GetPos());
    const double direction = FindBestDirection();
    if (!m_finder.FoundDirection()) {
        Camera().Grab();
        Show();
        return false;
    }
    // Read before SizeToEdge loads the finder again, as it belongs to the direction search just
    // made.
    const Polarity polarity = m_finder.GetPolarity();
    if (take.direction)
        m_Tool.m_dDirection = direction;
    if (take.size && mode != AutoTeachMode::KeepPlace)
        SizeToEdge();
    if (take.threshold) {
        // A quarter of the strongest gradient becomes the threshold, whatever its sign: -80 gives
        // 20.
        if (const auto gradient =
                m_finder.GetMaxGradient(GetPos(), DirectionToRadians(direction), kProbeReach))
            SetFixThreshold(std::abs(*gradient / kGradientPerThreshold));
    }
    if (take.polarity)
        SetPolarity(polarity);

    Camera().Grab();
    Show();
    return true;
}

void CStraightTool::PlaceAcross(Point onEdge) {
    SetPos(onEdge);
    m_Tool.m_dDirection = FindBestDirection();
    SizeToEdge();
    LoadFinder();
    // The angle is measured while the tool still has its width along the edge; the width is
    // dropped afterwards, leaving one scan line.
    m_Tool.m_dDirection = m_finder.GetLineAngle().value_or(GetDirection());
    SetSize({GetSize().x, 0});
}

/// The tool scans to the left of the way from the one point to the other, unless its polarity asks
/// for the opposite.
void CStraightTool::PlaceBetween(Point from, Point to, int longestReach) {
    const EdgeStruct way = ToEdge(to - from);
    // Marks at (100,100) and (180,100) give a half width of 40 and a reach of 20; marks 30 apart
    // give 15, and a reach raised from 7 to 10.
    const int halfWidth = TruncateToPixel(Distance({}, way) / 2);
    SetPlacement({.center = {(from.x + to.x) / 2, (from.y + to.y) / 2},
                  .size = {std::clamp(halfWidth / 2, kShortestReach, longestReach), halfWidth},
                  .direction = kQuarterTurn - RadiansToDirection(std::atan2(way.y, way.x))});

    LoadFinder();
    const auto seen = m_finder.DetectPolarity();
    if (seen && GetPolarity() == Polarity::Any) {
        SetPolarity(*seen);
    } else if (seen && GetPolarity() != *seen) {
        // Scanning the other way swaps dark and bright, so half a turn meets the polarity that was
        // asked for.
        const double reversed = GetDirection() + kHalfTurn;
        m_Tool.m_dDirection = reversed > kFullTurn ? reversed - kFullTurn : reversed;
    }
}

bool CStraightTool::PlaceByWizard(int longestReach) {
    const std::vector<Point> points = m_engine.GetToolWizardPoints();
    if (points.empty())
        return false;

    Camera().Snap();
    if (points.size() == 1)
        PlaceAcross(points[0]);
    else
        PlaceBetween(points[0], points[1], longestReach);
    return true;
}

}  // namespace kep
