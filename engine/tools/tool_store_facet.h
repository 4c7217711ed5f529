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
    /// Gives the record of that number the active tool's setting. False when either is missing.
    bool TakeActiveTool(std::uint32_t number);
    /// Removes the record of an image-tool item; other items have none.
    void DeleteTool(const CItem& item);
    void ClearToolArray();

    /// How many positions the tool wizard has collected.
    int GetToolWizardTotal() const;

private:
    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
