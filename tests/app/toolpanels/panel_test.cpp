#include "panel_test.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/frames/main_frame.h"
#include "engine/tools/tool_group.h"

namespace kep {

void PanelTest::AddStandIns() {
    for (const ToolType type : {ToolType::Linewidth, ToolType::Slot, ToolType::Ellipse,
                                ToolType::Scan, ToolType::BgaSide, ToolType::Ball}) {
        if (!Engine().GetToolFeature(type))
            Engine().GetToolGroup().Add(
                std::make_unique<CImageToolFeature>(Engine(), ToolTraits{.type = type}));
    }
}

void PanelTest::Activate(ToolType type) {
    Engine().EditTool(type);  // false when the tool could not teach itself, as the crosshair
    ASSERT_EQ(Engine().GetToolID(), type);
    Doc().ShowToolPanel();
}

CToolFrame& PanelTest::Frame() {
    return dynamic_cast<CToolFrame&>(*App().MainFrame().GetFrame(Pane::ToolPanel));
}

QWidget& PanelTest::Content() {
    return *dynamic_cast<QScrollArea&>(Panel()->Widget()).widget();
}

void PanelTest::Elsewhere(const std::function<void(CEngine&)>& change) {
    change(Engine());
    Doc().UpdateAllViews(Hint::Overlay);
}

}  // namespace kep
