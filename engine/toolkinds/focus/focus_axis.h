// The axis that a focus search drives by itself. While one of these lives, the move thread keeps
// its hands off the stage.
#pragma once

#include <cmath>
#include <optional>
#include <span>

#include "devbase/motion/motion.h"
#include "engine/core/machine/travel_check.h"
#include "engine/engine.h"
#include "platform/threads/clock.h"

namespace kep {

class FocusAxis {
public:
    /// The engine must have a motion controller.
    FocusAxis(CEngine& engine, int axis)
        : m_engine{engine},
          m_motion{*engine.Motion()},
          m_axis{axis},
          m_lastKnown{engine.GetFlyPos(axis)} {
        m_engine.PauseMoveThread(true);
    }
    ~FocusAxis() {
        m_engine.UpdateFlyMoveThreadPos();
        m_engine.PauseMoveThread(false);
    }
    FocusAxis(const FocusAxis&) = delete;
    FocusAxis& operator=(const FocusAxis&) = delete;

    /// Where the engine took the axis to be when the search began.
    double LastKnown() const { return m_lastKnown; }
    std::optional<double> Position() { return m_motion.FlyPos(m_axis); }
    /// An axis that is not where it was last known may still be moving, and gets time to stop.
    std::optional<double> RestingPosition(Milliseconds patience) {
        constexpr double kAtRest = 0.001;
        if (const auto now = Position(); now && std::abs(*now - m_lastKnown) <= kAtRest)
            return now;
        Sleep(patience);
        return Position();
    }

    void SetSpeed(double speed) { m_motion.SetSpeed(m_axis, speed); }
    void RestoreSpeed() { m_motion.RestoreSpeed(m_axis); }
    /// False, with the operator told, when the target lies outside the travel; the axis stays.
    bool StartMove(double by, MoveHint hint = MoveHint::Ordinary) {
        const std::optional<double> here = Position();
        if (!CanReach(here.value_or(m_lastKnown) + by))
            return false;
        m_motion.SetPos(m_axis, by, hint);
        return true;
    }
    void Stop() { m_motion.Stop(m_axis); }
    // False when the axis did not get there.
    bool Wait() { return m_motion.WaitMoveDone(m_axis); }
    bool MoveTo(double position) {
        return CanReach(position) && m_motion.WaitAbsPos(m_axis, position);
    }

private:
    /// The sweep's range and a sensor's correction come from the program and the device.
    bool CanReach(double target) {
        if (m_axis < 0 || m_axis >= kMaxAxes)
            return true;
        StagePosition at = m_motion.FlyPos().value_or(StagePosition{});
        at[static_cast<std::size_t>(m_axis)] = target;
        return CheckTravel(m_motion, std::span{at}.first(static_cast<std::size_t>(m_axis) + 1));
    }

    CEngine& m_engine;
    CMotion& m_motion;
    int m_axis;
    double m_lastKnown;
};

}  // namespace kep
