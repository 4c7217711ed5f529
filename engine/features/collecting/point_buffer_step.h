// The fields of the three point-buffer steps.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/core/records/step_view.h"

namespace kep {

class PointBufferStep : public StepView {
public:
    using StepView::StepView;

    /// The Create step's is the one that counts. An Add step has a copy, which goes out of date.
    int Buffer() const { return Item().m_wLight[0]; }
    void SetBuffer(int number) { Edit().m_wLight[0] = static_cast<std::uint16_t>(number); }

    /// Of an Add or a Clear step: the name of the Create step, or nothing.
    std::string BufferName() const {
        return Item().m_arrName.empty() ? std::string{} : Item().m_arrName.front();
    }
    /// Of an Add step: the items whose positions it adds.
    std::span<const std::string> PointNames() const {
        const std::span<const std::string> names{Item().m_arrName};
        return names.empty() ? names : names.subspan(1);
    }
};

}  // namespace kep
