/*
 * Moves, sizes and turns the active tool, and answers questions about its place and handles.
 * Scaled operations first divide by the display scale and then call their unscaled partner, so
 * locks and other rules stand in one place. Dragging a handle takes two steps in order: IfToolSize
 * finds it, then SizeTool with a point moves it.
 */
#include "engine/tools/tool_placing_facet.h"

#include "devbase/util/numeric.h"
#include "devbase/vision/vision.h"
#include "engine/tools/active_tool.h"
#include "engine/tools/tool_settings.h"
#include "platform/text/numbers.h"

namespace kep {
namespace {

using Tool = CImageToolFeature;

}  // namespace

// Serves positions, sizes and offsets alike, as it scales without shifting. At scale 0.75, 50
// becomes 66.67 and rounds to 67; at scale 4, an offset of 1 becomes 0.25 and rounds to no
// movement.
Point ToolPlacingFacet::FromDisplay(Point value) const {
    if (!Engine().IfScaleImage())
        return value;
    const double scale = Engine().GetImageScale();
    return {round_to_int(value.x / scale), round_to_int(value.y / scale)};
}

Point ToolPlacingFacet::GetToolPos() const {
    return OnActiveTool(Engine(), &Tool::GetPos);
}

Point ToolPlacingFacet::GetToolPos0() const {
    // Without this, a missing tool would appear to lie at the image's corner, at minus half the
    // width.
    if (!Engine().GetActiveTool())
        return {};
    const Point offset = GetToolPos() - Engine().GetImageCenter();
    // With the centre at (320, 240), a tool at (350, 200) gives (30, 40).
    return {offset.x, -offset.y};
}

ToolSize ToolPlacingFacet::GetToolSize() const {
    return OnActiveTool(Engine(), &Tool::GetSize);
}

double ToolPlacingFacet::GetToolDirection() const {
    return OnActiveTool(Engine(), &Tool::GetDirection);
}

bool ToolPlacingFacet::IfToolInBound(const CTool* record) const {
    const Tool* tool = Engine().GetActiveTool();
    return tool && tool->IfInBound(record ? *record : tool->Get());
}

bool ToolPlacingFacet::PlaceTool(const ToolPlacement& place) {
    ReshapeActiveTool(Engine(), &Tool::SetPlacement, place);
    // Tells only that there was a tool, not that the placement fits; IfToolInBound answers that.
    return Engine().GetActiveTool() != nullptr;
}

void ToolPlacingFacet::MoveTool(Point position) {
    ReshapeActiveTool(Engine(), &Tool::Move, position);
}

void ToolPlacingFacet::MoveTool0(Point position) {
    // A program may name any whole number: one far outside the picture stays far outside it, on
    // its own side, rather than wrapping round.
    const Point centre = Engine().GetImageCenter();
    const auto from = [](int middle, double offset) { return Truncate(middle + offset); };
    // The inverse of GetToolPos0: (30, 40) becomes (350, 200). The y is negated as a double
    // because the lowest int has no positive counterpart.
    MoveTool({from(centre.x, position.x), from(centre.y, -static_cast<double>(position.y))});
}

ImageBorder ToolPlacingFacet::MoveToolRelative(Point by) {
    // A locked axis loses only its own share: with X locked, (5, 3) moves the tool by (0, 3).
    const Point allowed{Engine().IfToolLock(ToolLock::X) ? 0 : by.x,
                        Engine().IfToolLock(ToolLock::Y) ? 0 : by.y};
    return ReshapeActiveTool(Engine(), &Tool::MoveRelative, allowed);
}

ImageBorder ToolPlacingFacet::MoveToolRelativeScaled(Point by) {
    const ImageBorder border = MoveToolRelative(FromDisplay(by));
    CVision* live = Engine().Vision(CameraSlot::Live);
    // The magnifier follows only a move that no border stopped. The tool is asked for too, since
    // without one GetToolPos gives zero and the magnifier would jump to the corner.
    if (live && border == ImageBorder::None && Engine().GetActiveTool()) {
        live->SetAdjustment(CameraAdjustment::MagnifierX, GetToolPos().x);
        live->SetAdjustment(CameraAdjustment::MagnifierY, GetToolPos().y);
    }
    return border;
}

void ToolPlacingFacet::SizeTool(ToolSize size) {
    ReshapeActiveTool(Engine(), &Tool::Resize, size);
}

void ToolPlacingFacet::SizeToolScaled(ToolSize size) {
    const auto [x, y] = FromDisplay({size.x, size.y});
    // The type is spelled out because a bare {x, y} would also suit the overload that drags a
    // handle.
    SizeTool(ToolSize{x, y});
}

void ToolPlacingFacet::SizeTool(Point handle) {
    ReshapeActiveTool(Engine(), &Tool::DragHandle, handle);
}

void ToolPlacingFacet::SizeToolScaled(Point handle) {
    SizeTool(FromDisplay(handle));
}

void ToolPlacingFacet::SizeToolRelative(Point by) {
    ReshapeActiveTool(Engine(), &Tool::SizeRelative, by);
}

void ToolPlacingFacet::SizeToolRelativeScaled(Point by) {
    SizeToolRelative(FromDisplay(by));
}

void ToolPlacingFacet::RotateTool(double direction) {
    // As a direction, 2 is a quarter turn counter-clockwise.
    ReshapeActiveTool(Engine(), &Tool::Direction, direction);
}

void ToolPlacingFacet::StretchTool(double amount) {
    ReshapeActiveTool(Engine(), &Tool::Stretch, amount);
}

bool ToolPlacingFacet::IfToolRotation() const {
    return OnActiveTool(Engine(), &Tool::IfRotation);
}

bool ToolPlacingFacet::IfToolStretch() const {
    return OnActiveTool(Engine(), &Tool::IfStretch);
}

bool ToolPlacingFacet::IfPtInToolRotateRect(Point pointer) const {
    // The pointer goes on in display pixels, here and in the other hit tests; FromDisplay must not
    // be applied first.
    return OnActiveTool(Engine(), &Tool::IfPtInRotateRect, pointer);
}

bool ToolPlacingFacet::IfPtInToolStretchRect(Point pointer) const {
    return OnActiveTool(Engine(), &Tool::IfPtInStretchRect, pointer);
}

bool ToolPlacingFacet::IfToolMove(Point pointer) const {
    return OnActiveTool(Engine(), &Tool::IfMove, pointer);
}

// Not const, unlike the other hit tests, because the tool remembers the handle it finds for the
// drag that follows.
bool ToolPlacingFacet::IfToolSize(Point pointer) {
    return OnActiveTool(Engine(), &Tool::IfSize, pointer);
}

// Empty when there is no active tool.
std::optional<HandleType> ToolPlacingFacet::GetToolMoveType() const {
    return OnActiveTool(Engine(), &Tool::GetMoveType);
}

}  // namespace kep
