// A program's move to a target that the stage cannot reach fails its step, and the operator is
// told where it was meant to go. A program file may hold any number, and a controller need not
// stop the stage at the end of its travel.
#pragma once

#include <span>

namespace kep {

class CMotion;

/// True when the target lies inside the travel (stage_travel.h); otherwise says so, and false.
bool CheckTravel(CMotion& motion, std::span<const double> target);

}  // namespace kep
