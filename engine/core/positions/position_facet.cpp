/*
 * Reads the stage and works out where the things seen by the camera lie on the machine. A live
 * reading is stored as the command position, and offline or after a failed read the answer comes
 * from that store. Tool and edge positions add an offset to the stage position: the lens offset
 * plus the tool's distance from the image centre, converted from pixels. The position belonging to
 * the current image is held apart from the command position, so ReadCurrentFlyPos or
 * SetCurrentFlyPos must have filled it before an edge position can use it.
 */
#include "engine/core/positions/position_facet.h"

#include "devbase/util/constants.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/core/lists/indexing.h"
#include "engine/core/positions/extent.h"
#include "engine/core/records/item_array.h"
#include "engine/devices/video_map.h"
#include "engine/devices/zoom_source.h"
#include "engine/engine.h"
#include "engine/geometry/point.h"
#include "engine/toolkinds/steps/tool_step.h"
#include "engine/tools/finders/tool.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>

namespace kep {
namespace {

// Two readings of a stage at rest differ by no more than this, in inches.
constexpr double kReadingsAgree = 0.001;

// Takes two to four readings and returns the earlier one of the first pair that agrees. Readings
// of 1.0000, 1.0200 and 1.0205 give 1.0200, because the last two differ by 0.0005. If no two of
// the three agree, the stage is still moving and a fourth reading is returned as it comes.
double ReadUntilStable(CEngine& engine, int axis) {
    const auto agree = [](double a, double b) { return std::abs(a - b) <= kReadingsAgree; };
    const double first = engine.GetFlyPos(axis);
    const double second = engine.GetFlyPos(axis);
    if (agree(first, second))
        return first;
    const double third = engine.GetFlyPos(axis);
    if (agree(first, third))
        return first;
    return agree(second, third) ? second : engine.GetFlyPos(axis);
}

// The number of the second Z axis is itself a controller setting, so it is looked up at each read.
std::optional<double> ReadSecondZ(CMotion& motion) {
    return motion.FlyPos(motion.GetSetting(MotionSetting::SecondZAxis));
}

// Nothing when the stage cannot be read.
std::optional<StagePosition> ReadAllAxes(CEngine& engine) {
    // The move thread has its own way of reading, one axis at a time, and that path always yields
    // a value. The controller's reading may be empty, which callers must handle.
    if (!engine.IfInMoveThread())
        return engine.Motion()->FlyPos();
    StagePosition sampled;
    for (int axis = 0; axis < kMaxAxes; ++axis)
        sampled[axis] = engine.FlyMoveThreadPos(axis);
    return sampled;
}

// Offline counts as a source because the command position stands in. Callers test this first: once
// it holds, and the engine is neither offline nor in the move thread, Motion() is not null and may
// be dereferenced.
bool HasStageSource(const CEngine& engine) {
    return engine.IfOffline() || engine.IfInMoveThread() || engine.Motion();
}

// While this holds, the current position belongs to a picture already taken and must not be
// overwritten by a new reading.
bool HoldsSnapshot(const CEngine& engine) {
    return engine.Vision() && engine.Vision()->IsSingleSnap();
}

enum class ToolPoint { Position, FoundEdge };

// From the stage position to a point of the active tool; without a tool, to the image centre.
StagePosition OffsetOf(CEngine& engine, ToolPoint which) {
    // The lens offset applies even without a tool or camera; the image part then stays 0. The
    // fourth axis has no offset.
    const MachineOffset lens = engine.GetLensOffset();
    MachineOffset image;
    const CVision* camera = engine.Vision();
    if (const CTool* tool = engine.GetTool(); tool && camera) {
        const EdgeStruct pixel =
            which == ToolPoint::FoundEdge ? tool->GetCenter() : ToEdge(tool->GetPos());
        image = engine.ImageShiftToMachine(pixel.x - camera->GetCenterX(),
                                           pixel.y - camera->GetCenterY());
    }
    return {image.x + lens.x, image.y + lens.y, lens.z, 0};
}

}  // namespace

// The command positions are atomic because other threads read and write them. Each axis is
// consistent by itself, but four loads in a row may mix two stage positions. The remaining members
// have no such protection.
struct PositionFacet::State {
    std::array<std::atomic<double>, kMaxAxes> command{};
    StagePosition current{};
    StagePosition laser{};
    Extent extent;
    CDPoint movePoint;
    CDPoint targetPoint;
    bool waitManualMove = false;
    bool twainZ = false;
};

PositionFacet::PositionFacet() = default;

double PositionFacet::GetFlyPos(int axis) {
    CEngine& engine = Engine();
    if (!engine.IfStageModel() || axis < 0 || axis >= engine.GetAxes() || !HasStageSource(engine))
        return 0;
    if (engine.IfOffline())
        return GetCommandFlyPos(axis);

    std::optional<double> reading;
    // The move thread comes before the second Z axis, so inside that thread Z is whatever
    // FlyMoveThreadPos reports.
    if (engine.IfInMoveThread())
        reading = engine.FlyMoveThreadPos(axis);
    else if (axis == kAxisZ && IfTwainZ())
        reading = ReadSecondZ(*engine.Motion());
    else
        reading = engine.Motion()->FlyPos(axis);

    // A failed read leaves the stored command position as it was, so repeated failures keep giving
    // the last known value.
    if (!reading)
        return GetCommandFlyPos(axis);
    SetCommandPos(axis, *reading);
    return *reading;
}

bool PositionFacet::GetFlyPos(std::span<double> position) {
    CEngine& engine = Engine();
    // Limited by both the machine and the caller's buffer. Elements beyond the machine's axes are
    // not touched, so a caller that needs them at 0 has to clear them first.
    const int axes = std::clamp(engine.GetAxes(), 0, CountOf(position));
    std::ranges::fill(position.first(axes), 0.0);
    if (!engine.IfStageModel())
        return true;
    if (!HasStageSource(engine))
        return false;

    const auto reading = engine.IfOffline() ? std::nullopt : ReadAllAxes(engine);
    for (int axis = 0; axis < axes; ++axis) {
        if (reading)
            SetCommandPos(axis, (*reading)[axis]);
        // After a failed or skipped reading this is the last known position, not the 0 filled in
        // above.
        position[axis] = GetCommandFlyPos(axis);
    }
    return true;
}

void PositionFacet::GetFlyPos(CDPoint& position) {
    CEngine& engine = Engine();
    position = {};
    if (!engine.IfStageModel() || !HasStageSource(engine))
        return;

    if (auto reading = engine.IfOffline() ? std::nullopt : ReadAllAxes(engine)) {
        // Z is replaced before the copy below, so that the command position also holds the second
        // axis's value. If that axis cannot be read, the last command Z is used rather than the
        // reading of the first Z axis.
        if (!engine.IfInMoveThread() && IfTwainZ())
            (*reading)[kAxisZ] = ReadSecondZ(*engine.Motion()).value_or(GetCommandFlyPos(kAxisZ));
        std::ranges::copy(*reading, m_state->command.begin());
    }
    const auto& command = m_state->command;
    position = {command[kAxisX], command[kAxisY], command[kAxisZ], command[kAxisR]};
}

void PositionFacet::ReadFlyPos(std::span<double> position) {
    CEngine& engine = Engine();
    std::ranges::fill(position, 0.0);
    if (!engine.IfStageModel() || !HasStageSource(engine))
        return;
    // Also capped at kMaxAxes, since the reading is indexed by axis. Elements past the cap keep
    // the 0 from the fill.
    const int axes = std::clamp(std::min(engine.GetAxes(), CountOf(position)), 0, kMaxAxes);
    const auto reading = engine.IfOffline() ? std::nullopt : ReadAllAxes(engine);
    if (!reading && !engine.IfOffline()) {
        // A controller that cannot report all its axes together may still report each.
        for (int axis = 0; axis < axes; ++axis)
            position[axis] = GetFlyPos(axis);
        return;
    }
    // The second Z is a separate query on top of the common reading, made under the same
    // conditions as in GetFlyPos(axis).
    const bool readsSecondZ = reading && !engine.IfInMoveThread() && IfTwainZ();
    for (int axis = 0; axis < axes; ++axis) {
        std::optional<double> value;
        if (readsSecondZ && axis == kAxisZ)
            value = ReadSecondZ(*engine.Motion());
        else if (reading)
            value = (*reading)[axis];
        if (value)
            SetCommandPos(axis, *value);
        // A second Z that cannot be read falls back to the command position, although the common
        // reading did contain a Z.
        position[axis] = value ? *value : GetCommandFlyPos(axis);
    }
}

double PositionFacet::GetCommandFlyPos(int axis) const {
    const auto* position = ElementAt(m_state->command, axis);
    return position ? position->load() : 0;
}

void PositionFacet::SetCommandPos(int axis, double position) {
    if (auto* stored = ElementAt(m_state->command, axis))
        *stored = position;
}

// With a held snapshot the stored position is left alone, as the stage may have moved since the
// picture was taken.
bool PositionFacet::ReadCurrentFlyPos(bool stable) {
    if (HoldsSnapshot(Engine()))
        return true;
    if (!stable) {
        ReadFlyPos(m_state->current);
        return true;
    }
    // Axes are settled one after another, each with up to four reads. An axis the machine does not
    // have reads 0 twice and is done at once.
    for (int axis = 0; axis < kMaxAxes; ++axis)
        m_state->current[axis] = ReadUntilStable(Engine(), axis);
    return true;
}

double PositionFacet::GetCurrentFlyPos(int axis) const {
    return ValueAt(m_state->current, axis);
}

void PositionFacet::SetCurrentFlyPos(int axis, double position) {
    if (double* stored = ElementAt(m_state->current, axis))
        *stored = position;
}

double PositionFacet::GetLaserPos(int axis) const {
    return ValueAt(m_state->laser, axis);
}

void PositionFacet::SetLaserPos(int axis, double position) {
    if (double* stored = ElementAt(m_state->laser, axis))
        *stored = position;
}

double PositionFacet::GetPos(int axis) {
    return GetFlyPos(axis) + ValueAt(OffsetOf(Engine(), ToolPoint::Position), axis);
}

bool PositionFacet::GetPos(std::span<double> position) {
    // GetFlyPos leaves elements beyond the machine's axes untouched, and the loop below adds to
    // every element, so all must start from 0.
    std::ranges::fill(position, 0.0);
    GetFlyPos(position);
    const StagePosition offset = OffsetOf(Engine(), ToolPoint::Position);
    for (int axis = 0; axis < CountOf(position); ++axis)
        position[axis] += ValueAt(offset, axis);
    return true;
}

// Does not query the stage, so it suits callers that must not trigger a read or change the command
// position.
double PositionFacet::GetCommandPos(int axis) {
    return GetCommandFlyPos(axis) + ValueAt(OffsetOf(Engine(), ToolPoint::Position), axis);
}

// X and Y are taken live in every case; Z and the fourth axis come from the current image's
// position when a snapshot is held or the engine is set to use that position.
bool PositionFacet::IsCaptured(int axis) {
    return axis >= kAxisZ && (HoldsSnapshot(Engine()) || Engine().IfReadCurrentPos());
}

double PositionFacet::EdgeStagePos(int axis) {
    return IsCaptured(axis) ? GetCurrentFlyPos(axis) : GetFlyPos(axis);
}

double PositionFacet::GetEdgePos(int axis) {
    const double stage = EdgeStagePos(axis);
    return stage + ValueAt(OffsetOf(Engine(), ToolPoint::FoundEdge), axis);
}

void PositionFacet::GetEdgePos(CDPoint& position) {
    const StagePosition offset = OffsetOf(Engine(), ToolPoint::FoundEdge);
    // Z and the fourth axis are captured together or not at all.
    StagePosition live{};
    // With Z captured, the span covers X and Y alone, so the command positions of Z and the fourth
    // axis stay unchanged and no second Z is queried.
    ReadFlyPos(std::span{live}.first(IsCaptured(kAxisZ) ? kAxisZ : kMaxAxes));
    const auto along = [&](int axis) {
        return (IsCaptured(axis) ? GetCurrentFlyPos(axis) : live[axis]) + offset[axis];
    };
    position = {along(kAxisX), along(kAxisY), along(kAxisZ), along(kAxisR)};
}

MachineOffset PositionFacet::ImageShiftToMachine(double dx, double dy) {
    const CONTROL_STRUCT& control = Engine().GetControl();
    const double right = dx * control.pixelX * control.signX;
    // Image y runs down and machine Y up, hence the minus sign. With pixels of 0.001, signs of 1
    // and no camera angle, a shift of (10, -20) becomes right 0.01 and up 0.02.
    const double up = dy * control.pixelY * -control.signY;
    const double angle = Engine().GetVideoMapping().GetAngle();
    // The angle is in radians, and a positive one turns the shift clockwise. A quarter turn makes
    // right 0.01, up 0.02 into x 0.02, y -0.01.
    return {.x = right * std::cos(angle) + up * std::sin(angle),
            .y = -right * std::sin(angle) + up * std::cos(angle)};
}

MachineOffset PositionFacet::GetLensOffset() {
    const CEngine& engine = Engine();
    if (!engine.GetControl().zoomOffset)
        return {};
    // A motion controller that runs the zoom takes precedence over the zoom device. It supplies no
    // Z offset, and a negative lens number means no offset at all.
    if (const CMotion* controller = ZoomController(engine)) {
        const int lens = controller->GetZoomCurLens();
        if (lens < 0)
            return {};
        return {.x = controller->GetParameter(LensParameter(MotionParameter::LensOffsetX, lens)),
                .y = controller->GetParameter(LensParameter(MotionParameter::LensOffsetY, lens))};
    }
    const CZoom* zoom = engine.Zoom();
    if (!zoom)
        return {};
    // A motorised zoom knows its own lens; otherwise the engine's current lens is used.
    const int lens = MotorisedZoom(engine) ? zoom->GetCurLensIndex() : engine.GetCurLens();
    return {zoom->GetOffset(lens, kAxisX), zoom->GetOffset(lens, kAxisY),
            zoom->GetOffset(lens, kAxisZ)};
}

void PositionFacet::ResetPosMinMax() {
    m_state->extent = {};
}

void PositionFacet::FindPosMinMax(const CItem& item) {
    m_state->extent.Include(item.m_Draw);
}

void PositionFacet::FindPosMinMaxAll() {
    // The box can grow but not shrink, so after figures are removed or moved it has to be rebuilt
    // from the origin.
    ResetPosMinMax();
    for (const CItem* item : Engine().GetProgramItems().GetItems())
        FindPosMinMax(*item);
}

double PositionFacet::GetPosMin(int axis) const {
    return ValueAt(m_state->extent.min, axis);
}

double PositionFacet::GetPosMax(int axis) const {
    return ValueAt(m_state->extent.max, axis);
}

void PositionFacet::EnableWaitManualMove(bool on) {
    m_state->waitManualMove = on;
}

bool PositionFacet::IfWaitManualMove() const {
    return m_state->waitManualMove;
}

void PositionFacet::EnableTwainZ(bool on) {
    m_state->twainZ = on;
}

bool PositionFacet::IfTwainZ() const {
    return m_state->twainZ;
}

bool PositionFacet::IfMoveStageRequired(std::span<const double> target) {
    const CMotion* motion = Engine().Motion();
    // A stage moved by hand, or no stage at all, never asks for a motorised move.
    if (!Engine().IfStageModel() || !motion || motion->GetSetting(MotionSetting::ManualStage) > 0)
        return false;
    for (int axis = 0; axis < std::min(CountOf(target), kMaxAxes); ++axis) {
        // The comparison is strict: with a dead band of 0.002 and a target of 1.000, a stage at
        // 1.0015 may stay and one at 1.003 must move. Each check reads the stage afresh and so
        // updates the command position.
        if (std::abs(target[axis] - GetFlyPos(axis)) > motion->GetAxisConfig(axis).deadBand)
            return true;
    }
    return false;
}

double PositionFacet::GetRatio() {
    const CONTROL_STRUCT& control = Engine().GetControl();
    // A pixel width near 0, as before calibration, would make the division meaningless, so the
    // ratio falls back to 1.
    const bool toScale = control.showRatio && std::abs(control.pixelX) > kNearZero;
    return toScale ? control.pixelY / control.pixelX : 1.0;
}

const CDPoint& PositionFacet::GetMovePoint() const {
    return m_state->movePoint;
}

void PositionFacet::SetMovePoint(const CDPoint& point) {
    m_state->movePoint = point;
}

const CDPoint& PositionFacet::GetTargetPoint() const {
    return m_state->targetPoint;
}

void PositionFacet::SetTargetPoint(const CDPoint& point) {
    const CEngine& engine = Engine();
    // Stored before the checks, so that each early return leaves the point exactly as given.
    m_state->targetPoint = point;

    // An arc's centre may lie far outside the picture, so an operator is led to the arc itself.
    const CTool* tool = engine.GetTool();
    const CItem* item = engine.GetItem(engine.GetActiveLine());
    if (engine.GetMoveType() != MoveType::Manual || engine.GetToolID() != ToolType::Arc || !tool ||
        !item)
        return;
    // The direction is the mean of the tool's two angles: 30 and 90 give 60. The radius comes from
    // the program step at the active line, so that line must already be the step being run.
    const double middle = DirectionToRadians((tool->m_dStartAngle + tool->m_dEndAngle) / 2);
    const double radius = ToolStep{*item}.Diameter() / 2;
    m_state->targetPoint.Offset(radius * std::cos(middle), radius * std::sin(middle), 0);
}

}  // namespace kep
