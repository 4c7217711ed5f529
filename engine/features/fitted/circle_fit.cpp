#include "engine/features/fitted/circle_fit.h"

#include <utility>
#include <vector>

#include "engine/core/control.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/records/buffer_entries.h"
#include "engine/engine.h"
#include "engine/features/collecting/point_buffer_step.h"
#include "engine/features/fitted/circle_step.h"
#include "engine/tools/finders/round/circle_edge_finder.h"

namespace kep {
namespace {

constexpr std::size_t kFewestPoints = 3;
constexpr double kNegligibleOutlierFraction = 0.01;
constexpr double kEveryPoint = 1.0;
/// These points are lengths, not pixels that may be oblong.
constexpr double kSquare = 1.0;

/// A buffer has no position of its own, so its first point speaks for it.
CDPoint PositionOfFirstSource(const CFeature& handler, const CItem& item) {
    const CItem* first = handler.Source(item, 0);
    CDPoint position = first ? PointOf(*first) : CDPoint{};
    if (first && first->Has(KindBit::PointBuffer)) {
        if (const CBufferPoint* entry =
                handler.Engine().GetPointBuffer(0, PointBufferStep{*first}.Buffer()))
            position.GetPoint(*entry);
    }
    return position;
}

void StoreCircle(const CFeature& handler, CItem& item, const EdgeCircle& circle,
                 ProjectionPlane plane) {
    CDPoint centre = PositionOfFirstSource(handler, item);
    centre.SetIn(plane, {circle.center.x, circle.center.y});
    CircleStep step{item};
    step.SetPosition(centre);
    step.SetDiameter(2 * circle.radius);
}

/// A provisional circle tells the probe on which side of the wall it was. False when the touches
/// cannot be compensated although the probe's tip is known.
bool CompensateProbe(const CFeature& handler, CItem& item, ProjectionPlane plane) {
    CEngine& engine = handler.Engine();
    if (!engine.GetControl().probeRack || !engine.IfContainProbeItem(item))
        return true;
    const auto provisional = FitEdgeCircle(handler.GatherPoints(item, plane), kSquare);
    if (!provisional)
        return true;
    const double known = CircleStep{item}.Diameter();
    StoreCircle(handler, item, *provisional, plane);
    if (!engine.IfContainAllProbeItem(item)) {
        engine.CorrectProbePoints(item, KindBit::Circle);
        return true;
    }
    // The step's diameter from before, where it has one, tells the side when the touches do not.
    CircleStep{item}.SetDiameter(known);
    return engine.CalculateProbePoints(item, KindBit::Circle) || !engine.GetActiveTipRadius();
}

}  // namespace

bool FitCircleToSources(const CFeature& handler, CItem& item, const CircleFitting& fitting) {
    if (!CompensateProbe(handler, item, fitting.plane))
        return false;
    std::vector<EdgeStruct> points = handler.GatherPoints(item, fitting.plane);
    if (points.size() < kFewestPoints)
        return false;
    CircleStep step{item};
    step.SetPointCount(points.size());

    CCircleEdgeFinder finder;
    finder.SetRatio(kSquare);
    finder.SetPoints(std::move(points));
    if (fitting.outlierFraction > kNegligibleOutlierFraction)
        finder.RemoveOutliers(fitting.outlierFraction, kEveryPoint);
    const auto circle = finder.FitCircleBy(fitting.fit);
    if (!circle)
        return false;

    StoreCircle(handler, item, *circle, fitting.plane);
    step.SetCircularity(finder.CalcCircularity());
    return true;
}

}  // namespace kep
