// The image tools, one of each type, and the one among them that is active.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/facet.h"

namespace kep {

class CImageToolFeature;
class CTool;
struct ToolSettings;
enum class ToolType : std::uint16_t;

class ToolFacet : public Facet<ToolFacet> {
public:
    ToolFacet();

    ToolSettings& GetToolSettings();
    const ToolSettings& GetToolSettings() const;

    /// The active tool's record; null when no tool is active.
    CTool* GetTool() const;
    /// Crosshair when no tool is active.
    ToolType GetToolID() const;
    CImageToolFeature* GetToolFeature(ToolType type) const;
    /// Makes the tool of that type the active one, ready for teaching.
    bool EditTool(ToolType type);
    /// Has the active tool draw itself.
    void ShowTool();
    void ClearToolEdgePoints();
    /// The active tool's own set-up. The host overrides it, so the engine calls SetupActiveTool.
    virtual bool SetupTool();
    bool SetupActiveTool();

    /// Moves the tool of one type, or all of them, by so many pixels.
    void MoveTools(int dx, int dy, std::optional<ToolType> type);

    /// The tools' settings in "tool.pst".
    bool OpenTools();
    bool SaveTools();

protected:
    /// Makes the tools, and the crosshair the active one.
    void InitToolGroup();

private:
    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
