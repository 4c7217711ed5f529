// The panels of the target tools, which look for a cross, a rectangle or a circle within a search
// area by correlation. One routine writes each of them whole.

#include <fmt/format.h>

#include "app/toolpanels/tool_panels.h"
#include "engine/engine.h"

namespace kep {
namespace {

using enum ToolProperty;
using enum PanelGroup;

std::initializer_list<ToolProperty> TargetProperties(bool round) {
    static constexpr std::initializer_list<ToolProperty> kSquare{
        Centre, SizeValues, Colour, RelativeThreshold, Interval, Pole, SearchArea};
    static constexpr std::initializer_list<ToolProperty> kRound{
        Centre, TargetRadius, Colour, RelativeThreshold, Interval, Pole, SearchArea};
    return round ? kRound : kSquare;
}

}  // namespace

CTargetView::CTargetView(CKEDoc& document, ToolType type, EngineText name, bool round)
    : CToolPanel{document, type, TargetProperties(round), Routines::One} {
    const auto searchEdge = [this](Phrase caption, int& side, int least, int most) {
        return Field(std::move(caption), side)
            .Spin(least, most)
            .StepsByMouseOnly()
            .Accepts(Mask::Digits)
            .OnChange(Writes(Whole));
    };
    // The target's own fields in one column; beside them the threshold over the search area,
    // whose four sides stand in two pairs where the pane is wide enough, so that the panel keeps to
    // a low pane.
    SetLayout(Column{
        Caption(name),
        Flow{
            Group{
                Id::Target,
                Form{
                    CentreFields(),
                    round ? SizeField(EngineText::Radius, m_size.y)
                          : Each{{SizeField(Id::Width, m_size.y), SizeField(Id::Length, m_size.x)}},
                    ColourChoice(),
                    IntervalChoice(10),
                }},
            Column{
                Group{Id::Threshold,
                      Form{
                          Readout(Id::Correlation,
                                  [this] {
                                      return fmt::format("{:.1f}", Engine().GetToolThreshold());
                                  }),
                          Field(Id::Relative, m_relativeThreshold)
                              .Spin(10, 150)
                              .Unit("%")
                              .OnChange(Writes(Whole)),
                          Field(Id::DipoleWidth, m_pole).Spin(1, 20).OnChange(Writes(Whole)),
                      }},
                Group{Id::SearchArea,
                      Flow{
                          Form{searchEdge(Id::Left, m_searchArea.left, 10, 300),
                               searchEdge(Id::Top, m_searchArea.top, 10, 220)},
                          Form{searchEdge(Id::Right, m_searchArea.right, 340, 630),
                               searchEdge(Id::Bottom, m_searchArea.bottom, 260, 470)},
                      }},
            },
        },
    });
}

CCrossTargetView::CCrossTargetView(CKEDoc& document)
    : CTargetView{document, ToolType::CrossTarget, EngineText::CrossTargetTool, false} {}

CRectTargetView::CRectTargetView(CKEDoc& document)
    : CTargetView{document, ToolType::RectTarget, EngineText::RectTargetTool, false} {}

CCircleTargetView::CCircleTargetView(CKEDoc& document)
    : CTargetView{document, ToolType::CircleTarget, EngineText::CircleTargetTool, true} {}

}  // namespace kep
