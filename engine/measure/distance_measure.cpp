/*
 * Measures the distance between two features, or from the origin of the datum frame to one, as a
 * step of a measuring program. Classify stores in the item which case its sources make, and
 * Measure reads that case to choose between joining two end points and taking a bare length from
 * DistancePair. Both ways store a span in the item, and ReadingsOf turns that span into the values
 * of the result rows. ShowResult and Draw work from what the item then holds, so they need one
 * that has been classified.
 */
#include "engine/measure/distance_measure.h"

#include "devbase/util/text_helpers.h"
#include "engine/core/control.h"
#include "engine/devices/video_map.h"
#include "engine/engine.h"
#include "engine/geometry/line.h"
#include "engine/measure/distance_geometry.h"
#include "engine/output/figure_values.h"
#include "platform/scope_exit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace kep {
namespace {

constexpr MeasureKind kDistance{
    .kind = StepKind::MeasureDistance,
    .slot = NameSlot::Distance,
    .gives = {KindBit::Line, KindBit::TrueFalse},
    .creation = Creation::Named,
    .inFrame = true,
    .locksChoice = true,
    .optionalDialog = true,
    .waitsForSources = true,
};

// An axis count above this is taken to mean that there is a rotary axis.
constexpr int kLinearAxes = 3;

/// By component.
constexpr std::array kCartesianTitles{EngineText::LengthDistance, EngineText::XDistance,
                                      EngineText::YDistance, EngineText::ZDistance};
constexpr std::array kPolarTitles{EngineText::LengthDistance, EngineText::Angle,
                                  EngineText::ZDistance};

/// By result: how the program list and the drawing's mode say that it is shown.
constexpr std::string_view kShownLetters = "LXYA";
constexpr std::array kShownDrawingBits{8, 16, 32};

// An index past the last result counts as not shown, so callers may run through all four letters
// on a step with two results.
bool IsShown(const CItem& item, std::size_t result) {
    return result < item.m_arrResult.size() &&
           item.m_arrResult[result].GetOutput(OutputFlag::Shown);
}

/// Two of the operator's hits entered at one place: a distance between them was never measured.
/// A hit is placed to the pixel, so hits no more than a pixel apart in the picture, at the pixel
/// size of the lens in use, lie at one place.
bool AreHitsAtOnePlace(CEngine& engine, std::span<const CItem* const> sources) {
    // A single source is measured from the origin and has no second hit to compare; the null tests
    // guard the dereferences below.
    if (sources.size() != 2 || !sources[0] || !sources[1])
        return false;
    const auto isHit = [](const CItem* source) { return is_internal_item(source->m_strName); };
    if (!isHit(sources[0]) || !isHit(sources[1]))
        return false;
    CDPoint first;
    CDPoint second;
    first.GetPoint(*sources[0]);
    second.GetPoint(*sources[1]);
    const CONTROL_STRUCT& control = engine.GetControl();
    // Without a pixel size the division below has no meaning, so here the hits must agree exactly
    // in x and y.
    if (control.pixelX == 0 || control.pixelY == 0)
        return first.x == second.x && first.y == second.y;
    // Back into the picture's axes, against the camera's turn.
    const double angle = engine.GetVideoMapping().GetAngle();
    // The pixel sizes belong to the picture's own axes and may differ, so the step is turned
    // before it is divided. At an angle of 90 degrees, dx = 1 and dy = 0 become right = 0 and up =
    // 1, which is then measured against pixelY.
    const double dx = second.x - first.x;
    const double dy = second.y - first.y;
    const double right = dx * std::cos(angle) - dy * std::sin(angle);
    const double up = dx * std::sin(angle) + dy * std::cos(angle);
    // Turning and dividing can leave hits exactly one pixel apart at slightly more than 1.0; the
    // margin keeps them at one place. One pixel right and one up gives 1.41 and counts as two
    // places.
    constexpr double kRounding = 1e-6;
    return std::hypot(right / control.pixelX, up / control.pixelY) <= 1.0 + kRounding;
}

std::vector<KindBit> PartnersOf(const CItem* first) {
    using enum KindBit;
    // The order of the tests decides for an item of several kinds: one that is a line gets the
    // line's partners even if it is also a plane. Without a first pick the full list at the end
    // applies.
    if (first && first->Has(Line))
        return {Point, Probe, Line, Circle, PointBuffer};
    if (first && (first->m_dwKind.HasAny(kAxisKinds) || first->Has(Plane)))
        return {Point, Probe, Circle, Circle3D, Sphere, PointBuffer};
    return {Point,    Probe, Circle, Line,     PointBuffer, Line3D,
            Circle3D, Plane, Sphere, Cylinder, Cone};
}

// In space all three components count; otherwise just the two that lie in the plane. A delta of
// (3, 4, 12) is 13 long in space, and 5 in a plane that sees the 3 and the 4.
double ProjectedLength(const CDPoint& delta, ProjectionPlane plane) {
    if (plane >= ProjectionPlane::Space)
        return delta.Length();
    return std::hypot(delta.In(plane).u, delta.In(plane).v);
}

}  // namespace

