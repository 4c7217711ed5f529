/*
 * Builds the table that ties each stored setting to its section, key, field and default, so that
 * reading and writing a profile go through the same list. One function for each fixed section
 * lists its keys; the constructor collects these sections, and AddNumberedKeys then appends the
 * keys that carry a running number. The linear maps of the axes are kept apart, so that they can
 * be written without the rest. The table refers to the fields of the CSystemSettings it was built
 * from, which must therefore outlive it.
 */
#include "app/shell/settings_keys.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "platform/drawing/color.h"

namespace kep {
namespace {

// clang-format off
SettingsSection GeneralKeys(CSystemSettings& settings) {
    // Each row gives the key in the file, the field it fills and the value used when the key is
    // absent. Existing files contain these key texts, so a changed spelling, other than in letter
    // case, would leave the stored value unread and bring back the default.
    auto& s = settings.general;
    return {"General", {
        {"Init", s.init, false},
        {"Version", s.version, 0},
        {"Language", s.language, 0},
        {"ScreenRes", s.screenRes, ScreenClass::Standard1024},
        {"Mode", s.mode, OperationMode::Edit},
        {"ToolBar", s.toolBar, 0},
        {"SPCPath", s.spcPath, ""},
        {"EnableDatabase", s.enableDatabase, false},
        {"DatabaseName", s.databaseName, "KEP Measurement"},
        {"ComputerType", s.computerType, 0},
        {"Operation", s.operation, 0},
    }};
}

// Check1 and Check2 hold the verifiers of the operator's and the supervisor's passwords, which lie
// in settings.passwords and not in settings.system. Their default is empty, which StoredPassword
// takes as no password set. DrawingBar has no fixed default: the machine is asked while the table
// is built, so the settings must know their machine by then.
SettingsSection SystemKeys(CSystemSettings& settings) {
    auto& s = settings.system;
    return {"System", {
        {"GraphAutoFit", s.graphAutoFit, true},
        {"Page", s.page, Page::Measure},
        {"ImageSource", s.imageSource, ImageSource::Camera},
        {"ShowGrayScale", s.showGrayScale, 0},
        {"AutoFormFit", s.autoFormFit, false},
        {"Check1", settings.passwords.forOperator.verifier, ""},
        {"Check2", settings.passwords.forSupervisor.verifier, ""},
        {"AutoMeasure", s.autoMeasure, true},
        {"DrawingBar", s.drawingBar, settings.Machine().ShowsDrawingBarAtFirst()},
        {"UnitMilUm", s.unitMilUm, 0},
        {"DualMonitor", s.dualMonitor, 0},
    }};
}

// The keys count the light sources from 1 and the array counts from 0, so Source1 is sources[0]
// and Source8 is sources[7]. A new source needs a row here as well as a place in the array.
SettingsSection LightingKeys(CSystemSettings& settings) {
    auto& s = settings.lighting;
    return {"Lighting", {
        {"Scale", s.scale, 100},
        {"ShowLightDlg", s.showLightDlg, false},
        {"LightDlgSize", s.lightDlgSize, 0},
        {"LightDlgShape", s.lightDlgShape, 0},
        {"LightDlgType", s.lightDlgType, 0},
        {"Source1", s.sources[0], "Coaxis"},
        {"Source2", s.sources[1], "Back"},
        {"Source3", s.sources[2], "Surface"},
        {"Source4", s.sources[3], "Light4"},
        {"Source5", s.sources[4], "Light5"},
        {"Source6", s.sources[5], "Light6"},
        {"Source7", s.sources[6], "Light7"},
        {"Source8", s.sources[7], "Light8"},
    }};
}

// Decimals sets how many places of a number are kept: with one place, a delay of 2.25 does not
// survive a save and a load unchanged. The irregular capitals and the space in these keys do no
// harm, but the space in "Change Calibration" is part of the key and must stay. The IOCommandIndex
// keys of this section are added by AddNumberedKeys.
SettingsSection ProgramKeys(CSystemSettings& settings) {
    auto& s = settings.program;
    return {"Program", {
        {"AutoZero", s.autoZero, false},
        {"AutoAlign", s.autoAlign, false},
        {"AutoBackup", s.autoBackup, false},
        {"BackupTime", s.backupTime, 15},
        {"ShowRunTime", s.showRunTime, false},
        {"Sound", s.sound, 1},
        {"ClearAt", s.clearAt, -1},
        {"AutoAddText", s.autoAddText, 0},
        {"Change Calibration", s.changeCalibration, true},
        {"Delay", s.delay, 2.0, Decimals{1}},
        {"AutoLoadProg", s.autoLoadProg, false},
        {"AutoLOadProgPath", s.autoLoadProgPath, ""},
        // Keys are blind to case, so the switch cannot be spelled like its path.
        {"AutoLoadCADOverlayOn", s.autoLoadCadOverlay, false},
        {"AutoLOadCADOverlay", s.autoLoadCadOverlayPath, ""},
    }};
}

// Two defaults depend on the machine: MeasurePicker is 1 where the machine starts with the measure
// picker and otherwise 0, and PreviewMode is on where there is no stage. ShowEdgeColor takes its
// default through Stored(), the form in which colours are kept in the settings. LoadSettings in
// the application fills ImageFilePath when the engine has no image folder, so its empty default
// need not last. The camera names of this section come from AddNumberedKeys.
SettingsSection VisionKeys(CSystemSettings& settings) {
    auto& s = settings.vision;
    return {"Vision", {
        {"ImageMode", s.imageMode, 0},
        {"ImageShift", s.imageShift, 0},
        {"OffsetX", s.offset.x, 0},
        {"OffsetY", s.offset.y, 0},
        {"Camera2Input", s.camera2Input, 1},
        {"ImagePath", s.imagePath, ""},
        {"ImageComparePath", s.imageComparePath, ""},
        {"MaxImageView", s.maxImageView, false},
        {"CheckClipboardImage", s.checkClipboardImage, false},
        {"GreenSync", s.greenSync, false},
        {"ProcessAtCapture", s.processAtCapture, false},
        {"TimeStamp", s.timeStamp, 0},
        {"ShowWithScale", s.showWithScale, false},
        {"SaveInfoFile", s.saveInfoFile, false},
        {"MeasurePicker", s.measurePicker, settings.Machine().StartsWithMeasurePicker() ? 1 : 0},
        {"ShowEdgeColor", s.showEdgeColor, kRed.Stored()},
        {"ShowEdgeType", s.showEdgeType, 1},
        {"BlinkOriginOffsetX", s.blinkOriginOffset.x, 0},
        {"BlinkOriginOffsetY", s.blinkOriginOffset.y, 0},
        {"BlinkSizeIncX", s.blinkSizeInc.x, 0},
        {"BlinkSizeIncY", s.blinkSizeInc.y, 0},
        {"ThresholdType", s.thresholdType, 0},
        {"LowThreshold", s.lowThreshold, 125},
        {"HighThreshold", s.highThreshold, 255},
        {"ShiftReference", s.shiftReference, false},
        {"ReferenceShiftX", s.referenceShift.x, 0},
        {"ReferenceShiftY", s.referenceShift.y, 0},
        {"SubtractType", s.subtractType, 0},
        {"SubtractThreshold", s.subtractThreshold, 50},
        {"CollectionShowSize", s.collectionShowSize, 0},
        {"RefreshInterval", s.refreshInterval, 0.0, Decimals{3}},
        {"ShowFileDialog", s.showFileDialog, false},
        {"ImageFilePath", s.imageFilePath, ""},
        {"ImageFilePrefix", s.imageFilePrefix, ""},
        {"SaveImageName", s.saveImageName, 0},
        {"SaveImageType", s.saveImageType, 0},
        {"ContinuousFilePath", s.continuousFilePath, ""},
        {"ContinuousFileName", s.continuousFileName, ""},
        {"AverageNumber", s.averageNumber, 0},
        {"MeasureTemplate", s.measureTemplate, 0},
        {"PreviewMode", s.previewMode, !settings.Machine().HasStage()},
    }};
}

// Measures are on and features off until the file says otherwise.
SettingsSection ResultKeys(CSystemSettings& settings) {
    auto& s = settings.result;
    return {"Result", {
        {"ResultType", s.resultType, 1},
        {"ResultFeatures", s.resultFeatures, false},
        {"ResultMeasures", s.resultMeasures, true},
        {"AutoSPCStartEnd", s.autoSpcStartEnd, true},
    }};
}

// The key Template and its field differ in name, as template is a reserved word in C++ and cannot
// name a field.
SettingsSection ReportKeys(CSystemSettings& settings) {
    auto& s = settings.report;
    return {"Report", {
        {"Template", s.templatePath, ""},
        {"DataType", s.dataType, 0},
    }};
}

// VisualToolAtEdit and VisualToolAtRun are separate settings, so a change to one leaves the other
// as it is.
SettingsSection ToolKeys(CSystemSettings& settings) {
    auto& s = settings.tool;
    return {"Tool", {
        {"WarnUpdate", s.warnUpdate, true},
        {"Hide", s.hide, false},
        {"EdgeDetection", s.edgeDetection, 0},
        {"VisualToolAtEdit", s.visualToolAtEdit, 0},
        {"VisualToolAtRun", s.visualToolAtRun, 0},
    }};
}

// Only the single values of the section stand here; the objectives and the quick calibrations are
// arrays, and AddNumberedKeys appends them. CalRatio is kept to five places, while CalSizeX and
// CalSizeY name no number of places and so take whatever Setting uses by itself.
SettingsSection OpticsKeys(CSystemSettings& settings) {
    auto& s = settings.optics;
    return {"Optics", {
        {"Type", s.type, 0},
        {"CurLens", s.curLens, 0},
        {"TotalLens", s.totalLens, 10},
        {"CurObjective", s.curObjective, 0},
        {"CalType", s.calType, 0},
        {"CalSizeX", s.calSizeX, 1.0},
        {"CalSizeY", s.calSizeY, 1.0},
        {"CalRatioWarning", s.calRatioWarning, true},
        {"CalRatio", s.calRatio, 5.0, Decimals{5}},
        {"MonitorSize", s.monitorSize, 12.0},
    }};
}

// Type, Drive and Port default to 0 and Steps to 24. The same key names occur in other sections,
// such as Type in Optics, and do not clash, because a key is looked up within its section.
SettingsSection ZoomKeys(CSystemSettings& settings) {
    auto& s = settings.zoom;
    return {"Zoom", {
        {"Type", s.type, 0},
        {"Drive", s.drive, 0},
        {"Port", s.port, 0},
        {"Steps", s.steps, 24},
        {"Display", s.display, 0},
        {"Focus", s.focus, 0},
    }};
}

// Line and area settings come in pairs with separate keys, such as InvertLineDraw and
// InvertAreaDraw, so that each can be set without the other.
SettingsSection LaserKeys(CSystemSettings& settings) {
    auto& s = settings.laser;
    return {"Laser", {
        {"LineTemplate", s.lineTemplate, 0},
        {"LineCurve", s.lineCurve, 0},
        {"SaveFormat", s.saveFormat, 0},
        {"ShowGrid", s.showGrid, false},
        {"DrawType", s.drawType, 0},
        {"AreaCurve", s.areaCurve, 0},
        {"KeepScaling", s.keepScaling, false},
        {"ColorArea", s.colorArea, true},
        {"InvertLineDraw", s.invertLineDraw, false},
        {"InvertAreaDraw", s.invertAreaDraw, false},
        {"ZoomScale", s.zoomScale, 1.0},
    }};
}

// In the ViewAngle keys the letter is the axis and the digit the view, so ViewAngleX1 is
// viewAngles[1][kAxisX]. By default view 0 is not turned, view 1 has -90 on X and view 2 has 90 on
// Y. These angles are written out row by row and not added in a loop, because their defaults
// differ.
SettingsSection WindowsKeys(CSystemSettings& settings) {
    auto& s = settings.windows;
    return {"Windows", {
        {"ShowGraphics", s.showGraphics, 1},
        {"Show3DText", s.show3DText, false},
        {"ShowScrollBar", s.showScrollBar, false},
        {"ViewPointType", s.viewPointType, 1},
        {"ViewTextPos", s.viewTextPos, 0},
        {"ViewLabel", s.viewLabel, true},
        {"ViewValue", s.viewValue, false},
        {"ViewNumber", s.viewNumber, false},
        {"MultipleViewport", s.multipleViewport, 0},
        {"ViewAngleX0", s.viewAngles[0][kAxisX], 0},
        {"ViewAngleY0", s.viewAngles[0][kAxisY], 0},
        {"ViewAngleZ0", s.viewAngles[0][kAxisZ], 0},
        {"ViewAngleX1", s.viewAngles[1][kAxisX], -90},
        {"ViewAngleY1", s.viewAngles[1][kAxisY], 0},
        {"ViewAngleZ1", s.viewAngles[1][kAxisZ], 0},
        {"ViewAngleX2", s.viewAngles[2][kAxisX], 0},
        {"ViewAngleY2", s.viewAngles[2][kAxisY], 90},
        {"ViewAngleZ2", s.viewAngles[2][kAxisZ], 0},
        {"RenderAngleX", s.renderAngle[kAxisX], 0},
        {"RenderAngleY", s.renderAngle[kAxisY], 0},
        {"RenderAngleZ", s.renderAngle[kAxisZ], 0},
        {"RenderScaleX", s.renderScale[kAxisX], 0},
        {"RenderScaleY", s.renderScale[kAxisY], 0},
        {"RenderScaleZ", s.renderScale[kAxisZ], 0},
    }};
}

// DROType, DrawMeasure and DrawText take their defaults from the machine or model, so the same
// empty file gives different settings on different machines. On a first start
// UseFirstStartDefaults in the application replaces four of the part colours after they have been
// read. The print margins are passed on to the printer once the settings are loaded. RulerInc is
// kept to 16 places, far more than the margins with their two.
SettingsSection DisplayKeys(CSystemSettings& settings) {
    auto& s = settings.display;
    return {"Display", {
        {"DROType", s.droType, !settings.Machine().IsLarge()},
        {"DROSize", s.droSize, 0},
        {"DROSource", s.droSource, 0},
        {"PartFontSize", s.partFontSize, 0},
        {"PreviewType", s.previewType, 0},
        {"DROOptions", s.droOptions, 0},
        {"DRORClick", s.droRClick, 0},
        {"DroAbsColor", s.droAbsColor, kYellow.Stored()},
        {"DroIncColor", s.droIncColor, kWhite.Stored()},
        {"DroBkColor", s.droBkColor, kBlack.Stored()},
        {"FeatureTextColor", s.featureTextColor, kWhite.Stored()},
        {"FeatureBkColor", s.featureBkColor, Color::Grey(192).Stored()},
        {"PartBKColor", s.partBkColor, kWhite.Stored()},
        {"PartNormalColor", s.partNormalColor, kBlack.Stored()},
        {"PartHighLightColor", s.partHighLightColor, kRed.Stored()},
        {"PartMoveOverColor", s.partMoveOverColor, kGreen.Stored()},
        {"PartLinkColor", s.partLinkColor, kBlue.Stored()},
        {"CADOverlayColor", s.cadOverlayColor, kRed.Stored()},
        {"DrawingColor", s.drawingColor, kRed.Stored()},
        {"DrawingTextColor", s.drawingTextColor, kRed.Stored()},
        {"CADOverlayZoom", s.cadOverlayZoom, 1.0},
        {"CADOverlayScaling", s.cadOverlayScaling, 1.0},
        {"CADOverlayX", s.cadOverlayX, 1.0},
        {"CADOverlayY", s.cadOverlayY, -1.0},
        {"CADOverlayOffsetX", s.cadOverlayOffsetX, 0.0},
        {"CADOverlayOffsetY", s.cadOverlayOffsetY, -1.0},
        {"DrawMeasure", s.drawMeasure, settings.IsSmallModel()},
        {"DrawText", s.drawText, settings.IsSmallModel()},
        {"Options", s.options, 3},
        {"FlipGraphicsX", s.flipGraphicsX, false},
        {"FlipGraphicsY", s.flipGraphicsY, false},
        {"DrawFeature", s.drawFeature, 7},
        {"RulerType", s.rulerType, 0},
        {"Ruler", s.ruler, 0},
        {"RulerLine", s.rulerLine, 0},
        {"RulerXCount", s.rulerXCount, 7},
        {"RulerYCount", s.rulerYCount, 7},
        {"RulerInc", s.rulerInc, -1.0, Decimals{16}},
        {"RulerColor", s.rulerColor, kBlack.Stored()},
        {"PrintTopMargin", s.printTopMargin, 1.0, Decimals{2}},
        {"PrintSideMargin", s.printSideMargin, 1.0, Decimals{2}},
    }};
}

// JoystickRButton holds the number of a RightButton value, and its default of 0 is CreateStep, so
// the numbers of that enumeration must not be reassigned. The dead band defaults to 20 on X and Y
// and to 40 on Z. The stage positions of this section are added by AddNumberedKeys, and the linear
// maps lie in sections of their own, one for each axis.
SettingsSection MotionKeys(CSystemSettings& settings) {
    auto& s = settings.motion;
    return {"Motion", {
        {"ReverseMoveX", s.reverseMoveX, false},
        {"ReverseMoveY", s.reverseMoveY, false},
        {"OutputAxis", s.outputAxis, 7},
        {"JoystickRButton", s.joystickRButton, 0},
        {"UseIndex", s.useIndex, 0},
        {"MoveonImage", s.moveOnImage, 0},
        {"SoftLimitZ", s.softLimitZ, true},
        {"KeymoveZ", s.keyMoveZ, true},
        {"JoystickDeadbankX", s.joystickDeadband[kAxisX], 20},
        {"JoystickDeadbankY", s.joystickDeadband[kAxisY], 20},
        {"JoystickDeadbankZ", s.joystickDeadband[kAxisZ], 40},
    }};
}

// Each axis has a section of its own, so the two key names can be the same for all of them. The
// default of the nominal value is a parameter because it is not the same on every axis: X uses
// -0.1, Y and Z use -1.0.
SettingsSection LinearMapKeys(std::string_view axis, LinearMap& map, double unsetNominal) {
    return {axis, {
        {"LinearMapNominal", map.nominal, unsetNominal, Decimals{10}},
        {"LinearMapActual", map.actual, -1.0, Decimals{10}},
    }};
}
// clang-format on

}  // namespace

SettingsKeys::SettingsKeys(CSystemSettings& settings) {
    // The fixed sections must all be in the list before AddNumberedKeys runs, since that looks
    // them up by name. Their order here is also the order in which they are read and written.
    for (const auto keys :
         {GeneralKeys, SystemKeys, LightingKeys, ProgramKeys, VisionKeys, ResultKeys, ReportKeys,
          ToolKeys, OpticsKeys, ZoomKeys, LaserKeys, WindowsKeys, DisplayKeys, MotionKeys})
        m_sections.push_back(keys(settings));
    AddNumberedKeys(settings);

    auto& maps = settings.motion.linearMaps;
    // These stay out of m_sections, so that WriteLinearMaps can store them alone; Read and Write
    // include them all the same.
    m_linearMaps = {LinearMapKeys("XAxis", maps[kAxisX], -0.1),
                    LinearMapKeys("YAxis", maps[kAxisY], -1.0),
                    LinearMapKeys("ZAxis", maps[kAxisZ], -1.0)};
}

void SettingsKeys::AddNumberedKeys(CSystemSettings& settings) {
    // A key is only a view of its text, so a name put together here must be stored by Keep, or it
    // would point to a string that is already gone.
    const auto key = [this](std::string_view stem, int number) {
        return Keep(fmt::format("{}{}", stem, number));
    };

    // The default of each entry is its own number: IOCommandIndex0 is 0, IOCommandIndex1 is 1.
    // Unless the file says otherwise, each place thus stands for the command of the same number.
    for (int n = 0; int& command : settings.program.ioCommandIndex) {
        Add("Program", {key("IOCommandIndex", n), command, n});
        ++n;
    }
    for (int n = 1; std::string & camera : settings.vision.cameras) {
        // The same kept text serves as key and as default, so the first camera is called Camera1
        // until the file gives it another name. Cameras count from 1.
        const std::string_view name = key("Camera", n++);
        Add("Vision", {name, camera, name});
    }
    for (int n = 0; std::string & file : settings.optics.objectives) {
        // Objective0 falls back on zoom.cfg, without a number, Objective1 on zoom1.cfg and
        // Objective2 on zoom2.cfg. The numbered names are made here and so have to be kept, while
        // the literal lasts by itself.
        Add("Optics",
            {key("Objective", n), file, n == 0 ? "zoom.cfg" : Keep(fmt::format("zoom{}.cfg", n))});
        ++n;
    }
    for (int n = 1; QuickCalibration & target : settings.optics.quickCalibrations) {
        // In inches, to as many decimals as the Optics page shows them in millimetres.
        Add("Optics", {key("QCalSizeX", n), target.sizeX, 0.0, Decimals{12}});
        // The three keys of a target share its number, which counts from 1: the first has
        // QCalSizeX1, QCalSizeY1 and QCalType1. The number goes up only after the third, or the
        // keys of one target would drift apart.
        Add("Optics", {key("QCalSizeY", n), target.sizeY, 0.0, Decimals{12}});
        Add("Optics", {key("QCalType", n), target.type, 1});
        ++n;
    }

    // Adds one key for each axis, with the axis number from 0 at the end of the stem: MoveOffset0,
    // MoveOffset1 and so on up to kMaxAxes - 1.
    const auto addPosition = [&](std::string_view stem, StagePosition& position) {
        for (int axis = 0; axis < kMaxAxes; ++axis)
            Add("Motion", {key(stem, axis), position[axis], 0.0});
    };
    addPosition("MoveOffset", settings.motion.moveOffset);
    addPosition("Position1", settings.motion.position1);
    addPosition("Position2", settings.motion.position2);
    // The m separates the number of the position from that of the axis: axis 2 of position 1 is
    // Positions1m2. The formatted stem lives only until the call returns, which is long enough, as
    // the keys made from it are kept.
    for (int n = 0; StagePosition & position : settings.motion.positions)
        addPosition(fmt::format("Positions{}m", n++), position);
}

// The section must already be in m_sections, because the result of the search is used without a
// test for the end. A new section therefore has to be added in the constructor first.
void SettingsKeys::Add(std::string_view section, Setting setting) {
    std::ranges::find(m_sections, section, &SettingsSection::name)
        ->settings.push_back(std::move(setting));
}

// The returned view stays valid only while m_texts exists and leaves its strings where they are. A
// short string holds its characters inside the object itself, so a container that moves its
// elements as it grows would break the keys handed out before.
std::string_view SettingsKeys::Keep(std::string text) {
    return m_texts.emplace_back(std::move(text));
}

// Fills the settings object that the table was built from. It can be const because the table
// itself does not change, only the fields that it refers to.
void SettingsKeys::Read(const Profile& profile) const {
    for (const SettingsSection& section : m_sections)
        section.Read(profile);
    for (const SettingsSection& axis : m_linearMaps)
        axis.Read(profile);
}

// Writes everything that Read reads, the fixed and numbered keys first and the linear maps after
// them.
void SettingsKeys::Write(Profile& profile) const {
    for (const SettingsSection& section : m_sections)
        section.Write(profile);
    WriteLinearMaps(profile);
}

// Touches only the axis sections, so a caller can store new maps while other changed settings stay
// unsaved.
void SettingsKeys::WriteLinearMaps(Profile& profile) const {
    for (const SettingsSection& axis : m_linearMaps)
        axis.Write(profile);
}

}  // namespace kep
