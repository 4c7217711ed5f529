#include "engine/core/program/step_registry.h"

namespace kep {

void RegisterDeviceSteps(StepRegistry& registry) {
    registry.Add<>();
}

}  // namespace kep
