/*
 * Registers the device step features by type in one call: the probe touch, four laser steps, and
 * the curve and profile measures.
 */
#include "engine/core/program/step_registry.h"
#include "engine/devices/laser_measures.h"
#include "engine/devices/laser_steps.h"
#include "engine/devices/probe_step.h"

namespace kep {

void RegisterDeviceSteps(StepRegistry& registry) {
    registry.Add<CProbeFeature>();
    registry.Add<CLaserLineFeature, CLaserAreaFeature, CLaserPointFeature, CLaserSettingFeature>();
    registry.Add<CCurveMeasureFeature, CProfileMeasureFeature>();
}

}  // namespace kep
