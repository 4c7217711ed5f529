/*
 * Hands ten measure features to the registry it is given, in three calls to `Add`: form and
 * concentricity, orientation, then position, runout and custom. A feature missing from these lists
 * is not registered by this function.
 */
#include "engine/core/program/step_registry.h"
#include "engine/formmeasure/custom_measure.h"
#include "engine/formmeasure/form_tolerances.h"
#include "engine/formmeasure/orientation_tolerances.h"
#include "engine/formmeasure/position_measure.h"
#include "engine/formmeasure/runout_measure.h"

namespace kep {

void RegisterFormMeasureSteps(StepRegistry& registry) {
    registry.Add<CCircularityMeasureFeature, CStraightnessMeasureFeature, CFlatnessMeasureFeature,
                 CConcentricityMeasureFeature>();
    registry.Add<CParallelismMeasureFeature, CPerpendicularityMeasureFeature,
                 CAngularityMeasureFeature>();
    registry.Add<CPositionMeasureFeature, CCircularRunoutMeasureFeature, CCustomMeasureFeature>();
}

}  // namespace kep
