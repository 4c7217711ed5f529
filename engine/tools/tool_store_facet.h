// The stored tools. A step does not hold its tool's setting, but the number of a record kept here.
#pragma once

#include <cstdint>

#include "engine/core/facet.h"

namespace kep {

struct CItem;
class CTool;
class CToolArray;

class ToolStoreFacet : public Facet<ToolStoreFacet> {
public:
    ToolStoreFacet();

    CToolArray& GetProgramTools();
    const CToolArray& GetProgramTools() const;

    /// Null when there is none.
    CTool* GetTool(std::uint32_t number) const;
    int GetToolTotal() const;
    /// Hands out the next number that no record has. Numbers start at 1.
    std::uint32_t GetToolNumber();
    /// Sets the number that was handed out last.
    void SetToolCount(std::uint32_t number);

    /// Stores the active tool as it lies on the part, with its points only if it exports them.
    /// Gives the new number; 0 when no tool is active.
    std::uint32_t AddTool();
    /// Overwrites the record of that number, which keeps its number. False when there is none.
    bool ReplaceTool(std::uint32_t number, const CTool& setting);
    /// The same with the active tool's record, as it lies in the image.
    bool TakeActiveTool(std::uint32_t number);
    /// The same, but only over a record of the active tool's type.
    bool UpdateTool(std::uint32_t number);
    /// Takes only the active tool's results, and its points if tools of that type export them.
    bool UpdateToolEdge(std::uint32_t number);

    /// Removes the record of an image-tool item; other items have none.
    void DeleteTool(const CItem& item);
    void ClearToolArray();

private:
    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
