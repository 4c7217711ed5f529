// The property panel of an image tool: a live form that mirrors the engine's active tool and hands
// every edit straight back to it. The engine's tool is the only truth; the members only mirror it.
//
// A panel names the properties that it edits, in the order in which the engine is to receive them,
// and lays out its controls:
//
//     CBallToolView(CKEDoc& doc) : CToolPanel{doc, ToolType::Ball, kBallProperties} {
//         SetLayout(Column{Caption(EngineText::Ball), CentreFields(), ...});
//     }
//
// Each property is one row of the table in tool_panel.cpp, with its group, its read and its write.
// An edit marks its group; Store writes that group whole, and a geometry write tells the other
// views with Hint::Overlay, so that the image redraws the tool. Filling the controls writes
// nothing.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/toolpanels/tool_shape.h"
#include "app/ui/views/form_view.h"
#include "engine/core/engine_text.h"
#include "engine/tools/base/placement.h"
#include "engine/tools/finders/tool.h"
#include "engine/tools/finders/tool_types.h"

namespace kep {

class CEngine;
class CKEDoc;
struct PropertyRow;

enum class PanelGroup : std::uint8_t {
    Geometry = 1,    ///< position, size, direction, scan direction and colour
    Parameters = 2,  ///< thresholds, filters, fit and the options
};

/// What a panel can edit of its tool. The order is that of the engine calls in a write.
enum class ToolProperty {
    EdgeKind,
    Centre,
    Radii,   ///< first size value the inner radius, second the outer
    Length,  ///< twice the first size value; the second is kept
    Direction,
    ScanSign,
    Colour,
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
    Rank,
};

class CToolPanel : public FormView {
public:
    CToolPanel(CKEDoc& document, ToolType type, std::initializer_list<ToolProperty> properties);

    ToolType GetToolType() const { return m_type; }
    const CToolShape& Shape() const { return m_shape; }

protected:
    CEngine& Engine() const;
    CKEDoc& Document() const { return m_document; }
    /// The engine has an active tool, and it is of this panel's type.
    virtual bool EditsActiveTool() const;

    /// Marks a group for the next Store: `Field(...).OnChange(Writes(PanelGroup::Geometry))`.
    Action Writes(PanelGroup group);
    /// For a panel's own values, after the table's rows of that group.
    virtual void ReadOwn(const CEngine&) {}
    virtual void WriteOwn(CEngine&, PanelGroup) {}

    // The pieces that the panels share, bound to the members below.

    /// The tool's name and "Tool", as the heading of the panel.
    Item Caption(Phrase toolName) const;
    Item CentreFields();
    Item ColourChoice(Phrase caption);
    Item ScanChoice();
    /// R and r of a ring, its scan direction and colour.
    Item RingFields();
    /// Fixed and relative threshold, outlier, interval, polarity, noise filter.
    Item EdgeParameters(bool withOutlier = true, bool withInterval = true);
    /// Pause with its prompt, Export, Focus (never shown) and In View, as the model allows.
    Item OptionChecks();
    /// Points, and the fitted X and Y in display units; both empty without points.
    Item PointReadouts();
    /// The fitted diameter, empty without points.
    Item DiameterReadout();
    std::string InDisplayUnits(double inches) const;
    bool HasPoints() const;

    static form::Entries ColourList();
    static form::Entries PolarityList();
    static form::Entries NoiseFilterList();
    static form::Entries RankList();
    static form::Entries ScanList();

    // The mirror of the engine's tool
    int m_edgeType = 0;
    Point m_centre;
    ToolSize m_size;
    int m_length = 50;
    int m_degrees = 0;
    int m_scanOut = -1;
    int m_colour = -1;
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
    int m_rank = -1;
    int m_rankWindow = 0;

    CToolShape m_shape;

private:
    static const PropertyRow& RowOf(ToolProperty property);

    void Load() final;
    void Store() final;
    void Read(PanelGroup group);
    void Write(PanelGroup group);
    void AskPrompt();

    CKEDoc& m_document;
    ToolType m_type;
    std::vector<ToolProperty> m_properties;
    unsigned m_pending = 0;
};

}  // namespace kep
