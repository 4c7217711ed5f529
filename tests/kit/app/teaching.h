// What the operator of the real program does to teach, in the engine's terms, so that a test can
// come to the part that it is about.
#pragma once

#include <functional>
#include <string>

#include "engine/core/records/item.h"
#include "sim/part.h"

namespace kep {

/// Stands the simulated stage over a machine position and makes a Tool step of the Circle tool
/// laid over the round edge about it. Throws when no step is made.
CItem& TeachCircleToolAt(PartPoint center);

/// Makes a step named `name` through its kind's handler, as an operator's pick would, with the
/// fields that `fill` sets first. Throws when the handler refuses it.
CItem& MakeStep(StepKind kind, const std::string& name, const std::function<void(CItem&)>& fill);

}  // namespace kep
