#include "panel_test.h"

#include <gtest/gtest.h>

#include "app/frames/main_frame.h"

namespace kep {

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
