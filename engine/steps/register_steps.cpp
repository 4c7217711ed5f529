#include "engine/core/program/step_registry.h"

namespace kep {

void RegisterProgramSteps(StepRegistry& registry) {
    registry.Add<>();
}

}  // namespace kep
