// The motion of one simulated axis between two limit switches: it speeds up, cruises and slows
// down. Times are seconds on any steady clock.
#pragma once

#include <limits>
#include <optional>
#include <utility>

namespace kep {

class SimAxis {
public:
    SimAxis() = default;
    SimAxis(double lowLimit, double highLimit) : m_low{lowLimit}, m_high{highLimit} {}

    /// Starts from rest where the axis is now. A target beyond a limit ends on that limit.
    void MoveTo(double target, double speed, double accel, double now);
    void PlaceAt(double position);
    /// Stops dead.
    void Stop(double now);

    double Position(double now) const;
    double SecondsLeft(double now) const;
    bool IsMoving(double now) const { return SecondsLeft(now) > 0.0; }
    bool IsOnLimit(double now) const;
    /// The last move is over, but ended before its target.
    bool HasStoppedShort(double now) const { return !IsMoving(now) && m_cutShort; }
    /// When the axis came or will come to rest; minus infinity when it has never moved.
    double RestingSince() const { return m_restingSince; }
    /// When its last move began and when it ends; nothing when the axis stands where it was put
    /// or stopped. Before and after, `Position` gives the move's ends.
    std::optional<std::pair<double, double>> LastMove() const {
        if (m_duration <= 0.0)
            return std::nullopt;
        return std::pair{m_startTime, m_startTime + m_duration};
    }

private:
    double m_low = 0.0;
    double m_high = 0.0;
    double m_from = 0.0;
    double m_to = 0.0;
    double m_startTime = 0.0;
    double m_duration = 0.0;
    double m_rampTime = 0.0;
    double m_accel = 0.0;
    bool m_cutShort = false;
    double m_restingSince = -std::numeric_limits<double>::infinity();
};

}  // namespace kep
