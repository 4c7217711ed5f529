// The axes of the simulated stage. A scale reading is where the axis stands on its own scale; zero,
// sign, calibration and error map turn that into the reported position.

#include "sim/sim_stage.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <utility>

#include "devbase/util/numeric.h"
#include "platform/threads/clock.h"

namespace kep {
namespace {

// Seconds as a double on the clock behind Now(), so an axis moves exactly as fast as that clock
// runs.
double Seconds() {
    return std::chrono::duration<double>(Now().time_since_epoch()).count();
}

}  // namespace

SimStage::SimStage(SimStageSpec spec) : m_spec{std::move(spec)} {
    // Every slot gets a range and defaults, even one that HasDrive denies, so code that indexes
    // m_drives or the configuration by axis finds sane values. The travel is centred on 0: 24
    // gives -12 to 12.
    for (int axis = 0; axis < kMaxAxes; ++axis) {
        const double travel = m_spec.travel[axis];
        m_drives[axis] = {.axis = {-travel / 2.0, travel / 2.0}, .homed = m_spec.homed};
        AXIS_CONFIG& config = GetAxisConfig(axis);
        config.size = travel;
        config.speed = m_spec.speed;
        config.deadBand = 0.00004;
    }
    FitHardware();
    m_bottomLevel = kWorkingBackLight;
}

// The second Z axis may lie beyond the counted axes: with axes = 2 and secondZAxis = 3, drives 0,
// 1 and 3 exist and 2 does not.
bool SimStage::HasDrive(int axis) const {
    return (axis >= 0 && axis < std::min(m_spec.axes, kMaxAxes)) ||
           (m_spec.secondZAxis && axis == *m_spec.secondZAxis && axis < kMaxAxes);
}

// Any negative number names all drives, listed in ascending order. A number without a drive yields
// an empty list, which callers must expect.
SimStage::AxisList SimStage::Axes(int axis) const {
    AxisList axes;
    for (int each = 0; each < kMaxAxes; ++each) {
        if (HasDrive(each) && (axis < 0 || axis == each))
            axes.Add(each);
    }
    return axes;
}

StagePosition SimStage::Readings() const {
    return ReadingsAt(Seconds());
}

// One instant serves all axes, so the coordinates belong together even while several axes move.
StagePosition SimStage::ReadingsAt(double now) const {
    StagePosition readings;
    std::ranges::transform(m_drives, readings.begin(),
                           [now](const Drive& drive) { return drive.axis.Position(now); });
    return readings;
}

// Zero comes off before the gain, and the map is applied last. With zero 1.0, sign -1 and
// calibration 1.001, a reading of 3.0 becomes -2.002 before the map.
StagePosition SimStage::ToReported(const StagePosition& readings) const {
    StagePosition position;
    for (int axis = 0; axis < kMaxAxes; ++axis)
        position[axis] = (readings[axis] - m_drives[axis].zero) * Gain(axis);
    MapToActual(std::span{position}.first<3>());  // off the map, a coordinate goes uncorrected
    return position;
}

// MapToNominal is a first-order inverse only. Iterating makes a move end where FlyPos reads its
// target: each round shrinks the miss by the slope of the map, a few parts in a thousand.
StagePosition SimStage::ToReadings(const StagePosition& reported) const {
    // The first round starts from readings of 0 and settles zero and gain exactly; the later
    // rounds only work off what the map adds. The division needs a gain other than 0.
    constexpr int kRounds = 6;
    StagePosition readings{};
    for (int round = 0; round < kRounds; ++round) {
        const StagePosition reached = ToReported(readings);
        for (int axis = 0; axis < kMaxAxes; ++axis)
            readings[axis] += (reported[axis] - reached[axis]) / Gain(axis);
    }
    return readings;
}

double SimStage::Gain(int axis) const {
    return GetAxisConfig(axis).sign * GetAxisConfig(axis).calibration;
}

// Starts from the raw readings, so zeroing a scale does not move the stage here. scaleError runs
// with the mutex held and must not call a stage method that locks it.
StagePosition SimStage::TruePosition() const {
    const std::scoped_lock lock{m_mutex};
    return m_spec.scaleError ? m_spec.scaleError(Readings()) : Readings();
}

double SimStage::SecondsAtRest() const {
    const std::scoped_lock lock{m_mutex};
    // The axis that came to rest last decides: at rest since 10, 12 and 11 seconds, at 15 the
    // answer is 3. Minus infinity is merely the neutral start of the maximum.
    double since = -std::numeric_limits<double>::infinity();
    for (const int axis : {kAxisX, kAxisY, kAxisZ})
        since = std::max(since, m_drives[axis].axis.RestingSince());
    return std::max(Seconds() - since, 0.0);
}

void SimStage::JumpTo(const StagePosition& position) {
    const std::scoped_lock lock{m_mutex};
    const StagePosition readings = ToReadings(position);
    for (const int axis : Axes(kAllAxes))
        m_drives[axis].axis.PlaceAt(readings[axis]);
}

std::optional<StagePosition> SimStage::FlyPos() {
    const std::scoped_lock lock{m_mutex};
    return ToReported(Readings());
}

std::optional<double> SimStage::FlyPos(int axis) {
    if (axis < 0 || axis >= kMaxAxes)
        return std::nullopt;
    // The map works on the first three coordinates together, so a single axis is taken from the
    // full position. FlyPos() takes the mutex itself, so it must not be held here.
    return (*FlyPos())[axis];
}

std::optional<std::int32_t> SimStage::ReadPos(int axis) {
    if (axis < 0 || axis >= kMaxAxes)
        return std::nullopt;
    const std::scoped_lock lock{m_mutex};
    // Raw counts from the zero point, without sign, calibration or map. With zero 1.0, reading 1.5
    // and 10000 counts per inch this gives 5000.
    return round_to_int((Readings()[axis] - m_drives[axis].zero) *
                        GetAxisConfig(axis).countsPerInch);
}

void SimStage::ZeroScale(int axis) {
    ForDrives(axis, [](Drive& drive, int) { drive.zero = drive.axis.Position(Seconds()); });
}

void SimStage::Start(int axis, double reading, double speed, double accel) {
    // The emergency stop takes the power from the motors.
    m_drives[axis].axis.MoveTo(reading, m_emergencyStop ? 0.0 : speed, accel, Seconds());
}

// Both absolute and relative moves end up here. Values that would fall beyond kMaxAxes are
// dropped.
void SimStage::StartMove(int first, std::span<const double> values, bool relative) {
    const int end = std::min(first + static_cast<int>(values.size()), kMaxAxes);
    if (first < 0 || m_spec.movedByHand)
        return;
    const std::scoped_lock lock{m_mutex};
    // Axes that the move does not name keep their present position as target, since ToReadings
    // needs a complete position to invert the map. A relative move counts from where the axis is
    // now, even in mid-move: 2.0 plus 0.5 gives 2.5.
    StagePosition target = ToReported(Readings());
    for (int axis = first; axis < end; ++axis)
        target[axis] = values[axis - first] + (relative ? target[axis] : 0.0);

    const StagePosition readings = ToReadings(target);
    for (int axis = first; axis < end; ++axis) {
        if (!HasDrive(axis))
            continue;
        const AXIS_CONFIG& config = GetAxisConfig(axis);
        const Drive& drive = m_drives[axis];
        Start(axis, readings[axis], drive.speed.value_or(config.speed),
              drive.accel.value_or(config.accel));
    }
}

void SimStage::SetAbsPos(int axis, double target, MoveHint /*hint*/) {
    StartMove(axis, {&target, 1}, false);
}

void SimStage::SetAbsPos(std::span<const double> target, MoveHint /*hint*/) {
    StartMove(kAxisX, target, false);
}

void SimStage::SetPos(int axis, double distance, MoveHint /*hint*/) {
    StartMove(axis, {&distance, 1}, true);
}

void SimStage::SetPos(std::span<const double> distance, MoveHint /*hint*/) {
    StartMove(kAxisX, distance, true);
}

void SimStage::MoveConstant(int axis, int direction, JogSpeed speed) {
    // Must come before the jog: infinity times 0 would be NaN, not a target.
    if (direction == 0)
        return Stop(axis);
    if (m_spec.movedByHand)
        return;
    const std::scoped_lock lock{m_mutex};
    for (const int each : Axes(axis)) {
        const AXIS_CONFIG& config = GetAxisConfig(each);
        // The direction is meant in reported terms, so the sign carries it over to the scale:
        // direction 1 on an axis with sign -1 runs towards minus infinity.
        const double endless = std::numeric_limits<double>::infinity() * direction * config.sign;
        if (speed == JogSpeed::High)
            Start(each, endless, config.highSpeed, config.highAccel);
        else
            Start(each, endless, config.lowSpeed, config.lowAccel);
    }
}

void SimStage::Stop(int axis) {
    ForDrives(axis, [](Drive& drive, int) { drive.axis.Stop(Seconds()); });
}

void SimStage::PressEmergencyStop(bool pressed) {
    // The flag goes up before the axes are stopped, so that a move begun right after the stop
    // already gets speed 0.
    m_emergencyStop = pressed;
    if (pressed)
        Stop();
}

// False for an empty list. It takes the mutex itself, so callers must not hold it.
bool SimStage::Any(const AxisList& axes, bool (SimAxis::*is)(double) const) const {
    const std::scoped_lock lock{m_mutex};
    return std::ranges::any_of(axes,
                               [&](int axis) { return (m_drives[axis].axis.*is)(Seconds()); });
}

// The mutex is taken anew for each look, which lets other threads stop the axes meanwhile.
// Standing still is not enough: an axis that stopped short of its target makes this false. An
// empty list counts as arrived.
bool SimStage::WaitForArrival(const AxisList& axes) {
    return WaitUntil([&] { return !Any(axes, &SimAxis::IsMoving); }, kForever) &&
           !Any(axes, &SimAxis::HasStoppedShort);
}

bool SimStage::WaitAbsPos(int axis, double target) {
    SetAbsPos(axis, target);
    // HasDrive has to come first: it keeps a bad axis number from being used as an index into the
    // drives, and no move was started for it.
    return HasDrive(axis) && !m_spec.movedByHand && WaitForArrival(AxisList{axis});
}

bool SimStage::WaitAbsPos(std::span<const double> target) {
    SetAbsPos(target);
    if (m_spec.movedByHand)
        return false;
    AxisList axes = Axes(kAllAxes);
    axes.Truncate(target.size());
    return WaitForArrival(axes);
}

bool SimStage::WaitMoveDone(int axis) {
    // An axis that was stopped earlier, at the end of a jog say, has no part in this move.
    AxisList axes = Axes(axis);
    // IfMoveDone locks for each axis, so this runs without the mutex. If nothing moves, the list
    // ends up empty and the result depends on the emergency stop alone.
    axes.EraseIf([this](int each) { return IfMoveDone(each); });
    return WaitForArrival(axes) && !m_emergencyStop;
}

// An axis the stage lacks counts as done.
bool SimStage::IfMoveDone(int axis) {
    return !Any(Axes(axis), &SimAxis::IsMoving);
}

bool SimStage::IfLimitHit(int axis) {
    return Any(Axes(axis), &SimAxis::IsOnLimit);
}

bool SimStage::Homing(int axis) {
    if (m_spec.homingFails)
        return false;
    // The homed mark is cleared first, so a homing that is cut short leaves the axis unhomed. The
    // target is scale reading 0, not reported 0, and the configured speed is used even if SetSpeed
    // gave another.
    ForDrives(axis, [this](Drive& drive, int each) {
        drive.homed = false;
        Start(each, 0.0, GetAxisConfig(each).speed, GetAxisConfig(each).accel);
    });
    if (!WaitForArrival(Axes(axis)))
        return false;
    // Only after arrival is the zero put back to the scale's own, which undoes an earlier
    // ZeroScale. The wait lies between two separate locks, since it needs the mutex itself.
    ForDrives(axis, [](Drive& drive, int) {
        drive.zero = 0.0;
        drive.homed = true;
    });
    return true;
}

bool SimStage::HasHomed(int axis) {
    const std::scoped_lock lock{m_mutex};
    return std::ranges::all_of(Axes(axis), [this](int each) { return m_drives[each].homed; });
}

// The action runs with the mutex held: it may use Start or the drive, but not a public method that
// locks again.
void SimStage::ForDrives(int axis, const std::function<void(Drive&, int axis)>& action) {
    const std::scoped_lock lock{m_mutex};
    for (const int each : Axes(axis))
        action(m_drives[each], each);
}

void SimStage::SetSpeed(int axis, double speed) {
    // Kept beside the configuration and read when a move starts, so a move under way keeps its
    // speed. Jogs do not use it.
    ForDrives(axis, [speed](Drive& drive, int) { drive.speed = std::abs(speed); });
}

void SimStage::SetAccel(int axis, double accel) {
    ForDrives(axis, [accel](Drive& drive, int) { drive.accel = std::abs(accel); });
}

double SimStage::MoveSpeed(int axis) const {
    const std::scoped_lock lock{m_mutex};
    if (axis < 0 || axis >= kMaxAxes)
        return 0.0;
    return m_drives[axis].speed.value_or(GetAxisConfig(axis).speed);
}

void SimStage::RestoreSpeed(int axis) {
    ForDrives(axis, [](Drive& drive, int) { drive.speed.reset(); });
}

void SimStage::RestoreAccel(int axis) {
    ForDrives(axis, [](Drive& drive, int) { drive.accel.reset(); });
}

void SimStage::RestoreSpeedAccel(int axis) {
    RestoreSpeed(axis);
    RestoreAccel(axis);
}

}  // namespace kep
