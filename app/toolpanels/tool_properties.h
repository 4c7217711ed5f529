// A row of the panels' property table: which write a property belongs to, and how it passes between
// the engine and a panel's members.
#pragma once

#include "app/toolpanels/tool_panel.h"

namespace kep {

struct PropertyRow {
    ToolProperty property;
    PanelGroup group;
    void (*read)(CToolPanel&, const CEngine&);
    void (*write)(CToolPanel&, CEngine&);
};

}  // namespace kep
