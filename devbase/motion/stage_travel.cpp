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

}  // namespace

bool IsWithinTravel(CMotion& motion, int axis, double target) {
    if (!std::isfinite(target))
        return false;
    if (axis < 0 || axis >= kMaxAxes)
        return true;
    const double travel = Travel(motion.GetAxisConfig(axis));
    if (!std::isfinite(travel) || travel <= 0.0)
        return true;
    if (std::abs(target) > travel)
        return false;
    const std::optional<double> here = motion.FlyPos(axis);
    return !here || std::abs(target - *here) <= travel;
}

bool IsWithinTravel(CMotion& motion, std::span<const double> target) {
    for (int axis = 0; axis < AxesOf(motion, target); ++axis)
        if (!IsWithinTravel(motion, axis, target[axis]))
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
