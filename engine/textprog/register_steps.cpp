/*
 * Hands the Math, Init Variable and Call features to the step registry in one call.
 */
#include "engine/core/program/step_registry.h"
#include "engine/textprog/steps/call_features.h"
#include "engine/textprog/steps/math_feature.h"

namespace kep {

void RegisterVariableSteps(StepRegistry& registry) {
    registry.Add<CMathFeature, CInitVariableFeature, CCallFeature>();
}

}  // namespace kep
