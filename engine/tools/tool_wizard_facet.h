// The tool wizard: the operator marks positions on an edge, and a tool is built through them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/facet.h"

namespace kep {

class CTool;
struct Point;
enum class ToolType : std::uint16_t;

class ToolWizardFacet : public Facet<ToolWizardFacet> {
public:
    ToolWizardFacet();

    /// The operator is collecting positions.
    void EnableToolWizard(bool on);
    bool IfToolWizard() const;

    /// Collects a copy of the active tool's record.
    void AddToolWizard();
    /// An index outside the list stands for the last entry.
    void RemoveToolWizard(int index = -1);
    void ClearToolWizard();
    int GetToolWizardTotal() const;
    /// Null outside the list; valid until the list changes.
    const CTool* GetToolWizard(int index) const;
    /// The positions of the collected records.
    std::vector<Point> GetToolWizardPoints() const;

    bool CanDoWizardTool(ToolType type) const;
    /// Without a type, one or two positions make an edge, three an arc and more a circle.
    bool DoToolWizard(std::optional<ToolType> type = {});
    /// Whether the positions are to make a circle, and one that does not fit the image.
    bool IfToolWizardLargeCircle(std::optional<ToolType> type = {}) const;
    /// Adds the steps that measure such a circle piece by piece.
    bool DoToolWizardLargeCircle();

private:
    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
