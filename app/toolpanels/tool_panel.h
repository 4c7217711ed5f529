// The property panel of an image tool: a live form that mirrors the engine's active tool and hands
// every edit straight back to it. The engine's tool is the only truth; the members only mirror it.
//
// A panel names the properties that it edits and lays out its controls:
//
//     CBallToolView(CKEDoc& doc) : CToolPanel{doc, ToolType::Ball, {Centre, SizeValues, ...}} {
//         SetLayout(EdgeToolForm(EngineText::Ball, Form{RingFields()}, ..., Form{...}));
//     }
//
// Each property is one row of the table in tool_properties.cpp, with its group, its read and its
// write, in the order in which the engine receives them. An edit marks its group; Store writes that
// group whole, and a geometry write tells the other views with Hint::Overlay, so that the image
// redraws the tool. Filling the controls writes nothing, and a value that is shown rounded is
// written only once the operator has changed it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/toolpanels/tool_shape.h"
#include "app/ui/views/form_view.h"
#include "engine/core/engine_text.h"
#include "engine/tools/base/placement.h"
#include "engine/tools/base/tool_parameters.h"
#include "engine/tools/finders/tool.h"
#include "engine/tools/finders/tool_types.h"

namespace kep {

class CEngine;
class CKEDoc;
struct PropertyRow;

enum class PanelGroup : std::uint8_t {
    Geometry = 1,    ///< position, size, direction, scan direction and colour
    Parameters = 2,  ///< thresholds, filters, fit and the options
    Whole = 3,       ///< both, for the panels whose one routine writes everything
};

/// What a panel can edit of its tool, in the order of the engine calls in a write.
enum class ToolProperty {
    EdgeKind,  ///< the edge type, whose meaning is the tool kind's
    Centre,
    SizeValues,    ///< both size values as the engine holds them
    FullSize,      ///< width and length shown whole: twice the second and the first size value
    Length,        ///< twice the first size value; the second is kept
    TargetRadius,  ///< the second size value, with the first always 1
    FocusKind,
    Direction,
    ArcAngles,  ///< the start and the span of an arc
    ScanSign,
    Colour,
    ColourWord,  ///< the colour and, above it, the line style of a crosshair
    GuideLine,   ///< in display units; the engine keeps it in both angles
    FixedThreshold,
    RelativeThreshold,
    Outlier,
    EdgePolarity,
    Interval,
    Fit,
    Filter,
    Pause,
    Export,
    Focus,
    InView,
    AutoThreshold,
    Fine,
    LockZ,
    Rank,
    Pole,  ///< a straight tool's point or line; a target's dipole width
    SearchArea,
    FocusSweep,  ///< the range, in display units, and the time of a focus search
};

/// Whether an edit writes only its own group, or everything, as in the panels of one routine.
enum class Routines { Two, One };

/// The engine's two counts of decimals for lengths.
enum class Decimals { Display, Result };

class CToolPanel : public FormView {
public:
    CToolPanel(CKEDoc& document, ToolType type, std::initializer_list<ToolProperty> properties,
               Routines routines = Routines::Two);

    ToolType GetToolType() const { return m_type; }
    const CToolShape& Shape() const { return m_shape; }
    /// The panel stands in a low pane under the picture, so its lines sit closer than a dialog's.
    QWidget& Widget() override;

protected:
    /// Room for what a tool found, in digits: a stage position in millimetres to four decimals,
    /// its sign and point being narrower than a digit.
    static constexpr int kFoundDigits = 9;

    CEngine& Engine() const;
    CKEDoc& Document() const { return m_document; }
    /// The engine has an active tool, and it is of this panel's type.
    virtual bool EditsActiveTool() const;
    /// The active tool's record, or null.
    const CTool* Record() const;

    /// Marks a group for the next Store: `Field(...).OnChange(Writes(PanelGroup::Geometry))`. In a
    /// panel of one routine every group is marked.
    Action Writes(PanelGroup group);
    /// The same, and `then` runs once the group is written.
    Action Writes(PanelGroup group, Action then);
    /// Every view, this one too, hears the hint.
    Action TellAllViews(Hint hint);
    /// For a button, whose click is no edit: writes the group at once and reads the tool again.
    void WriteNow(PanelGroup group);
    /// For a panel's own values, after the table's rows have been read or written.
    virtual void ReadOwn(const CEngine&) {}
    virtual void WriteOwn(CEngine&, PanelGroup) {}

    // The pieces that the panels share, bound to the members below. The Fields go into a Form.

