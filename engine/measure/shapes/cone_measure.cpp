/*
 * Fits a cone to points in space and draws it. Measure gathers the points, fits them, stores the
 * cone in the item and returns the angle, the apex and the axis angles. It also stores the
 * distance to the farthest point, which Draw needs later, together with the stored angle and axis,
 * to give the figure its extent.
 */
#include "engine/measure/shapes/cone_measure.h"

#include "engine/geometry/item_geometry.h"
#include "engine/geometry/solids.h"
#include "engine/measure/shapes/cone_measure_step.h"
#include "engine/output/figure_values.h"

#include <algorithm>
#include <cmath>

namespace kep {
namespace {

using Step = ConeMeasureStep;

constexpr MeasureKind kCone{
    .kind = StepKind::MeasureCone,
    .slot = NameSlot::Cone,
    .title = EngineText::Diameter,
    .gives = {KindBit::Point, KindBit::Cone, KindBit::TrueFalse},
    .inFrame = true,
    .marksFitted = true,
};

// A cone has six unknowns: three for the apex, two for the direction of the axis and one for the
// angle.
constexpr std::size_t kFewestPoints = 6;

}  // namespace

CConeMeasureFeature::CConeMeasureFeature(CEngine& engine) : CDimensionBaseFeature(engine, kCone) {}

MeasurePickRule CConeMeasureFeature::NextPick(const Picks& picks) const {
    return {.mask = {KindBit::Point, KindBit::Probe, KindBit::PointBuffer},
            .next = FinishIf(picks.Size() >= kFewestPoints),
            .hint = " (>= 6"};
}

std::vector<ResultRow> CConeMeasureFeature::ResultRows(const CItem&, Origin) const {
    const std::string angle = GetTextEntry(EngineText::Angle);
    return {{.title = angle, .unit = ResultUnit::Angle, .start = ResultStart::Template},
            {.title = "X"},
            {.title = "Y"},
            {.title = "Z"},
            {.title = "X " + angle, .unit = ResultUnit::Angle},
            {.title = "Y " + angle, .unit = ResultUnit::Angle},
            {.title = "Z " + angle, .unit = ResultUnit::Angle}};
}

// The axis stays where later steps measure to it, so its angles are not kept beside it.
std::optional<Readings> CConeMeasureFeature::Measure(CItem& item, bool showMessages) {
    Step step{item};
    const auto points = GatherPoints(item);
    // Stored before the check, so the step holds the count even when there are too few points. The
    // check is needed although NextPick asks for six picks, because it counts the gathered points
    // and not the sources.
    step.SetPointCount(points.size());
    if (points.size() < kFewestPoints)
        return NoReadings(EngineText::TooFewPoints, showMessages);
    CDCone cone;
    if (!cone.FitCone(points))
        return NoReadings(EngineText::FitFailed, showMessages);

    cone.SetCone(item);
    double reach = 0;
    for (const CDPoint& point : points)
        reach = std::max(reach, cone.apex.Distance(point, ProjectionPlane::Space));
    step.SetReach(reach);
    // Keep this order in step with ResultRows and ConeMeasureStep::Result.
    return Readings{cone.angle,       cone.apex.x,      cone.apex.y,     cone.apex.z,
                    cone.GetAngleX(), cone.GetAngleY(), cone.GetAngleZ()};
}

void CConeMeasureFeature::Draw(CItem& item) {
    const Step step{item};
    const CD3Line axis = AxisOf(item);
    CDraw& figure = item.m_Draw;
    figure.m_wType = EntityType::Cone;
    figure.m_strName = item.m_strName;
    figure.m_fResult = static_cast<float>(step.Reach());
    SolidFigure cone{figure};
    cone.SetCentre(PointOf(item));
    // The stored angle is the full one, so half of it gives the slope: 60 degrees and a reach of
    // 10 make a radius of about 5.77.
    cone.SetRadius(std::tan(step.Angle() / 2) * step.Reach());
    // The figure's cone opens back from the apex, against its z axis; the axis point lies inside.
    const CDPoint apex = PointOf(item);
    // A fitted direction may point either way along the axis. With the apex at z 10, the axis
    // point at z 4 and a direction of -1 in z, the product is -6, so the direction is turned to
    // +1, towards the apex.
    const CDPoint towardsApex =
        axis.direction * (Dot(axis.direction, apex - axis.point) < 0 ? -1 : 1);
    cone.SetAxis(towardsApex);
}

}  // namespace kep
