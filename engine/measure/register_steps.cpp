#include "engine/core/program/step_registry.h"
#include "engine/measure/angle_measure.h"
#include "engine/measure/circle3d_measure.h"
#include "engine/measure/circle_measure.h"
#include "engine/measure/distance_measure.h"
#include "engine/measure/linewidth_measure.h"

namespace kep {

void RegisterMeasureSteps(StepRegistry& registry) {
    registry.Add<CDistanceMeasureFeature, CAngleMeasureFeature, CLinewidthMeasureFeature>();
    registry.Add<CCircleMeasureFeature, C3DCircleMeasureFeature>();
}

}  // namespace kep
