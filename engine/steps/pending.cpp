/*
 * Gives the run matrix calls bodies that do no work beyond calling NotBuilt with the feature's
 * name. The yes or no methods pass on its answer, so they all reply alike, and no state is kept
 * between calls.
 */
#include "engine/steps/run_matrix_facet.h"
#include "platform/not_built.h"

namespace kep {

bool RunMatrixFacet::InitRunMatrix() {
    return NotBuilt("run matrix");
}

bool RunMatrixFacet::InitRepeatRunMatrix() {
    return NotBuilt("run matrix");
}

bool RunMatrixFacet::IfRunMatrixInitRunDone() const {
    return NotBuilt("run matrix");
}

void RunMatrixFacet::RunMatrixInitRunStep() {
    NotBuilt("run matrix");
}

bool RunMatrixFacet::IfRunMatrixInitRunStepDone() {
    return NotBuilt("run matrix");
}

void RunMatrixFacet::NextRunMatrixInitRunStep() {
    NotBuilt("run matrix");
}

void RunMatrixFacet::DoRunMatrixAlignment() {
    NotBuilt("run matrix");
}

bool RunMatrixFacet::FirstRunMatrixPart() {
    return NotBuilt("run matrix");
}

bool RunMatrixFacet::NextRunMatrixPart() {
    return NotBuilt("run matrix");
}

bool RunMatrixFacet::EndRunMatrix() {
    return NotBuilt("run matrix");
}

// An empty optional says that no part is active, which an empty name would leave unclear.
std::optional<std::string> RunMatrixFacet::GetActiveRunMatrixPart() const {
    NotBuilt("run matrix");
    return std::nullopt;
}

bool RunMatrixFacet::IfRunMatrixRepeat() const {
    return NotBuilt("run matrix");
}

int RunMatrixFacet::GetRunMatrixRepeat() const {
    NotBuilt("run matrix");
    return 0;
}

}  // namespace kep
