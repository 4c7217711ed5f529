#include "engine/core/program/step_registry.h"

namespace kep {

void RegisterVariableSteps(StepRegistry& registry) {
    registry.Add<>();
}

}  // namespace kep
