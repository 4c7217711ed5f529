#include "devbase/motion/stage_travel.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "devbase/motion/motion.h"

namespace kep {
namespace {

/// An axis that reads longer than its nominal length may report a little beyond it.
double Travel(const AXIS_CONFIG& config) {
    return config.size * std::max(1.0, std::abs(config.calibration));
}

int AxesOf(const CMotion& motion, std::span<const double> values) {
    return std::min({static_cast<int>(values.size()), motion.GetAxes(), kMaxAxes});
}

/// `here` reads the axis's position, and is called only when the answer depends on it.
template <class Here>
bool IsWithinTravelFrom(const CMotion& motion, int axis, double target, Here&& here) {
    if (!std::isfinite(target))
        return false;
    if (axis < 0 || axis >= kMaxAxes)
        return true;
    const double travel = Travel(motion.GetAxisConfig(axis));
    if (!std::isfinite(travel) || travel <= 0.0)
        return true;
    if (std::abs(target) > travel)
        return false;
    const std::optional<double> position = here();
    return !position || std::abs(target - *position) <= travel;
}

}  // namespace

bool IsWithinTravel(CMotion& motion, int axis, double target) {
    return IsWithinTravelFrom(motion, axis, target, [&] { return motion.FlyPos(axis); });
}

bool IsWithinTravel(CMotion& motion, std::span<const double> target) {
    // The stage is read once for all axes; a controller that cannot report them together is read
    // axis by axis.
    std::optional<std::optional<StagePosition>> stage;
    const auto here = [&](int axis) -> std::optional<double> {
        if (!stage)
            stage = motion.FlyPos();
        return *stage ? (**stage)[axis] : motion.FlyPos(axis);
    };
    for (int axis = 0; axis < AxesOf(motion, target); ++axis)
        if (!IsWithinTravelFrom(motion, axis, target[axis], [&] { return here(axis); }))
            return false;
    return true;
}

bool IsWithinTravelBy(CMotion& motion, std::span<const double> distance) {
    for (int axis = 0; axis < AxesOf(motion, distance); ++axis) {
        if (!std::isfinite(distance[axis]))
            return false;
        const double here = motion.FlyPos(axis).value_or(0.0);
        if (!IsWithinTravel(motion, axis, here + distance[axis]))
            return false;
    }
    return true;
}

}  // namespace kep
