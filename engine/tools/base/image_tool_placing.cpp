// Moving, sizing and turning an image tool, and finding the part of it that the pointer is on.

#include <algorithm>

#include "devbase/vision/vision.h"
#include "engine/engine.h"
#include "engine/tools/base/image_tool.h"
#include "engine/tools/base/tool_painter.h"
#include "engine/tools/tool_display.h"

namespace kep {
namespace {

constexpr double kTurnStep = 1.0 / 3;  // 15 degrees
// Applied by `SizeRelative` alone; `Resize` takes a size as it is given.
constexpr ToolSize kSmallest{5, 1};
// In pixels of the scaled display, as `IfMove` works there.
constexpr int kGrabMargin = 3;
constexpr int kHandleReach = 10;
/// The video configuration in which the host draws the tools on an overlay.
constexpr int kOverlayVideo = 2;

/// A move that meets a border goes up to it, and not along it.
Point Slide(Point by, Overshoot overshoot) {
    // Only the axis that crosses the border survives. A move by (-30, 12) that would end 10 pixels
    // beyond the left border becomes (-20, 0).
    switch (overshoot.border) {
    case ImageBorder::Left: return {by.x + overshoot.pixels, 0};
    case ImageBorder::Top: return {0, by.y + overshoot.pixels};
    case ImageBorder::Right: return {by.x - overshoot.pixels, 0};
    case ImageBorder::Bottom: return {0, by.y - overshoot.pixels};
    case ImageBorder::None: break;
    }
    return by;
}

}  // namespace

// The fit tests here all come through this method, so a kind with another figure overrides it
// alone and moving, sizing and turning follow.
std::optional<Overshoot> CImageToolFeature::FindOvershoot(const ToolPlacement& place) const {
    return RectangleOvershoot(place, Camera().GetImageSize());
}

bool CImageToolFeature::IfInBound(const CTool& record) const {
    return !FindOvershoot(
        {record.GetPos(), {record.m_wSizeX, record.m_wSizeY}, record.m_dDirection});
}

void CImageToolFeature::Changed() {
    // The handles and the flag are settled before `Show`, so that the tool is drawn with its
    // handles in the new place and without the old result.
    m_Outline.Update(m_Tool);
    m_hasResult = false;
    if (m_engine.IfToolsFollowMouse() ||
        (m_traits.followsOnOverlay && m_engine.GetVideoConfig() == kOverlayVideo))
        Show();
}

void CImageToolFeature::UseOutline(OutlineShape shape) {
    if (m_Outline.GetShape() != shape)
        m_Outline.SetShape(shape);
}

bool CImageToolFeature::TryPlace(const ToolPlacement& place) {
    if (FindOvershoot(place))
        return false;
    SetPlacement(place);
    Changed();
    return true;
}

void CImageToolFeature::CarryRegion() {
    // `Rect::Around` takes half extents, hence the halves; the region keeps its size until it is
    // cut at the image's edge.
    SetROI(Rect::Around(GetPos(), GetROI().Width() / 2, GetROI().Height() / 2));
    KeepRegionInImage();
}

void CImageToolFeature::KeepRegionInImage() {
    const Rect limit = m_engine.GetInnerImageArea();
    const Rect region = GetROI();
    SetROI({std::max(region.left, limit.left), std::max(region.top, limit.top),
            std::min(region.right, limit.right), std::min(region.bottom, limit.bottom)});
}

void CImageToolFeature::Move(Point position) {
    // A tool whose centre is off the picture reaches beyond it, however far off the centre is.
    const Size image = Camera().GetImageSize();
    const bool centreOnPicture =
        position.x >= 0 && position.x < image.width && position.y >= 0 && position.y < image.height;
    if (!centreOnPicture || FindOvershoot({position, GetSize(), GetDirection()}))
        return;
    SetPos(position);
    CarryRegion();
    Changed();
}

ImageBorder CImageToolFeature::MoveRelative(Point by) {
    // No overshoot becomes border `None` with 0 pixels, for which `Slide` returns the whole move.
    // Otherwise the overshoot is that of the farthest point, so going back by it brings the whole
    // figure inside that border.
    const Overshoot overshoot =
        FindOvershoot({GetPos() + by, GetSize(), GetDirection()}).value_or(Overshoot{});
    SetPos(GetPos() + Slide(by, overshoot));
    CarryRegion();
    Changed();
    return overshoot.border;
}

void CImageToolFeature::Move1(Point position) {
    SetPos(position);
    Changed();
}

void CImageToolFeature::MoveRelative1(Point by) {
    // The qualified name bypasses a kind's override of `Move1`.
    CImageToolFeature::Move1(GetPos() + by);
}

void CImageToolFeature::Resize(ToolSize size) {
    TryPlace({GetPos(), size, GetDirection()});
}

void CImageToolFeature::SizeRelative(Point by) {
    // The change is turned like the tool. At direction 0 it is applied as given; at direction 2, a
    // quarter turn, (10, 0) becomes (0, -10) and takes 10 from the half extent across.
    const Point change = TurnedOffset(by.x, by.y, GetDirection());
    const ToolSize size{GetSize().x + change.x, GetSize().y + change.y};
    if (FindOvershoot({GetPos(), size, GetDirection()}))
        return;
    SetSize({std::max(size.x, kSmallest.x), std::max(size.y, kSmallest.y)});
    Changed();
}

void CImageToolFeature::DragHandle(Point to) {
    if (!m_engine.GetInnerImageArea().Contains(to))
        return;
    // The handle is moved on a copy, so a size that does not fit leaves the record alone.
    // `Changed` runs in either case and sets the handles by the record that remains.
    CTool dragged = m_Tool;
    m_Outline.MoveSize(dragged, to);
    if (IfInBound(dragged))
        m_Tool = dragged;
    KeepRegionInImage();
    Changed();
}

double CImageToolFeature::RequestedDirection(double request) const {
    const double now = GetDirection();
    // A step past either end stops at that end instead of carrying the rest over: 7.8 plus a third
    // gives 0, and 0 less a third gives a full turn, which is the same direction.
    if (request == kTurnCounterClockwise)
        return now + kTurnStep > kFullTurn ? 0.0 : now + kTurnStep;
    if (request == kTurnClockwise)
        return now - kTurnStep < 0.0 ? kFullTurn : now - kTurnStep;
    // An explicit direction outside the range keeps the present one.
    return request >= 0.0 && request < kFullTurn ? request : now;
}

void CImageToolFeature::Direction(double direction) {
    TryPlace({GetPos(), GetSize(), RequestedDirection(direction)});
}

void CImageToolFeature::ReverseScan() {
    SetScanSign(!GetScanSign());
    Show();
}

Point CImageToolFeature::GetPosScaled() const {
    return RoundToPixel(m_engine.GetImageScale() * ToEdge(GetPos()));
}

ToolSize CImageToolFeature::GetSizeScaled() const {
    const double scale = m_engine.GetImageScale();
    return {RoundToPixel(scale * GetSize().x), RoundToPixel(scale * GetSize().y)};
}

bool CImageToolFeature::IfMove(Point pointer) const {
    const ToolSize size = GetSizeScaled();
    // The pointer is turned back into the tool's frame, so an upright rectangle serves for every
    // direction. A scaled size of 50 by 40 is caught up to about 53 along and 43 across.
    return Rect::Around({}, size.x + kGrabMargin, size.y + kGrabMargin)
        .Contains(InToolFrame(pointer - GetPosScaled(), GetDirection()));
}

bool CImageToolFeature::IfSize(Point pointer) {
    return m_Outline.HitTest(pointer).has_value();
}

bool CImageToolFeature::IfPtInRotateRect(Point pointer) const {
    return m_traits.rotation == Rotation::ByHandle &&
           CheckPtInRect(GetPosScaled(), RotateHandleBox(-GetSizeScaled().x), GetDirection(),
                         pointer);
}

Rect CImageToolFeature::GetRotateRect() const {
    // The box ends where the tool begins. For a centre of (100, 100) and a half length of 50 it
    // starts at (40, 90) and is 10 wide and 20 high.
    return Rect::At(GetPos() - Point{GetSize().x + kHandleReach, kHandleReach},
                    {kHandleReach, 2 * kHandleReach});
}

bool CImageToolFeature::CheckPtInRect(Point center, const Rect& box, double direction,
                                      Point pointer) const {
    Point sum;
    for (const Point corner : TurnedCorners(center, box, direction, Ratio()))
        sum = sum + corner;
    // The mean of the corners is the middle of the turned box. The test is an upright square about
    // it, so the box's own size does not affect the reach.
    return Rect::Around({sum.x / 4, sum.y / 4}, kHandleReach, kHandleReach).Contains(pointer);
}

}  // namespace kep
