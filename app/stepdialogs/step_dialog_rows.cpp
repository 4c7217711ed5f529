// The kinds whose set-up dialogs live in this folder, and the counting steps' on the blob pages.
#include "app/blobpages/blob_setups.h"
#include "app/rundialogs/send_results_dialog.h"
#include "app/stepdialogs/barcode_setup.h"
#include "app/stepdialogs/camera_setup.h"
#include "app/stepdialogs/capture_setups.h"
#include "app/stepdialogs/command_step_dialog.h"
#include "app/stepdialogs/dde_command_dialog.h"
#include "app/stepdialogs/define_feature_dialog.h"
#include "app/stepdialogs/flow_setups.h"
#include "app/stepdialogs/geometry_setups.h"
#include "app/stepdialogs/group_scan_setups.h"
#include "app/stepdialogs/image_setups.h"
#include "app/stepdialogs/laser_setups.h"
#include "app/stepdialogs/message_setups.h"
#include "app/stepdialogs/pattern_setups.h"
#include "app/stepdialogs/position_setups.h"
#include "app/stepdialogs/setup_routine.h"
#include "app/stepdialogs/simple_setups.h"
#include "app/stepdialogs/variable_dialogs.h"

namespace kep {
namespace {

using enum StepKind;

// Each row pairs a step kind with the one routine that opens its dialog; the alternatives
// ChooseRoutine looks for, basic and selected, are not given here. The order of the rows carries
// no meaning, because MakeIndex files them by kind. If a kind stood here twice the later row would
// win, and a row for the same kind from MeasurementSetups would replace both, as that table is
// filed second. Kinds may share a routine: Circle and Arc both open SetupCircleStep, If and Elseif
// both SetupIfStep, and the two gage kinds SetupGageStep.
constexpr SetupRow kRows[] = {
    {Control, SetupControlStep},
    {CalibrateX, SetupCalibrationStep},
    {CalibrateY, SetupCalibrateYStep},
    {PopResult, SetupPopResultStep},
    {Delay, SetupDelayStep},
    {Prompt, SetupPromptStep},
    {SendMsg, SetupSendMsgStep},
    {AddResult, SetupAddResultStep},
    {GageBall, SetupGageStep},
    {GageDiameter, SetupGageStep},
    {RotateFrame, SetupRotateFrameStep},
    {Rotate, SetupRotateStep},
    {Execute, SetupExecuteStep},
    {SendData, SetupSendDataStep},
    {FormFit, SetupFormFitStep},
    {Goto, SetupGotoStep},
    {RelativeTool, SetupRelativeToolStep},
    {Point, SetupPointStep},
    {Frame, SetupFrameStep},
    {Zero, SetupZeroStep},
    {TranslateFrame, SetupTranslateFrameStep},
    {Offset, SetupOffsetStep},
    {Line, SetupLineStep},
    {Circle, SetupCircleStep},
    {Arc, SetupCircleStep},
    {Intersect, SetupIntersectStep},
    {PatternLoad, SetupPatternLoadStep},
    {PatternMatch, SetupPatternMatchStep},
    {ReadBarcode, SetupBarcodeStep},
    {If, SetupIfStep},
    {Elseif, SetupIfStep},
    {While, SetupWhileStep},
    {SendCommand, SetupSendCommandStep},
    {GetCommand, SetupGetCommandStep},
    {Comment, SetupCommentStep},
    {Input, SetupInputStep},
    {InPort, SetupInPortStep},
    {OutPort, SetupOutPortStep},
    {Command, SetupCommandStep},
    {DdeCommand, SetupDDECommandStep},
    {LaserSetting, SetupLaserSettingStep},
    {LaserLine, SetupLaserLineStep},
    {LaserArea, SetupLaserAreaStep},
    {SetMotion, SetupSetMotionStep},
    {Profiling3D, Setup3DProfilingStep},
    {Scan, SetupScanStep},
    {Group, SetupGroupStep},
    {SetCalibration, SetupSetCalibrationStep},
    {Camera, SetupCameraStep},
    {Imaging, SetupImagingStep},
    {Ocr, SetupOcrStep},
    {StoreImage, SetupStoreImageStep},
    {LoadImage, SetupLoadImageStep},
    {Capture, SetupCaptureStep},
    {Count, SetupCountStep},
    {MeasureDetecting, SetupDetectingStep},
    {CheckCount, SetupCheckCountStep},
    {Math, SetupMathStep},
    {InitVariable, SetupInitVariableStep},
    {DefineFeature, SetupUserFeatureStep},
};

}  // namespace

// Hands out a view of the table and copies nothing. MakeIndex stores the addresses of single rows
// in an index that lives until the program ends, so the table must stay in static storage; a table
// built inside this function would leave that index pointing at rows that are gone.
std::span<const SetupRow> StepDialogSetups() {
    return kRows;
}

}  // namespace kep
