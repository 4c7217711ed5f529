/*
 * Creates one tool of each listed kind and hands it to the group. RegisterTools is the one entry
 * point, and Add does the work for each kind. The tools reach the camera and the settings through
 * the engine they are built with, so it has to live as long as they do.
 */
#include <memory>

#include "engine/toolkinds/ball/ball_calibration_tool.h"
#include "engine/toolkinds/ball/ball_grid_tool.h"
#include "engine/toolkinds/ball/ball_tool.h"
#include "engine/toolkinds/ball/bga_side_tool.h"
#include "engine/toolkinds/ball/single_ball_tool.h"
#include "engine/toolkinds/crosshair/crosshair_tool.h"
#include "engine/toolkinds/focus/focus_tool.h"
#include "engine/toolkinds/region/area_tool.h"
#include "engine/toolkinds/region/target_tools.h"
#include "engine/toolkinds/round/arc_tool.h"
#include "engine/toolkinds/round/circle_tool.h"
#include "engine/toolkinds/round/ellipse_tool.h"
#include "engine/toolkinds/straight/corner_tool.h"
#include "engine/toolkinds/straight/edge_tool.h"
#include "engine/toolkinds/straight/scan_tool.h"
#include "engine/toolkinds/width/linewidth_tool.h"
#include "engine/toolkinds/width/slot_tool.h"
#include "engine/tools/tool_group.h"

namespace kep {
namespace {

// The kind cannot be deduced from the arguments, so each call names it. It needs a constructor
// that takes the engine; the group receives the tool as a unique_ptr and with it the ownership.
template <class Tool>
void Add(CEngine& engine, CToolGroup& group) {
    group.Add(std::make_unique<Tool>(engine));
}

}  // namespace

// In the order of their types.
void RegisterTools(CEngine& engine, CToolGroup& group) {
    // A new kind belongs at the place of its type, not simply at the end.
    Add<CCrosshairTool>(engine, group);
    Add<CEdgeTool>(engine, group);
    Add<CCircleTool>(engine, group);
    Add<CArcTool>(engine, group);
    Add<CLinewidthTool>(engine, group);
    Add<CAreaTool>(engine, group);
    Add<CSlotTool>(engine, group);
    Add<CCornerTool>(engine, group);
    Add<CFocusTool>(engine, group);
    Add<CCrossTargetTool>(engine, group);
    Add<CRectTargetTool>(engine, group);
    Add<CCircleTargetTool>(engine, group);
    Add<CEllipseTool>(engine, group);
    Add<CScanTool>(engine, group);
    Add<CBGASideTool>(engine, group);
    Add<CSingleBallTool>(engine, group);
    Add<CBallGridTool>(engine, group);
    Add<CBallCalibrationTool>(engine, group);
    Add<CBallTool>(engine, group);
    // Far from CEdgeTool because the type decides the place, not the likeness of the tools.
    Add<CEdgeTool2>(engine, group);
}

}  // namespace kep
