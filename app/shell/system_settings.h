// The program's own preferences, and what machine and screen it finds itself on. A member is named
// after its profile key, inside a record named after its section; the keys and their defaults are
// listed in settings_keys.cpp. Colours are in their stored form, lengths in inches.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/frames/view_modes.h"
#include "app/shell/password.h"
#include "devbase/motion/axis_config.h"
#include "engine/core/machine/camera_settings.h"
#include "engine/core/machine/machine_model.h"
#include "platform/drawing/rect.h"

namespace kep {

class Profile;

enum class ImageSource { Camera = 0, File = 1, Acquired = 2, Captured = 3 };

/// `General/Mode`, which also chooses the `BarMode` of the same number.
enum class OperationMode { Edit = 0, Production = 1, Matrix = 2, Minimal = 3 };

struct GeneralSettings {
    bool init;  ///< False until the settings have been saved once.
    int version, language;
    ScreenClass screenRes;
    OperationMode mode;
    int toolBar;
    std::string spcPath;
    bool enableDatabase;
    std::string databaseName;
    int computerType, operation;
};

struct SessionSettings {
    bool graphAutoFit;
    Page page;
    ImageSource imageSource;
    int showGrayScale;
    bool autoFormFit, autoMeasure, drawingBar;
    int unitMilUm, dualMonitor;
};

struct LightingSettings {
    int scale;
    bool showLightDlg;
    int lightDlgSize, lightDlgShape, lightDlgType;
    std::array<std::string, 8> sources;
};

struct ProgramSettings {
    bool autoZero, autoAlign, autoBackup;
    int backupTime;  ///< minutes
    bool showRunTime;
    int sound, clearAt, autoAddText;
    bool changeCalibration;
    double delay;  ///< seconds
    bool autoLoadProg, autoLoadCadOverlay;
    std::string autoLoadProgPath, autoLoadCadOverlayPath;
    std::array<int, 8> ioCommandIndex;
};

struct VisionSettings {
    int imageMode, imageShift;
    Point offset;
    int camera2Input;
    std::string imagePath, imageComparePath;
    bool maxImageView, checkClipboardImage, greenSync, processAtCapture;
    int timeStamp;
    bool showWithScale, saveInfoFile;
    int measurePicker;  ///< 0: a crosshair; otherwise an arrow.
    std::uint32_t showEdgeColor;
    int showEdgeType;
    Point blinkOriginOffset, blinkSizeInc;
    int thresholdType, lowThreshold, highThreshold;
    bool shiftReference;
    Point referenceShift;
    int subtractType, subtractThreshold, collectionShowSize;
    std::array<std::string, 8> cameras;
    double refreshInterval;
    bool showFileDialog;
    std::string imageFilePath, imageFilePrefix;
    int saveImageName, saveImageType;
    std::string continuousFilePath, continuousFileName;
    int averageNumber, measureTemplate, previewMode;
};

struct ResultListSettings {
    int resultType;
    bool resultFeatures, resultMeasures, autoSpcStartEnd;
};

struct ReportSettings {
    std::string templatePath;
    int dataType;
};

struct ToolDisplaySettings {
    bool warnUpdate, hide;
    int edgeDetection, visualToolAtEdit, visualToolAtRun;
};

/// The size that a lens slot holds until it is calibrated, in inches per pixel.
inline constexpr double kUncalibratedPixel = 0.01;

struct LensCalibration {
    std::string name;
    double pixelX, pixelY;

    /// A slot that still holds the table's default measures nothing true.
    bool IsCalibrated() const {
        return pixelX > 0 && pixelY > 0 &&
               !(pixelX == kUncalibratedPixel && pixelY == kUncalibratedPixel);
    }
};

struct QuickCalibration {
    double sizeX, sizeY;
    int type;  ///< 1: a round target; otherwise a rectangle.
};

/// The lens table's entries 31 to 40 hold the named offsets of boards: a name and X and Y in
/// inches.
inline constexpr int kFirstBoardOffset = 30;
inline constexpr int kBoardOffsets = 10;

struct OpticsSettings {
    /// Null when `curLens` lies outside the table.
    LensCalibration* CurrentLens() {
        return curLens >= 0 && curLens < kLensTableSize ? &lenses[curLens] : nullptr;
    }

    std::int16_t type;
    int curLens, totalLens;
    std::array<LensCalibration, kLensTableSize> lenses;
    int curObjective;
    std::array<std::string, 9> objectives;  ///< The zoom file of each.
    int calType;
    double calSizeX, calSizeY;
    bool calRatioWarning;
    double calRatio, monitorSize;
    std::array<QuickCalibration, 4> quickCalibrations;
};

struct ZoomSettings {
    int type, drive, port, steps, display, focus;
};

struct LaserViewSettings {
    int lineTemplate, lineCurve, saveFormat;
    bool showGrid;
    int drawType, areaCurve;
    bool keepScaling, colorArea, invertLineDraw, invertAreaDraw;
    double zoomScale;
};

struct WindowSettings {
    using PerAxis = std::array<int, 3>;

