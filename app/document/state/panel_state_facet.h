// What the panels around the image share: the tool selector, and the readings of the read-out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/document/document_facet.h"
#include "app/document/view_class.h"

namespace kep {

class CResult;
enum class ToolType : std::uint16_t;

class PanelStateFacet : public DocumentFacet<PanelStateFacet> {
public:
    PanelStateFacet();

    /// Of the view in the tool panel's pane.
    ViewClass GetToolPanelClass() const { return m_toolPanelClass; }
    void SetToolPanelClass(ViewClass panel) { m_toolPanelClass = panel; }
    /// Brings the panel of the active tool into that pane, and has every view show the tool.
    void ShowToolPanel();
    /// Makes the tool of that type the one edited, and shows its panel.
    void SelectToolFromList(ToolType type);

    /// Puts the tool names, the menus and the page tabs into the present language.
    void ApplyLanguageTexts();
    /// On a small screen, the text from its first blank on.
    std::string ShortenLabel(std::string text) const;

    int GetToolListCount() const { return static_cast<int>(m_toolNames.size()); }
    const std::string& GetToolListName(int index) const { return m_toolNames.at(index); }
    std::optional<ToolType> ToolTypeFromListIndex(int index) const;
    /// -1 for a tool that the selector does not list.
    int ListIndexFromToolType(ToolType type) const;

    int GetDroListCount() const;
    const CResult& GetDroListItem(int index) const;
    void AddDroListItem(CResult reading);
    void ClearDroList();

    /// Arranges the window, and has the control strip show the wizard's controls or go idle.
    void RefreshFeatureView(bool wizard);

private:
    ViewClass m_toolPanelClass = nullptr;
    /// The tool type, or in the image-only edition the panel index, shown last. The pane starts
    /// with the crosshair's panel.
    std::uint16_t m_shownPanel = 0;
    std::vector<std::string> m_toolNames;
    Hidden<std::vector<CResult>> m_readings;
};

}  // namespace kep
