#include "app/document/state/panel_state_facet.h"

#include <algorithm>

#include "app/document/document.h"
#include "app/frames/main_frame.h"
#include "app/shell/system_settings.h"
#include "app/toolpanels/tool_panel_table.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
#include "engine/tools/finders/tool_types.h"

namespace kep {
namespace {

constexpr int kFirstModelWithFocusTool = 2000;

std::vector<ToolType> ListedTools(int model) {
    using enum ToolType;
    std::vector tools{Crosshair, Edge,  Circle,      Arc,        Linewidth,
                      Area,      Focus, CrossTarget, RectTarget, CircleTarget};
    if (model < kFirstModelWithFocusTool)
        std::erase(tools, Focus);
    return tools;
}

}  // namespace

PanelStateFacet::PanelStateFacet() = default;

void PanelStateFacet::ShowToolPanel() {
    const ToolType type = Engine().GetToolID();
    // A type without a panel leaves the last one, which then edits nothing.
    if (type != m_shownToolType) {
        if (const ViewClass panel = ToolPanelClass(type, Settings())) {
            m_shownToolType = type;
            SetToolPanelClass(panel);
            MainFrame().SetPaneView(Pane::ToolPanel, panel(Doc()));
        }
    }
    Doc().UpdateAllViews(Hint::ToolChanged);
    Doc().UpdateAllViews(Hint::Overlay);
}

std::optional<ToolType> PanelStateFacet::ToolTypeFromListIndex(int index) const {
    const auto tools = ListedTools(Settings().model);
    if (index < 0 || index >= std::ssize(tools))
        return std::nullopt;
    return tools[index];
}

int PanelStateFacet::ListIndexFromToolType(ToolType type) const {
    const auto tools = ListedTools(Settings().model);
    const auto found = std::ranges::find(tools, type);
    return found == tools.end() ? -1 : static_cast<int>(found - tools.begin());
}

int PanelStateFacet::GetDroListCount() const {
    return static_cast<int>(m_readings->size());
}

const CResult& PanelStateFacet::GetDroListItem(int index) const {
    return m_readings->at(index);
}

void PanelStateFacet::AddDroListItem(CResult reading) {
    m_readings->push_back(std::move(reading));
}

void PanelStateFacet::ClearDroList() {
    m_readings->clear();
}

void PanelStateFacet::RefreshFeatureView(bool wizard) {
    MainFrame().ArrangeWindows();
    Doc().SendViewMessage(wizard ? &ControlStripRole::ShowWizardControls
                                 : &ControlStripRole::ResetToIdle);
}

}  // namespace kep
