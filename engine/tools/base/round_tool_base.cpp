/*
 * Fits the shared moving, sizing and searching of image tools to a ring, by replacing the hit
 * test, the size limits, the search region and the border test.
 */
#include "engine/tools/base/round_tool_base.h"

#include <algorithm>

#include "devbase/vision/vision.h"

namespace kep {
namespace {

constexpr ToolSize kSmallest{5, 10};
constexpr ToolSize kLargest{200, 220};
constexpr int kNarrowestBand = 5;

int LargerRadius(ToolSize radii) {
    return std::max(radii.x, radii.y);
}

}  // namespace

ToolSize LimitRadii(ToolSize wanted, ToolSize smallest, Point center, Size image) {
    const int roomX = std::min(center.x, image.width - center.x);
    const int roomY = std::min(center.y, image.height - center.y);
    // `smallest` must not exceed `kLargest`, as `std::clamp` requires. The band is secured last:
    // wanted radii of 50 and 40 with ample room become 50 and 55.
    const int inner = std::min({std::clamp(wanted.x, smallest.x, kLargest.x), roomX, roomY});
    const int outer = std::min(std::clamp(wanted.y, smallest.y, kLargest.y), roomY);
    return {inner, std::max(outer, inner + kNarrowestBand)};
}

bool CRoundToolBase::IfMove(Point pointer) const {
    // The hole counts as part of the tool.
    return Distance(ToEdge(pointer), ToEdge(GetPosScaled())) < LargerRadius(GetSizeScaled());
}

void CRoundToolBase::SizeRelative(Point by) {
    const ToolSize wanted{GetSize().x + by.x, GetSize().y + by.y};
    // This tests the outer radius only; the inner one is limited below.
    if (FindOvershoot({GetPos(), wanted}))
        return;

    SetSize(LimitRadii(wanted, kSmallest, GetPos(), Camera().GetImageSize()));
    Changed();
}

Rect CRoundToolBase::SearchRegion() const {
    const int radius = LargerRadius(GetSize());
    return Rect::Around(GetPos(), radius, radius);
}

std::optional<Overshoot> CRoundToolBase::FindOvershoot(const ToolPlacement& place) const {
    return RingOvershoot(place, Camera().GetImageSize());
}

}  // namespace kep
