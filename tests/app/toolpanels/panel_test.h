// The real program on a machine with a stage, with the panel of the active tool in its pane.
#pragma once

#include <QScrollArea>
#include <functional>

#include "app/toolpanels/tool_frame.h"
#include "app/toolpanels/tool_panels.h"
#include "engine/tools/base/placement.h"
#include "engine/tools/finders/tool_types.h"
#include "tests/kit/app/program_test.h"

namespace kep {

class PanelTest : public ProgramTest {
protected:
    void SetUp() override { Start({.model = 3000, .simulated = true}); }

    /// Makes the tool active as the tool selector does.
    static void Activate(ToolType type);
    static View* Panel() { return Doc().GetView(Pane::ToolPanel); }
    static CToolFrame& Frame();
    static WindowDriver Driver() { return WindowDriver{Panel()->Widget()}; }
    /// The whole form, also what the pane would have to scroll to.
    static QWidget& Content();
    /// A change made elsewhere, as the image view makes it.
    static void Elsewhere(const std::function<void(CEngine&)>& change);
};

}  // namespace kep
