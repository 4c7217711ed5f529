// The fields of a Group or a Trace step.
#pragma once

#include <cstdint>

#include "engine/core/records/step_view.h"

namespace kep {

class GroupStep : public StepView {
public:
    using StepView::StepView;

    /// The number of the engine's position group.
    int Group() const { return Item().m_wGroup; }
    void SetGroup(int number) { Edit().m_wGroup = static_cast<std::uint16_t>(number); }

    /// The stored tool that is given the edge points of each position.
    std::uint32_t ToolNumber() const { return Item().m_dwTool; }
    void SetToolNumber(std::uint32_t number) { Edit().m_dwTool = number; }
};

}  // namespace kep
