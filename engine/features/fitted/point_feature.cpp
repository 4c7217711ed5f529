/*
 * Works out the position of a Point step. Without sources the typed offset is the point; a single
 * gathered point is shifted by the offset; several points are combined by average, extreme or
 * rectangle centre. Offsets and extremes are meant in the step's frame, while the stored position
 * is outside it, so points are converted on the way in and back on the way out.
 */
#include "engine/features/fitted/point_feature.h"

#include <algorithm>
#include <array>

#include "devbase/motion/motion.h"
#include "engine/engine.h"
#include "engine/features/fitted/point_step.h"
#include "engine/features/outline/figures.h"
#include "engine/tools/finders/tool.h"

namespace kep {
namespace {

/// Along an unknown axis all points are level.
double CoordinateOf(const CDPoint& point, ExtremeAxis axis) {
    switch (axis) {
    case ExtremeAxis::X: return point.x;
    case ExtremeAxis::Y: return point.y;
    case ExtremeAxis::Z: return point.z;
    }
    return 0;
}

std::optional<CDPoint> CentreOfCorners(std::span<const CDPoint> corners) {
    constexpr std::size_t kNeeded = 3;
    if (corners.size() < kNeeded)
        return std::nullopt;
    // Corners (0, 0), (4, 0) and (0, 2) give the centre (2, 1). Height is the mean of the three,
    // and further corners are ignored.
    return CDPoint{Midpoint(corners[0], corners[1]).x, Midpoint(corners[0], corners[2]).y,
                   Centroid(corners.first(kNeeded)).z};
}

}  // namespace

PickTerms CPointFeature::NextPick() const {
    return {
        .accepts = {KindBit::Point, KindBit::PointBuffer, KindBit::LaserLine, KindBit::LaserArea},
        .hint = " (>= 0",
        .canFinish = true};
}

bool CPointFeature::Compute(CItem& item, bool) {
    PointStep step{item};
    if (item.m_arrName.empty()) {
        // The empty base is the origin of the step's frame, so the offset becomes the point
        // itself.
        PlaceOffsetFrom({}, step);
        return true;
    }

    const std::vector<CDPoint> points = GatherPoints(item);
    // The gathered points are counted, not the sources: one source that yields several points goes
    // on to Combine.
    if (points.size() == 1) {
        // A tool's result need not be its edge point.
        const CItem& source = *Source(item, 0);
        CDPoint base = source.Has(KindBit::ImageTool) ? PointOf(source) : points.front();
        // The base must be in the frame before the offset is added, because PlaceOffsetFrom
        // converts the sum back.
        Engine().GetFrame(step.FrameName(), base);
        PlaceOffsetFrom(base, step);
        return true;
    }

    const auto point = points.empty() ? std::nullopt : Combine(step, points);
    if (!point)
        return false;
    step.SetPosition(*point);
    // This belongs to every calculation, so teaching can move the stage as well as a run. Without
    // a stage the step still succeeds.
    if (CMotion* stage = Engine().Motion(); stage && step.MovesStage())
        stage->WaitAbsPos(std::array{point->x, point->y, point->z, 0.0});
    return true;
}

void CPointFeature::PlaceOffsetFrom(const CDPoint& base, PointStep& step) const {
    CEngine& engine = Engine();
    CDPoint point = base + step.Offset();
    engine.GetReverseFrame(step.FrameName(), point);
    // The focus height replaces Z after the frame is undone, so in this case the offset has no
    // influence on the final height.
    if (engine.GetMode() == WorkMode::Run && engine.IfToolInFocus())
        point.z = engine.GetToolFocusPos();
    step.SetPosition(point);
}

std::optional<CDPoint> CPointFeature::Combine(const PointStep& step,
                                              std::span<const CDPoint> points) const {
    switch (step.Combination()) {
    // For edges at X 0 and 6 with ten and two points, the centroid would lie at 1, while the
    // midpoint lies at 3.
    case PointCombination::Average:
        // Two edges weigh the same, however many points each has.
        if (const auto sources = Sources(step.Item());
            sources.size() == 2 && IsEdge(*sources[0]) && IsEdge(*sources[1]))
            return Midpoint(PointOf(*sources[0]), PointOf(*sources[1]));
        return Centroid(points);
    case PointCombination::Extreme: return Extreme(step, points);
    case PointCombination::Centre: return CentreOfCorners(points);
    }
    // A stored state that matches none of the cases leaves the position as it was.
    return step.Position();
}

CDPoint CPointFeature::Extreme(const PointStep& step, std::span<const CDPoint> points) const {
    // Only the copy goes into the frame for comparison; the point returned keeps its original
    // coordinates.
    const auto coordinate = [&](CDPoint point) {
        Engine().GetFrame(step.FrameName(), point);
        return CoordinateOf(point, step.Axis());
    };
    // Of equal coordinates both calls return the first. Neither accepts an empty span, which
    // Compute has already turned away.
    return step.End() == ExtremeEnd::Smallest ? std::ranges::min(points, {}, coordinate)
                                              : std::ranges::max(points, {}, coordinate);
}

bool CPointFeature::IsEdge(const CItem& source) const {
    const CTool* tool =
        source.m_wKind == StepKind::Tool ? Engine().GetTool(source.m_dwTool) : nullptr;
    return tool && tool->GetEdgeTotal() >= 2;
}

void CPointFeature::Draw(CItem& item) {
    if (OpenFigure(item))
        DrawPoint(item);
}

std::string CPointFeature::Detail(const CItem& item) const {
    if (item.m_arrName.size() == 1)
        return GetTextEntry(EngineText::Offset);
    const PointStep step{item};
    switch (step.Combination()) {
    case PointCombination::Average: return GetTextEntry(EngineText::Average);
    case PointCombination::Extreme:
        return GetTextEntry(step.End() == ExtremeEnd::Smallest ? EngineText::Min : EngineText::Max);
    case PointCombination::Centre: return GetTextEntry(EngineText::Point);
    }
    return {};
}

}  // namespace kep
