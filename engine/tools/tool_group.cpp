/*
 * Owns the tools in an array indexed by type value and keeps a plain pointer to the active one, so
 * whatever replaces or removes a tool must mend that pointer first. An operator's choice goes
 * through SelectTool, which also remembers the type for the presets file; a program's records go
 * through SetTool and RunTool, which do not. Preset records carry their meaning by position: the
 * record at index 3 belongs to the tool of type 3.
 */
#include "engine/tools/tool_group.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "devbase/vision/vision.h"
#include "platform/archive/archive_file.h"

namespace kep {
namespace {

// Files of an older schema give a count of 0, so loading them changes only the remembered type.
constexpr std::uint16_t kFirstSchemaWithRecords = 4;
constexpr std::uint16_t kPresetsSchema = 5;
/// The tools up to the scan tool. The ball tools and the second edge tool have no presets.
constexpr std::int32_t kPresetCount = 14;
// In a 640 pixel wide image, x = 635 leaves 5 and resets the tool, while x = 630 leaves 10 and
// stays. A position outside gives a negative distance and resets too.
constexpr int kLeastDistanceToBorder = 10;

/// A preset may have been made with a camera that had a larger image.
void ApplyPreset(CImageToolFeature& tool, CTool preset) {
    // The place in the file decides the type, whatever the record itself says.
    preset.m_wType = tool.IsA();
    tool.SetTool(preset);
    const auto [x, y] = tool.GetPos();
    const auto [width, height] = tool.Camera().GetImageSize();
    if (std::min({x, y, width - x, height - y}) < kLeastDistanceToBorder)
        tool.Reset();
}

}  // namespace

// Needs a tool, not null; a type beyond the array makes at() throw.
void CToolGroup::Add(std::unique_ptr<CImageToolFeature> tool) {
    tool->Reset();
    auto& entry = m_tools.at(static_cast<std::size_t>(tool->IsA()));
    // Must come before the old tool is destroyed below, or the active pointer would dangle.
    if (entry && entry.get() == m_pActiveTool)
        m_pActiveTool = tool.get();
    entry = std::move(tool);
}

void CToolGroup::RemoveTools() {
    m_pActiveTool = nullptr;
    m_tools = {};
}

CImageToolFeature* CToolGroup::GetTool(ToolType type) const {
    const auto index = static_cast<std::size_t>(type);
    return index < m_tools.size() ? m_tools[index].get() : nullptr;
}

std::vector<CImageToolFeature*> CToolGroup::Tools(std::optional<ToolType> type) const {
    std::vector<CImageToolFeature*> tools;
    for (const auto& tool : m_tools) {
        if (tool && (!type || tool->IsA() == *type))
            tools.push_back(tool.get());
    }
    return tools;
}

// A failure leaves the remembered type as it was, though no tool is active any more.
bool CToolGroup::SelectTool(ToolType type) {
    m_pActiveTool = GetTool(type);
    if (!m_pActiveTool)
        return false;
    m_wToolType = type;
    m_pActiveTool->Camera().Grab();
    m_pActiveTool->Edit(type, 0);
    return true;
}

// Unlike SelectTool, a failure here keeps the active tool.
bool CToolGroup::SetTool(const CTool& record) {
    CImageToolFeature* tool = GetTool(record.m_wType);
    if (!tool)
        return false;
    m_pActiveTool = tool;
    tool->SetTool(record);
    return true;
}

bool CToolGroup::RunTool(const CTool& record) {
    if (m_pActiveTool)
        m_pActiveTool->ClearEdge();
    // Run is reached only after SetTool succeeded, so the pointer is then the record's own tool.
    return SetTool(record) && m_pActiveTool->Run();
}

void CToolGroup::DrawTool(const CTool& record) {
    if (CImageToolFeature* tool = GetTool(record.m_wType))
        tool->ShowStored(record);
}

void CToolGroup::Serialize(Archive& ar) {
    ar.IsStoring() ? Store(ar) : Load(ar);
}

void CToolGroup::Store(Archive& ar) {
    std::uint16_t schema = kPresetsSchema;
    std::int32_t count = kPresetCount;
    ar(schema, m_wToolType, count);
    // Needs a tool in each of these places; SaveToolPresets checks that beforehand.
    for (const auto& tool : std::span{m_tools}.first(kPresetCount))
        tool->Get().Serialize(ar);
}

void CToolGroup::Load(Archive& ar) {
    std::uint16_t schema = 0;
    ToolType selected{};
    std::int32_t count = 0;
    ar(schema, selected);
    if (schema >= kFirstSchemaWithRecords)
        ar(count);
    // The group holds one tool of each type: a count outside 0 to their number is no file it wrote.
    Archive::Require(count >= 0 && count <= kToolTypeCount, "a count of tool records out of range");
    // All records are read into this list first, so one that fails to read leaves the tools
    // untouched.
    std::vector<CTool> presets(static_cast<std::size_t>(count));
    for (CTool& preset : presets)
        preset.Serialize(ar,
                         schema >= kPresetsSchema ? ToolSchema::WideNumber : ToolSchema::Offsets);

    m_wToolType = selected;
    for (std::size_t type = 0; type < presets.size(); ++type) {
        if (m_tools[type])
            ApplyPreset(*m_tools[type], presets[type]);
    }
    // With 14 records, a selected type of 14 or more is remembered but not made active.
    if (static_cast<std::size_t>(selected) < presets.size())
        SelectTool(selected);
}

bool CToolGroup::LoadToolPresets(const std::filesystem::path& folder) {
    return LoadArchive(folder / kToolPresetsFile, [this](Archive& ar) { Serialize(ar); }) ==
           LoadResult::Loaded;
}

bool CToolGroup::SaveToolPresets(const std::filesystem::path& folder) {
    const auto exists = [](const auto& tool) { return tool != nullptr; };
    return std::ranges::all_of(std::span{m_tools}.first(kPresetCount), exists) &&
           SaveArchive(folder / kToolPresetsFile, [this](Archive& ar) { Serialize(ar); });
}

}  // namespace kep
