/*
 * Chooses the panel class for a tool type or, where ShowsPanelIndexes holds, for an index derived
 * from the current page. PanelIndexOfPage and IndexedPanelClass work as a pair and must agree on
 * the numbers. Either lookup gives null when nothing matches, which callers have to expect.
 */
#include "app/toolpanels/tool_panel_table.h"

#include <utility>

#include "app/frames/view_modes.h"
#include "app/graphics/pixel_panel.h"
#include "app/shell/system_settings.h"
#include "app/toolpanels/tool_panels.h"

namespace kep {
namespace {

// The search takes the first match, so a second row for a type would have no effect. The Crosshair
// row is reached only when ToolPanelClass has not already chosen CCrosshairToolView10.
constexpr std::pair<ToolType, ViewClass> kPanels[] = {
    {ToolType::Crosshair, ClassOf<CCrosshairToolView>},
    {ToolType::Edge, ClassOf<CEdgeToolView>},
    {ToolType::Circle, ClassOf<CCircleToolView>},
    {ToolType::Arc, ClassOf<CArcToolView>},
    {ToolType::Linewidth, ClassOf<CLineWidthToolView>},
    {ToolType::Area, ClassOf<CAreaToolView>},
    {ToolType::Slot, ClassOf<CSlotToolView>},
    {ToolType::Corner, ClassOf<CCornerToolView>},
    {ToolType::Focus, ClassOf<CFocusToolView>},
    {ToolType::CrossTarget, ClassOf<CCrossTargetView>},
    {ToolType::RectTarget, ClassOf<CRectTargetView>},
    {ToolType::CircleTarget, ClassOf<CCircleTargetView>},
    {ToolType::Ellipse, ClassOf<CEllipseToolView>},
    {ToolType::Scan, ClassOf<CLineScanToolView>},
    {ToolType::BgaSide, ClassOf<CBGASideToolView>},
    {ToolType::Ball, ClassOf<CBallToolView>},
};

}  // namespace

ViewClass ToolPanelClass(ToolType type, const CSystemSettings& settings) {
    // The image-only edition starts, as the small models do, with its panel of index 0.
    if (type == ToolType::Crosshair && (settings.IsSmallModel() || ShowsPanelIndexes(settings)))
        return ClassOf<CCrosshairToolView10>;
    for (const auto& [panelType, panel] : kPanels) {
        if (panelType == type)
            return panel;
    }
    return nullptr;
}

bool ShowsPanelIndexes(const CSystemSettings& settings) {
    return settings.Machine().IsSmallImageOnly();
}

// Page::Image gives 1, for example, which IndexedPanelClass turns into CPanelPixel; a page not
// named here falls back to 0, the crosshair.
int PanelIndexOfPage(const CSystemSettings& settings) {
    switch (settings.system.page) {
    case Page::Render3D: return 2;
    case Page::Image: return 1;
    default: return 0;
    }
}

ViewClass IndexedPanelClass(int index) {
    // The 3-D render controls (2) are not built yet; their index leaves the panel shown.
    switch (index) {
    case 0: return ClassOf<CCrosshairToolView10>;
    case 1: return ClassOf<CPanelPixel>;
    default: return nullptr;
    }
}

}  // namespace kep
