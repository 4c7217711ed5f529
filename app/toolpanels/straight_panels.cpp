// The panels of the tools that scan across a straight edge: edge, line width, slot and line scan.

#include <fmt/format.h>

#include "app/document/document.h"
#include "app/shell/system_settings.h"
#include "app/toolpanels/tool_panels.h"
#include "engine/tools/finders/tool_results.h"

namespace kep {
namespace {

using enum ToolProperty;
using enum PanelGroup;

// This and the two slot functions have the signature that ResultReadout takes. What they return is
// treated there as inches and multiplied by the unit factor, so they must not convert it
// themselves.
double LineWidth(const CTool& tool) {
    return LineWidthToolResult{tool}.MeanWidth();
}

double SlotWidth(const CTool& tool) {
    return SlotToolResult{tool}.Width();
}

double SlotHeight(const CTool& tool) {
    return SlotToolResult{tool}.Height();
}

form::Entries EdgeTypeList(const CSystemSettings& settings) {
    std::vector<Phrase> kinds{EngineText::Buffer, TextId::Nearest, TextId::Farthest};
    // The additional kinds go at the end, so the first three keep their places in the list on
    // every model.
    if (settings.IsModelSeries3() || settings.IsModelSeries4())
        kinds.insert(kinds.end(), {Id::Scan, TextId::Multiple, TextId::Average});
    return kinds;
}

}  // namespace

// Point and Line share m_pole, as 0 and 1. Line can be picked only while the edge type offers a
// feature and Export is ticked; when either ceases, the handlers below put m_pole back to 0. The
// rank and window fields appear only for edge types that rank edges, and their conditions are
// callables, so they follow a change of type without a new layout.
CEdgeToolView::CEdgeToolView(CKEDoc& document)
    : CToolPanel{document,
                 ToolType::Edge,
                 {EdgeKind, Centre, FullSize, Direction, Colour, GuideLine, FixedThreshold,
                  RelativeThreshold, Outlier, EdgePolarity, Interval, Filter, Pause, Export, Focus,
                  InView, Rank, Pole}} {
    SetLayout(EdgeToolForm(
        EngineText::EdgeTool,
        Form{
            Choice(Id::Type, m_edgeType, EdgeTypeList(document.Settings())).OnChange([this] {
                OnEdgeTypeChanged();
            }),
            StraightFields(),
        },
        Column{
            Group{TextId::Feature,
                  Row{
                      Radio(EngineText::Point, m_pole, 0)
                          .EnabledIf([this] { return OffersFeature(); })
                          .OnChange(Writes(Parameters)),
                      Radio(EngineText::Line, m_pole, 1)
                          .EnabledIf([this] { return OffersFeature() && m_export; })
                          .OnChange(Writes(Parameters)),
                  }},
            Group{Id::Points, Form{PointReadouts(Decimals::Result)}},
        },
        Form{
            EdgeSearchFields(50, 5, IntervalTold::Yes),
            Choice(Id::Edge, m_rank, RankList())
                .ShownIf([this] { return RanksEdges(); })
                .OnChange(Writes(Whole)),
            Field(Id::Window, m_rankWindow)
                .Spin(5, 50)
                .Accepts(Mask::Digits)
                .ShownIf([this] { return RanksEdges(); })
                .OnChange(Writes(Parameters)),
        },
        [this] { OnExportClicked(); }));
}

// The rank field is hidden for such a type, so a rank left in the member would act unseen. Only
// the member is set here; nothing is written.
void CEdgeToolView::ReadOwn(const CEngine&) {
    if (!RanksEdges())
        m_rank = kRankDominant;
}

// Both resets come before the write, so that type, feature and rank are written together and
// agree. Writes only returns an action; the second pair of parentheses runs it.
void CEdgeToolView::OnEdgeTypeChanged() {
    if (!OffersFeature())
        m_pole = 0;
    if (!RanksEdges())
        m_rank = kRankDominant;
    Writes(Whole)();
}

// Writes nothing itself, because OptionChecks calls this first and writes the parameters straight
// after.
void CEdgeToolView::OnExportClicked() {
    if (!m_export)
        m_pole = 0;
}

// Shares the straight and search fields with the edge panel, with three differences: outliers go
// up to 80 percent, polarity is a choice of dark or bright, and the measured width stands below
// the points. It passes no export action, as no field here depends on Export.
CLineWidthToolView::CLineWidthToolView(CKEDoc& document)
    : CToolPanel{document,
                 ToolType::Linewidth,
                 {EdgeKind, Centre, FullSize, Direction, Colour, GuideLine, FixedThreshold,
                  RelativeThreshold, Outlier, EdgePolarity, Interval, Filter, Pause, Export, Focus,
                  InView}} {
    SetLayout(EdgeToolForm(
        EngineText::LinewidthTool,
        Form{TypeChoice({TextId::Average, TextId::Minimum, TextId::Maximum}), StraightFields()},
        Group{Id::Points,
              Form{
                  PointReadouts(Decimals::Result),
                  ResultReadout(EngineText::Linewidth, LineWidth, Decimals::Result),
              }},
        Form{EdgeSearchFields(80, 5, IntervalTold::Yes, DarkBrightList())}));
}

// The position fields are put together singly, since StraightFields would bring in an angle and a
// guide line, which this tool does not list among its properties. A scan direction takes their
// place.
CSlotToolView::CSlotToolView(CKEDoc& document)
    : CToolPanel{document,
                 ToolType::Slot,
                 {EdgeKind, Centre, FullSize, ScanSign, Colour, FixedThreshold, RelativeThreshold,
                  Outlier, EdgePolarity, Interval, Filter, Pause, Export, Focus, InView}} {
    const auto area = [this] {
        const CTool* record = Record();
        // The same test as in ResultReadout, so that width, height and area go blank together.
        if (!record || !HasPoints())
            return std::string{};
        // An area is a length times a length, so it takes the factor twice and twice the decimals.
        const double factor = UnitFactor();
        // For example, 0.02 square inches with a factor of 25.4 is 0.02 * 645.16, and with two
        // result decimals it is shown with four, as "12.9032".
        return fmt::format("{:.{}f}", SlotToolResult{*record}.Area() * factor * factor,
                           2 * DigitsOf(Decimals::Result));
    };
    SetLayout(
        EdgeToolForm(EngineText::SlotTool,
                     Form{
                         TypeChoice({Id::Standard}),
                         CentreFields(),
                         FullSizeFields(),
                         ScanChoice(),
                         ColourChoice(),
                     },
                     Group{EngineText::SlotTool,
                           Form{
                               ResultReadout(Id::Width, SlotWidth, Decimals::Result),
                               ResultReadout(EngineText::Height, SlotHeight, Decimals::Result),
                               Readout(EngineText::Area, area),
                           }},
                     Form{EdgeSearchFields(80, 5, IntervalTold::Yes)}));
}

// Has neither outlier nor interval among its properties, so the search group is built from the
// single fields and not by EdgeSearchFields. The found points use the display decimals, where the
// edge and line width panels use the result decimals. A change of type writes the whole tool,
// unlike TypeChoice, which writes the geometry.
CLineScanToolView::CLineScanToolView(CKEDoc& document)
    : CToolPanel{document,
                 ToolType::Scan,
                 {EdgeKind, Centre, Length, Direction, Colour, FixedThreshold, RelativeThreshold,
                  EdgePolarity, Filter, Pause, Export, Focus, InView}} {
    m_shape.SetRound(false);
    m_shape.SetFlagA(false);
    SetLayout(EdgeToolForm(Id::LineScan,
                           Form{
                               Choice(Id::Type, m_edgeType, {Id::LineScan}).OnChange(Writes(Whole)),
                               CentreFields(),
                               // Its scan line keeps the length it was made with.
                               SizeField(Id::Length, m_length).EnabledIf([] { return false; }),
                               AngleField(m_degrees),
                               ColourChoice(),
                           },
                           Group{Id::Points, Form{PointReadouts(Decimals::Display)}},
                           Form{ThresholdFields(), PolarityChoice(), NoiseFilterChoice()}));
}

}  // namespace kep