CDistanceMeasureFeature::CDistanceMeasureFeature(CEngine& engine)
    : CDimensionBaseFeature(engine, kDistance) {}

bool CDistanceMeasureFeature::HasRotaryAxis() const {
    return Engine().GetAxes() > kLinearAxes;
}

// Teaching

MeasurePickRule CDistanceMeasureFeature::NextPick(const Picks& picks) const {
    // With more than one frame the origin can stand in for the second feature, so one pick may be
    // enough. Otherwise two are needed, as the hint tells the operator.
    const bool hasDatum = Engine().GetFrameTotal() > 1;
    const std::string_view hint = hasDatum ? " (>= 1" : " (= 2";
    switch (picks.features.size()) {
    case 0: return {PartnersOf(nullptr), Next::Pick, hint};
    case 1: return {PartnersOf(picks.features[0]), FinishIf(hasDatum), hint};
    default: return {PartnersOf(nullptr), Next::Finish, hint};
    }
}

// Refuses sources that cannot be measured and gives an accepted step its starting settings.
// Nothing is written to the item until all the checks have passed.
bool CDistanceMeasureFeature::Classify(CItem& item, Origin origin) {
    const auto sources = DistanceSources(*this, item);
    if (sources.empty() || std::ranges::count(sources, nullptr) > 0)
        return Fail(EngineText::InvalidSelection);
    // This check is for taught steps; a created step with both hits at one place goes on.
    if (origin == Origin::Taught && AreHitsAtOnePlace(Engine(), sources))
        return Fail(EngineText::HitsAtOnePlace);

    // Null stands for the origin of the frame.
    const CItem* second = sources.size() == 2 ? sources[1] : nullptr;
    DistanceCase pair = ClassifyDistance(*sources[0], second);
    // A text program makes no step between two lines; a second line that has a position of its
    // own, as an edge does, is measured from there.
    if (origin == Origin::Created && pair == DistanceCase::TwoLines)
        pair = second->Has(KindBit::Point) ? DistanceCase::LinePoint : DistanceCase::None;
    // A buffer with no second source can be taught but not created by a text program.
    const bool taughtOnly = pair == DistanceCase::BufferFeature && !second;
    if (pair == DistanceCase::None || (taughtOnly && origin == Origin::Created))
        return Fail(EngineText::UnsupportedCase);

    DistanceStep step{item};
    step.SetCase(pair);
    step.SetComponent(DistanceComponent::Length);
    // The contact shares its field with Extreme and ToFarthestEdgePoint, so this call replaces
    // whatever any of the three had stored there.
    step.SetCircleContact(Contact::Centre);
    return true;
}

