// The touch probes and their rack.
#pragma once

#include "engine/core/facet.h"

namespace kep {

class ProbeFacet : public Facet<ProbeFacet> {
protected:
    /// Loads the rack. One that is empty gets, and is saved with, a probe of five tips.
    bool InitProbeRack();
};

}  // namespace kep
