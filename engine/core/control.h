// The control record: the engine-wide settings that the set-up pages edit and the steps obey.
// Most are kept in the profile. Lengths are inches, angles radians, times milliseconds.
#pragma once

#include <string>

#include "engine/core/modes.h"
#include "engine/core/units.h"

namespace kep {

enum class CoordinateMode { Cartesian = 0, Polar = 1 };

/// Which results are listed and sent.
enum class ResultScope { Measurements = 0, Features = 1, Both = 2 };

constexpr bool TakesMeasurements(ResultScope scope) {
    return scope == ResultScope::Measurements || scope == ResultScope::Both;
}

constexpr bool TakesFeatures(ResultScope scope) {
    return scope == ResultScope::Features || scope == ResultScope::Both;
}

/// How automatic names are numbered. Any other value counts as Number.
enum class Numbering {
    Number = 0,      ///< 1, 2, 3
    Serial = 1,      ///< Point1, Line2, Point3
    Individual = 2,  ///< Point1, Line1, Point2
};

struct CONTROL_STRUCT {
    // Units and display
    LengthUnit unit = LengthUnit::Inch;  ///< Change it with SetUnit.
    double unitFactor = 1.0;             ///< Display units per inch.
    std::string unitText = "in";
    AngleUnit angleUnit = AngleUnit::Degrees;
    CoordinateMode coordinate = CoordinateMode::Cartesian;
    bool overUnit = true;         ///< The current unit holds for every step.
    bool overCoordinate = false;  ///< The coordinate mode holds for every step.
    int displayDigits = 5;
    int resultDigits = 6;
    bool perResultDigits = false;  ///< Each result is shown and judged at its own decimals.
    bool lineNumbers = true;
    bool lineDetail = true;
    bool showHeader = false;
    bool updateGraph = true;
    int partGraph = 0;
    bool displayHold = false;  ///< The live picture is not refreshed during this run.

    // Machine
    int axes = 0;  ///< Read it with CEngine::GetAxes.
    int probeType = 0;
    bool probeRack = false;  ///< A touch probe is fitted.
    int focusAxis = 2;
    int adConversionType = 0;
    double adConversionValue = 1.0;

    // Optics and lights
    double pixelX = 0.01;
    double pixelY = 0.0086;
    int signX = 1;  ///< -1 when the image is mirrored against the stage.
    int signY = 1;
    double cameraAngle = 0.0;
    int pixelType = 0;
    int overlayType = 0;
    int maxRefresh = 100;
    bool showRatio = false;  ///< Tools allow for pixels that are not square.
    bool mapPixel = false;   ///< Edge points go through the distortion map.
    bool zoomOffset = false;
    bool correctMagnification = false;
    bool autoZoomLighting = false;
    bool mapLight = false;
    int lightType = 0;
    double lightSlope = 1.0;
    double lightIntercept = 0.0;

    // Image tools
    int toolColor = 0;
    int toolDelay = 0;  ///< Before a tool step measures.
    int toolDelayAfter = 0;
    int outlierType = 0;
    int averaging = 1;
    int voidPercentageType = 1;
    int voidPercentageThreshold = 50;
    bool showTool = true;
    bool persistentTools = false;
    bool toolRotate = false;  ///< Tools turn with the part.
    bool toolShift = false;   ///< Tools make up for a stage that stands off its taught position.
    bool changeFocusSize = false;
    bool skipCrosshair = false;
    bool singleSnap = false;
    int toolEdgeTotal = 0;  ///< Left by the tool that ran last.

    // Teaching
    int programSetting = 0;        ///< Bit 0: set-up texts list a step's sources by name only.
    bool countEdgePoints = false;  ///< A picked tool counts as its edge points, not as one point.
    bool tolerancing = true;
    bool toleranceDialog = false;
    double defaultNominal = 1.0;
    double defaultPlus = 0.001;
    double defaultMinus = 0.001;
    bool autoName = true;
    Numbering numbering = Numbering::Individual;
    int gridName = 1;
    bool circleOnly = false;
    bool saveWithImage = false;
    WorkMode resumeMode = WorkMode::Idle;  ///< Where the end of a teach returns to.

    // Running
    int activeFrame = 0;
    double partAngle = 0.0;
    bool turboRun = false;
    bool moveTool = true;               ///< The stage moves to each tool.
    bool keepOperatorPosition = false;  ///< A pause tool returns to where the operator left it.
    bool moveZ = true;
    bool skipOnFail = false;
    bool pauseFirstTool = false;
    bool pauseFirstRepeat = false;
    bool pauseOutOfTolerance = false;
    bool pauseMessage = false;
    bool loopNominal = false;
    bool indexing = false;  ///< Results are named with the number of their repeat.
    int failWarningType = 0;
    int failWarningTime = 3000;
    double inspectSpeed = 0.2;
    int inspectDelay = 2000;
    std::string runStartCommand;
    std::string runEndCommand;

    // Results
    int resultLimit = 500;
    bool clearResults = true;  ///< At the start of each run.
    bool addFeatureResults = false;
    bool featureZ = true;
    ResultScope resultScope = ResultScope::Measurements;
    int correctionMode = 0;
    int resultFormat = 0;  ///< Set by a text program, which then lays out the result file.
    bool accept = false;
    bool debug = false;

    // Output channels
    int outputType = 0;  ///< 0: the switches below decide; otherwise each result's own.
    int outputFile = 0;  ///< Bit 8 switches it on; the low byte is the kind of file.
    int outputPrint = 0;
    int outputDde = 0;
    int outputClipboard = 0;
    int outputComport = 0;
    int outputSpc = 0;
    int outputReport = 0;
    int outputComportNumber = 0;  ///< 0: none.
    bool outputHeader = false;
    bool outputAtTeach = true;
    bool outputAtSetup = true;
    bool outputNoTolerance = true;

    // Statistics
    int doStat = 0;  ///< 1: collected across runs; above 1: kept in a file as well.
    int statMode = 0;
    int statDisplay = 0;
    int statGraphics = 0;

    // Laser
    int laserDelay = 0;
    int scanDataFormat = 1;
    int tiltRemoval = 0;
    int offsetRemoval = 0;
    int mapLaser = 0;

    // Files. The folders are stored paths, as the profile spells them.
    int fileNaming = 0;  ///< 1: the result file is named after the program.
    std::string resultFileName = "Result";
    std::string currentResultFileName = "Result";
    std::string resultFolder = "..\\result";
    /// The result folder and data file name that a text program's own lines give its runs; empty
    /// where it gives none. They go with the text program, and the settings keep the operator's.
    std::string textProgramResultFolder;
    std::string textProgramResultName;
    std::string programFolder = "..\\program";
    std::string collectionFolder;
    std::string imageFolder;

    /// Sets the unit together with its factor and its text.
    void SetUnit(LengthUnit newUnit) {
        unit = newUnit;
        unitFactor = UnitsPerInch(newUnit);
        unitText = UnitText(newUnit);
    }
};

/// The folder that results go to now: a text program's own, or else the operator's.
inline const std::string& ResultFolderInUse(const CONTROL_STRUCT& control) {
    return control.textProgramResultFolder.empty() ? control.resultFolder
                                                   : control.textProgramResultFolder;
}

}  // namespace kep