std::vector<ResultRow> CDistanceMeasureFeature::ResultRows(const CItem&, Origin origin) const {
    // The unit given to the last row is more than a label: ReadingsOf looks at it later to tell
    // whether that row wants the arc or the direction.
    const bool arc = HasRotaryAxis() && origin == Origin::Taught;
    const ResultUnit lastUnit = arc ? ResultUnit::Length : ResultUnit::Angle;
    const auto component = [](EngineText title, ResultUnit unit = ResultUnit::Length) {
        return ResultRow{
            .title = GetTextEntry(title), .unit = unit, .start = ResultStart::HiddenTemplate};
    };
    if (!ReportsAsCmm())
        return {component(EngineText::LengthDistance), component(EngineText::XDistance, lastUnit)};
    return {component(EngineText::LengthDistance),
            component(EngineText::XDistance),
            component(EngineText::YDistance),
            {GetTextEntry(arc ? EngineText::Arc : EngineText::Angle), lastUnit}};
}

void CDistanceMeasureFeature::InheritSettings(CItem& item) {
    GetDefaultTolerance(item);
    // The step before may have joined two circles in a way that a point and a circle cannot be.
    if (DistanceStep step{item};
        step.Case() == DistanceCase::PointCircle && step.CircleContact() > Contact::TangentRight)
        step.SetCircleContact(Contact::Centre);
}

// The second result is X in the coordinate-measuring form and the direction or arc in the plain
// one. It is written without a test of the count, so the item must have at least two results, as
// both forms of ResultRows provide.
void CDistanceMeasureFeature::TakeNominals(CItem& item, bool) {
    SetNominal(item);
    item.m_arrResult[1].m_dNominal = item.m_arrResult[1].m_dActual;
}

/// A step that was taught in the plain form gets its X and Y.
void CDistanceMeasureFeature::BeforeSetup(CItem& item) {
    // The count also makes a second call harmless, since the step has four results after the
    // first.
    if (!ReportsAsCmm() || item.m_arrResult.size() != DistanceStep::kPlainResults)
        return;
    const DistanceStep step{item};
    // Length and direction become length, X, Y and direction, the order that ReadingsOf returns
    // for four results.
    item.m_arrResult.insert(
        item.m_arrResult.begin() + DistanceStep::kXResult,
        {MakeNominalResult(item, {GetTextEntry(EngineText::XDistance)}, step.DeltaX()),
         MakeNominalResult(item, {GetTextEntry(EngineText::YDistance)}, step.DeltaY())});
}

// Measuring

std::optional<Readings> CDistanceMeasureFeature::Measure(CItem& item, bool) {
    // Reads the sources anew and stores the span before taking readings from it. An empty return
    // means that the sources gave no pair, no ends or no length.
    const auto pair = DistancePair::Of(*this, item);
    if (!pair)
        return std::nullopt;

    DistanceStep step{item};
    if (HasEndPoints(step.Case())) {
        const auto direction = MeasureBetweenEnds(item, *pair);
        return direction ? std::optional{ReadingsOf(item, *direction)} : std::nullopt;
    }
    const auto length = pair->Length();
    if (!length)
        return std::nullopt;
    // These cases have a length but no ends. The Line bit is cleared in case an earlier
    // measurement set it, the components fall to zero by SetSpan's default, and the direction is
    // given as 0.
    item.Set(KindBit::Line, false);
    step.SetSpan(*length);
    return ReadingsOf(item, 0);
}

