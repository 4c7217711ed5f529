#include "engine/core/machine/second_z.h"

#include "devbase/motion/axis_config.h"
#include "devbase/motion/motion.h"

namespace kep {
namespace {

constexpr std::size_t kAxesXY = 2;

int SecondZ(const CMotion& motion) {
    return motion.GetSetting(MotionSetting::SecondZAxis);
}

}  // namespace

bool WaitOnSecondZ(CMotion& motion, std::span<const double> target) {
    if (target.size() <= kAxisZ)
        return motion.WaitAbsPos(target);
    const bool zArrived = motion.WaitAbsPos(SecondZ(motion), target[kAxisZ]);
    return motion.WaitAbsPos(target.first(kAxesXY)) && zArrived;
}

void StartOnSecondZ(CMotion& motion, std::span<const double> target) {
    if (target.size() <= kAxisZ)
        return motion.SetAbsPos(target);
    motion.SetAbsPos(SecondZ(motion), target[kAxisZ]);
    motion.SetAbsPos(target.first(kAxesXY));
}

}  // namespace kep
