/*
 * Works out a move in closed form: `MoveTo` stores its ends and times, and position and time left
 * follow from them and the caller's clock, so nothing has to be stepped.
 */
#include "sim/sim_axis.h"

#include <algorithm>
#include <cmath>

namespace kep {

void SimAxis::MoveTo(double target, double speed, double accel, double now) {
    // Ends a move under way at its present place. This clears `m_cutShort`, which is therefore set
    // afterwards.
    PlaceAt(Position(now));
    if (std::isnan(target) || !(speed > 0.0) || !(accel > 0.0)) {
        m_cutShort = true;
        return;
    }
    m_to = std::clamp(target, m_low, m_high);
    m_cutShort = m_to != target;
    const double distance = std::abs(m_to - m_from);
    if (distance == 0.0)
        return;

    // A short move must brake before it reaches its speed.
    const double topSpeed = std::min(speed, std::sqrt(distance * accel));
    m_startTime = now;
    m_accel = accel;
    m_rampTime = topSpeed / accel;
    // The two ramps together cover what one ramp time at top speed would, hence one extra ramp
    // time. A distance of 4 at speed 1 and accel 1 takes 4 + 1 = 5 seconds.
    m_duration = distance / topSpeed + m_rampTime;
    m_restingSince = now + m_duration;
}

void SimAxis::PlaceAt(double position) {
    m_from = m_to = std::clamp(position, m_low, m_high);
    m_duration = 0.0;
    m_cutShort = false;
}

void SimAxis::Stop(double now) {
    if (!IsMoving(now))
        return;
    PlaceAt(Position(now));
    m_cutShort = true;
    m_restingSince = now;
}

double SimAxis::Position(double now) const {
    const double left = SecondsLeft(now);
    if (left <= 0.0)
        return m_to;
    const double accel = std::copysign(m_accel, m_to - m_from);
    const double elapsed = m_duration - left;
    // Braking is counted back from the end, so that the move runs smoothly into `m_to`.
    if (left < m_rampTime)
        return m_to - 0.5 * accel * left * left;
    if (elapsed < m_rampTime)
        return m_from + 0.5 * accel * elapsed * elapsed;
    return m_from + accel * m_rampTime * (elapsed - 0.5 * m_rampTime);
}

double SimAxis::SecondsLeft(double now) const {
    return std::clamp(m_duration - (now - m_startTime), 0.0, m_duration);
}

bool SimAxis::IsOnLimit(double now) const {
    return !IsMoving(now) && (m_to == m_low || m_to == m_high);
}

}  // namespace kep
