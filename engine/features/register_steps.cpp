/*
 * Enters the feature step kinds into the registry it is given, passing the handler classes as
 * template arguments. The calls follow the folders of the includes: fitted, defined, collecting,
 * datums and constructed.
 */
#include "engine/core/program/step_registry.h"
#include "engine/features/collecting/group_feature.h"
#include "engine/features/collecting/point_buffer_features.h"
#include "engine/features/collecting/trace_feature.h"
#include "engine/features/constructed/intersect_feature.h"
#include "engine/features/constructed/point_line_features.h"
#include "engine/features/constructed/symmetry_features.h"
#include "engine/features/constructed/typed_construction_features.h"
#include "engine/features/datums/alignment_features.h"
#include "engine/features/datums/frame_feature.h"
#include "engine/features/datums/typed_frame_features.h"
#include "engine/features/datums/zero_features.h"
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

// A new kind needs its header included above and its class named in one of these calls; including
// the header alone registers nothing here.
void RegisterFeatureSteps(StepRegistry& registry) {
    // One header may supply several kinds: these seven classes come from the six headers under
    // `fitted`.
    registry.Add<CPointFeature, CLineFeature, CCircleFeature, CArcFeature, CPlaneFeature,
                 C3DLineFeature, CSlotFeature>();
    registry.Add<CDefineFeature, CUserFeature, CGageBallFeature, CGageDiameterFeature>();
    registry.Add<CCreatePointBufferFeature, CAddPointBufferFeature, CClearPointBufferFeature,
                 CGroupFeature, CTraceFeature>();
    // Frames, zeros and alignments are registered like any other step, although they set up datums
    // instead of measuring a shape.
    registry
        .Add<CFrameFeature, CZeroFeature, CTranslateFrameFeature, CRotateFrameFeature,
             CAlignmentFeature, CPrimaryPlaneFeature, CSecondaryLineFeature, CZeroPlaneFeature>();
    // The typed constructions are separate classes, one for each way of constructing, and each has
    // to be listed by itself.
    registry.Add<COffsetConstructFeature, CIntersectConstructFeature, CRotateConstructFeature,
                 CParallelConstructFeature, CBisectConstructFeature, CMirrorConstructFeature,
                 CPerpendicularConstructFeature, CProjectConstructFeature>();
}

}  // namespace kep
