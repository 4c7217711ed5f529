// Program steps made from a drawing, in place of being taught at the machine.
#pragma once

#include <cstdint>
#include <span>

#include "engine/core/facet.h"

namespace kep {

class CDraw0;
class CEntity;

class GeneratorFacet : public Facet<GeneratorFacet> {
public:
    GeneratorFacet();

    /// Adds the steps that measure one figure. `kinds` holds bits of `EntityFilter`. False when the
    /// figure is too small to be found in the image.
    bool GenerateItemFromDraw(const CDraw0& figure, int conversionMode, std::uint16_t kinds);
    /// Adds the steps of a whole drawing, with a progress window. With `alignment` above 0 the
    /// first two figures become the datum. Conversion mode 10 makes a Move To step of each figure.
    bool GenerateItemsFromDraw(std::span<const CDraw0> figures, int alignment, int conversionMode,
                               std::uint16_t kinds);
    bool GenerateItemsFromDraw(std::span<const CEntity> entities, int alignment, int conversionMode,
                               std::uint16_t kinds);
    /// A drawing taken as a pattern of equal holes: the first is measured, the others repeat it.
    bool GenerateCircleItemsFromDraw(std::span<const CDraw0> figures, int alignment,
                                     int conversionMode);

private:
    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
