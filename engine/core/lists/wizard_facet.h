// The measuring wizard: the operator picks items first, and is offered what can be built from them.
#pragma once

#include "engine/core/facet.h"

#include <cstdint>

namespace kep {

enum class StepKind : std::uint16_t;

class WizardFacet : public Facet<WizardFacet> {
public:
    /// Whether the picked items make a step of that kind, asked for each of the wizard's menus.
    bool CanDoWizardMeas(StepKind kind) const;
    bool CanDoWizardFeature(StepKind kind) const;
    bool CanDoWizardContruct(StepKind kind) const;
    bool CanDoWizardCoordinate(StepKind kind) const;

    /// Builds the step. `StepKind::None` stands for the likeliest measurement of the picked items.
    bool DoMeasWizard(StepKind kind);
};

}  // namespace kep
