// Moves to a place that the operator names: the active frame's origin, or a typed position.
#include <optional>

#include "app/frames/machine/stage_control.h"
#include "app/frames/main_frame.h"
#include "app/shell/main_app.h"
#include "app/stepdialogs/move_to_dialog.h"
#include "devbase/util/constants.h"
#include "engine/core/control.h"
#include "engine/devices/laser_settings.h"
#include "engine/engine.h"
#include "engine/geometry/point.h"
#include "platform/text/numbers.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

CDPoint Linear(const StagePosition& position) {
    return {position[kAxisX], position[kAxisY], position[kAxisZ]};
}

void SetLinear(StagePosition& position, const CDPoint& point) {
    position[kAxisX] = point.x;
    position[kAxisY] = point.y;
    position[kAxisZ] = point.z;
}

/// The typed X, Y and Z in inches and A in radians, or nothing when the operator cancelled.
struct TypedMove {
    StagePosition offset{};
    int frame = 0;
    bool fromCurrent = false;
};

std::optional<TypedMove> AskForMove(MoveToMode mode) {
    CEngine& engine = App().Engine();
    CMoveToDlg dialog{mode};
    dialog.SetEngine(engine);
    dialog.m_frame = engine.GetActiveFrameNumber();
    dialog.m_x = dialog.m_y = dialog.m_a = "0";
    if (!dialog.DoModal())
        return std::nullopt;
    const double unit = engine.GetControl().unitFactor;
    TypedMove move{.frame = dialog.m_frame, .fromCurrent = dialog.m_fromToolCenter};
    move.offset = {ToDouble(dialog.m_x) / unit, ToDouble(dialog.m_y) / unit,
                   ToDouble(dialog.m_z) / unit, ToDouble(dialog.m_a) / kDegreesPerRadian};
    return move;
}

/// The way from the camera's measuring point to the laser spot, `sign` times.
void MoveByLaserOffset(StageControl& stage, double sign) {
    if (!App().Engine().Laser())
        return SayNoLaserIsFitted();
    const LASER_STRUCT& laser = App().Engine().GetLaser();
    const double offset[] = {laser.offsetX, laser.offsetY, laser.offsetZ};
    StagePosition target{};
    for (const int axis : {kAxisX, kAxisY, kAxisZ})
        target[axis] = GetAxisFlyPos(axis) + sign * offset[axis];
    stage.MoveStageTo(target);
}

/// Frames other than the machine's own apply only to a program that has steps.
bool UsesFrame(int frame) {
    return frame > 0 && App().Engine().GetTotal() > 0;
}

}  // namespace

void SayNoLaserIsFitted() {
    ShowMessage("No laser is fitted.", Buttons::Ok, Severity::Information);
}

void StageControl::OnMoveToOrigin() {
    CEngine& engine = App().Engine();
    CDPoint origin{};
    engine.GetReverseFrame(origin, engine.GetActiveFrameNumber());
    StagePosition target{};
    SetLinear(target, origin);
    MoveStageToPlace(target);
}

void StageControl::OnMoveToLaser() {
    MoveByLaserOffset(*this, +1.0);
}

void StageControl::OnMoveToVideo() {
    MoveByLaserOffset(*this, -1.0);
}

void StageControl::OnMoveRelative() {
    const std::optional<TypedMove> move = AskForMove(MoveToMode::Relative);
    if (!move)
        return;
    CEngine& engine = App().Engine();
    StagePosition target{};
    for (int axis = 0; axis < kMaxAxes; ++axis)
        target[axis] = move->fromCurrent ? App().MainFrame().GetAxisPos(axis) : GetAxisFlyPos(axis);
    CDPoint point = Linear(target);
    if (UsesFrame(move->frame))
        engine.GetFrame(point, move->frame);
    point = point + Linear(move->offset);
    if (UsesFrame(move->frame))
        engine.GetReverseFrame(point, move->frame);
    SetLinear(target, point);
    target[kAxisR] += move->offset[kAxisR];
    MoveStageToPlace(target);
}

void StageControl::OnMoveAbsolute() {
    const std::optional<TypedMove> move = AskForMove(MoveToMode::Absolute);
    if (!move)
        return;
    StagePosition target = move->offset;
    CDPoint point = Linear(target);
    if (UsesFrame(move->frame))
        App().Engine().GetReverseFrame(point, move->frame);
    SetLinear(target, point);
    // Where a run on the move thread has sent the stage, rather than where it stands.
    if (move->fromCurrent) {
        for (int axis = 0; axis < kMaxAxes; ++axis)
            target[axis] += GetAxisFlyPos(axis) - App().MainFrame().GetAxisPos(axis);
    }
    MoveStageTo(target);
}

}  // namespace kep
