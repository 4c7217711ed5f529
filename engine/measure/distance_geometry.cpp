/*
 * Decides from the kinds of two features which distance they have between them, and works that
 * distance out. ClassifyDistance reads the case from a table of sorts; DistancePair::Of collects
 * the features of a step, and Length then branches on the case stored in the step. The private
 * methods first settle which feature plays which role, so the order of picking does not matter to
 * most of the formulas. A missing second feature is replaced by an origin, which lets the same
 * code serve both situations. Failures travel as empty optionals, not as a distance of zero.
 */
#include "engine/measure/distance_geometry.h"

#include "engine/core/control.h"
#include "engine/core/handlers/source_pair_step.h"
#include "engine/engine.h"
#include "engine/geometry/item_geometry.h"
#include "engine/measure/spread.h"
#include "engine/tools/finders/tool.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kep {
namespace {

using enum DistanceCase;

constexpr KindMask kPointKinds{KindBit::Point, KindBit::Circle3D, KindBit::Sphere};

// One row of the table: the sort's name, the kind bits that put a feature in it, and its cases.
// `alone` applies when there is no second feature. The entries of `with` go by position, so a
// change in the order of the rows must be made in each of these arrays too.
struct Sort {
    KindBit name;
    KindMask bits;
    DistanceCase alone;
    /// The case that it makes with a second feature of each sort, in the order of the table.
    std::array<DistanceCase, 6> with;
};

/// A feature is of the first sort whose bits it has: a circle is a point too, but a circle first.
// clang-format off
constexpr std::array<Sort, 6> kSorts{{
    {KindBit::Circle, {KindBit::Circle}, PointCircle,
     {TwoCircles,    LineCircle,    PointCircle,   AxisPoint,     PointPlane,    BufferFeature}},
    {KindBit::Line, {KindBit::Line}, LinePoint,
     {LineCircle,    TwoLines,      LinePoint,     None,          None,          BufferFeature}},
    {KindBit::Point, kPointKinds, TwoPoints,
     {PointCircle,   LinePoint,     TwoPoints,     AxisPoint,     PointPlane,    BufferFeature}},
    {KindBit::Line3D, kAxisKinds, AxisPoint,
     {AxisPoint,     None,          AxisPoint,     TwoAxes,       None,          BufferFeature}},
    {KindBit::Plane, {KindBit::Plane}, PointPlane,
     {PointPlane,    None,          PointPlane,    None,          None,          BufferFeature}},
    {KindBit::PointBuffer, {KindBit::PointBuffer}, BufferFeature,
     {BufferFeature, BufferFeature, BufferFeature, BufferFeature, BufferFeature, TwoBuffers}},
}};
// clang-format on

/// The size of the table for a feature of no sort.
std::size_t SortOf(KindMask kinds) {
    // The first match wins, so a feature with both the Circle and the Point bit gets index 0, not
    // 2. Without a match the index is one past the end, and callers must test for that before they
    // use it.
    const auto sort = std::ranges::find_if(
        kSorts, [&](const Sort& candidate) { return kinds.HasAny(candidate.bits); });
    return static_cast<std::size_t>(sort - kSorts.begin());
}

/// A cylinder or a cone has a position too, but is measured by its axis where that is possible.
KindMask PreferringAxis(const CItem& feature) {
    KindMask kinds = feature.m_dwKind;
    if (kinds.HasAny(kAxisKinds))
        kinds.Set(KindBit::Point, false);
    return kinds;
}

bool IsOfSort(const CItem& feature, KindBit name) {
    const std::size_t sort = SortOf(PreferringAxis(feature));
    return sort < kSorts.size() && kSorts[sort].name == name;
}

DistanceCase CaseOf(KindMask first, KindMask second) {
    // The first feature is tied to its earliest sort; only the second may try later ones. For a
    // plane and a feature with the bits Line and Point, the Line column gives None and the Point
    // column then gives PointPlane.
    const std::size_t row = SortOf(first);
    if (row == kSorts.size())
        return None;
    // A second feature that makes no case as one sort may yet make one as a later sort.
    for (std::size_t column = 0; column < kSorts.size(); ++column)
        if (second.HasAny(kSorts[column].bits) && kSorts[row].with[column] != None)
            return kSorts[row].with[column];
    // The row of the point buffer has a case in every column, so this is reached for a buffer only
    // when the second feature is of no sort. It is then still measured as BufferFeature.
    return kSorts[row].name == KindBit::PointBuffer ? BufferFeature : None;
}

/// A distance step offers a line only while it has two end points.
std::optional<CDLine> LineIn(const CItem& feature) {
    const CDLine line = LineOf(feature);
    return feature.Has(KindBit::Line) && line.IsValid() ? std::optional{line} : std::nullopt;
}

std::optional<double> Choose(const Spread& distances, DistanceExtreme extreme) {
    switch (extreme) {
    case DistanceExtreme::Least: return distances.Least();
    case DistanceExtreme::Greatest: return distances.Greatest();
    default: return distances.Mean();
    }
}

}  // namespace