    /// The tool's name and "Tool", as the heading of the panel.
    Item Caption(Phrase toolName) const;
    /// The form of a tool that looks for edges, in three columns where the pane is wide enough:
    /// where it lies, how it looks, and what it found over its options.
    Item EdgeToolForm(Phrase toolName, const Item& position, const Item& found, const Item& search,
                      Action exported = {});
    /// R and r of a ring, its scan direction and colour.
    Item RingFields();
    /// Centre, angle, width and length, colour and guide line of a straight tool.
    Item StraightFields();
    /// Thresholds, outlier, interval, polarity and noise filter. The straight tools tell every
    /// view of a new interval, as it changes where their points lie.
    enum class IntervalTold { No, Yes };
    Item EdgeSearchFields(int outlierMost, int intervalMost, IntervalTold told,
                          Entries polarity = PolarityList());
    /// The centre in pixels, each beside its place in display units, as the crosshairs show it.
    /// Stacked, for a narrow pane, each place stands under its edit.
    Item CentreRows(const Action& changed, bool stacked = false);
    Item CentreFields();
    /// Width and length, shown whole.
    Item FullSizeFields();
    /// A size value as the engine holds it, under a caption of the panel's choosing.
    Item SizeField(Phrase caption, int& value);
    Item AngleField(int& degrees, int most = 360);
    Item ColourChoice();
    Item ScanChoice();
    Item TypeChoice(Entries entries);
    /// Fixed and relative threshold, with the arrows' usual limits.
    Item ThresholdFields();
    Item OutlierField(int most);
    Item IntervalChoice(int most);
    Item PolarityChoice(Entries entries = PolarityList());
    Item NoiseFilterChoice();
    /// Pause with its prompt, Export, Focus (never shown) and In View, as the model allows.
    /// `exported` runs before the write that a click on Export makes.
    Item OptionChecks(Action exported = {});
    /// Points, and the fitted X and Y in display units; both empty without points.
    Item PointReadouts(Decimals decimals);
    /// A length of the last run, in display units; empty without points.
    Item ResultReadout(Phrase caption, double (*inches)(const CTool&), Decimals decimals);

    std::string InDisplayUnits(double inches, Decimals decimals) const;
    /// One coordinate of the active tool's found centre on the machine, in display units; empty
    /// while the tool has found nothing.
    std::string FoundCentre(double EdgeStruct::*axis, Decimals decimals);
    bool HasPoints() const;
    /// Whether the active tool's last search found what it looks for.
    bool HasFound() const;
    int DigitsOf(Decimals decimals) const;
    double UnitFactor() const;

    static Entries ColourList();
    static Entries PolarityList();
    static Entries DarkBrightList();
    static Entries NoiseFilterList();
    static Entries RankList();
    static Entries ScanList();

    // The mirror of the engine's tool
    int m_edgeType = -1;
    Point m_centre;
    ToolSize m_size{50, 50};
    int m_width = 50;
    int m_length = 50;
    int m_focusType = -1;
    int m_degrees = 0;
    double m_direction = 0;  ///< as the engine holds it
    int m_arcDegrees = 0;
    ToolAngles m_angles;  ///< as the engine holds them
    int m_scanOut = -1;
    int m_colour = -1;
    int m_lineStyle = 0;     ///< kept in the colour word, above the colour
    double m_guideLine = 0;  ///< display units
    double m_exactGuideLine = 0;
    int m_fixedThreshold = 0;
    int m_relativeThreshold = 0;
    int m_outlier = 0;
    double m_exactOutlier = 0;
    Polarity m_polarity{-1};
    int m_interval = -1;  ///< the interval less one
    CircleFit m_fit{-1};
    NoiseFilter m_noiseFilter{-1};
    bool m_pause = false;
    bool m_export = false;
    bool m_focus = false;
    bool m_inView = false;
    bool m_autoThreshold = false;
    bool m_fine = false;
    bool m_lockZ = false;
    int m_rank = -1;
    int m_rankWindow = 0;
    int m_pole = 0;
    Rect m_searchArea;
    double m_range = 0;  ///< display units
    FocusParam m_sweep;  ///< as the engine holds it
    double m_time = 0;

    CToolShape m_shape;

private:
    /// The panel's head over three columns: where the tool lies, how it looks, and what it found
    /// over its options.
    Item ToolColumns(Phrase toolName, const Item& position, const Item& found,
                     const Item& searchColumn, Action exported);
    static const PropertyRow& RowOf(ToolProperty property);

    void Load() final;
    void Store() final;
    void Write(PanelGroup group);
    void AskPrompt();

    CKEDoc& m_document;
    ToolType m_type;
    bool m_linesClosedUp = false;
    std::vector<ToolProperty> m_properties;
    Routines m_routines;
    unsigned m_pending = 0;
    Action m_afterWrite;
};

}  // namespace kep
