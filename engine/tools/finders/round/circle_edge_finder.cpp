#include "engine/tools/finders/round/circle_edge_finder.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "devbase/util/constants.h"
#include "engine/tools/finders/tool_results.h"

namespace kep {
namespace {

/// No tool spans more; a damaged record could.
constexpr int kWidestRange = 2 * kDegreesPerTurn;
constexpr int kRoughInterval = 90;
constexpr int kMostSidePasses = 5;
constexpr int kFewestPoints = 3;
// Through lenses that blur by 0.7 to 2 pixels onto sensors with noise of 2 to 8 grey levels, the
// points that noise gives over bare plate or across a straight edge lie on a ring 0.21 to 0.55 of
// the reach wide; those of smooth, turned, burred, chipped or dirty circles on one of at most 0.11.
constexpr double kWidestRingShare = 1.0 / 6;
// Through the same lenses, a sound edge shows on 95 to 136 of 180 rays that reach 6 pixels to
// either side of the ring's middle. On rays of 5 pixels the scanner can place an edge only in the
// middle two samples, and a sharp edge shows on 4 to 37 of 180, noise on as many: a circle through
// them can be pixels off, however the points lie.
constexpr double kLeastRayShare = 0.25;
// Noise and burrs leave most of a circle's points within a few tenths of a pixel of it; an oval's
// lie pixels off any circle.
constexpr double kRoundWithin = 1.0;

/// The mean of the positive distances less that of the others; nothing without both.
template <class DistanceOf>
double RingWidthOf(std::span<const EdgeStruct> points, DistanceOf distanceOf) {
    double outside = 0.0;
    double inside = 0.0;
    int outsideCount = 0;
    for (const EdgeStruct point : points) {
        const double distance = distanceOf(point);
        (distance > 0.0 ? outside : inside) += distance;
        outsideCount += distance > 0.0;
    }
    const auto insideCount = std::ssize(points) - outsideCount;
    if (outsideCount == 0 || insideCount == 0)
        return 0.0;
    return outside / outsideCount - inside / static_cast<double>(insideCount);
}

}  // namespace

CCircleEdgeFinder::RayFan::RayFan(const CTool& tool, int intervalDegrees)
    : m_interval(intervalDegrees) {
    const int start = TruncateToPixel(tool.m_dStartAngle * kDegreesPerDirection);
    const int end = TruncateToPixel(tool.m_dEndAngle * kDegreesPerDirection);
    m_degrees = std::min(std::abs(end - start), kWidestRange);
    m_next = WholeDegrees(std::min(start, end));
}

double CCircleEdgeFinder::RayFan::Next() {
    return std::exchange(m_next, m_next + WholeDegrees(m_interval));
}

CCircleEdgeFinder::Ring CCircleEdgeFinder::RingBetween(int inner, int outer) const {
    return {m_tool.GetPos(), (outer + inner) / 2.0, (outer - inner) / 2};
}

CCircleEdgeFinder::Ring CCircleEdgeFinder::ArcRing() const {
    const double middle = DirectionToRadians((m_tool.m_dStartAngle + m_tool.m_dEndAngle) / 2);
    const Point center = m_tool.GetPos() - WholePixelsAlong(middle, m_tool.m_wSizeY);
    return {center, static_cast<double>(m_tool.m_wSizeY), m_tool.m_wSizeX};
}

Point CCircleEdgeFinder::PointOn(Point center, double radius, double angle) const {
    return RoundToPixel(ToEdge(center) + Along(angle, radius));
}

bool CCircleEdgeFinder::SampleRay(const Ring& ring, double angle) {
    // The ray runs through its point on the ring along the radius, outwards or inwards.
    const EdgeStruct outwards{std::cos(angle), std::sin(angle)};
    const Point on = RoundToPixel(ToEdge(ring.center) + Along(outwards, ring.radius));
    return SampleLine(on, GetScanSign() ? outwards : -1.0 * outwards, ring.halfLength);
}

Rect CCircleEdgeFinder::Reads(const Ring& ring) const {
    // Rounding carries a ray's ends at most a pixel further, and the rectangle's right and bottom
    // edges lie outside it.
    constexpr int kSlack = 2;
    const double reach = ring.radius + ring.halfLength;
    if (!(Ratio() > 0.0) || !(reach >= 0.0))
        return {};
    const auto half = [](double extent) {
        return static_cast<int>(std::min(extent, double{Picture::kMaxSide})) + kSlack;
    };
    return Rect::Around(ring.center, half(reach), half(reach / Ratio()));
}

bool CCircleEdgeFinder::FindEdges() {
    const FramePin pin{*this, Reads(ToolRing())};
    return GetCircle() == CircleFit::TwoStage ? ScanTwoStage() : ScanRing(ToolRing());
}

bool CCircleEdgeFinder::ScanArc() {
    const FramePin pin{*this, Reads(ArcRing())};
    return ScanRing(ArcRing()) || !Fan().IsTooNarrow();
}

bool CCircleEdgeFinder::ScanRing(const Ring& ring) {
    RayFan fan = Fan();
    if (fan.IsTooNarrow())
        return false;
    m_tool.Clear();
    m_tool.m_pEdge.reserve(fan.Intervals());
    std::vector<double> blurs;
    blurs.reserve(fan.Intervals());
    for (int ray = 0; ray < fan.Rays() && m_tool.GetEdgeTotal() < fan.Intervals(); ++ray) {
        if (SampleRay(ring, fan.Next()) && FindEdge()) {
            KeepCentredEdge();
            m_tool.m_pEdge.emplace_back();
            if (const auto blur = GetEdgeBlur())
                blurs.push_back(*blur);
        }
    }
    PlaceKeptEdges(m_tool.m_pEdge);
    UndoCurvatureShift(blurs);
    m_scanned = {fan.Intervals(), m_tool.GetEdgeTotal(),
                 std::max(2 * (ring.halfLength - GreyProfile::kEdgeMargin), 0)};
    return CenterOnPoints();
}

// A blur spreads a curved edge's light over both sides of it, but the outer side of the line is the
// longer: the grey level that lies halfway, and the steepest change, sit inside the edge. The edge
// spreads over the radius rather than about it; its true radius is the root of the mean square
// radius of its grey changes, which is the mean radius grown by the variance of their spread.
void CCircleEdgeFinder::UndoCurvatureShift(std::vector<double>& blurs) {
    std::vector<EdgeStruct>& points = m_tool.m_pEdge;
    if (std::ssize(blurs) < kFewestPoints)
        return;
    // Noise spreads some edges and makes others look sharper than a bell curve can be.
    const auto middle = blurs.begin() + std::ssize(blurs) / 2;
    std::ranges::nth_element(blurs, middle);
    const double variance = *middle;
    const auto circle = FitEdgeCircle(points, Ratio());
    if (!(variance > 0.0) || !circle || !(circle->radius > 0.0))
        return;
    // An oval's edge is curved more at its ends than at its sides: a circle's shift would move
    // the flatter sides too far out.
    std::vector<double> offCircle;
    offCircle.reserve(points.size());
    for (const EdgeStruct point : points)
        offCircle.push_back(std::abs(circle->SignedDistanceTo(point, Ratio())));
    const auto median = offCircle.begin() + std::ssize(offCircle) / 2;
    std::ranges::nth_element(offCircle, median);
    if (!(*median <= kRoundWithin))
        return;
    const double shift = std::sqrt(circle->radius * circle->radius + variance) - circle->radius;
    for (EdgeStruct& point : points) {
        const EdgeStruct out{point.x - circle->center.x, (point.y - circle->center.y) * Ratio()};
        const double length = Distance({}, out);
        if (length > 0.0)
            point += (shift / length) * EdgeStruct{out.x, out.y / Ratio()};
    }
}

bool CCircleEdgeFinder::ScanTwoStage() {
    const RayFan fan{m_tool, kRoughInterval};
    if (fan.IsTooNarrow())
        return false;
    m_tool.Clear();
    const auto radius = FindMeanRadius(fan);
    if (!radius)
        return FoundNothing();
    const int reach = GetRank().high;
    return ScanRing(
        RingBetween(TruncateToPixel(*radius - reach), TruncateToPixel(*radius + reach)));
}

// Of the edge that the rank chooses on the mean profile of the fan's rays.
std::optional<double> CCircleEdgeFinder::FindMeanRadius(RayFan fan) {
    const Ring ring = ToolRing();
    const bool outwards = GetScanSign();
    const int from = outwards ? m_tool.m_wSizeX : m_tool.m_wSizeY;
    const int to = outwards ? m_tool.m_wSizeY : m_tool.m_wSizeX;
    ProfileMean mean;
    for (int ray = 0; ray < fan.Rays(); ++ray) {
        const double angle = fan.Next();
        SampleSegment(PointOn(ring.center, from, angle), PointOn(ring.center, to, angle),
                      ring.halfLength);
        mean.Add(m_profile.Samples());
    }
    mean.WriteTo(m_profile);

    // Laid out so, an edge's x is its distance from the start of the rays.
    m_lineStart = {};
    m_step = {1.0, 1.0};
    EnableMultipEdge(true);
    const bool found = FindEdge().has_value();
    EnableMultipEdge(false);
    if (!found)
        return std::nullopt;
    const double distance = ChooseByGradient(GetLineEdges()).value_or(m_tool.GetCenter()).x;
    return outwards ? from + distance : from - distance;
}

std::optional<EdgeCircle> CCircleEdgeFinder::FitCircle(int step) {
    const auto circle = FitEdgeCircle(m_tool.m_pEdge, Ratio(), step);
    if (circle) {
        m_tool.SetCenter(circle->center);
        CircleToolResult{m_tool}.SetFitRadius(circle->radius);
    }
    return circle;
}

std::optional<EdgeCircle> CCircleEdgeFinder::FitInnerCircle(int step) {
    return FitOneSide(Side::Inside, step);
}

std::optional<EdgeCircle> CCircleEdgeFinder::FitOuterCircle(int step) {
    return FitOneSide(Side::Outside, step);
}

std::optional<EdgeCircle> CCircleEdgeFinder::FitCircleBy(CircleFit fit) {
    if (fit == CircleFit::Inner)
        return FitInnerCircle();
    return fit == CircleFit::Outer ? FitOuterCircle() : FitCircle();
}

std::optional<EdgeCircle> CCircleEdgeFinder::FitOneSide(Side side, int step) {
    std::vector<EdgeStruct>& points = m_tool.m_pEdge;
    for (int pass = 0; pass < kMostSidePasses; ++pass) {
        const auto circle = FitEdgeCircle(points, Ratio());
        if (!circle)
            break;
        const auto isAstray = [&](EdgeStruct point) {
            const double distance = circle->SignedDistanceTo(point, Ratio());
            return side == Side::Inside ? distance >= 0.0 : distance <= 0.0;
        };
        if (std::ssize(points) - std::ranges::count_if(points, isAstray) < kFewestPoints)
            break;
        std::erase_if(points, isAstray);
    }
    return FitCircle(step);
}

std::optional<EdgeEllipse> CCircleEdgeFinder::FitEllipse() {
    const auto ellipse = FitEdgeEllipse(m_tool.m_pEdge, Ratio());
    if (ellipse) {
        m_tool.SetCenter(ellipse->center);
        EllipseToolResult{m_tool}.SetAxes(ellipse->major, ellipse->minor, ellipse->angle);
    }
    return ellipse;
}

double CCircleEdgeFinder::CalcCircularity() const {
    if (m_tool.GetEdgeTotal() < kFewestPoints)
        return 0.0;
    const EdgeCircle circle{m_tool.GetCenter(), CircleToolResult{m_tool}.FitRadius()};
    const auto distanceOf = [&](EdgeStruct point) {
        return circle.SignedDistanceTo(point, Ratio());
    };

    const std::vector<EdgeStruct>& points = m_tool.m_pEdge;
    // Both sides are sifted into one list in turn, which stays in the cache for the second.
    std::vector<EdgeStruct> kept(points.size());
    const auto fitSide = [&](Side side) {
        // Which side a point lies on is noise, so they are sifted without a branch to mispredict.
        std::size_t count = 0;
        for (const EdgeStruct point : points) {
            kept[count] = point;
            count += (distanceOf(point) <= 0.0) == (side == Side::Inside);
        }
        return FitEdgeCircle(std::span{kept}.first(count), Ratio());
    };
    const auto inner = fitSide(Side::Inside);
    const auto outer = fitSide(Side::Outside);
    if (inner && outer)
        return std::abs(outer->radius - inner->radius);

    // One side has too few points for a circle. The ring that holds them all still tells the form.
    const auto [innermost, outermost] = std::ranges::minmax(points, {}, distanceOf);
    return distanceOf(outermost) - distanceOf(innermost);
}

bool CCircleEdgeFinder::FoundAContour(double ringWidth) const {
    return m_scanned.edges >= kLeastRayShare * m_scanned.rays &&
           ringWidth <= kWidestRingShare * m_scanned.reach;
}

std::optional<FoundCircle> CCircleEdgeFinder::FitContour(CircleFit fit) {
    // An oval, such as a stone, is a contour too; noise lies no nearer an ellipse.
    const auto showsContour = [&](const std::optional<EdgeCircle>& circle) {
        if (!circle)
            return false;
        if (FoundAContour(CalcRingWidth(*circle)))
            return true;
        const auto ellipse = FitEdgeEllipse(m_tool.m_pEdge, Ratio());
        return ellipse && FoundAContour(CalcRingWidth(*ellipse));
    };
    if ((fit == CircleFit::Inner || fit == CircleFit::Outer) && !showsContour(FitCircle()))
        return std::nullopt;
    const auto circle = FitCircleBy(fit);
    if (!showsContour(circle))
        return std::nullopt;
    return FoundCircle{*circle, CalcCircularity()};
}

double CCircleEdgeFinder::CalcRingWidth(const EdgeCircle& circle) const {
    return RingWidthOf(m_tool.m_pEdge,
                       [&](EdgeStruct point) { return circle.SignedDistanceTo(point, Ratio()); });
}

double CCircleEdgeFinder::CalcRingWidth(const EdgeEllipse& ellipse) const {
    const double a = ellipse.major;
    const double b = ellipse.minor;
    return RingWidthOf(m_tool.m_pEdge, [&](EdgeStruct point) {
        const EdgeStruct d = EdgeStruct{point.x, point.y * Ratio()} - ellipse.center;
        const double along = std::atan2(-d.y, d.x) - ellipse.angle;
        return Distance({}, d) - a * b / std::hypot(b * std::cos(along), a * std::sin(along));
    });
}

}  // namespace kep
