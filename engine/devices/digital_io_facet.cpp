#include "engine/devices/digital_io_facet.h"

#include <fmt/format.h>

#include "devbase/motion/motion.h"
#include "engine/devices/digital_io.h"
#include "engine/engine.h"

namespace kep {
namespace {

CPort* Rename(CPort& line, std::string name, int n, std::uint16_t direction) {
    line = {.m_strName = name,
            .m_strLabel = name,
            .m_wPort = kDigitalPort,
            .m_wBit = static_cast<std::uint16_t>(n),
            .m_wDirection = direction};
    return &line;
}

}  // namespace

struct DigitalIOFacet::State {
    CDigitalIO card;
    CPort controllerLine;
};

DigitalIOFacet::DigitalIOFacet() = default;

bool DigitalIOFacet::UsesCard() const {
    return !Engine().Machine().HasControllerIo();
}

CDigitalIO& DigitalIOFacet::GetDigitalIO() {
    return m_state->card;
}

bool DigitalIOFacet::IfDigitalIOEnabled() const {
    if (UsesCard())
        return m_state->card.IfEnabled() != 0;
    const CMotion* motion = Engine().Motion();
    return motion && (motion->GetSetting(MotionSetting::DigitalInputs) > 0 ||
                      motion->GetSetting(MotionSetting::DigitalOutputs) > 0);
}

int DigitalIOFacet::GetIOInputCount() const {
    if (UsesCard())
        return m_state->card.GetInputCount();
    const CMotion* motion = Engine().Motion();
    return motion ? motion->GetSetting(MotionSetting::DigitalInputs) : 0;
}

int DigitalIOFacet::GetIOOutputCount() const {
    if (UsesCard())
        return m_state->card.GetOutputCount();
    const CMotion* motion = Engine().Motion();
    return motion ? motion->GetSetting(MotionSetting::DigitalOutputs) : 0;
}

CPort* DigitalIOFacet::GetIOInput(int n) {
    if (UsesCard())
        return m_state->card.GetInput(n);
    return Rename(m_state->controllerLine, fmt::format("IN{}", n), n, CPort::kInput);
}

CPort* DigitalIOFacet::GetIOOutput(int n) {
    if (UsesCard())
        return m_state->card.GetOutput(n);
    return Rename(m_state->controllerLine, fmt::format("OUT{}", n), n, CPort::kOutput);
}

int DigitalIOFacet::ReadIOInput(int n) {
    if (UsesCard())
        return m_state->card.ReadInput(n);
    CMotion* motion = Engine().Motion();
    return motion ? motion->Inport(kDigitalPort, n) : 0;
}

void DigitalIOFacet::WriteIOOutput(int n, int value) {
    if (UsesCard()) {
        m_state->card.WriteOutput(n, value);
        return;
    }
    if (CMotion* motion = Engine().Motion())
        motion->Outport(kDigitalPort, n, value);
}

}  // namespace kep
