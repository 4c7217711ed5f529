/*
 * Answers requests for a simulated laser or probe by calling NotBuilt.
 */
#include "app/shell/devices.h"
#include "platform/not_built.h"

namespace kep {

void FitSimulatedLaser(CEngine&) {
    NotBuilt("the simulated laser");
}

void FitSimulatedProbe(CEngine&) {
    NotBuilt("the simulated probe");
}

}  // namespace kep
