/*
 * Measures how far points spread about a reference that comes from the step's frame or a picked
 * datum plane, never from a fit to the points themselves. `MeasureZone` collects the points,
 * builds the reference and returns the zone about it. Perpendicularity and parallelism without a
 * datum plane share one path and differ only in a flag that selects the frame axis. Angularity
 * also stores a measured angle, which becomes the nominal one when nominals are taken.
 */
#include "engine/formmeasure/orientation_tolerances.h"

#include "engine/engine.h"
#include "engine/features/datums/frame_steps.h"
#include "engine/formmeasure/form_steps.h"
#include "engine/geometry/item_geometry.h"
#include "engine/geometry/plane.h"
#include "engine/measure/spread.h"

#include <cmath>

namespace kep {
namespace {

using enum KindBit;

constexpr MeasureKind kParallelism =
    FormKind(StepKind::MeasureParallelism, NameSlot::Parallelism, true);
constexpr MeasureKind kPerpendicularity =
    FormKind(StepKind::MeasurePerpendicularity, NameSlot::Perpendicularity, true);
constexpr MeasureKind kAngularity =
    FormKind(StepKind::MeasureAngularity, NameSlot::Angularity, true);

constexpr std::string_view kHint = " (>= 2";
constexpr std::size_t kFewestPoints = 2;

constexpr CDPoint kAlongX{1, 0, 0};
constexpr CDPoint kAlongY{0, 1, 0};

/// One line, or points that make one.
MeasurePickRule LineOrPoints(const Picks& picks) {
    MeasurePickRule rule{{KindBit::Point, PointBuffer}, Next::PickOrFinish, kHint, true};
    // Only the first pick may be a line, and a line finishes the picking. A single point or buffer
    // asks for a second pick, and from two picks on the rule above holds unchanged.
    if (picks.Size() == 0)
        rule.mask.push_back(Line);
    else if (picks.Size() == 1)
        rule = picks.Is(0, {Line})
                   ? MeasurePickRule{{KindBit::Point}, Next::Finish, kHint, true}
                   : MeasurePickRule{{KindBit::Point, PointBuffer}, Next::Pick, kHint, true};
    return rule;
}

/// Whether the step that made the item's frame aligned its Y axis. The machine's frame has no
/// such step: its X axis is the alignment axis.
bool AlignsY(const CEngine& engine, const CItem& item) {
    const CItem* frame = engine.GetItem(item.m_strRefName);
    return frame && FrameStep{*frame}.Axis() != FrameAxis::X;
}

double Slope(const CDLine& line) {
    // For a line a*x + b*y + c = 0, a = -1 and b = 1 give the slope 1, and so do a = 1 and b = -1.
    // A line along Y has a b of almost zero and no finite slope, so the division is avoided.
    return std::abs(line.b) < 1e-30 ? kNoCoordinate : -line.a / line.b;
}

}  // namespace

std::optional<std::vector<CDPoint>> COrientationOutline::PointsOfLine(CItem& item,
                                                                      bool showMessages) const {
    const CItem* first = Source(item, 0);
    if (!first)
        return std::nullopt;
    return CountedPoints(item, first->Has(Line) ? *first : item, kFewestPoints, showMessages);
}

std::optional<double> COrientationOutline::ZoneAboutFrameAxis(CItem& item, bool across,
                                                              bool showMessages) const {
    const auto points = PointsOfLine(item, showMessages);
    if (!points)
        return std::nullopt;
    // The comparison acts as an exclusive or. With Y aligned, parallelism (`across` false) uses Y
    // and perpendicularity X; with X aligned they change places.
    const bool alongY = AlignsY(Engine(), item) != across;
    return ZoneAbout(AxisInFrame(item, alongY ? kAlongY : kAlongX), *points);
}

// Parallelism

CParallelismMeasureFeature::CParallelismMeasureFeature(CEngine& engine)
    : COrientationOutline(engine, kParallelism) {}

MeasurePickRule CParallelismMeasureFeature::NextPick(const Picks& picks) const {
    if (picks.Size() == 0)
        return {{KindBit::Point, PointBuffer, Line, Plane}, Next::Pick, kHint, true};
    // The plane cases must be settled before `LineOrPoints`, which has no rule for a plane. After
    // a datum plane comes either a second plane, which ends the picking, or points.
    if (picks.Size() == 1 && picks.Is(0, {Plane}))
        return {{KindBit::Point, Plane}, Next::PickOrFinish, kHint, true};
    if (picks.Size() == 2 && picks.Is(1, {Plane}))
        return {{}, Next::Finish, kHint, true};
    if (picks.Size() == 2)
        return {{KindBit::Point}, Next::PickOrFinish, kHint, true};
    return LineOrPoints(picks);
}

std::optional<double> CParallelismMeasureFeature::MeasureZone(CItem& item, bool showMessages) {
    const CItem* datum = Source(item, 0);
    if (!datum)
        return std::nullopt;
    // Without a plane in first place, source 0 belongs to the measured line itself, and the
    // frame's axis serves as datum.
    if (datum->Has(Plane))
        return ZoneAboutPlane(item);

    return ZoneAboutFrameAxis(item, false, showMessages);
}

DecidedBy CParallelismMeasureFeature::DecisionOf(const CItem& item) const {
    const CItem* datum = Source(item, 0);
    return datum && datum->Has(Plane) ? DecidedBy::EveryShown : DecidedBy::FirstShown;
}

/// The plane's distances have a sign: points either side of it widen the zone.
std::optional<double> CParallelismMeasureFeature::ZoneAboutPlane(CItem& item) const {
    const CItem* second = Source(item, 1);
    if (!second)
        return std::nullopt;
    // `MeasureZone` has already found source 0, so it is dereferenced here without a test.
    const CDPlane datum = PlaneOf(*Source(item, 0));

    std::vector<CDPoint> points;
    // A second plane is judged by the points gathered from it and not by its equation, so without
    // points there is no zone.
    if (second->Has(Plane)) {
        points = GatherPoints(*second);
        if (points.empty())
            return std::nullopt;
        MeasureStep{item}.SetPointCount(points.size());
    } else {
        // Source 0 is the datum and is left out. Sources that are not found are passed over.
        for (std::size_t i = 1; i < item.m_arrName.size(); ++i)
            if (const CItem* source = Source(item, i))
                points.push_back(PointOf(*source));
    }
    // Signed distances of -0.02 and 0.03 span 0.05, where unsigned ones would span only 0.01. A
    // common height cancels out: 5.01 and 5.03 span 0.02.
    Spread distances;
    for (const CDPoint& point : points)
        distances.Add(datum.Distance(point));
    return distances.Range();
}

// Perpendicularity

CPerpendicularityMeasureFeature::CPerpendicularityMeasureFeature(CEngine& engine)
    : COrientationOutline(engine, kPerpendicularity) {}

MeasurePickRule CPerpendicularityMeasureFeature::NextPick(const Picks& picks) const {
    return LineOrPoints(picks);
}

std::optional<double> CPerpendicularityMeasureFeature::MeasureZone(CItem& item, bool showMessages) {
    return ZoneAboutFrameAxis(item, true, showMessages);
}

// Angularity

CAngularityMeasureFeature::CAngularityMeasureFeature(CEngine& engine)
    : COrientationOutline(engine, kAngularity) {}

MeasurePickRule CAngularityMeasureFeature::NextPick(const Picks& picks) const {
    return LineOrPoints(picks);
}

/// Angles come from slopes, so a line traced either way has the same one.
std::optional<double> CAngularityMeasureFeature::MeasureZone(CItem& item, bool showMessages) {
    const auto points = PointsOfLine(item, showMessages);
    if (!points)
        return std::nullopt;

    AngularityStep step{item};
    if (CDLine fitted; fitted.Fit(*points, ProjectionPlane::XY))
        step.SetMeasuredAngle(std::atan(Slope(fitted)));
    const CDLine frameX = AxisInFrame(item, kAlongX);
    // The direction of the frame's X axis is taken off: a line at 50 degrees in a frame turned by
    // 20 is stored as 30, in radians.
    step.SetMeasuredAngle(step.MeasuredAngle() - std::atan(Slope(frameX)));

    // A nominal angle of 30 degrees gives the direction (1, 0.577) in the frame. The zone lies
    // about this line and not the fitted one, so an error of angle widens it.
    const CDLine nominal = AxisInFrame(item, {1, std::tan(step.NominalAngle()), 0});
    return ZoneAbout(nominal, *points);
}

void CAngularityMeasureFeature::TakeNominals(CItem& item, bool asked) {
    AngularityStep step{item};
    // The measured angle does not depend on the nominal one, but the zone does. The step is
    // therefore recalculated before the base class takes its nominals, which would otherwise come
    // from a zone about the former angle.
    step.SetNominalAngle(step.MeasuredAngle());
    Recalculate(item);
    CFormOutline::TakeNominals(item, asked);
}

}  // namespace kep
