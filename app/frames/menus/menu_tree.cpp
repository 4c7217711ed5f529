/*
 * Builds the tree of menus for a mode and a model. MenuTree first boils the settings down to an
 * Offer, a set of flags, and then picks the bar for the mode; the menu functions wrap what some
 * models lack in OnlyIf. C++ evaluates arguments before a call, so a menu's function runs even
 * when the condition around it is false, and must cope with any Offer. The result is plain data,
 * with its conditions fixed at the moment of the call: new settings need a new tree.
 */
#include "app/frames/menus/menu_tree.h"

#include "app/frames/menus/command_bar.h"
#include "app/shell/system_settings.h"
#include "engine/core/machine/machine_model.h"

namespace kep {
namespace {

using enum CommandId;
using Title = MenuTitle;

/// What a model is for, as far as its menus care.
struct Offer {
    // The flags build on one another, and C++ sets members in the order in which they are
    // declared, not in the order listed here. A flag must therefore be declared after those it
    // reads. Take a small model that shows a picture and is not for inspection: quick is true, so
    // geometry is false, and then programs, tools, advanced, laser, probe and matrix are false
    // too.
    explicit Offer(const CSystemSettings& s)
        : machine{s.Machine()},
          inspection{s.typeCode == Edition::Inspection},
          imageOnly{s.typeCode == Edition::ImageOnly},
          laserOnly{s.typeCode == Edition::LaserOnly},
          image{!s.Machine().MeasuresWithoutImage() && !laserOnly},
          quick{s.IsSmallModel() && image && !inspection},
          series1{s.IsModelSeries1() && image && !inspection},
          geometry{!inspection && !quick && !series1},
          programs{geometry || inspection},
          tools{image && !quick && !inspection},
          advanced{geometry && machine.IsAdvanced()},
          scales{machine.HasStage() || !image},
          motors{machine.HasMotorisedStage() || inspection || laserOnly},
          laser{geometry && (machine.OffersLaser() || laserOnly)},
          probe{geometry &&
                (s.typeCode == Edition::MultiSensor || !image || machine.OffersProbe())},
          matrix{geometry && machine.HasRunMatrix()},
          ownBars{inspection || imageOnly || !image} {}

