#include "engine/core/config/config_keys.h"

#include "engine/core/control.h"
#include "engine/core/machine/camera_settings.h"
#include "engine/devices/laser_settings.h"
#include "engine/engine.h"
#include "engine/output/link_settings.h"
#include "engine/tools/tool_settings.h"

namespace kep {

SettingsSection StartApprovalKeys(CEngine& engine) {
    StartApprovals& approvals = engine.GetSheetSettings().approvals;
    return {"StartPrograms",
            {{"Approved", approvals.approved, ""}, {"Refused", approvals.refused, ""}}};
}

// The keys are spelled as existing profiles have them.
std::vector<SettingsSection> ConfigKeys(CEngine& engine) {
    CONTROL_STRUCT& control = engine.GetControl();
    VIDEO_STRUCT& video = engine.GetVideo();
    LASER_STRUCT& laser = engine.GetLaser();
    ToolSettings& tools = engine.GetToolSettings();
    SheetSettings& sheet = engine.GetSheetSettings();
    CONV_STRUCT& generalLink = engine.GetDDEConv(Conversation::General);
    CONV_STRUCT& sheetLink = engine.GetDDEConv(Conversation::Sheet);
    TCPIP_STRUCT& network = engine.TCPIPGetStruct();
    constexpr Decimals kFine{10};
    constexpr Decimals kCoarse{4};

    // clang-format off
    return {
        StartApprovalKeys(engine),
        {"General", {
            {"Unit", control.unit, LengthUnit::Inch},
            {"Coordinate", control.coordinate, CoordinateMode::Cartesian},
            {"Angle", control.angleUnit, AngleUnit::Degrees},
        }},
        {"System", {
            {"ProbeType", control.probeType, 0},
            {"TurboRun", control.turboRun, false},
            {"SingleSnap", control.singleSnap, false},
            {"OverUnit", control.overUnit, true},
            {"OverCoordinate", control.overCoordinate, false},
            {"DynamicTol", control.perResultDigits, false},
            {"DisplayDigit", control.resultDigits, 4},
            {"Tolerancing", control.tolerancing, true},
            {"ClearResult", control.clearResults, true},
            {"OutputAtTeach", control.outputAtTeach, true},
            {"OutputAtSetup", control.outputAtSetup, true},
            {"UpdateGraph", control.updateGraph, true},
            {"ShowTool", control.showTool, true},
            {"ShowHeader", control.showHeader, false},
            {"FocusAxis", control.focusAxis, 2},
            {"Nominal", control.defaultNominal, 1.0},
            {"Plus", control.defaultPlus, 0.001},
            {"Minus", control.defaultMinus, 0.001},
        }},
        {"Display", {
            {"PartGraph", control.partGraph, 0},
        }},
        {"Tool", {
            {"AutoTeach", tools.autoTeach, false},
            {"Color", control.toolColor, 0},
            {"Delay", control.toolDelay, 0},
            {"DelayAfter", control.toolDelayAfter, 0},
            {"Shift", control.toolShift, false},
            {"Rotate", control.toolRotate, false},
            {"PixelType", control.pixelType, 0},
            {"Persistant", control.persistentTools, false},
            {"SkipOnFail", control.skipOnFail, false},
            {"MapPixel", control.mapPixel, false},
            {"SignX", control.signX, 1},
            {"SignY", control.signY, 1},
            {"ShowRatio", control.showRatio, false},
            {"LockX", tools.lockX, false},
            {"LockY", tools.lockY, false},
            {"LockSize", tools.lockSize, false},
            {"OutlierType", control.outlierType, 0},
            {"Averaging", control.averaging, 1},
            {"VoidPercentageType", control.voidPercentageType, 1},
            {"VoidPercentageThreshold", control.voidPercentageThreshold, 50},
            {"ChangeFocusSize", control.changeFocusSize, false},
            {"OverlayType", control.overlayType, 0},
            {"MaxRefresh", control.maxRefresh, 100},
            {"SkipCrosshair", control.skipCrosshair, false},
        }},
        {"Vision", {
            {"CollectionPath", control.collectionFolder, ""},
            // Set in the system set-up like the program and result folders, and kept as they are.
            {"ImageFolder", control.imageFolder, ""},
            {"TeachThreshold", tools.manualRow.threshold, true},
            {"TeachPolarity", tools.manualRow.polarity, true},
            {"TeachPos", tools.manualRow.position, false},
            {"TeachDir", tools.manualRow.direction, true},
            {"TeachSize", tools.manualRow.size, false},
            {"AutoTeachThreshold", tools.autoRow.threshold, true},
            {"AutoTeachPolarity", tools.autoRow.polarity, true},
            {"AutoTeachPos", tools.autoRow.position, true},
            {"AutoTeachDir", tools.autoRow.direction, true},
            {"AutoTeachSize", tools.autoRow.size, true},
            {"MapLight", control.mapLight, false},
            {"CorrectMag", control.correctMagnification, false},
            {"Remember", video.remember, 0},
            {"Setting2", video.setting2, 1},
            {"Setting3", video.setting3, 0},
            {"Setting4", video.setting4, 0},
            {"Setting5", video.setting5, 0},
            {"Camera", video.camera, 0},
            {"Standard", video.standard, 0},
            {"Input", video.input, 0},
            {"Brightness", video.brightness, 50},
            {"Contrast", video.contrast, 50},
            {"Saturation", video.saturation, 50},
            {"Hue", video.hue, 0},
            {"Sharpness", video.sharpness, 0},
            {"Exposure", video.exposure, 20},
            {"Gamma", video.gamma, 0},
            {"RedGain", video.redGain, 0},
            {"GreenGain", video.greenGain, 0},
            {"BlueGain", video.blueGain, 0},
            {"MonoGain", video.monoGain, 0},
        }},
        {"Optics", {
            // As the lens table keeps them.
            {"PixelX", control.pixelX, 1.0, Decimals{12}},
            {"PixelY", control.pixelY, 1.0, Decimals{12}},
            {"CameraAngle", control.cameraAngle, 0.0, kFine},
            {"AutoZoomLighting", control.autoZoomLighting, false},
            {"ZoomOffset", control.zoomOffset, false},
        }},
        {"Program", {
            {"LineNumber", control.lineNumbers, true},
            {"LineDetail", control.lineDetail, true},
            {"FileNaming", control.fileNaming, 0},
            {"PauseFirstTool", control.pauseFirstTool, false},
            {"PauseFirstRepeat", control.pauseFirstRepeat, false},
            {"PauseOutTolerance", control.pauseOutOfTolerance, false},
            {"FileName", control.resultFileName, "Result"},
            {"Path", control.programFolder, "..\\program"},
            {"LightType", control.lightType, {}},
            {"LightSlope", control.lightSlope, 1.0},
            {"LightIntersect", control.lightIntercept, 0.0},
            {"InspectDelay", control.inspectDelay, 2000},
            {"InspectSpeed", control.inspectSpeed, 0.2},
            {"Indexing", control.indexing, false},
            {"WithImage", control.saveWithImage, false},
            {"CircleOnly", control.circleOnly, false},
            {"MoveZ", control.moveZ, true},
            {"LoopNominal", control.loopNominal, false},
            {"PauseMsg", control.pauseMessage, false},
            {"OutputNoTolernace", control.outputNoTolerance, true},
            {"FailWarningType", control.failWarningType, 0},
            {"FailWarningTime", control.failWarningTime, 3000},
        }},
        {"Feature", {
            {"CountEdgePoints", control.countEdgePoints, false},
        }},
        {"Result", {
            {"Path", control.resultFolder, "..\\result"},
            {"IcampStart", control.runStartCommand, ""},
            {"IcampEnd", control.runEndCommand, ""},
            {"ResultAddFeatures", control.addFeatureResults, false},
            {"ResultFeatureZ", control.featureZ, true},
            {"DoStat", control.doStat, 0},
            {"StatMode", control.statMode, 0},
            {"StatDisplay", control.statDisplay, 0},
            {"StatGraphics", control.statGraphics, 0},
            {"ResultLimit", control.resultLimit, 500},
            {"Debug", control.debug, false},
            {"Accept", control.accept, false},
            {"OutputType", control.outputType, 0},
            {"OutputPrint", control.outputPrint, 0},
            {"OutputFile", control.outputFile, 0},
            {"OutputSPC", control.outputSpc, 0},
            {"OutputClipboard", control.outputClipboard, 0},
            {"OutputComport", control.outputComport, 0},
            {"OutputComportAssign", control.outputComportNumber, 0},
            {"OutputDDE", control.outputDde, 0},
            {"OutputReport", control.outputReport, 0},
            {"OutputFileName", control.correctionMode, 0},
            {"ToleranceDlg", control.toleranceDialog, false},
            {"ADConversionType", control.adConversionType, 0},
            {"ADConversionValue", control.adConversionValue, 1.0},
        }},
        {"Link", {
            {"GeneralService", generalLink.service, "Excel"},
            {"GeneralTopic", generalLink.topic, "sheet1"},
            {"GeneralItem", generalLink.item, "R1C1"},
            {"ExcelPath", sheet.excelPath, ""},
            {"123Path", sheet.secondPath, ""},
            {"SheetRowChar", sheet.rowLetter, "R"},
            {"SheetColChar", sheet.columnLetter, "C"},
            {"SheetCellInput", sheet.cellInput, 0},
            {"SheetFormat", sheet.format, 0},
            {"SheetMode", sheet.mode, 0},
            {"SheetRowInc", sheet.rowIncrement, 0},
            {"SheetColInc", sheet.columnIncrement, 0},
            {"SheetAppend", sheet.append, true},
            {"SheetMultipleLine", sheet.multipleLine, false},
            {"SheetMultipleCount", sheet.multipleCount, 3},
            {"SheetType", sheetLink.cellStyle, CellStyle::RowColumn},
            {"SheetConnect", sheetLink.connect, false},
            {"SheetService", sheetLink.service, "Excel"},
            {"SheetTopic", sheetLink.topic, "Sheet1"},
            {"SheetItem", sheetLink.item, "A5"},
            {"SheetHeader", sheetLink.item2, "A1"},
            {"PeerSilence", network.silentSeconds, 60},
            {"PeerOtherUsers", network.otherUsers, false},
        }},
        {"Lighting", {
            {"Delay", [&] { return engine.GetLightDelay(); },
                      [&](int delay) { engine.SetLightDelay(delay); }, 1500},
        }},
        {"Laser", {
            {"OffsetX", laser.offsetX, 0.0, kFine},
            {"OffsetY", laser.offsetY, 0.0, kFine},
            {"OffsetZ", laser.offsetZ, 0.0, kFine},
            {"FocusPos", laser.focusPosition, 0.0, kFine},
            {"FocusRange", laser.focusRange, 0.0, kFine},
            {"XScanSpeed", laser.scanSpeedX, 1.0, kCoarse},
            {"YScanSpeed", laser.scanSpeedY, 1.0, kCoarse},
            {"ZScanSpeed", laser.scanSpeedZ, 1.0, kCoarse},
            {"XScanAccel", laser.scanAccelX, 5.0, kCoarse},
            {"YScanAccel", laser.scanAccelY, 5.0, kCoarse},
            {"ZScanAccel", laser.scanAccelZ, 5.0, kCoarse},
            {"TimeInterval", laser.timeInterval, 35.0, kCoarse},
            {"MaxSpeed", laser.maxSpeed, 1.0, kCoarse},
            {"Outlier", laser.outlier, 0.0, kCoarse},
            {"HLimit", laser.highLimit, 1.0, kCoarse},
            {"LLimit", laser.lowLimit, -1.0, kCoarse},
            {"TiltRemoval", control.tiltRemoval, 0},
            {"OffsetRemoval", control.offsetRemoval, 0},
            {"ScanDataFormat", control.scanDataFormat, 1},
            {"Delay", control.laserDelay, 0},
            {"MapLaser", control.mapLaser, 0},
            {"AverageNo", laser.averageCount, 1},
            {"MedianFilter", laser.medianFilter, 5},
            {"AvgFilter", laser.averageFilter, 5},
            {"Focus", laser.focus, 0},
            {"Sign", laser.sign, 0},
            {"IfOffset", laser.useOffset, 0},
            {"PointType", laser.pointType, 0},
            {"ZDataType", laser.zDataType, 1},
            {"CheckLimit", laser.checkLimit, 0},
        }},
    };
    // clang-format on
}

}  // namespace kep
