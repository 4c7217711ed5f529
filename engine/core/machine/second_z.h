// A machine may carry a second Z axis beside the camera's, for a second head. When that axis
// focuses, a move drives it alone and first, out of the way, and then X and Y together.
#pragma once

#include <span>

namespace kep {

class CMotion;

/// `target` is X, Y and Z. Waits for both moves; false when either stops short.
bool WaitOnSecondZ(CMotion& motion, std::span<const double> target);
/// Starts both moves at once, for a controller that is not waited for.
void StartOnSecondZ(CMotion& motion, std::span<const double> target);

}  // namespace kep