std::optional<double> CDistanceMeasureFeature::MeasureBetweenEnds(CItem& item,
                                                                  const DistancePair& pair) {
    CDPoint from;
    CDPoint to;
    if (!pair.Ends(from, to))
        return std::nullopt;

    DistanceStep step{item};
    CDLine line;
    // The item counts as a line just when the fit succeeds, and line data is written in that case
    // alone.
    item.Set(KindBit::Line, line.Fit(from, to, step.Plane()));
    if (item.Has(KindBit::Line))
        line.SetLine(item);
    // The ends must be stored before GetFrame turns these two points into the step's frame; Draw
    // and later steps would otherwise find them in other coordinates.
    from.SetPoint(item);
    to.SetScale(item);

    Engine().GetFrame(item.m_strRefName, from);
    Engine().GetFrame(item.m_strRefName, to);
    const CDPoint delta = to - from;
    // From the origin the sign tells on which side the feature lies; between two features it is
    // dropped. A delta of (-3, 4) is stored as -3 and 4 from the origin, but as 3 and 4 between
    // features.
    const auto component = [&](double d) { return pair.IsFromDatum() ? d : std::abs(d); };
    step.SetSpan(ProjectedLength(delta, step.Plane()),
                 {component(delta.x), component(delta.y),
                  HasRotaryAxis() ? pair.Turn() * step.ArcRadius() : std::abs(delta.z)});
    // Taken from the signed delta, not from the stored components: (-3, 4) gives about 126.9
    // degrees, in radians. Ends with the same x and y give 0.
    return std::atan2(delta.y, delta.x);
}

/// Also gives the first result the unit of the component chosen.
Readings CDistanceMeasureFeature::ReadingsOf(CItem& item, double direction) const {
    const DistanceStep step{item};
    // Cartesian and polar components share their numbers, so one index serves both tables: 2 picks
    // Y in the first and the height in the second. The limit keeps the index inside four entries,
    // and the polar table repeats the height to fill its last one.
    const DistanceComponent component = std::min(step.Component(), DistanceComponent::Z);
    const bool polar = GetFlag(item, ItemFlag::Polar);
    const std::array cartesian{step.Length(), step.DeltaX(), step.DeltaY(), step.DeltaZ()};
    const std::array cylindrical{step.Length(), direction, step.DeltaZ(), step.DeltaZ()};
    const double chosen = (polar ? cylindrical : cartesian)[static_cast<std::size_t>(component)];

    auto& results = item.m_arrResult;
    if (results.empty())
        return {chosen};
    results.front().m_wUnit =
        polar && component == DistanceComponent::Direction ? ResultUnit::Angle : ResultUnit::Length;
    // Taught with a rotary axis, the last result is the arc and not an angle.
    const double last = results.back().m_wUnit == ResultUnit::Length ? step.DeltaZ() : direction;
    if (results.size() == DistanceStep::kPlainResults)
        return {chosen, last};
    return {chosen, step.DeltaX(), step.DeltaY(), last};
}

// Presenting

std::optional<std::string> CDistanceMeasureFeature::MainTitle(const CItem& item) const {
    using Titles = std::span<const EngineText>;
    const Titles titles = GetFlag(item, ItemFlag::Polar) ? Titles{kPolarTitles} : kCartesianTitles;
    // The polar titles have three entries, so component 3 is held to the last, the Z title, in
    // step with the repeated height in ReadingsOf.
    const auto component = static_cast<std::size_t>(DistanceStep{item}.Component());
    return GetTextEntry(titles[std::min(component, titles.size() - 1)]);
}

std::string CDistanceMeasureFeature::Detail(const CItem& item) const {
    if (GetFlag(item, ItemFlag::Polar))
        return DistanceStep{item}.Component() <= DistanceComponent::Height ? *MainTitle(item) : "";
    // With results 0 and 2 shown, this gives "LY".
    std::string letters;
    for (std::size_t i = 0; i < kShownLetters.size(); ++i)
        if (IsShown(item, i))
            letters += kShownLetters[i];
    return letters;
}

void CDistanceMeasureFeature::ShowResult(CItem& item) {
    if (!IsListed(item) || item.m_arrResult.empty())
        return;
    // Two results or fewer take the plain form; more are listed while coordinate-measuring reports
    // are on.
    if (item.m_arrResult.size() <= DistanceStep::kPlainResults)
        ShowPlainResults(item);
    else if (ReportsAsCmm())
        ShowWithLoopNominals(item);
}

