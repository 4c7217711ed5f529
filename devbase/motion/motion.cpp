/*
 * Records commanded targets in place of driving a stage, and converts between counts, inches and
 * motor steps from each axis's record. Absolute moves overwrite a target and relative ones add to
 * it; the waiting forms start a move and then ask WaitMoveDone. Both calls are virtual, so a
 * derived controller's overrides take part.
 */
#include "devbase/motion/motion.h"

#include <algorithm>
#include <cmath>

#include "platform/text/numbers.h"

namespace kep {

bool CMotion::Initialization(bool enable) {
    m_enabled = enable;
    m_lights.quadrantTotal = kRingQuadrants;
    return true;
}

std::span<AXIS_CONFIG> CMotion::ConfiguredAxes() {
    // Needs an axis count from 0 to kMaxAxes, since `first` must not exceed the array.
    return std::span{m_config.axes}.first(m_config.axisCount);
}

void CMotion::Update(int /*axis*/) {
    for (AXIS_CONFIG& axis : m_config.axes) {
        // A scale of 0 would divide by zero, so such an axis keeps its former value. At 0.5
        // micrometres per count, an inch is 50,800 counts.
        if (axis.scale != 0.0)
            axis.countsPerInch = kMicronsPerInch / axis.scale;
    }
}

void CMotion::ZeroScale(int axis) {
    if (axis < 0)
        std::fill_n(m_commanded.begin(), m_config.axisCount, 0.0);
    else
        m_commanded[axis] = 0.0;
}

void CMotion::SetAbsPos(int axis, double target, MoveHint /*hint*/) {
    m_commanded[axis] = target;
}

void CMotion::SetAbsPos(std::span<const double> target, MoveHint /*hint*/) {
    // The shorter of the span and the configured axes sets the limit; the remaining targets stay
    // as they were.
    for (int axis = 0; axis < m_config.axisCount && axis < std::ssize(target); ++axis)
        m_commanded[axis] = target[axis];
}

void CMotion::SetPos(int axis, double distance, MoveHint /*hint*/) {
    m_commanded[axis] += distance;
}

void CMotion::SetPos(std::span<const double> distance, MoveHint /*hint*/) {
    for (int axis = 0; axis < m_config.axisCount && axis < std::ssize(distance); ++axis)
        m_commanded[axis] += distance[axis];
}

bool CMotion::WaitAbsPos(int axis, double target) {
    SetAbsPos(axis, target);
    return WaitMoveDone(axis);
}

bool CMotion::WaitAbsPos(std::span<const double> target) {
    SetAbsPos(target);
    return WaitMoveDone();
}

bool CMotion::Homing(int /*axis*/) {
    ZeroScale();
    return true;
}

double CMotion::ConvertToPos(int axis, std::int32_t counts) const {
    const AXIS_CONFIG& config = GetAxisConfig(axis);
    return config.sign / config.countsPerInch * config.calibration * counts;
}

std::int32_t CMotion::ConvertToScale(int axis, double position) {
    constexpr double kStepsPerTurn = 200.0;
    AXIS_CONFIG& config = GetAxisConfig(axis);
    // The replacement is written into the record, so ConvertToPos uses it from then on too.
    if (std::abs(config.calibration) < 0.9)
        config.calibration = 1.0;
    // With a pitch of 10 and a calibration of 1, one inch is 2000 steps. The axis's `sign` is not
    // applied here.
    return Truncate(config.pitch / config.calibration * kStepsPerTurn * position);
}

double CMotion::ConvertSpeedToPos(int axis, double speed) const {
    return std::abs(speed * GetAxisConfig(axis).pitch);
}

double CMotion::ConvertAccelToPos(int axis, double accel) const {
    // The qualified call keeps to this class's formula even if a derived class overrides
    // ConvertSpeedToPos.
    return CMotion::ConvertSpeedToPos(axis, accel);
}

double CMotion::ConvertSpeedToScale(int axis, double speed) const {
    return speed / std::abs(GetAxisConfig(axis).pitch);
}

double CMotion::ConvertAccelToScale(int axis, double accel) const {
    return CMotion::ConvertSpeedToScale(axis, accel);
}

}  // namespace kep
