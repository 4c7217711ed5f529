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

bool CRoundToolBase::IfMove(Point pointer) const {
    return Distance(ToEdge(pointer), ToEdge(GetPosScaled())) < LargerRadius(GetSizeScaled());
}

void CRoundToolBase::SizeRelative(Point by) {
    const ToolSize wanted{GetSize().x + by.x, GetSize().y + by.y};
    if (FindOvershoot({GetPos(), wanted}))
        return;

    const auto [x, y] = GetPos();
    const Size image = Camera().GetImageSize();
    const int roomX = std::min(x, image.width - x);
    const int roomY = std::min(y, image.height - y);
    const int inner = std::min({std::clamp(wanted.x, kSmallest.x, kLargest.x), roomX, roomY});
    const int outer = std::min(std::clamp(wanted.y, kSmallest.y, kLargest.y), roomY);
    SetSize({inner, std::max(outer, inner + kNarrowestBand)});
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
