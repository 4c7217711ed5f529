#include "app/measpages/pending.h"

#include "platform/not_built.h"

namespace kep {

bool SetupBasicMeasurement(CEngine&, CFeature&, CItem&) {
    return NotBuilt("the basic-machine measurement pages");
}

}  // namespace kep
