/*
 * Measures a row of balls inside an upright rectangle by leaving the whole search to the finder.
 * Search takes over the finder's record and converts the ball sizes in it to inches; Draw shows
 * just the rectangle and its handles.
 */
#include "engine/toolkinds/ball/bga_side_tool.h"

#include "engine/core/control.h"
#include "engine/tools/base/tool_painter.h"

namespace kep {
namespace {

constexpr ToolTraits kTraits{.type = ToolType::BgaSide,
                             .name = EngineText::EllipseTool,
                             .outline = OutlineShape::Rectangle,
                             .wizard = WizardPoints{},
                             .searchDisplay = SearchDisplay::LeftToHost};

}  // namespace

CBGASideTool::CBGASideTool(CEngine& engine) : CFinderTool{engine, kTraits} {}

void CBGASideTool::Reset() {
    ResetPosition();
    SetSize({80, 80});
    SetPole(5);
    SetInterval(1);
    EnableExpected(false);
    EnableFocus(true);
    SetFixThreshold(20);
    SetRelThreshold(80);
    SetPolarity(kBrightStripe);
    SetOutlier(20.0);
    ResetResult();
}

bool CBGASideTool::Search() {
    if (!m_finder.Find())
        return false;
    m_Tool = m_finder.GetTool();
    const CONTROL_STRUCT& control = m_engine.GetControl();
    // Each entry holds a width and a height, scaled separately because a pixel's two sides may
    // differ: 40 by 30 pixels at 0.001 inch both ways become 0.04 by 0.03. An empty list passes
    // through, and the search still succeeds.
    for (EdgeStruct& ball : m_Tool.m_pPoint)
        ball = {ball.x * control.pixelX, ball.y * control.pixelY};
    return true;
}

void CBGASideTool::Draw(ToolPainter& painter) {
    // The row does not turn with the part, so neither may the handles.
    m_Tool.m_dDirection = 0.0;
    painter.DrawRect(painter.Pos(), painter.GetSize(), 0.0);
    painter.DrawHandles();
}

}  // namespace kep
