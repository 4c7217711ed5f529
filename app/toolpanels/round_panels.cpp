#include "app/document/document.h"
#include "app/toolpanels/tool_panels.h"
#include "engine/engine.h"

namespace kep {
namespace {

using enum ToolProperty;
using enum PanelGroup;

}  // namespace

CCircleToolView::CCircleToolView(CKEDoc& document)
    : CToolPanel{document,
                 ToolType::Circle,
                 {Centre, Radii, ScanSign, Colour, FixedThreshold, RelativeThreshold, Outlier,
                  EdgePolarity, Interval, Fit, Filter, Pause, Export, Focus, InView, Rank}} {
    m_shape.SetRound(false);
    m_shape.SetFlagA(false);
    m_size = {50, 50};
    SetLayout(Column{
        Caption(EngineText::CircleTool),
        Group{Id::Position,
              Column{
                  CentreFields(),
                  RingFields(),
              }},
        Group{Id::Threshold, EdgeParameters()},
        Form{
            Choice(Id::Fit, m_fit, {TextId::Fit, TextId::Inner, TextId::Outer, TextId::Multiple})
                .OnChange(Writes(Parameters)),
            Choice(Id::Edge, m_rank, RankList())
                .ShownIf([this] { return RanksEdges(); })
                .OnChange([this] {
                    Writes(Geometry)();
                    Writes(Parameters)();
                }),
            Field(Id::Window, m_rankWindow)
                .Spin(5, 50)
                .Accepts(Mask::Digits)
                .ShownIf([this] { return RanksEdges(); })
                .OnChange(Writes(Parameters)),
        },
        OptionChecks(),
        Group{Id::Points, Column{PointReadouts(), DiameterReadout()}},
    });
}

CBallToolView::CBallToolView(CKEDoc& document)
    : CToolPanel{document,
                 ToolType::Ball,
                 {Centre, Radii, ScanSign, Colour, FixedThreshold, RelativeThreshold, Outlier,
                  EdgePolarity, Interval, Fit, Filter, Pause, Export, Focus, InView}} {
    m_shape.SetRound(false);
    m_shape.SetFlagA(false);
    m_size = {50, 50};
    SetLayout(Column{
        Caption(EngineText::Ball),
        Group{Id::Position,
              Column{
                  CentreFields(),
                  RingFields(),
              }},
        Group{Id::Threshold, EdgeParameters()},
        Form{Choice(Id::Fit, m_fit, {TextId::Single, TextId::Grid}).OnChange(Writes(Parameters))},
        OptionChecks(),
        Group{Id::Points, Column{PointReadouts(), DiameterReadout()}},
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
        Group{Id::Position,
              Column{
                  Form{Choice(Id::Type, m_edgeType, {Id::LineScan}).OnChange([this] {
                      Writes(Geometry)();
                      Writes(Parameters)();
                  })},
                  CentreFields(),
                  Form{
                      Field(Id::Length, m_length)
                          .Spin(0, 400)
                          .Accepts(Mask::Digits)
                          .OnChange(Writes(Geometry)),
                      Field(EngineText::Angle, m_degrees)
                          .Spin(0, 360)
                          .Wraps()
                          .Unit("°")
                          .Accepts(Mask::Digits)
                          .OnChange(Writes(Geometry)),
                      ColourChoice(Id::Color),
                  },
              }},
        Group{Id::Threshold, EdgeParameters(false, false)},
        OptionChecks(),
        Group{Id::Points, PointReadouts()},
    });
}

}  // namespace kep
