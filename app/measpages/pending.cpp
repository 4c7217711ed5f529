#include "app/measpages/pending.h"

#include "platform/not_built.h"

namespace kep {

bool SetupTruePositionStep(CEngine&, CFeature&, CItem&) {
    return NotBuilt("the true position page");
}

bool SetupDmsAngleStep(CEngine&, CFeature&, CItem&) {
    return NotBuilt("the angle page in degrees, minutes and seconds");
}

}  // namespace kep
