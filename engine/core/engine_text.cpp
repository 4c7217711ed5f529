/*
 * Holds the texts of the engine by number, one table for the whole process. The English rows are
 * checked while compiling and copied into the table when it is first used. After that a language
 * can replace single texts by number, and the English ones can be put back over them. Readers get
 * a copy of what the table holds at the moment of the call, so a change of language shows in texts
 * fetched later and not in strings already handed out.
 */
#include "engine/core/engine_text.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

namespace kep {
namespace {

// One row of the English table. The text is a view of a string literal, which lives as long as the
// program, so the rows can be compile-time constants and own no memory.
struct EnglishText {
    EngineText entry;
    std::string_view text;
};

using enum EngineText;

// The rows may stand in any order, since each is stored by the number of its entry and not by its
// place here. Equal texts still need entries of their own: "Circle" appears for Circle,
// CircleResult and CircleTool, so that a language can word the feature, the result and the tool
// differently. A text with a placeholder such as %d is stored as it stands; whoever fetches it has
// to fill it in.
constexpr EnglishText kEnglish[] = {
    {Calibration, "Calibration"},
    {CalibrateX, "Calibrate X"},
    {CalibrateY, "Calibrate Y"},
    {GetCalibration, "Get Calibration"},
    {SetCalibration, "Set Calibration"},
    {Camera, "Camera"},
    {Comment, "Comment"},
    {Input, "Input"},
    {Execute, "Execute"},
    {GetCommand, "Get Command"},
    {If, "If"},
    {Elseif, "Elseif"},
    {Else, "Else"},
    {Endif, "Endif"},
    {InPort, "In Port"},
    {OutPort, "Out Port"},
    {Prompt, "Prompt"},
    {Do, "Do"},
    {SendCommand, "Send Command"},
    {Section, "Section"},
    {While, "While"},
    {Call, "Call"},
    {Goto, "Goto"},
    {Label, "Label"},
    {Math, "Math"},
    {FormFit, "FormFit"},
    {GetUserCommand, "Get User Command"},
    {SendUserCommand, "Send User Command"},
    {UserOutput, "User Output"},
    {Bisect, "Bisect"},
    {Intersect, "Intersect"},
    {Mirror, "Mirror"},
    {Offset, "Offset"},
    {Parallel, "Parallel"},
    {Perpendicular, "Perpendicular"},
    {Project, "Project"},
    {Rotate, "Rotate"},
    {SlotFeature, "Slot"},
    {Cartesian, "Cartesian"},
    {Polar, "Polar"},
    {Alignment, "Alignment"},
    {Frame, "Frame"},
    {RotateFrame, "Rotate Frame"},
    {TranslateFrame, "Translate Frame"},
    {Zero, "Zero"},
    {Tool, "Tool"},
    {RelativeTool, "Relative Tool"},
    {Point, "Point"},
    {Line, "Line"},
    {Circle, "Circle"},
    {Arc, "Arc"},
    {Slot, "Slot"},
    {Plane, "Plane"},
    {GageBall, "GageBall"},
    {GageDiameter, "Gage Diameter"},
    {CreatePointBuffer, "Create Point Buffer"},
    {AddPointBuffer, "Add Point Buffer"},
    {ClearPointBuffer, "Clear Point Buffer"},
    {UserFeature, "User Feature"},
    {DefineFeature, "Define Feature"},
    {Buffer, "Buffer"},
    {Angle, "Angle"},
    {CircleResult, "Circle"},
    {CreateResultBuffer, "Create Result Buffer"},
    {ClearResultBuffer, "Clear Result Buffer"},
    {AddResultBuffer, "Add Result Buffer"},
    {Diameter, "Diameter"},
    {Radius, "Radius"},
    {Perimeter, "Perimeter"},
    {Distance, "Distance"},
    {LengthDistance, "L Dist"},
    {XDistance, "X Dist"},
    {YDistance, "Y Dist"},
    {ZDistance, "Z Dist"},
    {Ellipse, "Ellipse"},
    {Circularity, "Circularity"},
    {Position, "Position"},
    {Linewidth, "Linewidth"},
    {Interval, "Interval"},
    {Area, "Area"},
    {SlotResult, "Slot"},
    {Height, "Height"},
    {Width, "Width"},
    {Length, "Length"},
    {Flatness, "Flatness"},
    {Concentricity, "Concentricity"},
    {Straightness, "Straightness"},
    {Angularity, "Angularity"},
    {Perpendicularity, "Perpendicularity"},
    {Parallelism, "Parallelism"},
    {Size, "Size"},
    {Statistics, "Statistics"},
    {Logic, "Logic"},
    {Average, "Average"},
    {Min, "Min"},
    {Max, "Max"},
    {Range, "Range"},
    {Sigma, "Sigma"},
    {InputMeasure, "Input"},
    {BuildingWizard, "Building Wizard"},
    {BasicX, "Basic X"},
    {BasicY, "Basic Y"},
    {UserMeasurement, "User Measurement"},
    {Result, "Result"},
    {Actual, "Actual"},
    {Bonus, "Bonus"},
    {Deviation, "Dev."},
    {Fail, "FAIL"},
    {Name, "Name"},
    {Type, "Type"},
    {MinusTolerance, "Tol-"},
    {Nominal, "Nominal"},
    {Out, "Out"},
    {Zone, "Zone"},
    {Pass, "PASS"},
    {PassFail, "P/F"},
    {PlusTolerance, "Tol+"},
    {Total, "Total"},
    {True, "TRUE"},
    {False, "FALSE"},
    {Off, "OFF"},
    {On, "ON"},
    {EdgeFound, "Edge Found"},
    {EdgeNotFound, "Edge Not Found"},
    {Unit, "Unit"},
    {Degree, "Degree"},
    {Count, "Count"},
    {Hello, "Hello"},
    {Repeat, "Repeat"},
    {OffsetX, "Offset X"},
    {OffsetY, "Offset Y"},
    {OffsetZ, "Offset Z"},
    {AlignCrosshair, "Move crosshair to align a point!"},
    {PixelSizeX, "Pixel size in X"},
    {PixelSizeY, "Pixel size in Y"},
    {MinMax, "MinMax"},
    {Centroid, "Centroid"},
    {CountMode, "Count"},
    {Histogram, "Histogram"},
    {EdgeTargetTool, "Edge Target"},
    {CrossTargetTool, "Cross Target"},
    {RectTargetTool, "Rect Target"},
    {CircleTargetTool, "Circle Target"},
    {ToolTitle, "Tool"},
    {ToolWizard, "Tool Wizard"},
    {CrosshairTool, "Crosshair"},
    {EdgeTool, "Edge"},
    {CircleTool, "Circle"},
    {ArcTool, "Arc"},
    {EllipseTool, "Ellipse"},
    {FocusTool, "Focus"},
    {LinewidthTool, "Linewidth"},
    {AreaTool, "Area"},
    {SlotTool, "Slot"},
    {CornerTool, "Corner"},
    {CircleFitFailed, "Fail to fit the circle!"},
    {TooFewCirclePoints, "No enough points to fit circle!"},
    {ItemInUse, "The item is being used!"},
    {DependsOn, "depends on"},
    {PrintFailed, "Fail to print"},
    {NameExists, "The name already exist"},
    {IllegalLoop, "Illegal loop structure"},
    {InvalidItemName, "Invalid item name"},
    {InvalidSelection, "Invalid selection"},
    {TooFewItems, "No enough items"},
    {LineFitFailed, "Fail to fit the line!"},
    {TooFewLinePoints, "No enough points to fit a line"},
    {PlaneFitFailed, "Fail to fit the plane!"},
    {TooFewPlanePoints, "No enough points to fit a plane"},
    {NoName, "No name assigned"},
    {LinesNearlyParallel, "Two line angle is less than 3 degree"},
    {ReadCharFailed, "Fail to read char"},
    {ReadStringFailed, "Fail to read string"},
    {SendStringFailed, "Fail to send string"},
    {ToolFailed, "Run tool failed"},
    {UnsupportedCase, "Do not support the case!"},
    {NoWayToGo, "No way to go!"},
    {SetLabelFirst, "Please set a label first"},
    {TimeoutContinue, "Timeout. Continue ?"},
    {ToolOutOfBounds, "Tool location is out of bound"},
    {InvalidFormat, "Invalid KEP format"},
    {TopicNeeded, "Need a topic"},
    {DdeClientFailed, "Fail to initialize DDE client"},
    {IllegalCondition, "Illegal condition structure"},
    {InternalError, "Internal error"},
    {CreateThreadFailed, "Fail to create thread"},
    {IndexOutOfBounds, "Index is out of bound"},
    {DeleteItemFailed, "Fail to delete item"},
    {OpenFileFailed, "Fail to open file"},
    {DifferentPixelSize, "Program is created with different pixel size"},
    {CalculationFailed, "Fail to calculate "},
    {CreatePointBufferFailed, "Fail to create point buffer"},
    {CreateResultBufferFailed, "Fail to create tolerance buffer"},
    {NewDocument, "New Document"},
    {NewCloud, "New Cloud"},
    {ClearModifiedFlag, "Clear Modified Flag"},
    {SetUnit, "Set Unit"},
    {OpenModelFile, "Open Model File"},
    {ImportIgesFile, "Import IGES File"},
    {ImportDataFile, "Import Data File"},
    {AddPoints, "Add Points"},
    {CloudProbeRadius, "Cloud Probe Radius"},
    {DeviationMagnification, "Dev. Magnification"},
    {Fitting, "Fitting"},
    {ProjectCloud, "Project"},
    {ZoomAll, "Zoom All"},
    {UpdateAll, "Update All"},
    {MoveStageTo, "Move the stage to"},
    {LaserLine, "Laser Line"},
    {LaserArea, "Laser Area"},
    {Imaging, "Imaging"},
    {MoveTo, "Move To"},
    {ScanTo, "Scan To"},
    {DdeCommand, "DDE Command"},
    {DdeInitiate, "Initiate"},
    {DdeExecute, "Execute"},
    {DdePoke, "Poke"},
    {DdeRequest, "Request"},
    {DdeService, "Service"},
    {DdeTopic, "Topic"},
    {DdeItem, "Item"},
    {DdeData, "Data"},
    {Major, "Major"},
    {Minor, "Minor"},
    {Measure, "Measure"},
    {LaserPoint, "Laser Point"},
    {Volume, "Volume"},
    {Scan, "Scan"},
    {OutOfTolerance, "Out of Tolerance"},
    {Capture, "Capture"},
    {Delay, "Delay"},
    {SendData, "Send Data"},
    {RepeatTitle, "Repeat"},
    {Sphere, "Sphere"},
    {Cone, "Cone"},
    {Cylinder, "Cylinder"},
    {Command, "Command"},
    {FitFailed, "Fail the fitting!"},
    {TooFewPoints, "No enough points for fitting!"},
    {Circle3D, "3D Circle"},
    {Line3D, "3D Line"},
    {Probe, "Probe"},
    {Laser, "Laser"},
    {PrimaryPlane, "Primary Plane"},
    {SecondaryLine, "Secondary Line"},
    {PatternLoad, "Pattern Load"},
    {PatternMatch, "Pattern Match"},
    {FbPatternMatch, "FB Pattern Match"},
    {AddResult, "Add Result"},
    {InitVariable, "Init Variable"},
    {Ball, "Ball"},
    {AutoBall, "Auto Ball"},
    {AutoBallGrid, "Auto Ball Grid"},
    {CircularRunout, "Circular Runout"},
    {PopResult, "Pop Result"},
    {Copy, "Copy"},
    {Median, "Median"},
    {DatumA, "Datum A"},
    {DatumB, "Datum B"},
    {Group, "Group"},
    {LineTitle, "Line"},
    {Detecting, "Detecting"},
    {InitCount, "Init Count"},
    {Counting, "Counting"},
    {AddCount, "Add Count"},
    {CheckCount, "Check Count"},
    {MeasureCount, "Measure Count"},
    {Curve, "Curve"},
    {Profile, "Profile"},
    {Trace, "Trace"},
    {ScanStep, "Scan"},
    {Image, "Image"},
    {CoPlane, "Co-Plane"},
    {Depth, "Depth"},
    {HoleDepth, "Hole Depth"},
    {HoleWidth, "Hole Width"},
    {SendMsg, "Send Msg"},
    {GetMsg, "Get Msg"},
    {Custom, "Custom"},
    {SetMotion, "Set Motion"},
    {LaserSetting, "Laser Setting"},
    {Control, "Control"},
    {Rgb, "RGB"},
    {ZeroPlane, "Zero Plane"},
    {Profiling3D, "3D Profiling"},
    {MultiHeight, "Multi Height"},
    {Thickness, "Thickness"},
    {ProbeSideUnknown, "Cannot tell whether the probe touched inside or outside!"},
    {ResultsKeptByLimit, "Only the last %d results are kept (Result Limit)."},
    {ResultsDroppedByLimit, "The %d before them are not printed."},
    {HitsAtOnePlace, "Both hits lie at one place: a distance needs two places."},
};

// Language files written for the table of 336 entries may fill the entries from 287 to 335, which
// have no English here: a text of ours there would show a language's text of another meaning. A
// new text therefore takes a number from 336 up, and kEngineTextCount grows past it.
constexpr int kFirstLanguageOnlyText = 287;
// The first number after the 336 entries of the older table, which run from 0 to 335. From here up
// no number has a meaning in language files written for that table.
constexpr int kFirstNewText = 336;

// Tells whether a row's number can be used: inside the table, and outside the range left to
// language files. With the limits 287 and 336, number 286 passes, 287 and 335 are refused, and 336
// passes as long as kEngineTextCount is greater than 336.
constexpr bool NumberedSafely(const EnglishText& row) {
    const int number = static_cast<int>(row.entry);
    // The bounds of the table matter as much as the reserved range, because FillWithEnglish uses
    // the number as an index without checking it again.
    return number >= 0 && number < kEngineTextCount &&
           (number < kFirstLanguageOnlyText || number >= kFirstNewText);
}
// Checked while compiling, so a badly numbered row stops the build instead of writing past the
// table or showing a wrong text at run time.
static_assert(std::ranges::all_of(kEnglish, NumberedSafely),
              "an engine text lies among the numbers that language files fill, or past the table");
// Two rows with one number would both be written to the same place, and the later row would
// silently win. The enum itself does not prevent this, since C++ lets two enumerators share a
// value.
static_assert(
    [] {
        // Sized from kEnglish, so a new row is included in the check without any change here.
        std::array<int, std::size(kEnglish)> numbers{};
        std::ranges::transform(kEnglish, numbers.begin(),
                               [](const EnglishText& row) { return static_cast<int>(row.entry); });
        // Sorting brings equal numbers next to each other, which is all that adjacent_find can
        // see: 4, 9, 4 becomes 4, 4, 9 and the pair is found.
        std::ranges::sort(numbers);
        // Reaching the end means that no two neighbours are equal, so all numbers differ.
        return std::ranges::adjacent_find(numbers) == numbers.end();
    }(),
    "two engine texts have one number");

using TextTable = std::array<std::string, kEngineTextCount>;

// Overwrites just the entries that have an English row. The other places are left as they are:
// empty in a new table, or holding the text that a language has put there.
void FillWithEnglish(TextTable& table) {
    for (const auto& [entry, text] : kEnglish)
        table[static_cast<std::size_t>(entry)] = text;
}

// One table for the process: the language is the operator's, and records and tools that know no
// engine need their texts too.
TextTable& Table() {
    // Built on the first call and not at program start, so code that runs during the
    // initialisation of other static objects can already fetch texts. The language guarantees that
    // the lambda runs once, even if several threads arrive here together.
    static TextTable table = [] {
        // An array of strings starts with every string empty, so an entry without an English row
        // reads as an empty text.
        TextTable english;
        FillWithEnglish(english);
        return english;
    }();
    // Handed out by reference, so a text stored through it is seen by the whole process.
    return table;
}

// The valid numbers run from 0 to kEngineTextCount - 1. It takes a signed number so that a
// negative one is refused here, before the cast to std::size_t would turn it into a huge index.
bool InTable(int index) {
    return index >= 0 && index < kEngineTextCount;
}

}  // namespace

// Puts English back over a language's texts. Entries that have no English row keep what was last
// set, so a language that fills them must set them again to change them.
void InitTextTable() {
    FillWithEnglish(Table());
}

// Returns a copy, so the caller's string stays valid and unchanged when SetTextEntry later
// replaces the entry.
std::string GetTextEntry(EngineText entry) {
    // An enum can carry a number outside the table, for instance after a cast from an int. Such an
    // entry gives an empty text, the same as one that has no text.
    if (!InTable(static_cast<int>(entry)))
        return {};
    return Table()[static_cast<std::size_t>(entry)];
}

// Takes a plain number, not an EngineText, because it must also reach entries that have no English
// row, such as those from 287 to 335.
void SetTextEntry(int index, std::string text) {
    // A number outside the table is ignored without notice, so a list of texts longer than the
    // table does no harm.
    if (InTable(index))
        Table()[static_cast<std::size_t>(index)] = std::move(text);
}

}  // namespace kep
