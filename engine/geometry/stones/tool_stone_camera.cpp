#include "engine/geometry/stones/tool_stone_camera.h"

#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "engine/tools/finders/tool.h"
#include "engine/tools/finders/tool_results.h"

namespace kep {

std::optional<OutlineRun> ToolStoneCamera::Run(CircleFit fit) {
    m_engine.SetToolCircle(fit);
    // A stone is no circle: the points of its tips and corners lie farthest from the circle
    // fitted, and dropping them as outliers would shorten it. The tool keeps its own share.
    const double outlier = m_engine.GetToolOutlier();
    m_engine.SetToolOutlier(0.0);
    const bool found = m_engine.ProcessTool();
    m_engine.SetToolOutlier(outlier);
    const CTool* tool = found ? m_engine.GetTool() : nullptr;
    if (!tool)
        return std::nullopt;
    const CONTROL_STRUCT& control = m_engine.GetControl();
    OutlineRun run;
    run.diameter = CircleToolResult{*tool}.Diameter();
    run.centre = {tool->m_dCenterX * control.pixelX, tool->m_dCenterY * control.pixelY, 0};
    run.points.reserve(tool->m_pEdge.size());
    for (const EdgeStruct& edge : tool->m_pEdge)
        run.points.emplace_back(edge.x * control.pixelX, edge.y * control.pixelY, 0);
    return run;
}

double ToolStoneCamera::PixelSizeX() const {
    return m_engine.GetControl().pixelX;
}

void ToolStoneCamera::Snap() {
    if (CVision* camera = m_engine.Vision())
        camera->Snap();
}

}  // namespace kep
