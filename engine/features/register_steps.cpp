#include "engine/core/program/step_registry.h"

namespace kep {

void RegisterFeatureSteps(StepRegistry& registry) {
    registry.Add<>();
}

}  // namespace kep
