/*
 * Answers the tool facets' calls while there are no image tools: operations go to NotBuilt with a
 * description of what was asked for, and the queries return fixed, empty answers.
 */
#include "engine/tools/finders/tool_types.h"
#include "engine/tools/tool_facet.h"
#include "engine/tools/tool_store_facet.h"
#include "platform/not_built.h"

namespace kep {

void ToolFacet::InitToolGroup() {
    NotBuilt("image tools");
}

bool ToolFacet::SetupActiveTool() {
    return NotBuilt("image tool set-up");
}

bool ToolFacet::EditTool(ToolType) {
    return NotBuilt("choosing an image tool");
}

void ToolFacet::ShowTool() {
    NotBuilt("showing an image tool");
}

void ToolFacet::MoveTools(int, int, std::optional<ToolType>) {
    NotBuilt("moving the image tools");
}

void ToolFacet::ClearToolEdgePoints() {
    NotBuilt("clearing a tool's edge points");
}

bool ToolFacet::OpenTools() {
    return NotBuilt("reading the tool presets");
}

bool ToolFacet::SaveTools() {
    return NotBuilt("saving the tool presets");
}

// Until there are tools, none is active and none has been collected.

CTool* ToolFacet::GetTool() const {
    return nullptr;
}

// Crosshair goes together with the null from GetTool, so callers must test the pointer and not
// take this type as proof of an active tool.
ToolType ToolFacet::GetToolID() const {
    return ToolType::Crosshair;
}

CImageToolFeature* ToolFacet::GetToolFeature(ToolType) const {
    return nullptr;
}

// Zero lets a loop over the collected tools end at once.
int ToolStoreFacet::GetToolWizardTotal() const {
    return 0;
}

}  // namespace kep
