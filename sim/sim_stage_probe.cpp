// The touch probe of the simulated stage. Between two looks the ball's path is followed in steps
// much shorter than its radius, and the moment of contact is found by halving.

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/threads/clock.h"
#include "sim/ball_contact.h"
#include "sim/sim_stage.h"

namespace kep {
namespace {

constexpr double kSampleSeconds = 0.0002;
constexpr int kHalvings = 48;

double Seconds() {
    return std::chrono::duration<double>(Now().time_since_epoch()).count();
}

}  // namespace

void SimStage::FitProbe(SimProbe probe) {
    const std::scoped_lock lock{m_mutex};
    m_probe = std::move(probe);
    m_probeLookedAt = Seconds();
    m_probeHit = false;
}

void SimStage::SetSetting(MotionSetting setting, int value) {
    const int control = static_cast<int>(setting) - static_cast<int>(ControlSetting(0));
    if (control >= 0 && setting < LensLightSetting(0, 0) && value == 1) {
        const std::scoped_lock lock{m_mutex};
        ++m_controlTriggers[control];
        return;
    }
    if (m_spec.deviceSwitch &&
        (setting == MotionSetting::DeviceOn || setting == MotionSetting::DeviceOff)) {
        if (value == 1)
            m_deviceOn = setting == MotionSetting::DeviceOn;
        return;
    }
    if (!m_probe) {
        CMotion::SetSetting(setting, value);
        return;
    }
    if (setting == MotionSetting::Trigger && value == 1) {
        LookForTouch();
    } else if (setting == MotionSetting::AcknowledgeTrigger) {
        const std::scoped_lock lock{m_mutex};
        m_probeHit = false;
        m_probeLookedAt = Seconds();
    } else {
        CMotion::SetSetting(setting, value);
    }
}

void SimStage::LookForTouch() {
    const Part part = m_probe->part ? m_probe->part() : Part{};
    const std::scoped_lock lock{m_mutex};
    const double now = Seconds();
    const double from = std::exchange(m_probeLookedAt, now);
    const auto touches = [&](double seconds) {
        const StagePosition readings = ReadingsAt(seconds);
        const StagePosition at = m_spec.scaleError ? m_spec.scaleError(readings) : readings;
        const BallCentre ball{at[kAxisX] + m_probe->offset[0], at[kAxisY] + m_probe->offset[1],
                              at[kAxisZ] + m_probe->offset[2]};
        return Penetration(part, ball, m_probe->tipRadius) >= 0;
    };
    // A hit nobody acknowledged holds while the ball rests on the part; arming a released probe
    // clears it, as a controller's latch does.
    if (m_probeHit) {
        m_probeHit = touches(now);
        return;
    }
    if (touches(from)) {
        m_probeHit = true;
        m_latched = ToReported(ReadingsAt(from));
        return;
    }
    // The ball moves only while an axis does: the walk covers the stage's moves since the last
    // look, never the time it stood.
    double begin = std::numeric_limits<double>::infinity();
    double end = -std::numeric_limits<double>::infinity();
    for (const Drive& drive : m_drives) {
        if (const auto move = drive.axis.LastMove()) {
            begin = std::min(begin, move->first);
            end = std::max(end, move->second);
        }
    }
    begin = std::max(begin, from);
    end = std::min(end, now);
    if (!(end > begin)) {
        if (touches(now)) {
            m_probeHit = true;
            m_latched = ToReported(ReadingsAt(now));
        }
        return;
    }
    const int steps = std::max(1, static_cast<int>(std::ceil((end - begin) / kSampleSeconds)));
    double free = begin;
    for (int step = 1; step <= steps; ++step) {
        double hit = begin + (end - begin) * step / steps;
        if (!touches(hit)) {
            free = hit;
            continue;
        }
        for (int halving = 0; halving < kHalvings; ++halving) {
            const double middle = (free + hit) / 2;
            (touches(middle) ? hit : free) = middle;
        }
        m_probeHit = true;
        m_latched = ToReported(ReadingsAt(hit));
        return;
    }
    if (end < now && touches(now)) {
        m_probeHit = true;
        m_latched = ToReported(ReadingsAt(now));
    }
}

}  // namespace kep
