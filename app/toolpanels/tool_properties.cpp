// The properties of an image tool as the panels pass them between the engine and their members.

#include <algorithm>

#include "app/toolpanels/tool_properties.h"
#include "engine/core/control.h"
#include "engine/engine.h"

namespace kep {

namespace {

using enum ToolProperty;
using enum PanelGroup;
using P = CToolPanel;

constexpr double kDegreesPerStep = 45.0;  // tool directions are eighths of a turn
// Serves as a divisor, not a shift: the colour word holds the colour as 0 to 15 and counts the
// line style in sixteens.
constexpr int kColourBits = 16;
/// The size value that a circle target keeps first.
constexpr int kTargetFirstSize = 1;

/// As the panels show a direction: whole degrees, truncated.
int Degrees(double direction) {
    // The cast cuts towards zero: a direction of 1.5 is 67.5 degrees and shows as 67.
    return static_cast<int>(direction * kDegreesPerStep);
}

// Display units per inch. Reads multiply by it and writes divide, so the engine's lengths stay in
// inches.
double FactorOf(const CEngine& engine) {
    return engine.GetControl().unitFactor;
}

}  // namespace

// Finds a row by its property, not by its position, so the order of writing comes from the panel's
// sorted list and not from this table. Each enumerator of ToolProperty needs a row, as the result
// of the search is dereferenced without a check. The lambdas stand inside a member function
// because they reach the panel's protected members.
const PropertyRow& CToolPanel::RowOf(ToolProperty property) {
    // clang-format off
    static const PropertyRow kPropertyTable[] = {
        {EdgeKind, Geometry,
         [](P& p, const CEngine& e) { p.m_edgeType = e.GetToolEdgeType(); },
         [](P& p, CEngine& e) { e.SetToolEdgeType(p.m_edgeType); }},
        {Centre, Geometry,
         [](P& p, const CEngine& e) { p.m_centre = e.GetToolPos0(); },
         [](P& p, CEngine& e) { e.MoveTool0(p.m_centre); }},
        {SizeValues, Geometry,
         [](P& p, const CEngine& e) { p.m_size = e.GetToolSize(); },
         [](P& p, CEngine& e) { e.SizeTool(p.m_size); }},
        {FullSize, Geometry,
         [](P& p, const CEngine& e) {
             // The engine holds half-sizes, with x along the length and y across it: {25, 10}
             // shows as length 50 and width 20. The write halves in whole numbers, so a typed
             // width of 21 is stored as 10 and reads back as 20.
             const ToolSize size = e.GetToolSize();
             p.m_width = 2 * size.y;
             p.m_length = 2 * size.x; },
         [](P& p, CEngine& e) { e.SizeTool(ToolSize{p.m_length / 2, p.m_width / 2}); }},
        {Length, Geometry,
         [](P& p, const CEngine& e) { p.m_length = 2 * e.GetToolSize().x; },
         [](P& p, CEngine& e) { e.SizeTool(ToolSize{p.m_length / 2, e.GetToolSize().y}); }},
        {TargetRadius, Geometry,
         [](P& p, const CEngine& e) { p.m_size = e.GetToolSize(); },
         [](P& p, CEngine& e) { e.SizeTool(ToolSize{kTargetFirstSize, p.m_size.y}); }},
        {FocusKind, Geometry,
         [](P& p, const CEngine& e) { p.m_focusType = static_cast<int>(e.GetToolFocusType()); },
         [](P& p, CEngine& e) { e.SetToolFocusType(FocusType{p.m_focusType}); }},
        // Shown in whole degrees; a direction that was not edited keeps its fraction.
        {Direction, Geometry,
         [](P& p, const CEngine& e) {
             // The exact direction is kept beside the whole degrees, as the write needs it to tell
             // whether the operator changed anything.
             p.m_direction = e.GetToolDirection();
             p.m_degrees = Degrees(p.m_direction); },
         [](P& p, CEngine& e) {
             // Compares with what the read showed. A direction of 1.5 shows as 67; while the
             // member still says 67 the tool is not turned, and 90 turns it to 2.0. Typing the
             // shown number again counts as no edit.
             if (p.m_degrees != Degrees(p.m_direction))
                 e.RotateTool(p.m_degrees / kDegreesPerStep); }},
        // The arc starts at the tool's direction and spans at most a full turn.
        {ArcAngles, Geometry,
         [](P& p, const CEngine& e) {
             // The engine holds a start and an end, the panel shows a start and a span: angles of
             // 1.0 and 3.0 read as 45 and 90 degrees.
             p.m_angles = e.GetToolAngle();
             p.m_degrees = Degrees(p.m_angles.start);
             p.m_arcDegrees = Degrees(p.m_angles.end - p.m_angles.start); },
         [](P& p, CEngine& e) {
             // Start and span are judged separately, so an edit of one leaves the exact fraction
             // of the other alone.
             const bool turned = p.m_degrees != Degrees(p.m_angles.start);
             const bool spanned = p.m_arcDegrees != Degrees(p.m_angles.end - p.m_angles.start);
             // Without this return, a write caused by another geometry edit, such as a new colour,
             // would turn the tool and set its angles again.
             if (!turned && !spanned)
                 return;
             // An edited value comes from the whole degrees, an unedited one from the engine's own
             // angles. With angles of 1.0 and 3.5, a start changed to 90 gives start 2.0 and keeps
             // the span of 2.5.
             const double start = turned ? p.m_degrees / kDegreesPerStep : p.m_angles.start;
             const double span = spanned ? p.m_arcDegrees / kDegreesPerStep
                                         : p.m_angles.end - p.m_angles.start;
             // The turn comes first, because the angles below are built on the direction that it
             // leaves.
             e.RotateTool(start);
             // Read back instead of reusing `start`, so that the arc begins exactly at the
             // direction the engine now holds.
             const double direction = e.GetToolDirection();
             // The end is stored, not the span, so it has to move with the start. A negative span
             // becomes 0 and one beyond a full turn is cut to it.
             e.SetToolAngle({direction, direction + std::clamp(span, 0.0, kFullTurn)}); }},
        {ScanSign, Geometry,
         [](P& p, const CEngine& e) { p.m_scanOut = e.GetToolScanSign() ? 1 : 0; },
         [](P& p, CEngine& e) { e.SetToolScanSign(p.m_scanOut == 1); }},
        {Colour, Geometry,
         [](P& p, const CEngine& e) { p.m_colour = e.GetToolColor(); },
         [](P& p, CEngine& e) { e.SetToolColor(p.m_colour); }},
        {ColourWord, Geometry,
         [](P& p, const CEngine& e) {
             const int word = e.GetToolColor();
             // A word of 35 splits into colour 3 and line style 2, and the write joins them again
             // as 3 + 16 * 2 = 35.
             p.m_colour = word % kColourBits;
             p.m_lineStyle = word / kColourBits; },
         [](P& p, CEngine& e) { e.SetToolColor(p.m_colour + kColourBits * p.m_lineStyle); }},
        {GuideLine, Geometry,
         [](P& p, const CEngine& e) {
             // Only the start is read, since the write gives both angles the same value.
             p.m_exactGuideLine = e.GetToolAngle().start;
             p.m_guideLine = p.m_exactGuideLine * FactorOf(e); },
         [](P& p, CEngine& e) {
             // Repeats the multiplication of the read on the same stored value, so an untouched
             // guide line compares equal and is not sent through a division that could alter its
             // last digits.
             if (p.m_guideLine == p.m_exactGuideLine * FactorOf(e))
                 return;
             // With a factor of 25.4, a typed 50.8 is stored as 2 inches.
             const double inches = p.m_guideLine / FactorOf(e);
             e.SetToolAngle({inches, inches}); }},
        {FixedThreshold, Parameters,
         [](P& p, const CEngine& e) { p.m_fixedThreshold = e.GetToolFixThreshold(); },
         [](P& p, CEngine& e) { e.SetToolFixThreshold(p.m_fixedThreshold); }},
        {RelativeThreshold, Parameters,
         [](P& p, const CEngine& e) { p.m_relativeThreshold = e.GetToolRelThreshold(); },
         [](P& p, CEngine& e) { e.SetToolRelThreshold(p.m_relativeThreshold); }},
        // Shown in whole per cent; an outlier limit that was not edited keeps its decimals.
        {Outlier, Parameters,
         [](P& p, const CEngine& e) {
             // Keeps the limit with its decimals for the comparison in the write: 2.7 shows as 2.
             p.m_exactOutlier = e.GetToolOutlier();
             p.m_outlier = static_cast<int>(p.m_exactOutlier); },
         [](P& p, CEngine& e) {
             // With 2.7 in the engine, a member still at 2 writes nothing, while 3 replaces the
             // limit with 3.
             if (p.m_outlier != static_cast<int>(p.m_exactOutlier))
                 e.SetToolOutlier(p.m_outlier); }},
        {EdgePolarity, Parameters,
         [](P& p, const CEngine& e) { p.m_polarity = e.GetToolPolarity(); },
         [](P& p, CEngine& e) { e.SetToolPolarity(p.m_polarity); }},
        {Interval, Parameters,
         [](P& p, const CEngine& e) { p.m_interval = e.GetToolInterval() - 1; },
         [](P& p, CEngine& e) { e.SetToolInterval(p.m_interval + 1); }},
        {Fit, Parameters,
         [](P& p, const CEngine& e) { p.m_fit = e.GetToolCircle(); },
         [](P& p, CEngine& e) { e.SetToolCircle(p.m_fit); }},
        {Filter, Parameters,
         [](P& p, const CEngine& e) { p.m_noiseFilter = e.GetToolNoiseFilter(); },
         [](P& p, CEngine& e) { e.SetToolNoiseFilter(p.m_noiseFilter); }},
        {Pause, Parameters,
         [](P& p, const CEngine& e) { p.m_pause = e.IfToolPause(); },
         [](P& p, CEngine& e) { e.EnableToolPause(p.m_pause); }},
        {Export, Parameters,
         [](P& p, const CEngine& e) { p.m_export = e.IfToolExport(); },
         [](P& p, CEngine& e) { e.EnableToolExport(p.m_export); }},
        {Focus, Parameters,
         [](P& p, const CEngine& e) { p.m_focus = e.IfToolFocus(); },
         [](P& p, CEngine& e) { e.EnableToolFocus(p.m_focus); }},
        {InView, Parameters,
         [](P& p, const CEngine& e) { p.m_inView = e.IfToolInView(); },
         [](P& p, CEngine& e) { e.EnableToolInView(p.m_inView); }},
        {AutoThreshold, Parameters,
         [](P& p, const CEngine& e) { p.m_autoThreshold = e.IfToolExpected(); },
         [](P& p, CEngine& e) { e.EnableToolExpected(p.m_autoThreshold); }},
        {Fine, Parameters,
         [](P& p, const CEngine& e) { p.m_fine = e.IfToolMultipEdge(); },
         [](P& p, CEngine& e) { e.EnableToolMultipEdge(p.m_fine); }},
        {LockZ, Parameters,
         [](P& p, const CEngine& e) { p.m_lockZ = e.IfToolCentroid(); },
         [](P& p, CEngine& e) { e.EnableToolCentroid(p.m_lockZ); }},
        {Rank, Parameters,
         [](P& p, const CEngine& e) {
             // The engine packs the rank and its window into one pair. Both are mirrored, as the
             // write sends both, so a panel that changes only the rank hands the window back as it
             // was read.
             const BytePair rank = e.GetToolRank();
             p.m_rank = rank.low;
             p.m_rankWindow = rank.high; },
         [](P& p, CEngine& e) { e.SetToolRank({p.m_rank, p.m_rankWindow}); }},
        {Pole, Parameters,
         [](P& p, const CEngine& e) { p.m_pole = e.GetToolPole(); },
         [](P& p, CEngine& e) { e.SetToolPole(p.m_pole); }},
        {SearchArea, Geometry,
         [](P& p, const CEngine& e) { p.m_searchArea = e.GetToolROI(); },
         [](P& p, CEngine& e) { e.SetToolROI(p.m_searchArea); }},
        // The range is shown in display units to three decimals; unedited, it keeps its own.
        {FocusSweep, Parameters,
         [](P& p, const CEngine& e) {
             // The whole record is kept, since its exact range is needed again when the sweep is
             // written.
             p.m_sweep = e.GetToolFocusParam();
             p.m_range = p.m_sweep.range * FactorOf(e);
             p.m_time = p.m_sweep.time; },
         [](P& p, CEngine& e) {
             // Tests the range alone; the time is shown as the engine holds it and needs no such
             // care.
             const bool rangeEdited = p.m_range != p.m_sweep.range * FactorOf(e);
             // One call sets range and time together, so an edit of the time has to send a range
             // too: the stored one, unless the operator changed it.
             e.SetToolFocusParam({rangeEdited ? p.m_range / FactorOf(e) : p.m_sweep.range,
                                  p.m_time}); }},
    };
    // clang-format on

    return *std::ranges::find(kPropertyTable, property, &PropertyRow::property);
}

}  // namespace kep
