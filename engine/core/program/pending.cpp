#include "engine/core/program/edit_facet.h"
#include "engine/core/program/generator_facet.h"
#include "platform/not_built.h"

namespace kep {

bool GeneratorFacet::GenerateItemFromDraw(const CDraw0&, int, std::uint16_t) {
    return NotBuilt("program steps from a drawing");
}

bool EditFacet::DuplicateSingle(DuplicateNaming) {
    return NotBuilt("duplicating steps");
}

}  // namespace kep
