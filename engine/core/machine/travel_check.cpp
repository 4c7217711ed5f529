#include "engine/core/machine/travel_check.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "devbase/motion/stage_travel.h"
#include "engine/core/message_box.h"

namespace kep {

bool CheckTravel(CMotion& motion, std::span<const double> target) {
    if (IsWithinTravel(motion, target))
        return true;
    EngineMessageBox(fmt::format("The stage cannot move to ({:g}): it lies outside the travel.",
                                 fmt::join(target, ", ")),
                     Buttons::Ok);
    return false;
}

}  // namespace kep
