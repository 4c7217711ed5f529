#include "app/toolpanels/tool_panel_table.h"

#include <array>
#include <utility>

#include "app/shell/system_settings.h"
#include "app/toolpanels/tool_panels.h"

namespace kep {
namespace {

constexpr std::pair<ToolType, ViewClass> kPanels[] = {
    {ToolType::Crosshair, ClassOf<CCrosshairToolView>},
    {ToolType::Circle, ClassOf<CCircleToolView>},
    {ToolType::Scan, ClassOf<CLineScanToolView>},
    {ToolType::Ball, ClassOf<CBallToolView>},
};

}  // namespace

ViewClass ToolPanelClass(ToolType type, const CSystemSettings& settings) {
    // The small models' crosshair panel, with read-only sizes, is not built yet.
    if (type == ToolType::Crosshair && settings.IsSmallModel())
        return nullptr;
    for (const auto& [panelType, panel] : kPanels) {
        if (panelType == type)
            return panel;
    }
    return nullptr;
}

}  // namespace kep
