// Steps store their stage positions in the frame in force at their line. For them to stay where
// they are on the machine while frames come and go, they are carried out before and back in after.
#pragma once

namespace kep {

class CEngine;

enum class Carry { ToMachine, IntoFrame };

/// Carries the positions of the Tool steps, the tool hits and the groups from `firstLine` on.
void CarryStoredPositions(CEngine& engine, int firstLine, Carry carry);

}  // namespace kep
