#include "engine/core/program/step_registry.h"

namespace kep {

void RegisterMeasureSteps(StepRegistry& registry) {
    registry.Add<>();
}

}  // namespace kep
