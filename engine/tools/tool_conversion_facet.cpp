/*
 * Converts between image pixels and machine coordinates, corrects points for distortion, and moves
 * taught tools along with a turned or shifted part. A conversion first settles which machine
 * position the image's centre shows, then adds the pixel's distance from that centre as a machine
 * offset. Distortion is corrected in pixels, so MapEdgePos and MapEdgePoints belong before
 * ConvertEdgePoints, which overwrites the pixels. TransformTool works on the record in pixels, and
 * may use the tool of its type to carry out the move.
 */
#include "engine/tools/tool_conversion_facet.h"

#include <algorithm>

#include "devbase/motion/motion.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "engine/tools/base/image_tool.h"
#include "platform/scope_exit.h"
#include "platform/text/numbers.h"

namespace kep {
namespace {

EdgeStruct LivePosition(CEngine& engine) {
    return {engine.GetFlyPos(kAxisX), engine.GetFlyPos(kAxisY)};
}

// The captured position belongs to the picture, so a stage that has moved on since does not shift
// the result.
EdgeStruct PositionOfImage(CEngine& engine) {
    if (!engine.IfReadCurrentPos())
        return LivePosition(engine);
    return {engine.GetCurrentFlyPos(kAxisX), engine.GetCurrentFlyPos(kAxisY)};
}

/// Where the image's centre lies when the stage stands at `stage`: the current lens's offset is
/// included, as in every other position seen through it.
EdgeStruct ThroughLens(CEngine& engine, EdgeStruct stage) {
    const MachineOffset lens = engine.GetLensOffset();
    return stage + EdgeStruct{lens.x, lens.y};
}

/// `origin` is the machine position that the image's centre shows.
EdgeStruct ToMachine(CEngine& engine, EdgeStruct origin, EdgeStruct pixel) {
    // With the centre at (320, 240), pixel (330, 235) is (10, -5) from it, and only that distance
    // is turned into a machine shift.
    const EdgeStruct inImage = pixel - ToEdge(engine.GetImageCenter());
    const MachineOffset shift = engine.ImageShiftToMachine(inImage.x, inImage.y);
    return origin + EdgeStruct{shift.x, shift.y};
}

// Edge points and corners go through the same change, so that they stay in one coordinate system.
template <class Change>
void ChangePoints(CTool& record, Change change) {
    std::ranges::transform(record.m_pEdge, record.m_pEdge.begin(), change);
    std::ranges::transform(record.m_corners, record.m_corners.begin(), change);
}

EdgeStruct MapByCamera(CVision& camera, EdgeStruct pixel) {
    using enum CameraAdjustment;
    // The adjustments carry hundredths of a pixel: 12.345 is sent as 1234, and an answer of 1250
    // is read as 12.5. Both inputs must be set before MapPoint, and the answers read after it,
    // because they come back through the same two adjustments.
    constexpr double kStepsPerPixel = 100.0;
    camera.SetAdjustment(MapPointX, Truncate(pixel.x * kStepsPerPixel));
    camera.SetAdjustment(MapPointY, Truncate(pixel.y * kStepsPerPixel));
    camera.SetAdjustment(MapPoint, 0);
    return {camera.GetAdjustment(MapPointX) / kStepsPerPixel,
            camera.GetAdjustment(MapPointY) / kStepsPerPixel};
}

// An arc also has its start and end angles, which must turn by the same amount as its direction,
// or its span would no longer fit its position. The position circles the given centre and keeps
// its distance from it.
void TurnAbout(Point center, double turn, CTool& record) {
    record.m_dDirection += turn;
    if (record.m_wType == ToolType::Arc) {
        record.m_dStartAngle += turn;
        record.m_dEndAngle += turn;
    }
    const Point offset = record.GetPos() - center;
    record.SetPos(center + TurnedOffset(offset.x, offset.y, turn));
}

EdgeStruct PositionAtRest(CEngine& engine) {
    engine.PauseMoveThread(true);
    // Resumes the move thread on every way out, after the position to return has been read.
    const ScopeExit resume{[&engine] { engine.PauseMoveThread(false); }};
    if (CMotion* motion = engine.Motion())
        motion->WaitMoveDone();
    return LivePosition(engine);
}

/// The tool of the record's type makes the move, since it knows how far the image lets it go.
void FollowStage(CEngine& engine, EdgeStruct taughtAt, CImageToolFeature& tool, CTool& record) {
    const CONTROL_STRUCT& control = engine.GetControl();
    // Taught at X 10 and standing at 9.5, with signX 1 and pixelX 0.25, the tool moves 0.5 / 0.25
    // = 2 pixels. The same shortfall in Y, with like values, gives -2, since that axis is negated.
    const EdgeStruct shortfall = taughtAt - PositionAtRest(engine);
    tool.SetTool(record);
    tool.MoveRelative(TruncateToPixel({control.signX * shortfall.x / control.pixelX,
                                       -control.signY * shortfall.y / control.pixelY}));
    // Only the position is taken back; the tool itself keeps the record it was given.
    record.SetPos(tool.GetPos());
}

// Taking the maximum first gives a defined result even if left exceeds right, when the right edge
// wins. std::clamp would not allow such bounds.
void KeepWithin(const Rect& area, CTool& record) {
    const auto [x, y] = record.GetPos();
    record.SetPos({std::min(std::max(x, area.left), area.right),
                   std::min(std::max(y, area.top), area.bottom)});
}

}  // namespace

EdgeStruct ToolConversionFacet::ConvertEdgePoint(EdgeStruct pixel) {
    return ToMachine(Engine(), ThroughLens(Engine(), PositionOfImage(Engine())), pixel);
}

void ToolConversionFacet::ConvertEdgePoints(CTool& record) {
    CEngine& engine = Engine();
    // Read once for the whole record, so that a moving stage cannot spread its points over several
    // origins.
    const EdgeStruct origin = ThroughLens(engine, PositionOfImage(engine));
    ChangePoints(record, [&](EdgeStruct pixel) { return ToMachine(engine, origin, pixel); });
}

// Without an active tool this is the machine position of the image's centre.
EdgeStruct ToolConversionFacet::GetToolMachinePos() {
    const CTool* tool = Engine().GetTool();
    const EdgeStruct origin = ThroughLens(Engine(), LivePosition(Engine()));
    return tool ? ToMachine(Engine(), origin, tool->GetCenter()) : origin;
}

EdgeStruct ToolConversionFacet::GetToolFoundPos() {
    const CTool* tool = Engine().GetTool();
    if (!tool || !tool->m_seenFrom)
        return GetToolMachinePos();
    // The stored centre serves as the origin as it stands; passing it through ThroughLens would
    // add a lens offset on top.
    return ToMachine(Engine(), tool->m_seenFrom->imageCentre, tool->GetCenter());
}

// A run captures the position just before each search; outside one, the captured position is
// only as fresh as the last read-out.
EdgeStruct ToolConversionFacet::GetImageCenterPos() {
    CEngine& engine = Engine();
    const bool captured = engine.GetMode() == WorkMode::Run && engine.IfReadCurrentPos();
    return ThroughLens(engine, captured ? EdgeStruct{engine.GetCurrentFlyPos(kAxisX),
                                                     engine.GetCurrentFlyPos(kAxisY)}
                                        : LivePosition(engine));
}

EdgeStruct ToolConversionFacet::MapEdgePos(EdgeStruct pixel) {
    const CEngine& engine = Engine();
    CVision* live = engine.Vision(CameraSlot::Live);
    // A camera that maps points itself comes first and ends the matter, so a point is not
    // corrected by the map as well.
    if (live && live->GetAdjustment(CameraAdjustment::MapsPointsItself) == 1)
        return MapByCamera(*live, pixel);
    if (engine.GetControl().mapPixel && engine.IfVideoMapEnabled())
        engine.DoVideoMap(pixel.x, pixel.y);
    return pixel;
}

void ToolConversionFacet::MapEdgePos(CTool& record) {
    record.SetCenter(MapEdgePos(record.GetCenter()));
}

// As MapEdgePos for each point, with the camera and the map asked once for all of them.
void ToolConversionFacet::MapEdgePoints(CTool& record) {
    const CEngine& engine = Engine();
    CVision* live = engine.Vision(CameraSlot::Live);
    if (live && live->GetAdjustment(CameraAdjustment::MapsPointsItself) == 1) {
        ChangePoints(record, [live](EdgeStruct pixel) { return MapByCamera(*live, pixel); });
        return;
    }
    if (!engine.GetControl().mapPixel || !engine.IfVideoMapEnabled())
        return;
    ChangePoints(record, [&engine](EdgeStruct pixel) {
        engine.DoVideoMap(pixel.x, pixel.y);
        return pixel;
    });
}

void ToolConversionFacet::SetPartAngle(double angle) {
    Engine().GetControl().partAngle = angle;
}

double ToolConversionFacet::GetPartAngle() const {
    return Engine().GetControl().partAngle;
}

void ToolConversionFacet::TransformTool(std::span<const double> taughtAt, CTool& record,
                                        ToolTransform way) {
    CEngine& engine = Engine();
    const CONTROL_STRUCT& control = engine.GetControl();
    CImageToolFeature* tool = engine.GetToolFeature(record.m_wType);
    // With both settings off the record stays untouched, and is not even brought within the image
    // area.
    if (!tool || !(control.toolRotate || control.toolShift))
        return;

    const bool toImage = way == ToolTransform::ToImage;
    // The turn goes first, about the image's centre, and the stage's shortfall is added to the
    // turned position. A turn of 30 on the way to the image is undone by -30 on the way to the
    // part.
    if (control.toolRotate) {
        const double turn = RadiansToDirection(control.partAngle);
        TurnAbout(engine.GetImageCenter(), toImage ? turn : -turn, record);
    }
    // Both coordinates must be present, so an empty span leaves the stage out of it.
    if (control.toolShift && toImage && taughtAt.size() > kAxisY)
        FollowStage(engine, {taughtAt[kAxisX], taughtAt[kAxisY]}, *tool, record);
    // Last, because the turn as well as the move can carry the position past the border.
    KeepWithin(engine.GetInnerImageArea(), record);
}

}  // namespace kep
