// The kinds of step that a part program is made of. Program files, text programs and the
// commands of the user interface all use these numbers.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kep {

enum class StepKind : std::uint16_t {
    None = 0,

    // Image tools, features and point buffers
    Tool = 1,
    RelativeTool = 2,
    Point = 3,
    Line = 4,
    Plane = 5,
    Line3D = 6,
    Circle = 7,
    Arc = 8,
    Slot = 10,
    Probe = 14,
    Group = 16,
    DefineFeature = 25,
    LaserLine = 26,
    LaserArea = 27,
    GageBall = 28,
    GageDiameter = 29,
    CreatePointBuffer = 30,
    AddPointBuffer = 31,
    ClearPointBuffer = 32,
    UserFeature = 33,
    MoveTo = 34,  ///< a stage move taught like a tool step
    ScanTo = 35,
    LaserPoint = 36,
    Trace = 37,
    LaserSetting = 39,

    // Datum frames
    Frame = 40,
    Zero = 41,
    TranslateFrame = 42,
    RotateFrame = 43,
    Alignment = 44,
    PrimaryPlane = 45,
    SecondaryLine = 46,
    ZeroPlane = 47,

    // Constructions
    Offset = 55,
    Intersect = 56,
    Rotate = 57,
    Parallel = 58,
    Bisect = 59,
    Mirror = 60,
    Perpendicular = 61,
    Project = 62,

    // Program functions
    Do = 90,
    While = 91,
    Prompt = 92,
    Comment = 93,
    Input = 94,
    Delay = 98,
    CalibrateX = 99,
    CalibrateY = 100,
    SetCalibration = 101,
    InPort = 102,
    OutPort = 103,
    If = 104,
    Else = 105,
    Elseif = 106,
    Endif = 107,
    Camera = 108,
    SendCommand = 109,
    GetCommand = 110,
    Section = 111,
    Goto = 112,
    Label = 113,
    Execute = 114,
    Call = 115,
    Math = 116,
    FormFit = 117,
    GetUserCommand = 118,
    SendUserCommand = 119,
    UserOutput = 120,
    Imaging = 121,
    DdeCommand = 122,
    Capture = 123,
    SendData = 124,
    Command = 126,
    Ocr = 127,
    PatternLoad = 128,
    PatternMatch = 129,
    FbPatternMatch = 130,
    AddResult = 131,
    InitVariable = 132,
    PopResult = 133,
    MoveToStep = 134,  ///< the program function of the same name
    Copy = 135,
    ReadBarcode = 136,
    SendMsg = 137,
    GetMsg = 138,
    SetMotion = 139,
    Control = 140,
    Scan = 142,
    Profiling3D = 143,

    // Measurements and result buffers
    MeasureDistance = 150,
    MeasureCircle = 151,
    MeasurePosition = 152,
    MeasureAngle = 153,
    MeasureArea = 154,
    MeasureLinewidth = 155,
    MeasureCircularity = 156,
    MeasureStraightness = 157,
    MeasureFlatness = 158,
    MeasureConcentricity = 159,
    MeasureParallelism = 160,
    MeasurePerpendicularity = 161,
    MeasureAngularity = 162,
    MeasureHeight = 163,
    MeasureInterval = 164,
    MeasureEllipse = 165,
    MeasureSlot = 167,
    MeasureCircularRunout = 168,
    MeasureSize = 170,
    MeasureStatistics = 171,
    CreateResultBuffer = 172,
    AddResultBuffer = 173,
    ClearResultBuffer = 174,
    MeasureInput = 175,
    UserMeasurement = 176,
    MeasureCurve = 177,
    MeasureProfile = 178,
    MeasureCone = 179,
    MeasureSphere = 180,
    MeasureCylinder = 181,
    MeasureLength = 183,
    Count = 184,  ///< counts objects in an area tool
    MeasurePoint = 185,
    MeasureLine = 186,
    MeasurePlane = 187,
    MeasureCircle3D = 188,
    MeasureLine3D = 189,
    MeasureAutoBall = 190,
    MeasureAutoBallGrid = 191,
    MeasureDetecting = 192,
    MeasureCustom = 193,
    MeasureRgb = 194,

    // Stored images, counting and thickness
    StoreImage = 198,
    LoadImage = 199,
    AddCount = 301,
    CheckCount = 302,
    MeasureCount = 303,
    MeasureThickness = 304,
};

/// One more than the highest kind: the size of a table indexed by kind.
inline constexpr int kStepKindLimit = 305;

enum class StepCategory : std::uint16_t {
    Definition = 0,  ///< buffers and user-defined features
    Tool = 1,
    Geometry = 2,
    Frame = 3,
    Construction = 4,
    Measurement = 5,
    Function = 6,
    Probe = 7,
};

/// Every kind, in ascending order.
std::span<const StepKind> AllStepKinds();

/// StepCategory::Definition for a number that is no kind.
StepCategory CategoryOf(StepKind kind);

/// What the operator calls the kind, in the current language: "Circle", "Measure Distance".
/// Empty for a number that is no kind.
std::string ItemNameOf(StepKind kind);

}  // namespace kep
