/*
 * Follows an edge by measuring, finding the side of the picture where the edge leaves, and moving
 * the stage half a field of view that way from the leading edge point. Compute repeats this until
 * the tool fails, finds no edge points, a move fails or the limit on views is reached. Each of
 * these ends counts as success.
 */
#include "engine/features/collecting/trace_feature.h"

#include <algorithm>
#include <array>

#include "devbase/motion/motion.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "engine/tools/finders/tool.h"

namespace kep {
namespace {

// Bounds the loop for an edge that never ends, such as a closed one.
constexpr int kMostViews = 1000;
constexpr double kFarthestSide = 1000;  ///< Pixels.

/// Half a field of view towards that side, along the machine's axes.
EdgeStruct StrideTowards(TraceSide side, Size image, const CONTROL_STRUCT& control) {
    const double right = image.width / 2 * control.pixelX * control.signX;
    const double up = image.height / 2 * control.pixelY * control.signY;
    switch (side) {
    case TraceSide::Right: return {right, 0};
    case TraceSide::Top: return {0, up};
    case TraceSide::Left: return {-right, 0};
    default: return {0, -up};
    }
}

}  // namespace

std::optional<TraceSide> CTraceFeature::GetDirection(Point pixel, Size image) {
    const auto [width, height] = image;
    // The order must match the values of TraceSide, since the index is cast to it. In a picture of
    // 640 by 480, pixel (600, 200) is about 57 from the right middle (640, 240) and gives index 0,
    // Right.
    const std::array<Point, 4> middles{
        {{width, height / 2}, {width / 2, 0}, {0, height / 2}, {width / 2, height}}};
    const auto distanceTo = [&](Point middle) { return Distance(ToEdge(pixel), ToEdge(middle)); };
    const auto nearest = std::ranges::min_element(middles, {}, distanceTo);
    if (distanceTo(*nearest) >= kFarthestSide)
        return std::nullopt;
    return static_cast<TraceSide>(nearest - middles.begin());
}

bool CTraceFeature::Compute(CItem&, bool) {
    CEngine& engine = Engine();
    CMotion* stage = engine.Motion();
    const Size image = engine.GetCameraImageSize();
    EdgeStruct target{engine.GetFlyPos(kAxisX), engine.GetFlyPos(kAxisY)};

    for (int view = 0; stage && view < kMostViews && engine.ProcessTool(); ++view) {
        CTool found = *engine.GetTool();
        if (found.m_pEdge.empty())
            break;
        const bool givesLine = found.m_wPole != 0;
        // The first view always leads with the last edge point. Later views lead with the first
        // point if the tool gives a line, and otherwise with the last.
        const std::size_t leading = view > 0 && givesLine ? 0 : found.m_pEdge.size() - 1;

        // The side is chosen before ConvertEdgePoints, while the points are still in pixels.
        // Without a side, the target stays as it was.
        const auto side = GetDirection(TruncateToPixel(found.m_pEdge[leading]), image);
        engine.ConvertEdgePoints(found);
        if (side)
            target = found.m_pEdge[leading] + StrideTowards(*side, image, engine.GetControl());
        if (!stage->WaitAbsPos(std::array{target.x, target.y}))
            break;
    }
    return true;
}

}  // namespace kep
