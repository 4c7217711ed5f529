// The corner tool's panel. Its figure is a dial: a click on the centre starts the tool afresh, a
// click in the ring turns it towards the point.

#include <cmath>
#include <numbers>

#include "app/document/document.h"
#include "app/toolpanels/tool_panels.h"
#include "engine/engine.h"
#include "platform/drawing/canvas.h"

namespace kep {
namespace {

using enum ToolProperty;
using enum PanelGroup;

constexpr double kStepsPerRadian = 4.0 / std::numbers::pi;  // tool directions are eighths of a turn
/// The dial's outer ring and its handle, with a little room round them.
constexpr Size kFigureArea{120, 100};
constexpr Color kRingColor{160, 160, 160};
constexpr Color kHandleColor{200, 0, 0};

/// The direction of a point seen from the centre, counter-clockwise on the screen from the right.
double DirectionTo(Point centre, Point at) {
    const double direction = std::atan2(centre.y - at.y, at.x - centre.x) * kStepsPerRadian;
    return direction < 0 ? direction + kFullTurn : direction;
}

}  // namespace

CCornerToolView::CCornerToolView(CKEDoc& document)
    : CToolPanel{document,
                 ToolType::Corner,
                 {EdgeKind, Centre, FullSize, Colour, FixedThreshold, RelativeThreshold, Filter}} {
    m_listedTool = document.ListIndexFromToolType(ToolType::Corner);
    const Entries tools = [this] {
        std::vector<std::string> names;
        for (int index = 0; index < Document().GetToolListCount(); ++index)
            names.push_back(Document().GetToolListName(index));
        return names;
    };
    const auto centre = [this](double EdgeStruct::*axis) {
        return [this, axis] { return FoundCentre(axis, Decimals::Display); };
    };
    SetLayout(Column{
        Caption(EngineText::CornerTool),
        Flow{
            Group{Id::Position,
                  Form{
                      // The corner tool is not among the tools listed, so the list names it
                      // while it is the tool edited.
                      Choice(EngineText::ToolTitle, m_listedTool, tools)
                          .Placeholder(EngineText::CornerTool)
                          .OnChange([this] { OnToolChosen(); }),
                      Choice(EngineText::CornerTool, m_edgeType,
                             {TextId::Intersected, TextId::Pointed, TextId::Rounded})
                          .Named(Id::Type)
                          .OnChange(Writes(Whole)),
                      CentreFields(),
                      // Each pair side by side where the pane allows, one under the other in the
                      // narrow column of the small models.
                      Flow{FullSizeFields()},
                      ColourChoice(),
                      Flow{Readout("X", centre(&EdgeStruct::x)).Width(kFoundDigits),
                           Readout("Y", centre(&EdgeStruct::y)).Width(kFoundDigits)},
                  }},
            Column{
                Group{Id::Threshold, Form{ThresholdFields(), NoiseFilterChoice()}},
                Painted("Dial", kFigureArea, [this](Canvas& canvas) { PaintFigure(canvas); })
                    .OnRelease([this](Point at, Size area) { OnFigureClicked(at, area); }),
            },
        },
    });
}

void CCornerToolView::OnToolChosen() {
    if (const auto type = Document().ToolTypeFromListIndex(m_listedTool))
        Document().SelectToolFromList(*type);
}

void CCornerToolView::PaintFigure(Canvas& canvas) {
    // The figure keeps its own coordinates; the area centres it.
    const Size area = canvas.DeviceSize();
    m_shape.SetOrigin(m_shape.Centre().x - area.width / 2, m_shape.Centre().y - area.height / 2);
    const Point centre = m_shape.Centre() - m_shape.Origin();
    const auto circle = [&](int radius) { canvas.Ellipse(Rect::Around(centre, radius, radius)); };
    canvas.SetBrush(std::nullopt);
    canvas.SetPen(Pen{kRingColor, 1});
    circle(m_shape.OuterRadius());
    circle(m_shape.InnerRadius());
    if (!EditsActiveTool())
        return;
    const double turn = Engine().GetToolDirection() / kStepsPerRadian;
    const double reach = (m_shape.InnerRadius() + m_shape.OuterRadius()) / 2.0;
    const Point handle = centre + Point{static_cast<int>(std::lround(reach * std::cos(turn))),
                                        static_cast<int>(std::lround(-reach * std::sin(turn)))};
    canvas.SetPen(Pen{kHandleColor, 2});
    canvas.Line(centre, handle);
    canvas.SetBrush(Brush{kHandleColor});
    circle(m_shape.HandleRadius());
}

void CCornerToolView::OnFigureClicked(Point at, Size area) {
    m_shape.SetOrigin(m_shape.Centre().x - area.width / 2, m_shape.Centre().y - area.height / 2);
    if (!EditsActiveTool())
        return;
    CEngine& engine = Engine();
    if (m_shape.HitCentre(at.x, at.y)) {
        engine.ResetTool();
    } else if (m_shape.HitRing(at.x, at.y)) {
        const Point onFigure = at + m_shape.Origin();
        engine.RotateTool(DirectionTo(m_shape.Centre(), onFigure));
        m_shape.SetHandle(1, onFigure.x, onFigure.y);
    } else {
        return;
    }
    engine.ShowTool();
    Document().UpdateAllViews(Hint::Overlay);
}

}  // namespace kep
