/*
 * Hands the program's step features to a registry, which is all that happens here. The classes are
 * passed as template arguments and not as objects, so making them is left to the registry. The
 * calls group related steps, such as those of a branch or a loop.
 */
#include "engine/core/program/step_registry.h"
#include "engine/steps/calibration/calibration_features.h"
#include "engine/steps/flow/branch_features.h"
#include "engine/steps/flow/jump_features.h"
#include "engine/steps/flow/loop_features.h"
#include "engine/steps/imaging/camera_features.h"
#include "engine/steps/imaging/image_store_features.h"
#include "engine/steps/imaging/pattern_features.h"
#include "engine/steps/imaging/reading_features.h"
#include "engine/steps/messages/command_features.h"
#include "engine/steps/messages/dde_features.h"
#include "engine/steps/messages/formfit_feature.h"
#include "engine/steps/messages/message_features.h"
#include "engine/steps/messages/port_features.h"
#include "engine/steps/messages/user_ext_features.h"
#include "engine/steps/motion/motion_features.h"
#include "engine/steps/motion/move_to_feature.h"
#include "engine/steps/motion/scan_features.h"
#include "engine/steps/motion/scan_to_feature.h"
#include "engine/steps/operator/operator_features.h"
#include "engine/steps/results/add_result_feature.h"
#include "engine/steps/results/pop_result_feature.h"
#include "engine/steps/results/result_buffer_features.h"
#include "engine/steps/results/statistics_measure.h"

namespace kep {

// A new step class needs its header included above and its name in one of these calls; otherwise
// this function does not make it known to the registry.
void RegisterProgramSteps(StepRegistry& registry) {
    registry.Add<CSectionFeature, CExecuteFeature, CLabelFeature, CGotoFeature>();
    // Each part of a branch is a step with a line of its own, so each has its own class.
    registry.Add<CIfFeature, CElseifFeature, CElseFeature, CEndifFeature>();
    registry.Add<CDoFeature, CWhileFeature>();
    // These constructors take only the engine and supply their step kind themselves, so naming the
    // type is enough. CTextOutFeature, the base of the first two, is not listed because it has no
    // kind of its own.
    registry.Add<CCommentFeature, CInputFeature, CPromptFeature, CDelayFeature>();
    registry.Add<CAddResultFeature, CPopResultFeature>();
    registry.Add<CCreateResultBufferFeature, CAddResultBufferFeature, CClearResultBufferFeature,
                 CStatisticsMeasureFeature>();
    registry.Add<CCalibrateXFeature, CCalibrateYFeature, CSetCalibrationFeature>();
    registry.Add<CMoveToFeature, CMoveToStepFeature, CSetMotionFeature, CControlFeature,
                 CScanToFeature, CScanFeature, C3DProfilingFeature>();
    registry.Add<CInPortFeature, COutPortFeature>();
    registry.Add<CGetMsgFeature, CSendMsgFeature>();
    registry.Add<CCommandFeature, CSendCommandFeature, CGetCommandFeature>();
    registry.Add<CDDECommandFeature, CCopyFeature>();
    registry.Add<CGetUserCommandFeature, CSendUserCommandFeature, CUserOutputFeature>();
    registry.Add<CSendDataFeature, CFormFitFeature>();
    registry.Add<CPatternLoadFeature, CPatternMatchFeature, CFBPatternMatchFeature>();
    registry.Add<COCRFeature, CReadBarcodeFeature>();
    registry.Add<CCameraFeature, CImagingFeature, CCaptureFeature>();
    registry.Add<CStoreImageFeature, CLoadImageFeature>();
}

}  // namespace kep
