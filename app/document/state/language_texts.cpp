// What the document keeps in the operator's language.
#include "app/document/document.h"
#include "app/frames/main_frame.h"
#include "app/shell/system_settings.h"
#include "app/ui/language/phrase.h"
#include "engine/core/engine_text.h"
#include "platform/text/text.h"

namespace kep {
namespace {

// The order must match that of ListedTools in panel_state_facet.cpp, because a name and its tool
// type are looked up by the same index.
std::vector<EngineText> ToolNames(const CSystemSettings& settings) {
    using enum EngineText;
    std::vector names{CrosshairTool, EdgeTool, CircleTool, ArcTool, LinewidthTool, AreaTool};
    if (settings.Machine().OffersFocusTool())
        names.push_back(FocusTool);
    // The target tools come last, so leaving them out shifts no other name's index.
    if (settings.Machine().IsAdvanced())
        names.insert(names.end(), {CrossTargetTool, RectTargetTool, CircleTargetTool});
    return names;
}

}  // namespace

void PanelStateFacet::ApplyLanguageTexts() {
    // Emptied first, so a second call after a language change replaces the names instead of
    // doubling the list.
    m_toolNames.clear();
    for (const EngineText name : ToolNames(Settings()))
        m_toolNames.push_back(Tr(name));
    MainFrame().UpdateMenuBar();
    Doc().SendViewMessage(&ControlStripRole::RetranslateTexts);
    Doc().InvalidateView(Pane::Tabs);
    Doc().InvalidateView(Pane::VerticalTabs);
}

std::string PanelStateFacet::ShortenLabel(std::string text) const {
    const std::size_t blank = text.find(' ');
    // "Edge Tool" becomes " Tool", with its blank kept, while "X Offset" stays whole because its
    // first word is under 2 long.
    if (Settings().largeScreen || blank == text.npos || Length(text.substr(0, blank)) < 2)
        return text;
    return text.substr(blank);
}

}  // namespace kep
