/*
 * Enters the plain and the relative tool step in the registry with one call.
 */
#include "engine/core/program/step_registry.h"
#include "engine/toolkinds/steps/relative_tool_feature.h"
#include "engine/toolkinds/steps/tool_feature.h"

namespace kep {

void RegisterToolSteps(StepRegistry& registry) {
    registry.Add<CToolFeature, CRelativeToolFeature>();
}

}  // namespace kep
