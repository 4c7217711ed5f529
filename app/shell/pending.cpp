#include "app/shell/devices.h"
#include "platform/not_built.h"

namespace kep {

std::unique_ptr<CVision> MakeCaptureCamera(const std::string&) {
    NotBuilt("the capture camera");
    return nullptr;
}

void FitSimulatedLaser(CEngine&) {
    NotBuilt("the simulated laser");
}

void FitSimulatedProbe(CEngine&) {
    NotBuilt("the simulated probe");
}

}  // namespace kep
