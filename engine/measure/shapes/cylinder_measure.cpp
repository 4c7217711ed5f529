/*
 * Fits a cylinder to the points of the picked sources and reports its diameter and the angles of
 * its axis. Measure gathers and counts the points, fits them, and stores axis, centre, reach and
 * size in the item. Draw then builds the figure from those stored fields without fitting again, so
 * it shows the result of the last Measure that got that far.
 */
#include "engine/measure/shapes/cylinder_measure.h"

#include "engine/geometry/item_geometry.h"
#include "engine/geometry/solids.h"
#include "engine/measure/shapes/cylinder_measure_step.h"
#include "engine/output/figure_values.h"

#include <algorithm>

namespace kep {
namespace {

using Step = CylinderMeasureStep;

constexpr MeasureKind kCylinder{
    .kind = StepKind::MeasureCylinder,
    .slot = NameSlot::Cylinder,
    .title = EngineText::Diameter,
    .gives = {KindBit::Point, KindBit::Cylinder, KindBit::TrueFalse},
    .marksFitted = true,
};

constexpr std::size_t kFewestPoints = 6;

}  // namespace

CCylinderMeasureFeature::CCylinderMeasureFeature(CEngine& engine)
    : CDimensionBaseFeature(engine, kCylinder) {}

MeasurePickRule CCylinderMeasureFeature::NextPick(const Picks& picks) const {
    return {.mask = {KindBit::Point, KindBit::Probe, KindBit::PointBuffer},
            .next = FinishIf(picks.Size() >= kFewestPoints),
            .hint = " (>= 6"};
}

// The rows follow the order of `CylinderMeasureStep::Result`. Measure returns all four readings in
// either form, so the diameter has to stay first.
std::vector<ResultRow> CCylinderMeasureFeature::ResultRows(const CItem&, Origin) const {
    std::vector<ResultRow> rows{
        {.title = GetTextEntry(EngineText::Diameter), .start = ResultStart::Template}};
    if (ReportsAsCmm()) {
        const std::string angle = " " + GetTextEntry(EngineText::Angle);
        for (const char* axis : {"X", "Y", "Z"})
            rows.push_back({.title = axis + angle, .unit = ResultUnit::Angle});
    }
    return rows;
}

std::optional<Readings> CCylinderMeasureFeature::Measure(CItem& item, bool showMessages) {
    Step step{item};
    const auto points = GatherPoints(item);
    // Stored before the check, so the item holds the count even when there are too few points.
    step.SetPointCount(points.size());
    if (points.size() < kFewestPoints)
        return NoReadings(EngineText::TooFewPoints, showMessages);
    CDCylinder cylinder;
    if (!cylinder.FitCylinder(points))
        return NoReadings(EngineText::FitFailed, showMessages);

    cylinder.SetD3Line(item);
    cylinder.centre.SetPoint(item);
    // The largest distance in space from the fitted centre, so with points 3 and 5 away it becomes
    // 5.
    double reach = 0;
    for (const CDPoint& point : points)
        reach = std::max(reach, cylinder.centre.Distance(point, ProjectionPlane::Space));
    step.SetReach(reach);
    // The fit gives a radius and the step keeps a diameter: 0.25 is stored as 0.5, and Draw halves
    // it again.
    step.SetSize(2 * cylinder.radius,
                 {cylinder.GetAngleX(), cylinder.GetAngleY(), cylinder.GetAngleZ()});
    const auto [x, y, z] = step.Angles();
    return Readings{step.Diameter(), x, y, z};
}

void CCylinderMeasureFeature::Draw(CItem& item) {
    const Step step{item};
    CDraw& figure = item.m_Draw;
    figure.m_wType = EntityType::Cylinder;
    figure.m_strName = item.m_strName;
    SolidFigure cylinder{figure};
    cylinder.SetCentre(PointOf(item));
    cylinder.SetRadius(step.Diameter() / 2);
    cylinder.SetAxis(AxisOf(item).direction);
    figure.m_fResult = static_cast<float>(step.Reach());
}

}  // namespace kep
