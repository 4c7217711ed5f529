// Whether a target can lie inside the stage's travel. The configuration gives each axis's length
// of travel but not where it lies, for the scales may be zeroed wherever the operator likes. Every
// position that the stage has stood at lies inside it, the zero and the present position among
// them, so a target farther than the travel from either cannot be reached, wherever the zero is.
// A controller need not know its own limits; this keeps such a target from ever reaching it.
#pragma once

#include <span>

namespace kep {

class CMotion;

/// False for a target that is not a finite number, or lies farther than the axis's travel from
/// its zero or from where it stands. An axis whose travel is not configured takes any finite one.
bool IsWithinTravel(CMotion& motion, int axis, double target);
/// For the axes from X on that `target` holds.
bool IsWithinTravel(CMotion& motion, std::span<const double> target);
/// The same for a move by `distance` from where the stage stands.
bool IsWithinTravelBy(CMotion& motion, std::span<const double> distance);

}  // namespace kep
