#include "engine/tools/tool_facet.h"

#include "engine/tools/tool_settings.h"

namespace kep {

struct ToolFacet::State {
    ToolSettings settings;
};

ToolFacet::ToolFacet() = default;

ToolSettings& ToolFacet::GetToolSettings() {
    return m_state->settings;
}

const ToolSettings& ToolFacet::GetToolSettings() const {
    return m_state->settings;
}

bool ToolFacet::SetupTool() {
    return SetupActiveTool();
}

}  // namespace kep
