#include "engine/core/program/step_registry.h"
#include "engine/features/collecting/group_feature.h"
#include "engine/features/collecting/point_buffer_features.h"
#include "engine/features/collecting/trace_feature.h"
#include "engine/features/defined/define_feature.h"
#include "engine/features/defined/gage_feature.h"
#include "engine/features/defined/user_feature.h"
#include "engine/features/fitted/circle_feature.h"
#include "engine/features/fitted/line3d_feature.h"
#include "engine/features/fitted/line_feature.h"
#include "engine/features/fitted/plane_feature.h"
#include "engine/features/fitted/point_feature.h"
#include "engine/features/fitted/slot_feature.h"

namespace kep {

void RegisterFeatureSteps(StepRegistry& registry) {
    registry.Add<CPointFeature, CLineFeature, CCircleFeature, CArcFeature, CPlaneFeature,
                 C3DLineFeature, CSlotFeature>();
    registry.Add<CDefineFeature, CUserFeature, CGageBallFeature, CGageDiameterFeature>();
    registry.Add<CCreatePointBufferFeature, CAddPointBufferFeature, CClearPointBufferFeature,
                 CGroupFeature, CTraceFeature>();
}

}  // namespace kep
