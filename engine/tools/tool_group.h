// An engine's image tools, one of each type, and the presets file in which they keep their
// settings.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/tools/base/image_tool.h"

namespace kep {

/// In the settings folder.
inline constexpr std::string_view kToolPresetsFile = "tool.pst";

/// Types come from files unchecked: one without a tool is answered with null or false throughout.
class CToolGroup {
public:
    /// Resets the tool and files it under its type, in place of any other.
    void Add(std::unique_ptr<CImageToolFeature> tool);
    void RemoveTools();

    CImageToolFeature* GetTool(ToolType type) const;
    /// The tool of one type, or all of them.
    std::vector<CImageToolFeature*> Tools(std::optional<ToolType> type = {}) const;
    CImageToolFeature* Active() const { return m_pActiveTool; }

    /// The operator's choice. When it fails, no tool is active.
    bool SelectTool(ToolType type);
    /// The tool of the record's type takes the record and becomes the active one.
    bool SetTool(const CTool& record);
    /// The same, and it measures.
    bool RunTool(const CTool& record);
    /// The tool of the record's type draws the record; the active tool and its settings stay.
    void DrawTool(const CTool& record);

    /// A load changes nothing unless it reads all that it needs.
    void Serialize(Archive& ar);
    bool LoadToolPresets(const std::filesystem::path& folder);
    /// Fails, and keeps the old file, unless the group has all the tools that the file holds.
    bool SaveToolPresets(const std::filesystem::path& folder);

private:
    void Load(Archive& ar);
    void Store(Archive& ar);

    std::array<std::unique_ptr<CImageToolFeature>, kToolTypeCount> m_tools;
    CImageToolFeature* m_pActiveTool = nullptr;
    ToolType m_wToolType = ToolType::Crosshair;  ///< Selected last.
};

/// Makes the tools of all kinds; see engine/toolkinds.
void RegisterTools(CEngine& engine, CToolGroup& group);

}  // namespace kep