DistanceCase ClassifyDistance(const CItem& first, const CItem* second) {
    if (!second) {
        const std::size_t sort = SortOf(PreferringAxis(first));
        return sort < kSorts.size() ? kSorts[sort].alone : None;
    }
    const DistanceCase byAxis = CaseOf(PreferringAxis(first), PreferringAxis(*second));
    // The second try uses the unchanged kinds. A cylinder with a Point bit has no case with a
    // plane by its axis, but as a point it makes PointPlane.
    return byAxis != None ? byAxis : CaseOf(first.m_dwKind, second->m_dwKind);
}

std::vector<const CItem*> DistanceSources(const CFeature& handler, const CItem& item) {
    std::vector<const CItem*> sources;
    for (std::size_t i = 0; i < item.m_arrName.size(); ++i)
        sources.push_back(handler.Source(item, i));
    if (sources.empty() || !handler.Engine().GetControl().probeRack)
        return sources;

    // Remembered before the moves are removed: a step whose sources are all stage moves keeps the
    // last of them instead of ending up with none. From a feature, a move and a feature, the two
    // features remain.
    const CItem* last = sources.back();
    // Null entries are kept on purpose, so that DistancePair::Of can still see that a source is
    // gone.
    std::erase_if(sources, [](const CItem* s) { return s && s->Has(KindBit::MoveTo); });
    if (sources.empty())
        sources.push_back(last);
    return sources;
}

std::optional<DistancePair> DistancePair::Of(const CFeature& handler, const CItem& item) {
    const auto sources = DistanceSources(handler, item);
    // A single missing source rejects the step, even one after the second, though only the first
    // two are measured.
    if (sources.empty() || std::ranges::count(sources, nullptr) > 0)
        return std::nullopt;
    return DistancePair{handler, item, *sources[0], sources.size() > 1 ? sources[1] : nullptr};
}

// The pair keeps references to the handler and the features, so it must not outlive them.
DistancePair::DistancePair(const CFeature& handler, const CItem& item, const CItem& first,
                           const CItem* second)
    : m_handler(handler), m_step(item), m_first(first), m_second(second) {
    if (second)
        return;
    // m_second stays null and Second() looks up the origin each time. A pointer to m_origin would
    // go wrong when the pair is copied or moved into the optional that Of returns. The Frame bit
    // makes IsFromDatum true for such a pair.
    m_origin.emplace().Set({KindBit::Point, KindBit::Frame});
    if (const CItem* frame = handler.Engine().GetItem(item.m_strRefName))
        m_origin->m_dPoint = frame->m_dPoint;
}

bool DistancePair::Ends(CDPoint& from, CDPoint& to) const {
    // Without a probe's stage moves among them, the two features are the first two sources, from
    // which the end points are taken.
    if (m_second && !m_handler.Engine().GetControl().probeRack)
        return TwoEndsOf(m_step.Item(), &m_first, m_second, from, to);
    return m_handler.GetTwoDistPoints(m_step.Item(), from, to);
}

DistancePair::Roles DistancePair::WithFirst(KindBit sort) const {
    // If the first feature is not of the sort, the second is taken to be, without a check, so the
    // case must already guarantee that one of them is. For a point picked before a plane, asking
    // for Plane gives the plane, then the point.
    return IsOfSort(m_first, sort) ? Roles{m_first, Second()} : Roles{Second(), m_first};
}

DistancePair::Roles DistancePair::LineAndPoint() const {
    if (IsOfSort(m_first, KindBit::Line) && IsOfSort(Second(), KindBit::Line) &&
        m_first.Has(KindBit::Point))
        return {Second(), m_first};
    return WithFirst(KindBit::Line);
}

double DistancePair::Turn() const {
    // The plain difference of the w coordinates, so whole turns count: from 10 to 370 it is 360.
    return std::abs(PointOf(Second()).w - PointOf(m_first).w);
}

bool DistancePair::IsFromDatum() const {
    return m_first.Has(KindBit::Frame) || Second().Has(KindBit::Frame);
}

std::optional<double> DistancePair::Length() const {
    switch (m_step.Case()) {
    case LinePoint: return PointToLine();
    case LineCircle: return CircleToLine();
    case TwoLines: return LineToLine();
    case AxisPoint: {
        const auto [axis, point] = WithFirst(KindBit::Line3D);
        return AxisOf(axis).Distance(PointOf(point));
    }
    case PointPlane: {
        const auto [plane, point] = WithFirst(KindBit::Plane);
        return PlaneOf(plane).Distance(PointOf(point));
    }
    case TwoAxes: return AxisOf(m_first).DistanceS(AxisOf(Second()));
    case BufferFeature: return BufferToFeature();
    case TwoBuffers: return BufferToBuffer();
    // TwoPoints, PointCircle and TwoCircles end here as well, because they are measured between
    // the end points that Ends finds.
    default: return std::nullopt;
    }
}

