// Some text program commands give a step its first settings in the order of their parameters,
// whatever the step's kind; the kind's own view says what each one means.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/core/records/step_view.h"

namespace kep {

class GivenSettings : public StepView {
public:
    using StepView::StepView;

    static constexpr std::size_t kCount = 3;

    /// The first packed settings.
    void SetStates(const std::array<int, kCount>& values) {
        for (std::size_t n = 0; n < kCount; ++n)
            SetState(static_cast<int>(n), values[n]);
    }
    /// The first option words.
    void SetWords(const std::array<std::uint16_t, kCount>& words) {
        for (std::size_t n = 0; n < kCount; ++n)
            Edit().m_wLight[n] = words[n];
    }
    /// The first of the further option words.
    void SetFurtherWords(const std::array<std::uint16_t, kCount>& words) {
        for (std::size_t n = 0; n < kCount; ++n)
            Edit().m_wLight1[n] = words[n];
    }
};

}  // namespace kep
