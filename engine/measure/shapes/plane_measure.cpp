#include "engine/measure/shapes/plane_measure.h"

#include "engine/features/outline/figures.h"
#include "engine/geometry/item_geometry.h"

#include <cmath>

namespace kep {
namespace {

constexpr MeasureKind kPlane{
    .kind = StepKind::MeasurePlane,
    .slot = NameSlot::Plane,
    .title = EngineText::Angle,
    .gives = {KindBit::Plane},
    .inFrame = true,
    .ownFit = true,
};

constexpr std::size_t kFewestPicks = 3;
/// Two points are too few as well, but that is for the fit to say.
constexpr std::size_t kFewestPointsToFit = 2;

/// A measured plane keeps an angle where the others keep their flatness.
CDPlane PlaneWithFlatness(const CItem& source) {
    CDPlane plane = PlaneOf(source);
    if (source.m_wKind == StepKind::MeasurePlane)
        plane.flatness = AttitudeStep{source}.FormError();
    return plane;
}

}  // namespace

CPlaneMeasureFeature::CPlaneMeasureFeature(CEngine& engine)
    : CAttitudeMeasureFeature(engine, kPlane, EngineText::Flatness) {}

MeasurePickRule CPlaneMeasureFeature::NextPick(const Picks& picks) const {
    using enum KindBit;
    MeasurePickRule rule{.mask = {Point, Probe, Circle, PointBuffer},
                         .next = FinishIf(picks.Size() >= kFewestPicks),
                         .hint = " (>= 2",
                         .countsPoints = true};
    if (picks.Size() == 0)
        rule.mask.push_back(Plane);
    else if (picks.Size() == 1 && picks.Is(0, {Plane}))
        rule.next = Next::Finish;
    return rule;
}

std::optional<Readings> CPlaneMeasureFeature::Measure(CItem& item, bool showMessages) {
    AttitudeStep step{item};
    CDPlane plane;
    if (item.m_arrName.size() == 1 && Source(item, 0)->Has(KindBit::Plane)) {
        plane = PlaneWithFlatness(*Source(item, 0));
    } else {
        const auto points = GatherPoints(item);
        step.SetPointCount(points.size());
        if (points.size() < kFewestPointsToFit)
            return NoReadings(EngineText::TooFewPlanePoints, showMessages);
        if (!plane.Fit(points))
            return NoReadings(EngineText::PlaneFitFailed, showMessages);
        plane.Flatness(points);  // The same in every frame.
        Centroid(points).SetPoint(item);
    }
    plane.SetPlane(item);
    step.SetAttitude(plane.flatness, AnglesInFrame(item, plane));
    return ReadingsOf(step);
}

/// With X and Y, positive where the plane rises along the axis. With Z, pi/2 for a level plane.
std::array<double, 3> CPlaneMeasureFeature::AnglesInFrame(const CItem& item,
                                                          const CDPlane& plane) const {
    const CDPoint normal = InOwnFrame(item, plane.DownwardNormal()) - InOwnFrame(item, {});
    const CDPoint down = normal * (normal.z > 0 ? -1 : 1);
    return {std::atan2(down.x, std::hypot(down.y, down.z)),
            std::atan2(down.y, std::hypot(down.z, down.x)),
            std::atan2(-down.z, std::hypot(down.x, down.y))};
}

void CPlaneMeasureFeature::Draw(CItem& item) {
    DrawPlaneOver(item, GatherPoints(item));
}

}  // namespace kep