std::optional<std::pair<CDPoint, CDPoint>> DistancePair::Perpendicular() const {
    // Two lines are always taken as the second line and the position of the first, the same roles
    // that LineToLine uses for its Typical distance.
    const auto [line, point] =
        m_step.Case() == TwoLines ? Roles{Second(), m_first} : LineAndPoint();
    // Project moves the foot in place, so it starts as a copy of the point, and the point itself
    // is read again for the result.
    CDPoint foot = PointOf(point);
    if (!foot.Project(LineOf(line)))
        return std::nullopt;
    return std::pair{PointOf(point), foot};
}

std::optional<double> DistancePair::PointToLine() const {
    const auto [lineFeature, pointFeature] = LineAndPoint();
    const auto line = LineIn(lineFeature);
    if (!line)
        return std::nullopt;

    const CDPoint point = PointOf(pointFeature);
    Spread distances;
    if (const CTool* tool = m_handler.Engine().GetTool(pointFeature.m_dwTool);
        tool && m_step.ToFarthestEdgePoint()) {
        // An edge point supplies only x and y here, so it borrows the height of the feature's own
        // position.
        for (const EdgeStruct edge : tool->m_pEdge)
            distances.Add(line->Distance({edge.x, edge.y, point.z}));
    }
    // With edge points at 2, 5 and 3 from the line the result is 5. Without a tool, without the
    // switch or without edge points the spread is empty, and the feature's position is measured
    // instead.
    return distances.Greatest().value_or(line->Distance(point));
}

/// The nearest edge is at a negative distance when the line cuts the circle.
std::optional<double> DistancePair::CircleToLine() const {
    const auto [circleFeature, lineFeature] = WithFirst(KindBit::Circle);
    const auto line = LineIn(lineFeature);
    if (!line)
        return std::nullopt;

    const CDCircle circle = CircleOf(circleFeature);
    const double toCentre = line->Distance(circle.centre);
    // For a centre 8 from the line and a radius of 3, Nearest gives 5, Farthest 11 and the default
    // 8.
    switch (m_step.CircleContact()) {
    case Contact::Nearest: return toCentre - circle.radius;
    case Contact::Farthest: return toCentre + circle.radius;
    default: return toCentre;
    }
}

std::optional<double> DistancePair::LineToLine() const {
    const auto firstLine = LineIn(m_first);
    const auto secondLine = LineIn(Second());
    if (!firstLine || !secondLine)
        return std::nullopt;
    if (m_step.Extreme() == DistanceExtreme::Typical)
        return secondLine->Distance(PointOf(m_first));

    const auto onFirst = m_handler.GatherPoints(m_first);
    const auto onSecond = m_handler.GatherPoints(Second());
    // Points on one line alone are not enough: both sets must have some before either is measured.
    if (onFirst.empty() || onSecond.empty())
        return std::nullopt;
    Spread distances;
    // Each line's points are measured to the other line and go into one spread. Distances of 2 and
    // 4 one way and 3 and 5 the other give a least of 2 and a greatest of 5.
    for (const CDPoint& point : onFirst)
        distances.Add(secondLine->Distance(point));
    for (const CDPoint& point : onSecond)
        distances.Add(firstLine->Distance(point));
    return m_step.Extreme() == DistanceExtreme::Least ? distances.Least() : distances.Greatest();
}

std::optional<double> DistancePair::BufferToFeature() const {
    const auto [buffer, feature] = WithFirst(KindBit::PointBuffer);
    // Gathers the buffer's points once, when the lambda is made, and leaves only the way of
    // measuring to the caller. The plane is tried first, then a valid line, and the position is
    // the last resort.
    const auto from = [&, points = m_handler.GatherPoints(buffer)](const auto& distanceOf) {
        Spread distances;
        for (const CDPoint& point : points)
            distances.Add(distanceOf(point));
        return Choose(distances, m_step.Extreme());
    };

    if (feature.Has(KindBit::Plane))
        return from([plane = PlaneOf(feature)](const CDPoint& p) { return plane.Distance(p); });
    if (const auto line = LineIn(feature))
        return from([&](const CDPoint& p) { return line->Distance(p); });
    return from([centre = PointOf(feature)](const CDPoint& p) {
        // Only x and y count here: a point at (3, 4, 9) is 5 from a centre at (0, 0, 0).
        return p.Distance(centre, ProjectionPlane::XY);
    });
}

std::optional<double> DistancePair::BufferToBuffer() const {
    const auto others = m_handler.GatherPoints(Second());
    Spread distances;
    // Each point is paired with each point of the other buffer, so the work grows with the
    // product: 200 and 300 points make 60,000 distances.
    for (const CDPoint& point : m_handler.GatherPoints(m_first))
        for (const CDPoint& other : others)
            distances.Add((point - other).Length());
    return Choose(distances, m_step.Extreme());
}

}  // namespace kep
