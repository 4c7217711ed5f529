/*
 * Turns the geometry of a step's sources into one zone value for circularity, straightness,
 * flatness or concentricity. `NextPick` sets which kinds of source may be picked and when picking
 * may end. `MeasureZone` then reads the sources and returns the zone, or no value when a source is
 * absent, the points are too few or a fit fails. Circularity takes a number that its source
 * already holds, while flatness and concentricity work from points. Straightness does either: a
 * single line goes through its own `Calculation`, anything else through a fit in `MeasureZone`.
 */
#include "engine/formmeasure/form_tolerances.h"

#include "engine/core/control.h"
#include "engine/engine.h"
#include "engine/features/fitted/circle_step.h"
#include "engine/features/fitted/line_step.h"
#include "engine/formmeasure/form_steps.h"
#include "engine/geometry/item_geometry.h"
#include "engine/geometry/plane.h"

#include <algorithm>
#include <cmath>

namespace kep {
namespace {

using enum KindBit;

constexpr MeasureKind kCircularity = FormKind(StepKind::MeasureCircularity, NameSlot::Roundness);
constexpr MeasureKind kStraightness =
    FormKind(StepKind::MeasureStraightness, NameSlot::Straightness);
constexpr MeasureKind kFlatness = FormKind(StepKind::MeasureFlatness, NameSlot::Flatness);
constexpr MeasureKind kConcentricity =
    FormKind(StepKind::MeasureConcentricity, NameSlot::Concentricity, false, DecidedBy::EveryShown);

/// A plane through fewer points says little of their form.
constexpr std::size_t kFewestFlatnessPoints = 5;
/// Between these counts the two points farthest from the plane are left out.
constexpr std::size_t kTrimmedAbove = 20;
constexpr std::size_t kTrimmedBelow = 50;
constexpr int kTrimmedPoints = 2;

/// On either side of the plane: the first of equally far points goes. The plane is not fitted
/// again.
void DropFarthest(const CDPlane& plane, std::vector<CDPoint>& points) {
    // `points` must not be empty, because one is removed in any case. If all of them lie exactly
    // on the plane, index 0 stands and the first point goes.
    std::size_t farthest = 0;
    double distance = 0;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (const double d = std::abs(plane.SignedDistance(points[i])); d > distance) {
            farthest = i;
            distance = d;
        }
    // Filling the gap with the last point avoids shifting the rest but changes their order, so
    // later steps must not rely on the order of measuring.
    points[farthest] = points.back();
    points.pop_back();
}

std::string Label(FlatnessMode mode) {
    switch (mode) {
    case FlatnessMode::CoPlane: return GetTextEntry(EngineText::CoPlane);
    case FlatnessMode::Max: return GetTextEntry(EngineText::Max);
    case FlatnessMode::Min: return GetTextEntry(EngineText::Min);
    default: return GetTextEntry(EngineText::Flatness);
    }
}

}  // namespace

// Circularity

CCircularityMeasureFeature::CCircularityMeasureFeature(CEngine& engine)
    : CFormOutline(engine, kCircularity) {}

MeasurePickRule CCircularityMeasureFeature::NextPick(const Picks& picks) const {
    return {{Circle}, picks.Size() == 0 ? Next::Pick : Next::Finish, " (= 1"};
}

std::optional<double> CCircularityMeasureFeature::MeasureZone(CItem& item, bool) {
    const CItem* circle = Source(item, 0);
    if (!circle)
        return std::nullopt;
    return CircleStep{*circle}.Circularity();
}

// Straightness

CStraightnessMeasureFeature::CStraightnessMeasureFeature(CEngine& engine)
    : CFormOutline(engine, kStraightness) {}

MeasurePickRule CStraightnessMeasureFeature::NextPick(const Picks& picks) const {
    MeasurePickRule rule{{KindBit::Point, Probe, PointBuffer, Line}, Next::Pick, " (>= 3", true};
    // A single line ends the picking at once, since its own straightness is used. Otherwise
    // `picks.count` has to reach 3, the same minimum that `MeasureZone` asks of the points.
    if (picks.Size() == 1)
        rule.next = picks.Is(0, {Line}) ? Next::Finish : Next::Pick;
    else
        rule.next = FinishIf(picks.count >= 3);
    return rule;
}

const CItem* CStraightnessMeasureFeature::SingleLine(const CItem& item) const {
    // A line picked together with other sources gives null here, and the step is then measured by
    // a fit.
    const CItem* source = item.m_arrName.size() == 1 ? Source(item, 0) : nullptr;
    return source && source->Has(Line) ? source : nullptr;
}

bool CStraightnessMeasureFeature::Calculation(CItem& item, bool showMessages) {
    // An invalid item also leaves `line` null, so the base class deals with that case as well as
    // with point sources and an item that has no result to fill.
    const CItem* line = CheckValid(item) ? SingleLine(item) : nullptr;
    if (!line || item.m_arrResult.empty())
        return CFormOutline::Calculation(item, showMessages);

    FormStep step{item};
    step.SetLineStraightness(StraightStep{*line}.Straightness());
    CResult& result = item.m_arrResult.front();
    result.m_dActual = step.LineStraightness();
    CalResultPF(result.m_wType, result);
    // A step without a tolerance succeeds whatever the verdict on its result.
    item.SetSucceeded(result.Passed() || !step.IsToleranced());
    item.SetValid(true);
    return true;
}

std::optional<double> CStraightnessMeasureFeature::MeasureZone(CItem& item, bool showMessages) {
    // A line passes exactly through any two points, so three are the fewest that can show a
    // deviation.
    const auto points = CountedPoints(item, item, 3, showMessages);
    if (!points)
        return std::nullopt;
    CDLine line;
    // The fit must come first: the straightness is taken from the line that it leaves in `line`,
    // in the same projection.
    if (!line.Fit(*points, ProjectionPlane::XY) || !line.Straightness(*points, ProjectionPlane::XY))
        return CannotCalculate(showMessages);
    return line.straightness;
}

// Flatness

CFlatnessMeasureFeature::CFlatnessMeasureFeature(CEngine& engine)
    : CFormOutline(engine, kFlatness) {}

MeasurePickRule CFlatnessMeasureFeature::NextPick(const Picks& picks) const {
    MeasurePickRule rule{
        {KindBit::Point, Probe, Circle, LaserLine, LaserArea, PointBuffer}, Next::Pick, " (>= 3"};
    if (picks.Size() == 1)
        rule.next = FinishIf(picks.Is(0, {PointBuffer, LaserArea}));
    else
        rule.next = FinishIf(CountTeachPoints() > 2);
    return rule;
}

/// Too few points, or points that no plane over XY takes, cannot be measured: neither would
/// give a flatness that may pass.
std::optional<double> CFlatnessMeasureFeature::MeasureZone(CItem& item, bool showMessages) {
    auto points = CountedPoints(item, item, kFewestFlatnessPoints, showMessages);
    CDPlane plane;
    // `CountedPoints` has already been given the message flag, so a message is asked for here only
    // when there were points and the plane failed.
    if (!points || !plane.FitLS(*points))
        return CannotCalculate(showMessages && points);
    // Both limits are exclusive: 21 points are judged on 19 and 49 on 47, while 20 or 50 keep them
    // all. The dropped points have still had their influence on the plane.
    if (points->size() > kTrimmedAbove && points->size() < kTrimmedBelow)
        for (int i = 0; i < kTrimmedPoints; ++i)
            DropFarthest(plane, *points);

    if (!item.m_arrResult.empty())
        item.m_arrResult.front().m_strTitle = Label(FlatnessStep{item}.Mode());
    // Each branch leaves its value in `plane.flatness`, which serves the common return. `CoPlane`
    // has no case of its own and takes the total in the default branch.
    switch (FlatnessStep{item}.Mode()) {
    case FlatnessMode::Flatness: plane.Flatness(*points); break;
    case FlatnessMode::Max: plane.CoPlane(*points, Coplanarity::DeepestBelow); break;
    case FlatnessMode::Min: plane.CoPlane(*points, Coplanarity::HighestAbove); break;
    default: plane.CoPlane(*points, Coplanarity::Total); break;
    }
    return plane.flatness;
}

// Concentricity

CConcentricityMeasureFeature::CConcentricityMeasureFeature(CEngine& engine)
    : CFormOutline(engine, kConcentricity) {}

MeasurePickRule CConcentricityMeasureFeature::NextPick(const Picks& picks) const {
    return {{Circle}, picks.Size() < 2 ? Next::Pick : Next::Finish, " (= 2"};
}

std::optional<double> CConcentricityMeasureFeature::MeasureZone(CItem& item, bool) {
    const CItem* first = Source(item, 0);
    const CItem* second = Source(item, 1);
    if (!first || !second)
        return std::nullopt;
    const CDPoint apart = PointOf(*first) - PointOf(*second);
    // Centres that differ by 0.03 in X and 0.04 in Y are 0.05 apart and give 0.1. A difference in
    // Z does not count.
    return 2 * std::hypot(apart.x, apart.y);
}

}  // namespace kep
