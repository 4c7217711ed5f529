/*
 * Decides which buttons the main window's toolbars hold. MainToolBarEntries puts a fixed series of
 * questions to the settings and hands over to one bar function, which returns its whole layout as
 * a list. Conditions are read while the list is built, so a changed setting shows only when the
 * entries are asked for again. Lists with a lens selector keep a reference to the LensControl,
 * which must outlive them.
 */
#include "app/frames/menus/main_toolbars.h"

#include "app/frames/machine/lens_control.h"
#include "app/frames/menus/command_bar.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "devbase/motion/motion.h"
#include "devbase/vision/vision.h"
#include "engine/core/machine/machine_model.h"

namespace kep {
namespace {

using enum CommandId;

/// Later types of camera have one input.
constexpr int kLastSwitchedCameraType = 10;

// The entry carries a function that makes the list box, not the box itself.
MenuEntry LensList(LensControl& lenses) {
    return Selector(LensSelector, [&lenses] { return lenses.MakeLensSelector(); });
}

// clang-format off

MenuEntries QuickMeasureBar(const CSystemSettings& settings, LensControl& lenses) {
    // Type 10 still gets the buttons for both cameras; from type 11 on the pair is left out.
    const bool twoCameras = App().LiveCamera().GetType() <= kLastSwitchedCameraType;
    // MeasureBall and MeasureBallGrid depend on the edition because a small image-only model is
    // sent here before ImageOnlyBar is considered.
    return {
        New, OpenImage, SaveImage, Separator(),
        MaximizeImage, ShowCrosshair, ShowMeasurement, ShowAnnotation, Separator(),
        EdgeDetection, MeasureTemplate, MeasureBox, Separator(),
        MeasureDistance, MeasureCircle, MeasureAngle, MeasureArea, MeasureLinewidth,
        OnlyIf(settings.typeCode == Edition::ImageOnly, {MeasureBall, MeasureBallGrid}),
        RemoveVoidArea, Separator(),
        ResultReport, SaveResults, PrintResults, Link, Separator(),
        CameraSetting, OnlyIf(twoCameras, {MainCamera, SecondCamera}), LiveImage, CaptureImage,
        OverlayImage, SubtractImage, BlinkImage, Separator(),
        LensList(lenses), Separator(),
        SystemSetup, PointCalibration, VideoCalibration, HelpTopics,
    };
}

// Has no Open, Save or Run, in line with the menus of this series, which keeps no programs.
MenuEntries ToolMeasureBar(LensControl& lenses) {
    return {
        New, Separator(),
        FindTool, TeachTool, TestTool, Separator(),
        CrosshairTool, EdgeTool, CircleTool, ArcTool, LinewidthTool, AreaTool, Separator(),
        ZeroPoint, DatumFrame, Separator(),
        MeasureDistance, MeasureCircle, MeasureAngle, MeasureLinewidth, MeasureArea,
        MeasurePosition, Separator(),
        LensList(lenses), Separator(),
        SystemSetup, VideoCalibration, Separator(),
        LiveImage, CaptureImage, Separator(),
        HelpTopics,
    };
}

MenuEntry StageButtons() {
    const CMotion& motion = App().Motion();
    const bool adjustable = motion.GetSetting(MotionSetting::DeviceAdjustment) > 0;
    // A device that can be adjusted can also be switched: with DeviceAdjustment 1 and
    // HasMotionSwitch 0, the entries DeviceOn, DeviceOff and DeviceAdjustment are all offered.
    // With 0 and 1 the last one is missing.
    const bool switchable = adjustable || motion.GetSetting(MotionSetting::HasMotionSwitch) > 0;
    // The outer condition governs the inner ones: without a motorised stage none of these buttons
    // is offered, whatever the motion settings say.
    return OnlyIf(App().Settings().Machine().HasMotorisedStage(), {
        MoveAbsolute, MoveRelative, MoveToPosition1, MoveToPosition2, Separator(),
        LaserPoint, LaserLineScan,
        OnlyIf(switchable, {DeviceOn, DeviceOff}), OnlyIf(adjustable, {DeviceAdjustment}),
    });
}

MenuEntries ProgrammingBar(const CSystemSettings& settings, LensControl& lenses) {
    const bool hasZ = settings.Machine().HasStage();
    const bool narrow = settings.general.screenRes == ScreenClass::Standard1024;
    // The bar is thinned out in two steps. A narrow screen alone loses the group from Point to
    // Plane; a narrow screen on a large machine also loses ProgramProperties and MeasureArea. A
    // wide screen keeps them all, though Plane still needs a stage.
    const bool crowded = narrow && settings.Machine().IsLarge();
    return {
        New, Open, Save, OnlyIf(!crowded, {ProgramProperties}), Separator(),
        Run, RunStep, Separator(),
        OnlyIf(!narrow, {Point, Line, Arc, Circle, OnlyIf(hasZ, {Plane})}), Separator(),
        ZeroPoint, DatumFrame, Separator(),
        MeasurePoint, MeasureLine, MeasureCircle, MeasureDistance, MeasureAngle, MeasureLinewidth,
        OnlyIf(!crowded, {MeasureArea}), OnlyIf(hasZ, {MeasureHeight}), MeasurePosition,
        Separator(),
        ResultFormat, Link, SendResultsToExcel, Separator(),
        LensList(lenses), Separator(),
        OnlyIf(!hasZ, {SystemSetup}), Separator(),
        CameraSetting, LiveImage, CaptureImage, SaveImage,
        OnlyIf(!settings.Machine().IsLarge(), {CadOverlay}), Separator(),
        StageButtons(), HelpTopics,
    };
}

// A fixed layout: neither the screen nor the kind of stage changes it, unlike ProgrammingBar.
MenuEntries MultiSensorBar(LensControl& lenses) {
    return {
        New, Open, Save, ProgramProperties, Separator(),
        Run, RunStep, Separator(),
        Point, Line, Arc, Circle, Separator(),
        ZeroPoint, DatumFrame, Separator(),
        MeasurePoint, MeasureLine, MeasureCircle, MeasureDistance, MeasureAngle, MeasureLinewidth,
        MeasureArea, MeasurePosition, Separator(),
        ResultFormat, Link, SendResultsToExcel, Separator(),
        LensList(lenses), Separator(),
        SystemSetup, VideoCalibration, Separator(),
        CameraSetting, LiveImage, CaptureImage, SaveImage, CadOverlay, Separator(),
        HelpTopics,
    };
}

// The one bar with an averaging selector, which the LensControl makes on request like the lens
// list.
MenuEntries ImageOnlyBar(LensControl& lenses) {
    return {
        New, Open, Save, Separator(),
        Run, RunStep, Separator(),
        CrosshairTool, EdgeTool, CircleTool, BallTool, LinewidthTool, AreaTool, Separator(),
        Point, Line, Arc, Circle, Separator(),
        ZeroPoint, DatumFrame, Separator(),
        MeasureBall, MeasureBallGrid, RemoveVoidArea, Separator(),
        MeasurePoint, MeasureLine, MeasureCircle, MeasureDistance, MeasureAngle, MeasureLinewidth,
        Separator(),
        LensList(lenses), Separator(),
        Selector(AveragingSelector, [&lenses] { return lenses.MakeAveragingSelector(); }),
        Separator(),
        SystemSetup, VideoCalibration, Separator(),
        CameraSetting, LiveImage, CaptureImage, Separator(),
        HelpTopics,
    };
}

MenuEntries InspectionBar() {
    return {
        New, Open, Save, Separator(),
        Run, RunStep, Separator(),
        CameraAdjustment, ShowAnnotation, Separator(),
        Move, Scan, ImagingCompare, Separator(),
        SelectDefect, Separator(),
        ScanSetting, Separator(),
        LiveImage, CaptureImage, OverlayImage, SubtractImage, BlinkImage,
    };
}

// Serves machines that measure without a picture, so it has no image, camera or lens entries.
MenuEntries CoordinateBar() {
    return {
        New, Open, Save, Separator(),
        Run, RunStep, Separator(),
        EnterTool, Separator(),
        Point, Line, Arc, Circle, Separator(),
        ZeroPoint, DatumFrame, Separator(),
        MeasurePoint, MeasureLine, MeasureDistance, MeasureCircle, MeasureAngle, MeasurePosition,
        Separator(),
        SystemSetup, Separator(),
        HelpTopics,
    };
}

// The move buttons stand here without the test that StageButtons makes; the menus likewise count a
// laser-only model as having motors.
MenuEntries LaserBar() {
    return {
        New, Open, Save, Separator(),
        Run, RunStep, Separator(),
        EnterTool, LaserPoint, LaserLineScan, LaserAreaScan, Separator(),
        Point, Line, Plane, Separator(),
        MeasureStraightness, MeasureFlatness, MeasureHeight, MeasureCurve, MeasureProfile,
        Separator(),
        ResultFormat, Link, SendResultsToExcel, Separator(),
        SystemSetup, Separator(),
        MoveAbsolute, MoveRelative, MoveToPosition1, MoveToPosition2, Separator(),
        HelpTopics,
    };
}

MenuEntries MatrixBar(LensControl& lenses) {
    return {
        New, Open, Separator(),
        LoadPart, PartProperties, Separator(),
        LoadMatrix, SelectMatrix, SetupMatrix, Separator(),
        Run, RunMatrix, Separator(),
        RunPart, Separator(),
        LensList(lenses), Separator(),
        LiveImage, CaptureImage, CameraSetting,
    };
}

// clang-format on

}  // namespace

MenuEntries MainToolBarEntries(LensControl& lenses) {
    const CSystemSettings& settings = App().Settings();
    const int type = settings.typeCode;
    // The first match wins, so the order matters. A machine without a picture gets CoordinateBar
    // even in the laser-only edition, and an inspection model that is also small gets
    // InspectionBar.
    if (settings.Machine().MeasuresWithoutImage())
        return CoordinateBar();
    if (type == Edition::LaserOnly)
        return LaserBar();
    if (type == Edition::Inspection)
        return InspectionBar();
    if (settings.IsSmallModel())
        return QuickMeasureBar(settings, lenses);
    if (settings.IsModelSeries1())
        return ToolMeasureBar(lenses);
    // Only models that are neither small nor of series 1 come this far. HasMultiSensorToolbar is
    // asked before the edition, so it also takes precedence over ImageOnly.
    if (settings.Machine().HasMultiSensorToolbar())
        return MultiSensorBar(lenses);
    return type == Edition::ImageOnly ? ImageOnlyBar(lenses) : ProgrammingBar(settings, lenses);
}

// The same for every model: no setting is read here.
MenuEntries LensToolBarEntries(LensControl& lenses) {
    return MatrixBar(lenses);
}

}  // namespace kep