void CDistanceMeasureFeature::ShowPlainResults(CItem& item) {
    const DistanceStep step{item};
    const auto& results = item.m_arrResult;
    // In a polar step outside the XY plane, a component other than the length is reported by the
    // last result alone, and its verdict becomes that of the step.
    const bool upright = GetFlag(item, ItemFlag::Polar) && step.Plane() != ProjectionPlane::XY;
    if (upright && step.Component() != DistanceComponent::Length)
        return item.SetSucceeded(List(item, results.back()));

    bool passed = List(item, results.front());
    // List stands before the && so that the direction is listed even when the distance has already
    // failed.
    if (!upright && step.ListsDirection() && results.size() > 1)
        passed = List(item, results.back()) && passed;
    // Only a failure is written, so a pass here does not wipe out a failure recorded earlier.
    if (!passed)
        item.SetSucceeded(false);
}

// Works on a copy, so the verdict set here stays out of the item's own result. A step without
// tolerances passes whatever CalTolerance finds.
bool CDistanceMeasureFeature::List(const CItem& item, const CResult& result) {
    CResult listed;
    listed.CopyFrom(result);
    const bool passed = Engine().CalTolerance(listed) || !MeasureStep{item}.IsToleranced();
    listed.SetPassed(passed);
    Engine().AddResult(std::move(listed));
    return passed;
}

/// In a loop that steps across a pattern, the nominal distance may grow with the loop.
void CDistanceMeasureFeature::ShowWithLoopNominals(CItem& item) {
    if (!Engine().GetControl().loopNominal)
        return ShowCMMResult(item);
    const double x = m_dRunOffset[0];
    const double y = m_dRunOffset[1];
    // Each nominal is raised until its guard goes out of scope, so the three guards must be held
    // in named variables past ShowCMMResult. With a run offset of (3, 4), nominals of 10, 6 and 8
    // are judged as 15, 9 and 12.
    const auto shift = [&](std::size_t result, double by) {
        double& nominal = item.m_arrResult[result].m_dNominal;
        return ScopedValue{nominal, nominal + by};
    };
    const auto length = shift(0, std::hypot(x, y));
    const auto alongX = shift(DistanceStep::kXResult, x);
    const auto alongY = shift(DistanceStep::kYResult, y);
    ShowCMMResult(item);
}

void CDistanceMeasureFeature::Draw(CItem& item) {
    const DistanceStep step{item};
    const bool hasEnds = HasEndPoints(step.Case());
    CDraw& figure = item.m_Draw;
    // The remaining cases have no pair of points to draw between, and the type None removes a
    // figure left from before.
    if (!hasEnds && step.Case() != DistanceCase::LinePoint &&
        step.Case() != DistanceCase::TwoLines) {
        figure.m_wType = EntityType::None;
        return;
    }
    figure.m_wType = EntityType::Distance;
    figure.m_strName = item.m_strName;
    figure.m_nMode = static_cast<int>(step.Component());

    // Joined points come from the item; a line's distance is drawn along the perpendicular, which
    // needs the sources again.
    std::optional<std::pair<CDPoint, CDPoint>> ends;
    if (CDPoint from, to; hasEnds && GetTwoDistPoints(item, from, to))
        ends = {from, to};
    else if (const auto pair = DistancePair::Of(*this, item); !hasEnds && pair)
        ends = pair->Perpendicular();
    if (!ends)
        return;

    DistanceFigure{item.m_Draw}.SetEnds(ends->first, ends->second);
    DrawValue(item);
    // The component takes 0 to 3, so these bits can be added without touching it: component 2 with
    // the first two results shown gives 2 + 8 + 16 = 26.
    for (std::size_t i = 0; hasEnds && i < kShownDrawingBits.size(); ++i)
        if (IsShown(item, i))
            figure.m_nMode += kShownDrawingBits[i];
}

}  // namespace kep
