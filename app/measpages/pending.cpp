#include "app/measpages/pending.h"

#include "platform/not_built.h"

namespace kep {

bool SetupPositionMeasurement(CEngine&, CFeature&, CItem&) {
    return NotBuilt("the position pages");
}

bool SetupDmsAngleStep(CEngine&, CFeature&, CItem&) {
    return NotBuilt("the angle page in degrees, minutes and seconds");
}

}  // namespace kep
