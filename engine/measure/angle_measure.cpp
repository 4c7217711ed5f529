#include "engine/measure/angle_measure.h"

#include "devbase/util/constants.h"
#include "engine/core/records/result.h"
#include "engine/core/records/shape_step.h"
#include "engine/engine.h"
#include "engine/geometry/item_geometry.h"
#include "engine/output/figure_values.h"

#include <array>
#include <cmath>

namespace kep {
namespace {

constexpr MeasureKind kAngle{
    .kind = StepKind::MeasureAngle,
    .slot = NameSlot::Angle,
    .gives = {KindBit::TrueFalse},
    .creation = Creation::Renamed,
    .optionalDialog = true,
};

constexpr double kQuarterTurn = kPi / 2;
constexpr std::size_t kFewestPlanePoints = 3;

using Features = std::span<const CItem* const>;

MeasurePickRule AfterFirstPick(const Picks& picks) {
    using enum KindBit;
    if (picks.Is(0, {Ellipse}))
        return {{}, Next::PickOrFinish, " (= 1"};
    if (picks.Is(0, {Point}))
        return {{Point, Probe}, Next::Pick, " (>= 3"};
    if (picks.Is(0, {Line}))
        return {{Line}, Next::Pick, " (>= 2"};
    if (picks.Is(0, {Plane}))
        return {{Plane}, Next::PickOrFinish, " (= 1, 2"};
    if (picks.Is(0, {Line3D}))
        return {{Line3D, Plane}, Next::Pick, " (= 2"};
    return {{}, Next::Pick, " (>= 3"};
}

MeasurePickRule AfterSecondPick(const Picks& picks) {
    using enum KindBit;
    if (picks.Is(0, {Point}) && !picks.Is(0, {Line}))
        return {{Point, Probe}, Next::Pick, " (>= 3"};
    return {{}, picks.Is(0, {Line, Line3D, Plane}) ? Next::Finish : Next::Pick, " (>= 3"};
}

std::optional<AngleCase> CaseOfPair(Features pair) {
    if (pair.empty())
        return std::nullopt;
    const CItem& first = *pair[0];
    const CItem& second = *pair[1];
    if (first.Has(KindBit::Line))
        return second.Has(KindBit::Line) ? std::optional{AngleCase::TwoLines} : std::nullopt;

    const KindMask spatial{KindBit::Line3D, KindBit::Plane};
    if (!first.m_dwKind.HasAny(spatial) || !second.m_dwKind.HasAny(spatial))
        return std::nullopt;
    if (first.Has(KindBit::Line3D) != second.Has(KindBit::Line3D))
        return AngleCase::AxisPlane;
    return first.Has(KindBit::Line3D) ? AngleCase::TwoAxes : AngleCase::TwoPlanes;
}

std::size_t SourcesNeeded(AngleCase sources) {
    switch (sources) {
    case AngleCase::ThreePoints: return 3;
    case AngleCase::FourPoints: return 4;
    default: return 2;
    }
}

/// Two such points have no direction between them.
bool Coincide(const CDPoint& p, const CDPoint& q, ProjectionPlane plane) {
    const PlanePoint apart = (q - p).In(plane);
    return apart.u == 0 && apart.v == 0;
}

/// Counter-clockwise in XY, from 0 up to a full turn. The vertex becomes the step's point.
std::optional<double> AngleAtVertex(CItem& item, Features points) {
    const CDPoint from = PointOf(*points[0]);
    const CDPoint vertex = PointOf(*points[1]);
    const CDPoint to = PointOf(*points[2]);
    if (Coincide(vertex, from, ProjectionPlane::XY) || Coincide(vertex, to, ProjectionPlane::XY))
        return std::nullopt;
    vertex.SetPoint(item);
    return std::fmod(vertex.FullAngle(to) - vertex.FullAngle(from) + kTwoPi, kTwoPi);
}

/// Not valid when there is no such line.
CDLine LineThrough(const CItem& first, const CItem& second, ProjectionPlane plane) {
    const CDPoint p = PointOf(first);
    const CDPoint q = PointOf(second);
    CDLine line;
    return !Coincide(p, q, plane) && line.Fit(p, q, plane) ? line : CDLine{};
}

/// From normal to normal, with its sign. The crossing becomes the step's point; parallel lines
/// leave that at the origin.
std::optional<double> AngleOfLines(CItem& item, const CDLine& first, const CDLine& second) {
    if (!first.IsValid() || !second.IsValid())
        return std::nullopt;
    CDPoint vertex;
    (vertex.Intersect(first, second) ? vertex : CDPoint{}).SetPoint(item);
    return std::atan2(first.a * second.b - first.b * second.a,
                      first.a * second.a + first.b * second.b);
}

/// Into a quarter turn. An angle that is clockwise and acute already keeps its sign.
double Folded(double angle) {
    if (angle <= -kPi)
        angle = -angle;
    else if (angle <= -kQuarterTurn)
        angle += kPi;
    if (angle > kPi)
        angle = kTwoPi - angle;
    return angle > kQuarterTurn ? kPi - angle : angle;
}

/// Lines of a square corner fold to -89.999 or to +89.999 degrees as the noise of their edges
/// falls, and both are the same two lines, 0.001 degrees past or short of the corner. A clockwise
/// nominal judges the sign too: the acute angle is then read through the fold when it lies more
/// than a quarter turn from the nominal, where it can only be the corner's other side. A nominal
/// without a sign judges the size, which the fold keeps whole across the corner; a clockwise
/// reading is read through the fold only where that lies within the tolerance of the nominal, so
/// that a square corner's runs are charted with one sign while a corner that is plainly off keeps
/// its acute angle.
double OnSideOfNominal(double acute, const CResult& result) {
    const double nominal = result.m_dNominal;
    if (nominal < 0)
        return acute > 0 && acute - nominal > kQuarterTurn ? acute - kPi : acute;
    const double folded = acute + kPi;
    return acute < 0 && nominal - result.m_dMinus <= folded && folded <= nominal + result.m_dPlus
               ? folded
               : acute;
}

/// The acute angle as it stands, or a turn, half or quarter turn from its size: a clockwise angle
/// of 20 degrees is 340 degrees short of a turn, not 380.
double Reported(double acute, AngleMode mode) {
    const double size = std::abs(acute);
    switch (mode) {
    case AngleMode::FullTurnLess: return kTwoPi - size;
    case AngleMode::HalfTurnLess: return kPi - size;
    case AngleMode::HalfTurnPlus: return kPi + size;
    case AngleMode::QuarterLess: return kQuarterTurn - size;
    case AngleMode::QuarterPlus: return kQuarterTurn + size;
    default: return acute;
    }
}

/// The acute angle that `mode` reports as `reported`, clockwise when the part's angle `measured`
/// is. None for the modes that report an angle unfolded.
std::optional<double> AcuteOf(double reported, AngleMode mode, double measured) {
    double size = 0;
    switch (mode) {
    case AngleMode::Acute: return reported;
    case AngleMode::FullTurnLess: size = kTwoPi - reported; break;
    case AngleMode::HalfTurnLess: size = kPi - reported; break;
    case AngleMode::HalfTurnPlus: size = reported - kPi; break;
    case AngleMode::QuarterLess: size = kQuarterTurn - reported; break;
    case AngleMode::QuarterPlus: size = reported - kQuarterTurn; break;
    default: return std::nullopt;
    }
    return measured < 0 ? -size : size;
}

/// As much of the line about the vertex as its own figure is long: the ends where it crosses the
/// circle of that reach, first then second, or the vertex where it does not.
std::array<CDPoint, 2> LegOf(const CItem& item, const CItem& line) {
    const CDCircle reach{PointOf(item), line.m_Draw.m_dSize};
    std::array<CDPoint, 2> ends;
    for (std::size_t n = 0; const Crossing which : {Crossing::First, Crossing::Second}) {
        CDPoint end;
        ends[n++] = end.Intersect(which, LineOf(line), reach) ? end : reach.centre;
    }
    return ends;
}

}  // namespace

CAngleMeasureFeature::CAngleMeasureFeature(CEngine& engine) : CAngleBaseFeature(engine, kAngle) {}

std::vector<const CItem*> CAngleMeasureFeature::Sources(const CItem& item,
                                                        std::size_t count) const {
    std::vector<const CItem*> sources;
    for (std::size_t i = 0; i < count; ++i) {
        sources.push_back(Source(item, i));
        if (!sources.back())
            return {};
    }
    return sources;
}

// Teaching

MeasurePickRule CAngleMeasureFeature::NextPick(const Picks& picks) const {
    using enum KindBit;
    switch (picks.Size()) {
    case 0: return {{Point, Probe, Line, Line3D, Plane}, Next::Pick, " (>= 2"};
    case 1: return AfterFirstPick(picks);
    case 2: return AfterSecondPick(picks);
    default: return {{Point, Probe}, Next::PickOrFinish, " (>= 3"};
    }
}

bool CAngleMeasureFeature::Classify(CItem& item, Origin origin) {
    const std::size_t count = item.m_arrName.size();
    std::optional<AngleCase> sources;
    if (count == 2)
        sources = CaseOfPair(Sources(item, 2));
    else if (count == 3)
        sources = AngleCase::ThreePoints;
    else if (count == 4 || origin == Origin::Created)
        sources = AngleCase::FourPoints;
    else
        sources = count == 1 ? AngleCase::OneFeature : AngleCase::FittedLine;
    if (!sources)
        return false;

    AngleStep{item}.SetCase(*sources);
    item.Set(KindBit::Point, count > 1 && *sources <= AngleCase::FittedLine);
    return true;
}

std::vector<ResultRow> CAngleMeasureFeature::ResultRows(const CItem& item, Origin) const {
    return {{item.m_strTitle, ResultUnit::Angle}};
}

// Measuring

std::optional<Readings> CAngleMeasureFeature::Measure(CItem& item, bool showMessages) {
    const auto angle =
        item.m_arrName.size() == 1 ? AngleOfOneFeature(item, showMessages) : AngleOfSources(item);
    if (!angle)
        return std::nullopt;
    AngleStep step{item};
    step.SetAngle(step.Mode() <= AngleMode::QuarterPlus ? Folded(*angle) : *angle);
    const double reported = Reported(step.Angle(), step.Mode());
    // Taught, the step reads as the lines fold; its nominal is only then taken from the part.
    if (step.Mode() != AngleMode::Acute || item.m_arrResult.empty() ||
        Engine().GetMode() != WorkMode::Run)
        return Readings{reported};
    return Readings{OnSideOfNominal(reported, item.m_arrResult.front())};
}

double NominalInMode(const CItem& step, AngleMode mode) {
    const AngleStep angle{step};
    const double nominal = step.m_arrResult.empty() ? 0 : step.m_arrResult.front().m_dNominal;
    if (mode > AngleMode::QuarterPlus)
        return nominal;
    const auto acute = AcuteOf(nominal, angle.Mode(), angle.Angle());
    return acute ? Reported(*acute, mode) : nominal;
}

/// A nominal that the dialog left as it was follows the mode chosen there.
void CAngleMeasureFeature::Confirmed(CItem& item, const CItem& before) {
    if (item.m_arrResult.empty() || before.m_arrResult.empty())
        return;
    CResult& result = item.m_arrResult.front();
    const AngleMode mode = AngleStep{item}.Mode();
    if (mode != AngleStep{before}.Mode() &&
        result.m_dNominal == before.m_arrResult.front().m_dNominal)
        result.m_dNominal = result.m_dBaseNominal = NominalInMode(before, mode);
}

std::optional<double> CAngleMeasureFeature::AngleOfSources(CItem& item) const {
    const AngleStep step{item};
    const auto sources = Sources(item, SourcesNeeded(step.Case()));
    if (sources.empty())
        return std::nullopt;
    const CItem& first = *sources[0];
    const CItem& second = *sources[1];

    switch (step.Case()) {
    case AngleCase::ThreePoints: return AngleAtVertex(item, sources);
    case AngleCase::FourPoints:
        return AngleOfLines(item, LineThrough(first, second, step.Plane()),
                            LineThrough(*sources[2], *sources[3], step.Plane()));
    case AngleCase::TwoLines: return AngleOfLines(item, LineOf(first), LineOf(second));
    case AngleCase::FittedLine: return AngleOfFittedLine(item);
    case AngleCase::TwoAxes: return AxisOf(first).Angle(AxisOf(second));
    case AngleCase::AxisPlane:
        return first.Has(KindBit::Line3D) ? AxisOf(first).Angle(PlaneOf(second))
                                          : AxisOf(second).Angle(PlaneOf(first));
    case AngleCase::TwoPlanes: return PlaneOf(second).Angle(PlaneOf(first), step.Plane());
    default: return std::nullopt;
    }
}

std::vector<CDPoint> CAngleMeasureFeature::InFrameOf(const CItem& item,
                                                     std::vector<CDPoint> points) const {
    const int frame = Engine().FindFrame(FrameLineOf(item));
    for (CDPoint& point : points)
        Engine().GetFrame(point, frame);
    return points;
}

std::optional<double> CAngleMeasureFeature::AngleOfFittedLine(CItem& item) const {
    std::vector<CDPoint> points;
    for (const CItem* source : Sources(item, item.m_arrName.size()))
        points.push_back(PointOf(*source));
    CDLine line;
    if (!line.Fit(InFrameOf(item, points), AngleStep{item}.Plane()))
        return std::nullopt;
    Centroid(points).SetPoint(item);
    return std::atan(line.GetSlope());
}

std::optional<double> CAngleMeasureFeature::AngleOfOneFeature(const CItem& item,
                                                              bool showMessages) const {
    const CItem& feature = *Source(item, 0);
    if (!feature.Has(KindBit::Plane))
        return ShapeStep{feature}.Orientation();

    const auto points = InFrameOf(item, GatherPoints(feature));
    if (points.size() < kFewestPlanePoints)
        return std::nullopt;
    CDPlane plane;
    if (!plane.Fit(points))
        return NoReadings(EngineText::PlaneFitFailed, showMessages);
    const CDPlane level{0, 0, points.front().z};
    return plane.Angle(level, AngleStep{item}.Plane());
}

/// Two legs, each from one end to the next.
void CAngleMeasureFeature::Draw(CItem& item) {
    const AngleStep step{item};
    const bool hasLegs = step.Case() <= AngleCase::TwoLines;
    item.m_Draw.m_wType = hasLegs ? EntityType::Angle : EntityType::None;
    item.m_Draw.m_strName = item.m_strName;

    if (hasLegs) {
        auto ends = Sources(item, SourcesNeeded(step.Case()));
        if (ends.empty())
            return;
        AngleFigure angle{item.m_Draw};
        if (step.Case() == AngleCase::TwoLines) {
            const auto first = LegOf(item, *ends[0]);
            const auto second = LegOf(item, *ends[1]);
            angle.SetFirstLeg(first[0], first[1]);
            angle.SetSecondLeg(second[0], second[1]);
        } else {
            if (step.Case() == AngleCase::ThreePoints)
                ends = {ends[0], ends[1], ends[1], ends[2]};
            angle.SetFirstLeg(PointOf(*ends[0]), PointOf(*ends[1]));
            angle.SetSecondLeg(PointOf(*ends[2]), PointOf(*ends[3]));
        }
    }
    item.m_Draw.m_nMode = static_cast<int>(step.Mode());
    DrawValue(item);
}

}  // namespace kep
