#include "engine/core/program/edit_facet.h"
#include "engine/core/program/generator_facet.h"
#include "platform/not_built.h"

namespace kep {

bool GeneratorFacet::GenerateCircleItemsFromDraw(std::span<const CDraw0>, int, int) {
    return NotBuilt("programs of equal holes from a drawing");
}

bool EditFacet::DuplicateSingle(DuplicateNaming) {
    return NotBuilt("duplicating steps");
}

}  // namespace kep
