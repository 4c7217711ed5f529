/*
 * Chooses the panel for the active tool, translates between tool types and their places in the
 * selector, and holds the read-out's readings. A choice from the list goes to the engine first,
 * and the panel is then derived from the engine's tool. The panel shown last is remembered, so the
 * pane is switched only when another one is due.
 */
#include "app/document/state/panel_state_facet.h"

#include <algorithm>

#include "app/document/document.h"
#include "app/frames/main_frame.h"
#include "app/shell/system_settings.h"
#include "app/toolpanels/tool_frame.h"
#include "app/toolpanels/tool_panel_table.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
#include "engine/tools/finders/tool_types.h"

namespace kep {
namespace {

std::vector<ToolType> ListedTools(const MachineModel& machine) {
    using enum ToolType;
    std::vector tools{Crosshair, Edge,  Circle,      Arc,        Linewidth,
                      Area,      Focus, CrossTarget, RectTarget, CircleTarget};
    // Removing Focus moves the later tools up one: CrossTarget goes from index 7 to 6. Both
    // lookups build this same list, so they stay each other's inverse.
    if (!machine.OffersFocusTool())
        std::erase(tools, Focus);
    return tools;
}

}  // namespace

// Defined here, where CResult is a complete type; the header only declares it.
PanelStateFacet::PanelStateFacet() = default;

void PanelStateFacet::ShowToolPanel() {
    // The image-only edition of the small models shows a panel by the page, not by the tool.
    const bool byIndex = ShowsPanelIndexes(Settings());
    const auto shown = static_cast<std::uint16_t>(
        byIndex ? PanelIndexOfPage(Settings()) : static_cast<std::uint16_t>(Engine().GetToolID()));
    // A type without a panel leaves the last one, which then edits nothing.
    const ViewClass panel =
        byIndex ? IndexedPanelClass(shown) : ToolPanelClass(Engine().GetToolID(), Settings());
    // A tool without a panel leaves m_shownPanel alone too, so going back to the previous tool
    // needs no switch.
    if (shown != m_shownPanel && panel) {
        m_shownPanel = shown;
        SetToolPanelClass(panel);
        if (auto* frame = dynamic_cast<CToolFrame*>(MainFrame().GetFrame(Pane::ToolPanel)))
            frame->SelectToolView(shown);
    }
    // Sent even when the panel stays, since the tool may have changed to one without a panel.
    Doc().UpdateAllViews(Hint::ToolChanged);
    Doc().UpdateAllViews(Hint::Overlay);
}

void PanelStateFacet::SelectToolFromList(ToolType type) {
    // Must come before ShowToolPanel, which reads the tool from the engine.
    Engine().EditTool(type);
    ShowToolPanel();
}

std::optional<ToolType> PanelStateFacet::ToolTypeFromListIndex(int index) const {
    const auto tools = ListedTools(Settings().Machine());
    if (index < 0 || index >= std::ssize(tools))
        return std::nullopt;
    return tools[index];
}

int PanelStateFacet::ListIndexFromToolType(ToolType type) const {
    const auto tools = ListedTools(Settings().Machine());
    const auto found = std::ranges::find(tools, type);
    return found == tools.end() ? -1 : static_cast<int>(found - tools.begin());
}

int PanelStateFacet::GetDroListCount() const {
    return static_cast<int>(m_readings->size());
}

const CResult& PanelStateFacet::GetDroListItem(int index) const {
    // An index out of range, negative ones included, throws std::out_of_range.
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
