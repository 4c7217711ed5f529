/*
 * Fits a line in space to at least two points and reports its straightness and its angles with the
 * machine axes. Measure stores the line, its point, its reach and its attitude in the item, and
 * the readings are then taken from the step. Draw needs only the stored axis and reach, so Measure
 * has to come first.
 */
#include "engine/measure/shapes/line3d_measure.h"

#include "engine/features/outline/figures.h"
#include "engine/geometry/line3d.h"
#include "engine/measure/shapes/line_measure_step.h"

namespace kep {
namespace {

constexpr MeasureKind kLine3D{
    .kind = StepKind::MeasureLine3D,
    .slot = NameSlot::Line3D,
    .title = EngineText::Angle,
    .gives = {KindBit::Line3D},
    .inFrame = true,
    .ownFit = true,
};

constexpr int kFewestPoints = 2;

}  // namespace

C3DLineMeasureFeature::C3DLineMeasureFeature(CEngine& engine)
    : CAttitudeMeasureFeature(engine, kLine3D, EngineText::Straightness) {}

MeasurePickRule C3DLineMeasureFeature::NextPick(const Picks& picks) const {
    return {.mask = {KindBit::Point, KindBit::Probe, KindBit::PointBuffer},
            .next = FinishIf(picks.count >= kFewestPoints),
            .hint = " (>= 2",
            .countsPoints = true};
}

void C3DLineMeasureFeature::Prepare(CItem& item, Origin) {
    LineMeasureStep{item}.SetPair(SourcePair::TwoPoints);
}

std::optional<Readings> C3DLineMeasureFeature::Measure(CItem& item, bool showMessages) {
    Line3DMeasureStep step{item};
    const auto points = GatherPoints(item);
    // Kept even when the check below fails; the check reads the count back from the step.
    step.SetPointCount(points.size());
    if (step.PointCount() < kFewestPoints)
        return NoReadings(EngineText::TooFewLinePoints, showMessages);

    CD3Line line;
    if (!line.FitLine3(points))
        return NoReadings(EngineText::LineFitFailed, showMessages);
    // Works out the deviation of the points from the fitted line. It has to run after the fit and
    // before SetAttitude, which stores `line.straightness`.
    line.Straightness(points);
    line.SetD3Line(item);
    line.point.SetPoint(item);
    // Measured from the same point that was just stored in the item, since Draw uses the two
    // together.
    step.SetReach(ReachFrom(line.point, points));
    step.SetAttitude(line.straightness, {line.GetAngleX(), line.GetAngleY(), line.GetAngleZ()});
    return ReadingsOf(step);
}

void C3DLineMeasureFeature::Draw(CItem& item) {
    DrawAxis(item, Line3DMeasureStep{item}.Reach());
}

}  // namespace kep
