// What the item of a Call step holds.
#pragma once

#include <string>

#include "engine/core/records/step_view.h"

namespace kep {

class CallStep : public StepView {
public:
    using StepView::StepView;

    /// The part-program file, which also names the stored program that holds it.
    const std::string& Program() const { return Item().m_strText; }
};

}  // namespace kep