    int showGraphics;
    bool show3DText, showScrollBar;
    int viewPointType, viewTextPos;
    bool viewLabel, viewValue, viewNumber;
    int multipleViewport;
    std::array<PerAxis, 3> viewAngles;  ///< Of each viewport, in degrees.
    PerAxis renderAngle, renderScale;
};

struct DisplaySettings {
    int droType, droSize, droSource, partFontSize, previewType, droOptions, droRClick;
    std::uint32_t droAbsColor, droIncColor, droBkColor, featureTextColor, featureBkColor;
    std::uint32_t partBkColor, partNormalColor, partHighLightColor, partMoveOverColor;
    std::uint32_t partLinkColor, cadOverlayColor, drawingColor, drawingTextColor;
    double cadOverlayZoom, cadOverlayScaling, cadOverlayX, cadOverlayY;
    double cadOverlayOffsetX, cadOverlayOffsetY;
    int drawMeasure, drawText, options;
    bool flipGraphicsX, flipGraphicsY;
    int drawFeature;
    int rulerType, ruler, rulerLine, rulerXCount, rulerYCount;
    double rulerInc;
    std::uint32_t rulerColor;
    double printTopMargin, printSideMargin;
};

/// What the scale of an axis read over a known length.
struct LinearMap {
    /// 1 unless both lengths are half an inch or more.
    double Ratio() const { return nominal < 0.5 || actual < 0.5 ? 1.0 : actual / nominal; }

    double nominal, actual;
};

struct StageSettings {
    bool reverseMoveX, reverseMoveY;
    int outputAxis, joystickRButton, useIndex, moveOnImage;
    bool softLimitZ, keyMoveZ;
    std::array<int, 3> joystickDeadband;
    StagePosition moveOffset, position1, position2;
    std::array<StagePosition, 10> positions;
    std::array<LinearMap, kMaxAxes> linearMaps;  ///< That of the fourth axis is not stored.
};

/// What a guarded command asks for. Programming needs the supervisor from model 1000 on, and below
/// that the operator.
enum class PasswordLevel { Operator = 1, Programming = 2, Supervisor = 3 };

struct Passwords {
    StoredPassword forOperator, forSupervisor, master;
    bool operatorOpen = true;
    bool supervisorOpen = true;
};

inline constexpr int kZoomToFit = -1;
inline constexpr int kFullSizeZoom = 10;

class CSystemSettings {
public:
    /// Every key starts at its default, some of which depend on the model.
    explicit CSystemSettings(int modelNumber = 1, int systemTypeCode = 7);

    void LoadSettings(const Profile& profile);
    /// These set the keys; writing the profile's file is up to the caller.
    void SaveSettings(Profile& profile);
    void SaveLinearMap(Profile& profile);

    /// Chooses the screen class. False when the screen is too small for any.
    bool ClassifyScreen(Size screen);

    /// What the model and the system type code can do.
    MachineModel Machine() const { return MachineModel{model, typeCode}; }
    bool IsSmallModel() const { return Machine().IsSmall(); }
    bool IsModelSeries1() const { return Machine().IsSeries1(); }
    bool IsModelSeries2() const { return Machine().IsSeries2(); }
    bool IsModelSeries3() const { return Machine().IsSeries3(); }
    bool IsModelSeries4() const { return Machine().IsSeries4(); }
    bool IsEditionCode1() const { return typeCode == Edition::Inspection; }
    /// Small and series-1 models only measure: they never ask to save a program.
    bool KeepsPrograms() const { return !IsSmallModel() && !IsModelSeries1(); }
    /// The program list shows the steps; elsewhere the window holds no program to show.
    bool ShowsProgramSteps() const { return IsEditionCode1() || KeepsPrograms(); }
    bool IsLiveSource() const { return system.imageSource == ImageSource::Camera; }

    /// Asks for the password unless the level is open. False when the operator cancels.
    bool CheckPassword(PasswordLevel level);
    /// For the state of the menus; it never asks.
    bool IsPasswordUnlocked(PasswordLevel level) const;
    /// Closes both levels again.
    void RestorePassword();

    int model;
    int typeCode;

    GeneralSettings general{};
    SessionSettings system{};
    LightingSettings lighting{};
    ProgramSettings program{};
    VisionSettings vision{};
    ResultListSettings result{};
    ReportSettings report{};
    ToolDisplaySettings tool{};
    OpticsSettings optics{};
    ZoomSettings zoom{};
    LaserViewSettings laser{};
    WindowSettings windows{};
    DisplaySettings display{};
    StageSettings motion{};
    Passwords passwords;

    // Not stored
    bool largeScreen = true;
    bool wideScreen = false;
    bool moveThread = false;   ///< Stage moves go through the engine's move thread.
    bool watchThread = false;  ///< The main window's watch thread is wanted.
    bool cameraDrawsItself = false;
    bool videoOverlayAvailable = false;
    bool videoOverlayInUse = false;  ///< Tools are drawn into the image view's overlay.
    bool render3D = false;
    bool doubleImage = false;  ///< Display mode 2: two pictures side by side.
    bool printingImage = false;
    int imageZoomIndex = kFullSizeZoom;  ///< A step of the main window's zoom table, or kZoomToFit.
    double imageZoom = 1.0;
    double previousImageZoom = 1.0;
    int programPage = 0;  ///< Which part of a very long program the program list shows.
    int programPageCount = 1;
    /// Inches, of the board's origin, as the operator chose it among the named offsets.
    double boardOffsetX = 0.0;
    double boardOffsetY = 0.0;
};

}  // namespace kep
