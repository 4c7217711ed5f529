#include "engine/core/program/step_registry.h"

namespace kep {

void RegisterFormMeasureSteps(StepRegistry& registry) {
    registry.Add<>();
}

}  // namespace kep