    // Kept by value beside the flags, because some menus ask it narrower questions, such as
    // OffersFocusTool or HasLights.
    MachineModel machine;
    // These come from the type code alone. The laser-only edition counts as showing no picture,
    // whatever its machine says.
    bool inspection, imageOnly, laserOnly;
    bool image;     ///< Shows a picture.
    bool quick;     ///< Measures from picked points, and no more.
    bool series1;   ///< Measures with image tools, but keeps no programs.
    // What is left when a model is neither inspection, quick nor series1. Machines without a
    // picture therefore have it too, unless they are for inspection.
    bool geometry;  ///< Builds features, frames and constructions.
    // Inspection models have this without geometry, so the two flags are not interchangeable.
    bool programs;
    // True for series1, and for geometry with a picture.
    bool tools;
    // Implies geometry and thereby programs, so an entry may test this alone.
    bool advanced;
    bool scales;  ///< Reads a position: a stage, or the sensor of a machine without a picture.
    // Motors are taken for granted in inspection and laser-only models. The other three imply
    // geometry.
    bool motors, laser, probe, matrix;
    bool ownBars;  ///< The layout leaves the main toolbar to the operator.
};

// clang-format off

MenuEntry FileMenu(const Offer& has) {
    // Open and Exit must share a menu: OfferRecentFiles looks for the menu that holds Open and
    // inserts the files before Exit. Without programs there is no Open here, and so no recent
    // files.
    return Submenu(Title::File, {
        New,
        OnlyIf(has.programs, {Open, LoadProgram, Save, SaveAs, ProgramProperties}),
        Separator(),
        OnlyIf(has.programs, {Run, RunStep, RunRepeat, OnlyIf(has.advanced, {RunSection})}),
        Separator(),
        OnlyIf(has.image, {OpenImage, ImportImage, SaveImage}),
        Separator(),
        OnlyIf(has.advanced, {
            Submenu(TextId::Part, {LoadPart, RunPart, SavePart, SavePartAs, PartProperties}),
        }),
        OnlyIf(has.matrix, {
            Submenu(Id::Matrix, {LoadMatrix, SaveMatrix, SetupMatrix, SelectMatrix, RunMatrix}),
        }),
        OnlyIf(has.geometry, {
            Submenu("CAD", {ImportCad, AutoConvert, OfflineProgramming, CloseCad, Separator(),
                            ExportCad}),
        }),
        Separator(),
        Print, PrintPreview, PageSetup, PrintSetup,
        Separator(),
        Exit,
    });
}

// RemoveLast and CancelTeach stand without a condition. The step entries need programs and the
// annotation entries a picture, so a quick model gets the latter but not the former.
MenuEntry EditingMenu(const Offer& has) {
    return Submenu(Title::Edit, {
        RemoveLast, CancelTeach,
        Separator(),
        OnlyIf(has.programs, {
            SetupStep, ModifyStep, InsertStep, CopyStep, DeleteStep, RenameStep,
            Separator(),
            FindStep, SelectAll, DuplicateSteps, DuplicateOnGrid, ExtractSteps,
            Separator(),
            SetBreakPoint, ClearBreakPoint, PrintProgram,
        }),
        Separator(),
        OnlyIf(has.image, {
            CopyImage, PasteImage,
            Submenu(TextId::Annotation, {
                Undo, DrawText, DeleteText, UpdateMeasurement,
                Separator(),
                OpenAnnotation, SaveAnnotation, ClearAnnotation,
                Separator(),
                EditDrawing, SaveDrawing, ClearDrawing,
            }),
        }),
    });
}

// In the toolbar submenu, ToggleMainBar needs ownBars and the other two need a picture. An
// image-only model with a picture gets all three; a machine without one gets the first alone.
MenuEntry ViewMenu(const Offer& has) {
    return Submenu(Title::View, {
        OnlyIf(has.inspection, {
            NormalScreen, FullScreen,
            Separator(),
            ShowImageScreen, ShowGraphicsScreen, MeasurePage, ImagePage, ToggleReferenceView,
        }),
        OnlyIf(has.imageOnly, {BgaPage, Render3D}),
        Separator(),
        OnlyIf(has.image, {
            MaximizeImage, EnlargeImage,
            Submenu(Title::Image, {ImageZoomFull, ImageZoomFit, ImageZoomIn, ImageZoomOut}),
        }),
        OnlyIf(has.geometry, {
            Submenu(Title::Graphics, {
                ZoomAll, ZoomIn, ZoomOut, ZoomWindow, ZoomView, ZoomPrevious, AutoFit,
                Separator(),
                PanView, RotateView, Graph3D, MaximumView,
                Separator(),
                ShowLabel, ShowValues, ShowGraphicsLineNumber, BackgroundColor, GraphicsPreference,
                Separator(),
                SaveGraphics, PrintGraphics,
            }),
        }),
        Separator(),
        OnlyIf(has.image, {
            ShowCrosshair, ShowMeasurement, ShowAnnotation, ShowGrayScale, Ruler,
            Separator(),
            Histogram, PixelReadout, HorizontalProfile, VerticalProfile,
        }),
        Separator(),
        OnlyIf(has.programs, {ShowLineNumber, ShowDetail}),
        OnlyIf(has.geometry, {PointBuffer, ResultBuffers}),
        Separator(),
        Submenu(TextId::Toolbar, {
            OnlyIf(has.ownBars, {ToggleMainBar}),
            OnlyIf(has.image, {ToggleDrawingBar, AnnotationToolbar}),
        }),
    });
}

// Move, Scan, Prompt, Comment, Delay and Camera also stand in AuxiliaryMenu. That menu needs
// geometry, which an inspection model never has, so the two menus never appear together.
MenuEntry InspectMenu() {
    return Submenu(Title::Inspect, {
        Move, Scan, ImagingCompare, ScanSetting, ArrayRun,
        Separator(),
        SelectDefect, EditDefect, ReviewResults,
        Separator(),
        Prompt, Comment, Delay, Camera,
    });
}

// Shown only with has.tools, where has.geometry parts the two kinds of model: series1 keeps the
// basic tools and loses LineTool, EditTools and their neighbours.
MenuEntry ToolMenu(const Offer& has) {
    return Submenu(Title::Tool, {
        EnterTool, FindTool, TeachTool, TestTool, ResetTool,
        Separator(),
        CrosshairTool, EdgeTool, CircleTool, ArcTool, LinewidthTool, AreaTool,
        OnlyIf(has.geometry, {LineTool, SlotTool, CornerTool, EllipseTool}),
        OnlyIf(has.imageOnly, {BallTool, BgaTool}),
        OnlyIf(has.machine.OffersFocusTool(), {FocusTool}),
        OnlyIf(has.advanced, {CrossTarget, RectTarget, CircleTarget}),
        Separator(),
        OnlyIf(has.geometry, {RelativeTool, CopyTool, UpdateTool, EditTools}),
        Separator(),
        HideTool, ShowAllTools, ShowEdges, EdgePoints, LockToolX, LockToolY, SetupToolParameters,
    });
}

// A list rather than a submenu, as it serves in two places: inside FeatureMenu for models with a
// picture, and directly on the bar for series1 and machines without a picture. A series1 model
// gets just ZeroPoint and DatumFrame. The separator stands inside the scales group so that it goes
// when the group goes.
MenuEntries DatumEntries(const Offer& has) {
    return {
        ZeroPoint, DatumFrame,
        OnlyIf(has.geometry, {
            Alignment, TranslateFrame, RotateFrame,
            OnlyIf(has.scales, {Separator(), PrimaryPlane, SecondaryLine, ZeroPlane, ZeroZAxis}),
        }),
    };
}

// EnterTool stands here for machines without a picture, because ToolMenu, its usual place, is left
// out for them. The Datum submenu goes the other way: EditBar gives such machines a separate Datum
// menu, so it is never there twice.
MenuEntry FeatureMenu(const Offer& has) {
    return Submenu(Title::Feature, {
        OnlyIf(!has.image, {EnterTool}),
        Separator(),
        Point, Line, Circle, Arc, Ellipse, Slot,
        OnlyIf(has.scales, {Plane, Line3D}),
        Separator(),
        Group, DefineFeature, CreateFeature, GageBall, GageDiameter,
        OnlyIf(has.advanced, {UserFeature}),
        Separator(),
        OnlyIf(has.image, {Submenu(Title::Datum, DatumEntries(has))}),
        Submenu(TextId::PointBuffer, {CreatePointBuffer, AddPointBuffer, ClearPointBuffer}),
        OnlyIf(has.motors && has.image, {VideoScan, ScanSetup}),
        OnlyIf(has.laser, {
            Submenu(TextId::Laser, {
                LaserPoint, LaserLineScan, LaserAreaScan, Profiling3D, LaserInit,
                Separator(),
                OpenLaserData, SaveLaserData,
            }),
        }),
        Separator(),
        BuildingWizard, PrintFeatures,
    });
}

MenuEntry ConstructionMenu(const Offer& has) {
    return Submenu(Title::Construction, {
        Intersect, Bisect, Parallel, Perpendicular, Project,
        Separator(),
        Offset, Rotate, Mirror,
        Separator(),
        OnlyIf(has.advanced, {CreateVariable, InitVariable, Math}),
    });
}

MenuEntry MeasureMenu(const Offer& has) {
    // An inspection model has the plain title in any case, a quick one unless its machine offers
    // form measures. Series1 and geometry models get MeasureForm.
    const bool plain = has.inspection || (has.quick && !has.machine.OffersFormMeasures());
    // Both sides are turned into a Phrase because TextId and MenuTitle are different types and the
    // conditional operator needs a common one. MeasurePosition is listed twice, once for series1
    // and once under geometry; the flags exclude each other, so a model sees it once at most.
    return Submenu(plain ? Phrase{TextId::Measure} : Phrase{Title::MeasureForm}, {
        OnlyIf(has.geometry, {MeasurePoint, MeasureLine}),
        MeasureDistance, MeasureCircle, MeasureAngle,
        OnlyIf(has.image, {MeasureLinewidth, MeasureArea, RemoveVoidArea}),
        OnlyIf(has.scales, {MeasureHeight}),
        OnlyIf(has.series1, {MeasurePosition}),
        OnlyIf(has.laser, {MeasureCurve, MeasureProfile}),
        Separator(),
        OnlyIf(has.geometry, {
            Submenu(Id::Size, {
                MeasureEllipse, MeasureSlot, MeasureLength, MeasureSize, MeasureInterval,
                MeasureThickness,
            }),
            OnlyIf(has.scales, {
                Submenu("3D", {
                    MeasurePlane, MeasureLine3D, MeasureCircle3D, MeasureCylinder, MeasureCone,
                    MeasureSphere,
                }),
            }),
            Separator(),
            MeasurePosition, MeasureStraightness, MeasureCircularity,
            OnlyIf(has.scales, {MeasureFlatness}),
            MeasureConcentricity, MeasureParallelism, MeasurePerpendicularity, MeasureAngularity,
            MeasureRunout,
            Separator(),
            OnlyIf(has.image, {
                Submenu(Title::Counting, {
                    MeasureCounting, Detecting, MeasureRgb,
                    Separator(),
                    AddCount, CheckCount, MeasureCount,
                }),
            }),
            Submenu(Title::ResultBuffer, {
                CreateResultBuffer, AddResultBuffer, ClearResultBuffer, MeasureStatistics,
            }),
            MeasureCustom, UserMeasurement, OnlyIf(has.advanced, {UserMeasure}), EditMeasurements,
        }),
        Separator(),
        OnlyIf(has.imageOnly, {
            Submenu("BGA", {
                MeasureBall, MeasureBallGrid, AutoBall, AutoBallGrid,
                Separator(),
                BgaInspection, BallGridSetting, BallCalibration,
            }),
        }),
        OnlyIf(has.quick, {
            MeasureTemplate, MeasureBox, MeasureStone,
            Separator(),
            EdgeDetection, QuickPick, CrosshairCursor, ArrowCursor,
        }),
    });
}

// The menu itself comes only with geometry, and the tests inside narrow that down: conditions,
// branches and links need has.advanced, the camera entries need a picture, and patterns and stored
// images need both.
MenuEntry AuxiliaryMenu(const Offer& has) {
    return Submenu(Title::Auxiliary, {
        Comment, Prompt, UserText, Delay,
        Separator(),
        Do, While,
        OnlyIf(has.advanced, {
            Submenu(Title::Condition, {If, Elseif, Else, Endif}),
            Submenu(Title::Branch, {Section, Label, Goto, Call, Execute}),
        }),
        Separator(),
        OnlyIf(has.image, {
            Submenu(Title::Image, {
                Camera, CaptureStep, Imaging,
                Separator(),
                SetCalibration, CalibrateX, CalibrateY,
            }),
            OnlyIf(has.advanced, {
                Submenu(Title::Pattern, {CreatePattern, MatchPattern, SingleMatch, Ocr, ReadBarcode}),
                StoreImage, LoadImage,
            }),
        }),
        Separator(),
        Submenu(Id::Result, {AddResult, PopResult, SendData}),
        OnlyIf(has.advanced, {
            Submenu(TextId::Link, {
                SendCommand, GetCommand, SendMessage, GetMessage, DdeCommand, FormFit,
                Separator(),
                UserGetCommand, UserSendCommand, UserResult,
            }),
        }),
        Separator(),
        OnlyIf(has.motors, {Move, Scan, SetMotion, Control, Separator(), InPort, OutPort}),
    });
}

// Inspection swaps PrintResults and SaveResults for PrintResultList and SaveResultList, so the two
// pairs never show together. RunningBar uses this menu as well, so a change here reaches the
// production and matrix bars.
MenuEntry OutputMenu(const Offer& has) {
    return Submenu(Title::Output, {
        ResultReport,
        OnlyIf(!has.inspection, {PrintResults, SaveResults}),
        OnlyIf(has.inspection, {PrintResultList, SaveResultList}),
        ClearResults,
        Separator(),
        SendResults, SendResultsToExcel, SendResultsToClipboard,
        Separator(),
        OnlyIf(has.programs, {
            ShowStatistics, OnlyIf(has.machine.KeepsRunHistory(), {History}),
            Submenu("SPC", {StartSpcRecord, EndSpcRecord, ViewSpcRecord}),
        }),
        OnlyIf(has.scales, {Submenu("DRO", {PrintDro, SaveDro, SendDro})}),
        Separator(),
        ResultFormat, Link, SetupRs232, OnlyIf(has.advanced, {Network}),
    });
}

// Serves the editing bar alone; RunningBar lists a short video menu of its own. Camera1 to Camera4
// are added to MainCamera and SecondCamera, not put in their place, and bring their separator
// along.
MenuEntry VideoMenu(const Offer& has) {
    return Submenu(Title::Video, {
        LiveImage, CaptureImage, Freeze,
        Separator(),
        Submenu(Title::Image, {
            OpenImage, SaveImage, QuickSaveImage, SaveMultipleImages, SaveImageOptions,
            SaveImageDatabase,
            Separator(),
            Twain, TwainSource,
            Separator(),
            MergeImage, PerfectFocus, OnlyIf(has.scales, {StitchImage}),
            Separator(),
            ViewCapture, CaptureSetting, ImageProperties,
        }),
        Submenu(Title::Print, {Print, PrintAll, PrintPreview}),
        Submenu(Title::Comparison, {
            OverlayImage, SubtractImage, BlinkImage, CompareImage, ReferenceImage,
            Separator(),
            CreateCollection, OpenCollection, SaveCollection,
        }),
        CadOverlay, SaveVideo, StopVideo,
        Separator(),
        Submenu(TextId::Camera, {
            MainCamera, SecondCamera,
            OnlyIf(has.inspection || has.motors, {Separator(), Camera1, Camera2, Camera3, Camera4}),
        }),
        CameraSetting, CameraAdjustment,
        OnlyIf(has.machine.HasLights(), {LightingPanel}),
    });
}

// Needs no flags: EditBar shows it only for models with a picture that are not for inspection.
MenuEntry EnhanceMenu() {
    return Submenu(Title::Enhance, {
        Brightness, Contrast, GammaCorrect, HistoContrast, HistogramEqualize, InvertImage,
        Separator(),
        Hue, Saturation, ColorCorrection, ConvertToGrayscale,
        Separator(),
        Sharpen, Average, Median,
        Separator(),
        Submenu(Title::Processing, {
            FlipImage, MirrorImage, RotateImage, ShearImage, DeskewImage, ResizeImage,
            Separator(),
            FlatFieldCorrection, InterlaceCorrection, ResampleImage,
        }),
        Submenu(Title::Effects, {Posterize, Mosaic, AddNoise, Emboss, Solarize, IntensityDetect}),
        Submenu(Title::SpecialFilters, {
            EdgeEnhance, Gradient, Laplacian, Sobel, Prewitt, ShiftAndDifference, LineSegment,
        }),
        Submenu(Title::Analysis, {BlobAnalysis}),
    });
}

// Homing has one definition and three users: ControlMenu, SetupMenu when there is no control menu,
// and RunningBar, which takes only the entries.
MenuEntry HomeMenu() {
    return Submenu(Title::Home, {HomeStage, SetOrigin, Separator(), ZeroX, ZeroY, ZeroZ});
}

// The controller entries bring their leading separator with them, so nothing trails after the Home
// submenu when the machine does not offer them.
MenuEntry ControlMenu(const Offer& has) {
    return Submenu(Title::Control, {
        StopStage, MovingPanel, MoveAbsolute, MoveRelative,
        Separator(),
        MoveToPosition1, MoveToPosition2, MoveToPosition, MoveToOrigin,
        OnlyIf(has.laser, {MoveToLaser, MoveToVideo}),
        Separator(),
        SetPosition1, SetPosition2, SetPosition,
        Separator(),
        HomeMenu(),
        OnlyIf(has.machine.OffersControllerEntries(), {
            Separator(),
            EnableMotion, DisableMotion,
            Separator(),
            DeviceOn, DeviceOff,
        }),
    });
}

// One group for SetupMenu and RunningBar, so both offer the same modes. The outer test covers
// MatrixMode too: without programs nothing is left of the group.
MenuEntry ModeEntries(const Offer& has) {
    return OnlyIf(has.programs, {EditMode, ProductionMode, OnlyIf(has.matrix, {MatrixMode})});
}

// The flag hasControlMenu tells whether the bar already carries homing inside ControlMenu; homing
// comes here only if it does not. ProductionScreen and the mode entries are alternatives: the same
// test, once negated, admits one of them.
MenuEntry SetupMenu(const Offer& has, bool hasControlMenu) {
    return Submenu(Title::Setup, {
        SystemSetup,
        Submenu(Id::Language, {SaveLanguageText, OpenLanguageText, SaveLanguage}),
        Submenu(TextId::Password, {
            EnterPassword, RestorePassword,
            Separator(),
            ChangeOperatorPassword, ChangeSupervisorPassword,
        }),
        Separator(),
        OnlyIf(has.machine.HasProductionScreen(), {ProductionScreen}),
        OnlyIf(!has.machine.HasProductionScreen(), {ModeEntries(has)}),
        Separator(),
        OnlyIf(has.scales, {StageMapping}),
        OnlyIf(has.probe, {ProbeCalibration}),
        OnlyIf(has.image, {
            OnlyIf(has.geometry, {VideoMapping}),
            VideoCalibration, PointCalibration, PixelSize,
            Submenu(Title::QuickCalibration, {
                QuickCalibration1, QuickCalibration2, QuickCalibration3, QuickCalibration4,
            }),
        }),
        Separator(),
        OnlyIf(has.laser, {SetupLaserGraphics, LaserSetup}),
        OnlyIf(has.scales && !hasControlMenu, {HomeMenu()}),
    });
}

MenuEntry HelpMenu() {
    return Submenu(Title::Help, {HelpTopics, About});
}

MenuEntries EditBar(const Offer& has) {
    // Motors and a scale are not enough for a control menu. A quick model with a motorised stage
    // has both, yet it is not inspection, laser-only or geometry, so control is false and
    // SetupMenu shows homing instead.
    const bool control = has.motors && has.scales &&
                         (has.inspection || has.laserOnly || (has.geometry && has.image));
    // The order here is the order on the bar. A missing flag costs whole menus: a quick model
    // outside series 1 keeps File, Edit, View, Measure, Output, Video, Enhance, Setup and Help.
    return {
        FileMenu(has),
        EditingMenu(has),
        ViewMenu(has),
        OnlyIf(has.inspection, {InspectMenu()}),
        OnlyIf(has.tools, {ToolMenu(has)}),
        OnlyIf(has.geometry, {FeatureMenu(has)}),
        OnlyIf(has.series1 || !has.image, {Submenu(Title::Datum, DatumEntries(has))}),
        OnlyIf(has.geometry, {ConstructionMenu(has)}),
        MeasureMenu(has),
        OnlyIf(has.geometry, {AuxiliaryMenu(has)}),
        OutputMenu(has),
        OnlyIf(has.image, {VideoMenu(has), OnlyIf(!has.inspection, {EnhanceMenu()})}),
        OnlyIf(control, {ControlMenu(has)}),
        SetupMenu(has, control),
        HelpMenu(),
    };
}

/// For running programs that others have written.
MenuEntries RunningBar(const Offer& has, bool matrix) {
    // The argument matrix says which mode is running, not whether the model has a matrix. The
    // control menu differs from the one in EditBar: has.scales is enough to show it, and without
    // motors it holds the homing entries directly, with no Home submenu between.
    return {
        Submenu(Title::File, {
            OnlyIf(matrix, {New}), Open, LoadProgram, ProgramProperties,
            Separator(),
            OnlyIf(matrix, {
                LoadPart, PartProperties,
                Separator(),
                LoadMatrix, SaveMatrix, SetupMatrix, SelectMatrix,
            }),
            Separator(),
            Run, RunStep, RunRepeat, OnlyIf(matrix, {RunMatrix, RunPart}),
            Separator(),
            OnlyIf(has.image, {OpenImage}),
            Separator(),
            Exit,
        }),
        OnlyIf(matrix, {Submenu(Title::Tool, {TestTool, HideTool, ShowEdges})}),
        OutputMenu(has),
        OnlyIf(has.scales, {has.motors ? ControlMenu(has) : Submenu(Title::Control, HomeMenu().entries)}),
        Submenu(Title::Video, {LiveImage, CaptureImage, SaveImage, CameraSetting}),
        Submenu(Title::Setup, {ModeEntries(has), Separator(), EnterPassword, RestorePassword}),
        HelpMenu(),
    };
}

MenuEntries MinimalBar() {
    // No flag is read, so each model gets the same few entries, and EditMode stands without the
    // programs test of ModeEntries.
    return {
        Submenu(Title::File, {Open, LoadProgram, Separator(), Run, Separator(), Exit}),
        Submenu(Title::Setup, {EditMode}),
        HelpMenu(),
    };
}

MenuEntries CollectionBar() {
    return {Submenu(Title::Collection, {CollectionOpen, CollectionCancel})};
}

/// While a camera that paints a window of its own has the whole screen.
MenuEntries CameraBar() {
    // The File menu has Exit but not Open, so OfferRecentFiles passes it by.
    return {
        Submenu(Title::File, {OpenImage, SaveImage, QuickSaveImage, Separator(), Exit}),
        Submenu(Id::Zoom, {PreviewFullSize, PreviewFitWindow}),
        Submenu(Title::Video, {CaptureImage, Freeze, Separator(), CameraSetting, LightingPanel}),
        HelpMenu(),
    };
}

// clang-format on

}  // namespace

MenuEntries MenuTree(MenuBar bar, const CSystemSettings& settings) {
    // Made afresh for each call, so the bar follows the settings as they are now. The minimal,
    // collection and camera bars do without it.
    const Offer has{settings};
    switch (bar) {
    case MenuBar::Production: return RunningBar(has, false);
    case MenuBar::Matrix: return RunningBar(has, true);
    case MenuBar::Minimal: return MinimalBar();
    case MenuBar::Collection: return CollectionBar();
    case MenuBar::Camera: return CameraBar();
    // Edit leaves the switch for the full bar below, as would a value with no case of its own.
    case MenuBar::Edit: break;
    }
    return EditBar(has);
}

}  // namespace kep
