// Moving, sizing and turning the Arc tool, and finding the part of it that the pointer is on.

#include <algorithm>

#include "engine/toolkinds/round/arc_tool.h"
#include "engine/tools/base/tool_painter.h"

namespace kep {
namespace {

constexpr int kLargestRadius = 750;
constexpr int kNarrowestHalfBand = 5;

}  // namespace

/// Undoes a change that takes the band across a border of the image, and names that border.
ImageBorder CArcTool::TryChange(const auto& change) {
    // The copy covers the whole record, so everything that the change sets in m_Tool goes back
    // together; an effect outside m_Tool would stay. The border test has to follow the change,
    // because it judges the new figure.
    const CTool before = m_Tool;
    change();
    const ImageBorder crossed = Band().CrossedBorder(Camera().GetImageSize());
    if (crossed != ImageBorder::None)
        m_Tool = before;
    return crossed;
}

bool CArcTool::TryAngles(ToolAngles angles) {
    return TryChange([&] { CToolParameters::SetAngle(angles); }) == ImageBorder::None;
}

void CArcTool::LimitRadius() {
    if (GetSize().y > kLargestRadius) {
        SetSize({GetSize().x, kLargestRadius});
        Changed();
    }
}

bool CArcTool::IfInBound(const CTool& record) const {
    const Rect allowed = m_engine.GetInnerImageArea();
    return std::ranges::all_of(ArcBand{record}.Corners(),
                               [&](Point corner) { return allowed.Contains(corner); });
}

ImageBorder CArcTool::MoveRelative(Point by) {
    const ImageBorder crossed = TryChange([&] { SetPos(GetPos() + by); });
    Changed();
    return crossed;
}

void CArcTool::Resize(ToolSize size) {
    CImageToolFeature::Resize(size);
    LimitRadius();
}

void CArcTool::SizeRelative(Point by) {
    const Point growth = TurnedOffset(by.x, by.y, Band().Middle());
    const int radius = std::max(GetSize().y + growth.y, 0);
    // The cap by the radius comes last and wins over the minimum: a radius of 3 gives a half width
    // of 3, not 5.
    const int halfWidth = std::min(std::max(GetSize().x + growth.x, kNarrowestHalfBand), radius);
    if (TryChange([&] { SetSize({halfWidth, radius}); }) == ImageBorder::None)
        Changed();
}

void CArcTool::DragHandle(Point to) {
    CImageToolFeature::DragHandle(to);
    LimitRadius();
}

void CArcTool::Direction(double direction) {
    const double start = RequestedDirection(direction);
    // Both ends turn by the same amount, which keeps the extent: 0.5 to 2.0, turned to start at
    // 1.0, ends at 2.5.
    if (TryAngles({start, GetAngle().end + start - GetAngle().start})) {
        m_Tool.m_dDirection = start;
        Changed();
    }
}

void CArcTool::SetAngle(ToolAngles angles) {
    TryAngles(angles);
}

void CArcTool::Stretch(double end) {
    // The start gives way by as much as the end advances, so the middle stays: 1.0 to 2.0,
    // stretched to end at 2.5, becomes 0.5 to 2.5, with 1.5 as the middle both times.
    if (TryAngles({GetAngle().start - (end - GetAngle().end), end}))
        Show();
}

bool CArcTool::IfMove(Point pointer) const {
    // The pointer comes in display pixels and the band is in image pixels, hence the division by
    // the scale.
    return Band().Contains(TruncateToPixel(ToEdge(pointer) / m_engine.GetImageScale()));
}

bool CArcTool::IfPtInRotateRect(Point pointer) const {
    return CheckPtInRect(GetPosScaled(), RotateHandleBox(GetSizeScaled().x), Band().Middle(),
                         pointer);
}

}  // namespace kep
