// Program steps made from a drawing, in place of being taught at the machine.
#pragma once

#include <cstdint>

#include "engine/core/facet.h"

namespace kep {

class CDraw0;

class GeneratorFacet : public Facet<GeneratorFacet> {
public:
    /// Adds the steps that measure one figure. `kinds` holds bits of `EntityFilter`.
    bool GenerateItemFromDraw(const CDraw0& figure, int conversionMode, std::uint16_t kinds);
};

}  // namespace kep
