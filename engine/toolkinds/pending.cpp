/*
 * Routes the crosshair tool's three members for the user image tool to NotBuilt, each naming the
 * feature that was asked for.
 */
#include "engine/toolkinds/crosshair/crosshair_tool.h"
#include "platform/not_built.h"

namespace kep {

bool CCrosshairTool::ProcessUserTool() {
    return NotBuilt("user image tool");
}

void CCrosshairTool::DrawUserToolHandles(ToolPainter&) {
    NotBuilt("handles of the user image tool");
}

void CCrosshairTool::DrawUserTool(ToolPainter&) {
    NotBuilt("drawing of the user image tool");
}

}  // namespace kep
