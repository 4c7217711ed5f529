/*
 * Hands the measuring step classes to the step registry, which takes them as template arguments,
 * so types are passed here and no objects. The one function makes a plain sequence of calls with
 * no condition between them, so the same set is registered on every call. It returns nothing and
 * keeps no state of its own; whatever comes of the types is held by the registry that the caller
 * passes in.
 */
#include "engine/core/program/step_registry.h"
#include "engine/measure/angle_measure.h"
#include "engine/measure/circle3d_measure.h"
#include "engine/measure/circle_measure.h"
#include "engine/measure/counting/add_count_feature.h"
#include "engine/measure/counting/check_count.h"
#include "engine/measure/counting/count_measure.h"
#include "engine/measure/counting/detecting_measure.h"
#include "engine/measure/counting/measure_count.h"
#include "engine/measure/counting/rgb_measure.h"
#include "engine/measure/distance_measure.h"
#include "engine/measure/linewidth_measure.h"
#include "engine/measure/shapes/auto_ball_measure.h"
#include "engine/measure/shapes/cone_measure.h"
#include "engine/measure/shapes/cylinder_measure.h"
#include "engine/measure/shapes/ellipse_measure.h"
#include "engine/measure/shapes/line3d_measure.h"
#include "engine/measure/shapes/line_measure.h"
#include "engine/measure/shapes/plane_measure.h"
#include "engine/measure/shapes/point_measure.h"
#include "engine/measure/shapes/sphere_measure.h"
#include "engine/measure/sizes/area_measure.h"
#include "engine/measure/sizes/height_measure.h"
#include "engine/measure/sizes/input_measure.h"
#include "engine/measure/sizes/interval_measure.h"
#include "engine/measure/sizes/length_measure.h"
#include "engine/measure/sizes/size_measure.h"
#include "engine/measure/sizes/slot_measure.h"
#include "engine/measure/sizes/thickness_measure.h"
#include "engine/measure/user_measure.h"

namespace kep {

// A new measuring step needs its header included above and its class named in one of these lists.
// Nothing here notices a class that was left out: the function still compiles and simply does not
// pass that type on.
void RegisterMeasureSteps(StepRegistry& registry) {
    registry.Add<CDistanceMeasureFeature, CAngleMeasureFeature, CLinewidthMeasureFeature>();
    // The grid class has no include under its own name; its declaration comes in through one of
    // the other headers, so check that before dropping an include that looks unused.
    registry.Add<CCircleMeasureFeature, C3DCircleMeasureFeature, CAutoBallGridMeasureFeature>();
    registry.Add<CPointMeasureFeature, CLineMeasureFeature, CPlaneMeasureFeature,
                 C3DLineMeasureFeature, CSphereMeasureFeature, CCylinderMeasureFeature,
                 CEllipseMeasureFeature, CConeMeasureFeature, CAutoBallMeasureFeature>();
    registry.Add<CAreaMeasureFeature, CSlotMeasureFeature, CHeightMeasureFeature,
                 CIntervalMeasureFeature, CThicknessMeasureFeature, CLengthMeasureFeature>();
    registry.Add<CSizeMeasureFeature, CInputMeasureFeature, CUserMeasurementFeature>();
    registry.Add<CCountMeasureFeature, CAddCountFeature, CCheckCountMeasureFeature,
                 CMeasureCountFeature, CRGBMeasureFeature, CDetectingMeasureFeature>();
}

}  // namespace kep
