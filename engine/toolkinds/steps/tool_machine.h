// The small things that the tool steps do with the machine, in teaching and on every run path.
#pragma once

#include <optional>

#include "devbase/motion/axis_config.h"
#include "engine/geometry/point.h"
#include "platform/threads/clock.h"

namespace kep {

class CEngine;
class CItem;

constexpr StagePosition ToStagePosition(const CDPoint& p) {
    return {p.x, p.y, p.z, p.w};
}

/// Reads the four axes one by one: `ByAxis([&](int axis) { return engine.GetPos(axis); })`.
CDPoint ByAxis(auto read) {
    return {read(kAxisX), read(kAxisY), read(kAxisZ), read(kAxisR)};
}

/// What the active tool found, in machine coordinates.
CDPoint FoundPoint(CEngine& engine);

/// The stage position, read until it is steady and kept for converting edge points.
CDPoint CaptureSteadyPosition(CEngine& engine);

/// Notes where the stage stands now, and has edge points converted at that position.
void CapturePosition(CEngine& engine);

/// Stores the active tool as the step's, unturned like every stored tool. False when it is of
/// another type, or the step has no record.
bool StoreActiveTool(CEngine& engine, const CItem& item);

/// Whether the active tool is the focus tool on a machine that focuses by itself.
bool FocusesByHardware(CEngine& engine);
/// Has the machine focus, and makes the height that it reaches the focus position.
void FocusByHardware(CEngine& engine);

/// Reads the laser into the z of the step's point, and returns the reading in inches. A sensor
/// that sees no surface gives nothing, and the point stays as it was.
std::optional<double> ApplyLaserHeight(CEngine& engine, CItem& item);

/// Moves all axes and waits, with the move thread held off. `yield` is the time that it gets to
/// finish its cycle.
void MoveBesideThread(CEngine& engine, const CDPoint& target, Milliseconds yield = 100ms);

void ReleaseJoystick(CEngine& engine);
/// Stops the run, so that the operator can align the step's tool.
void PauseForOperator(CEngine& engine, const CItem& item);
void EndOperatorPause(CEngine& engine);
/// Stops the run, so that the operator can put things right and retry.
void PauseForToolFailure(CEngine& engine);

}  // namespace kep
