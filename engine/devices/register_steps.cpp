#include "engine/core/program/step_registry.h"
#include "engine/devices/probe_step.h"

namespace kep {

void RegisterDeviceSteps(StepRegistry& registry) {
    registry.Add<CProbeFeature>();
}

}  // namespace kep
