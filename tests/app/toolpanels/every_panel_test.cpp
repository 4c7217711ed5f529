// What holds for the panel of every tool type.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "panel_test.h"
#include "tests/kit/ui/clipping.h"

namespace kep {
namespace {

// One tool type and the panel that belongs to it. The name labels failures and screenshots, and
// isPanel is a plain function pointer, so the rows can check for different classes in one table.
struct PanelCase {
    ToolType type;
    const char* name;
    bool (*isPanel)(const View*);
};

template <class Kind>
bool Is(const View* view) {
    // Casting a null view gives null, so a missing panel counts as the wrong kind and does not
    // crash.
    return dynamic_cast<const Kind*>(view) != nullptr;
}

// The test covers just the types listed here, so a new tool type needs a row of its own.
const PanelCase kPanels[] = {
    {ToolType::Edge, "edge", Is<CEdgeToolView>},
    {ToolType::Circle, "circle", Is<CCircleToolView>},
    {ToolType::Arc, "arc", Is<CArcToolView>},
    {ToolType::Linewidth, "linewidth", Is<CLineWidthToolView>},
    {ToolType::Area, "area", Is<CAreaToolView>},
    {ToolType::Slot, "slot", Is<CSlotToolView>},
    {ToolType::Corner, "corner", Is<CCornerToolView>},
    {ToolType::Focus, "focus", Is<CFocusToolView>},
    {ToolType::CrossTarget, "cross_target", Is<CCrossTargetView>},
    {ToolType::RectTarget, "rect_target", Is<CRectTargetView>},
    {ToolType::CircleTarget, "circle_target", Is<CCircleTargetView>},
    {ToolType::Ellipse, "ellipse", Is<CEllipseToolView>},
    {ToolType::Scan, "line_scan", Is<CLineScanToolView>},
    {ToolType::BgaSide, "bga_side", Is<CBGASideToolView>},
    {ToolType::Ball, "ball", Is<CBallToolView>},
    {ToolType::Crosshair, "crosshair", Is<CCrosshairToolView>},
};

class EveryPanel : public PanelTest {};

TEST_F(EveryPanel, ComesWithItsToolFillsItselfWithoutWritingAndShowsEveryText) {
    for (const PanelCase& panel : kPanels) {
        SCOPED_TRACE(panel.name);
        Engine().EditTool(panel.type);
        ASSERT_EQ(Engine().GetToolID(), panel.type);
        // The focus panel hands its tool the machine's focus axis; let that be the tool's own.
        Engine().GetControl().focusAxis = Engine().GetToolRank().high;
        Engine().RotateTool(0.6);       // shown as 27 degrees
        // A panel that wrote its rounded text back would turn 12.7 into 12, which the comparison
        // below would catch.
        Engine().SetToolOutlier(12.7);  // shown as 12 per cent
        // Copies only the tool's ToolFields part, as it stands before the panel is shown.
        const ToolFields before = *Engine().GetTool();

        Doc().ShowToolPanel();
        EXPECT_TRUE(panel.isPanel(Panel()));
        Panel()->Invalidate();
        Doc().UpdateAllViews(Hint::Overlay);
        // By now the panel has been shown, invalidated and updated, and none of that may alter the
        // tool. The cast picks out the same part that was copied.
        EXPECT_TRUE(static_cast<const ToolFields&>(*Engine().GetTool()) == before);

        Driver().Screenshot(std::string{"panel_"} + panel.name);
        // What the pane scrolls through.
        WindowDriver{Content()}.Screenshot(std::string{"panel_whole_"} + panel.name);
        EXPECT_THAT(LayoutFaults(Content()), testing::IsEmpty());
    }
    Window().Screenshot("panel_in_window");
}

}  // namespace
}  // namespace kep
