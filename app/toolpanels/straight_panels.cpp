// The panels of the tools that scan across a straight edge: edge, line width, slot and line scan.

#include <fmt/format.h>

#include "app/document/document.h"
#include "app/shell/system_settings.h"
#include "app/toolpanels/tool_panels.h"

namespace kep {
namespace {

using enum ToolProperty;
using enum PanelGroup;

double LineWidth(const CTool& tool) {
    return tool.m_dCenterZ;
}

double SlotWidth(const CTool& tool) {
    return tool.m_dResult1;
}

double SlotHeight(const CTool& tool) {
    return tool.m_dResult2;
}

form::Entries EdgeTypeList(const CSystemSettings& settings) {
    std::vector<Phrase> kinds{EngineText::Buffer, TextId::Nearest, TextId::Farthest};
    if (settings.IsModelSeries3() || settings.IsModelSeries4())
        kinds.insert(kinds.end(), {Id::Scan, TextId::Multiple, TextId::Average});
    return kinds;
}

}  // namespace

CEdgeToolView::CEdgeToolView(CKEDoc& document)
    : CToolPanel{document,
                 ToolType::Edge,
                 {EdgeKind, Centre, FullSize, Direction, Colour, GuideLine, FixedThreshold,
                  RelativeThreshold, Outlier, EdgePolarity, Interval, Filter, Pause, Export, Focus,
                  InView, Rank, Pole}} {
    SetLayout(Column{
        Caption(EngineText::EdgeTool),
        Row{
            Column{
                Group{Id::Position,
                      Form{
                          Choice(Id::Type, m_edgeType, EdgeTypeList(document.Settings()))
                              .OnChange([this] { OnEdgeTypeChanged(); }),
                          CentreFields(),
                          AngleField(m_degrees),
                          FullSizeFields(),
                          ColourChoice(),
                          Field(Id::GuideLine, m_guideLine)
                              .Digits([this] { return DigitsOf(Decimals::Result); })
                              .OnChange(Writes(Geometry)),
                      }},
                Group{Id::Points, Form{PointReadouts(Decimals::Result)}},
            },
            Column{
                Group{Id::Threshold,
                      Form{
                          ThresholdFields(),
                          OutlierField(50),
                          IntervalChoice(5).OnChange(
                              Writes(Parameters, TellAllViews(Hint::ToolTested))),
                          PolarityChoice(),
                          NoiseFilterChoice(),
                          Choice(Id::Edge, m_rank, RankList())
                              .ShownIf([this] { return RanksEdges(); })
                              .OnChange(Writes(Whole)),
                          Field(Id::Window, m_rankWindow)
                              .Spin(5, 50)
                              .Accepts(Mask::Digits)
                              .ShownIf([this] { return RanksEdges(); })
                              .OnChange(Writes(Parameters)),
                      }},
                Group{TextId::Feature,
                      Row{
                          Radio(EngineText::Point, m_pole, 0)
                              .EnabledIf([this] { return OffersFeature(); })
                              .OnChange(Writes(Parameters)),
                          Radio(EngineText::Line, m_pole, 1)
                              .EnabledIf([this] { return OffersFeature() && m_export; })
                              .OnChange(Writes(Parameters)),
                      }},
                OptionChecks([this] { OnExportClicked(); }),
            },
        },
    });
}

void CEdgeToolView::ReadOwn(const CEngine&) {
    if (!RanksEdges())
        m_rank = kRankDominant;
}

void CEdgeToolView::OnEdgeTypeChanged() {
    if (!OffersFeature())
        m_pole = 0;
    if (!RanksEdges())
        m_rank = kRankDominant;
    Writes(Whole)();
}

void CEdgeToolView::OnExportClicked() {
    if (!m_export)
        m_pole = 0;
}

CLineWidthToolView::CLineWidthToolView(CKEDoc& document)
    : CToolPanel{document,
                 ToolType::Linewidth,
                 {EdgeKind, Centre, FullSize, Direction, Colour, GuideLine, FixedThreshold,
                  RelativeThreshold, Outlier, EdgePolarity, Interval, Filter, Pause, Export, Focus,
                  InView}} {
    SetLayout(Column{
        Caption(EngineText::LinewidthTool),
        Row{
            Column{
                Group{Id::Position,
                      Form{
                          TypeChoice({TextId::Average, TextId::Minimum, TextId::Maximum}),
                          CentreFields(),
                          AngleField(m_degrees),
                          FullSizeFields(),
                          ColourChoice(),
                          Field(Id::GuideLine, m_guideLine)
                              .Digits([this] { return DigitsOf(Decimals::Result); })
                              .OnChange(Writes(Geometry)),
                      }},
                Group{Id::Points,
                      Form{
                          PointReadouts(Decimals::Result),
                          ResultReadout(EngineText::Linewidth, LineWidth, Decimals::Result),
                      }},
            },
            Column{
                Group{Id::Threshold,
                      Form{
                          ThresholdFields(),
                          OutlierField(),
                          IntervalChoice(5).OnChange(
                              Writes(Parameters, TellAllViews(Hint::ToolTested))),
                          PolarityChoice(DarkBrightList()),
                          NoiseFilterChoice(),
                      }},
                OptionChecks(),
            },
        },
    });
}

CSlotToolView::CSlotToolView(CKEDoc& document)
    : CToolPanel{document,
                 ToolType::Slot,
                 {EdgeKind, Centre, FullSize, ScanSign, Colour, FixedThreshold, RelativeThreshold,
                  Outlier, EdgePolarity, Interval, Filter, Pause, Export, Focus, InView}} {
    const auto area = [this] {
        const CTool* record = Record();
        if (!record || !HasPoints())
            return std::string{};
        // An area is a length times a length, so it takes the factor twice and twice the decimals.
        const double factor = UnitFactor();
        return fmt::format("{:.{}f}", record->m_dResult3 * factor * factor,
                           2 * DigitsOf(Decimals::Result));
    };
    SetLayout(Column{
        Caption(EngineText::SlotTool),
        Row{
            Column{
                Group{Id::Position,
                      Form{
                          TypeChoice({Id::Standard}),
                          CentreFields(),
                          FullSizeFields(),
                          ScanChoice(),
                          ColourChoice(),
                      }},
                Group{EngineText::SlotTool,
                      Form{
                          ResultReadout(Id::Width, SlotWidth, Decimals::Result),
                          ResultReadout(EngineText::Height, SlotHeight, Decimals::Result),
                          Readout(EngineText::Area, area),
                      }},
            },
            Column{
                Group{Id::Threshold,
                      Form{
                          ThresholdFields(),
                          OutlierField(),
                          IntervalChoice(5).OnChange(
                              Writes(Parameters, TellAllViews(Hint::ToolTested))),
                          PolarityChoice(),
                          NoiseFilterChoice(),
                      }},
                OptionChecks(),
            },
        },
    });
}

CLineScanToolView::CLineScanToolView(CKEDoc& document)
    : CToolPanel{document,
                 ToolType::Scan,
                 {EdgeKind, Centre, Length, Direction, Colour, FixedThreshold, RelativeThreshold,
                  EdgePolarity, Filter, Pause, Export, Focus, InView}} {
    m_shape.SetRound(false);
    m_shape.SetFlagA(false);
    SetLayout(Column{
        Caption(Id::LineScan),
        Row{
            Column{
                Group{Id::Position,
                      Form{
                          Choice(Id::Type, m_edgeType, {Id::LineScan}).OnChange(Writes(Whole)),
                          CentreFields(),
                          SizeField(Id::Length, m_length),
                          AngleField(m_degrees),
                          ColourChoice(),
                      }},
                Group{Id::Points, Form{PointReadouts(Decimals::Display)}},
            },
            Column{
                Group{Id::Threshold,
                      Form{
                          ThresholdFields(),
                          PolarityChoice(),
                          NoiseFilterChoice(),
                      }},
                OptionChecks(),
            },
        },
    });
}

}  // namespace kep
