#include "engine/core/program/step_registry.h"

namespace kep {

void RegisterToolSteps(StepRegistry& registry) {
    registry.Add<>();
}

}  // namespace kep
