// Adding steps to the program, at the operator's command.
#pragma once

#include <cstdint>

#include "app/document/document_facet.h"

namespace kep {

enum class StepKind : std::uint16_t;

class TeachingFacet : public DocumentFacet<TeachingFacet> {
public:
    /// For a step that needs nothing picked. The argument is the kind's own. False when refused.
    bool InsertStep(StepKind kind, int argument = 0);
    /// Picks the step at that line (the active one when negative) for the step being taught.
    void AddStepToTeach(int line);
    /// Enters the active image tool, or in probe mode the probe's position, as a step.
    void TeachActiveFeature();
};

}  // namespace kep
