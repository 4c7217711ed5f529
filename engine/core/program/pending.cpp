/*
 * Passes requests to duplicate steps to NotBuilt and returns its answer.
 */
#include "engine/core/program/edit_facet.h"
#include "platform/not_built.h"

namespace kep {

bool EditFacet::DuplicateSingle(DuplicateNaming) {
    return NotBuilt("duplicating steps");
}

}  // namespace kep
