// Laying the Arc tool over an edge, from the positions that the operator marks.

#include <algorithm>
#include <vector>

#include "engine/toolkinds/round/arc_tool.h"

namespace kep {
namespace {

constexpr int kWidestHalfBand = 15;
constexpr int kWizardReach = 3;
constexpr RingContrast kAutoTeachContrast{.reach = 5, .weakest = 3.0};
constexpr int kSmallestTaughtRadius = 10;
/// A taught arc stays nine degrees clear of each end of its edge.
constexpr double kEndMargin = 0.2;

ToolSize WizardSize(double radius) {
    return {std::min(TruncateToPixel(0.7 * radius), kWidestHalfBand), TruncateToPixel(radius)};
}

}  // namespace

std::optional<int> CArcTool::FindRadius(Point center, RingContrast contrast) {
    LoadFinder();
    return FindRadiusAbout(center, m_finder, Camera().GetImageSize(), contrast);
}

/// With the radius and the extent that the tool has.
void CArcTool::PlaceAbout(Point center) {
    SetPos(center + TurnedOffset(GetSize().y, 0, Band().Middle()));
}

bool CArcTool::DoWizard() {
    const std::vector<Point> points = m_engine.GetToolWizardPoints();
    if (points.empty())
        return false;
    Camera().Snap();
    if (points.size() < 3)
        return PlaceByCenter(points);

    if (points.size() > 3)
        CToolParameters::SetAngle({0.0, kFullTurn});
    else if (!PlaceThrough(points))
        return false;
    ClearEdge();
    AutoTeach(AutoTeachMode::KeepPlace);
    return true;
}

bool CArcTool::PlaceByCenter(std::span<const Point> points) {
    const Point sum = points.front() + points.back();
    const Point center{sum.x / 2, sum.y / 2};
    if (points.size() == 2) {
        // The two marks lie across the circle, so half their distance is its radius.
        const int radius = TruncateToPixel(Distance(ToEdge(points[0]), ToEdge(points[1]))) / 2;
        SetSize({std::min(3 * radius / 4, kWidestHalfBand), radius});
    } else if (const auto radius = FindRadius(center, {kWizardReach, double(GetFixThreshold())})) {
        SetSize(WizardSize(*radius));
    } else {
        return false;
    }
    PlaceAbout(center);
    if (m_engine.IfToolAutoTeachPlus())
        Teach();
    return true;
}

bool CArcTool::PlaceThrough(std::span<const Point> points) {
    const EdgeStruct onArc[] = {ToEdge(points[0]), ToEdge(points[1]), ToEdge(points[2])};
    const auto circle = FitEdgeCircle(onArc, Ratio());
    if (!circle)
        return false;
    CToolParameters::SetAngle(ExtentThrough(circle->center, points[0], points[1], points[2]));
    SetSize(WizardSize(circle->radius));
    SetPos(TruncateToPixel(circle->center + ToEdge(TurnedOffset(GetSize().y, 0, Band().Middle()))));
    return true;
}

bool CArcTool::AutoTeach(AutoTeachMode mode) {
    const CTool* first = m_engine.GetToolWizard(0);
    if (!first)
        return false;
    const TeachSwitches take =
        mode == AutoTeachMode::KeepPlace ? TeachSwitches{} : m_engine.GetTeachSelection();
    const Point center = mode == AutoTeachMode::Free ? first->GetPos() : Band().center;

    Camera().Snap();
    const int radius = FindRadius(center, kAutoTeachContrast).value_or(0);
    const bool found = radius >= kSmallestTaughtRadius;
    if (found) {
        const Point position = GetPos();
        if (take.size)
            SetSize({TruncateToPixel(0.6 * radius), radius});
        if (take.direction && mode == AutoTeachMode::Free)
            TakeExtentOfEdge(center);
        PlaceAbout(center);
        Teach();
        if (!take.position)
            SetPos(position);
    }
    Camera().Grab();
    Show();
    return found;
}

/// An edge of either polarity counts. One that closes to a circle leaves the extent as it is.
void CArcTool::TakeExtentOfEdge(Point center) {
    LoadFinder();
    m_finder.GetTool().SetPos(center);
    m_finder.SetPolarity(Polarity::Any);
    if (const auto range = m_finder.FindArcRange()) {
        m_Tool.m_dStartAngle = RadiansToDirection(range->start) + kEndMargin;
        m_Tool.m_dEndAngle = RadiansToDirection(range->end) - kEndMargin;
    }
}

}  // namespace kep
