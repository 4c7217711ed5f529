// What the simulated stage has beside its axes: settings, lights, zoom motor and ports.

#include <algorithm>
#include <bit>
#include <cmath>

#include "devbase/util/numeric.h"
#include "sim/sim_stage.h"

namespace kep {
namespace {

bool IsBelow(int index, int count) {
    return index >= 0 && index < count;
}

}  // namespace

// What the machine is made of does not depend on what a configuration says.
void SimStage::FitHardware() {
    // A second Z axis is not counted here, though HasDrive accepts it.
    m_config.axisCount = std::min(m_spec.axes, kMaxAxes);
    for (AXIS_CONFIG& axis : m_config.axes)
        axis.hasScale = 1;
    // Only a configuration that names no lights gets all three channels; one that names a type
    // keeps its own.
    if (m_lights.type == kLightNone) {
        m_lights.type = kLightThreeChannel;
        m_lights.hasTop = m_lights.hasBottom = m_lights.hasAux = 1;
    }
    m_lights.hasQuadrants = 1;
    m_lights.quadrantTotal = RingSegments();
    m_lightsEnabled = true;
}

bool SimStage::ReadProfile(const Profile& profile, MotionProfile scope) {
    const bool sound = CMotion::ReadProfile(profile, scope);
    // Has to follow the base class's reading, or the profile's axis count and ring would stand in
    // place of the machine's.
    FitHardware();
    return sound;
}

void SimStage::FitControls(const std::vector<std::string>& names) {
    for (int n = 0; n < static_cast<int>(names.size()); ++n)
        SetString(ControlName(n), names[n]);
    // Set after the names, so that whoever goes by the count finds a name stored for each number
    // below it.
    m_controlCount = static_cast<int>(names.size());
}

int SimStage::ControlTriggers(int n) const {
    const std::scoped_lock lock{m_mutex};
    // A lookup rather than operator[], which would add an entry for each number asked about and
    // cannot be used on a const map.
    const auto found = m_controlTriggers.find(n);
    return found != m_controlTriggers.end() ? found->second : 0;
}

int SimStage::GetSetting(MotionSetting setting) const {
    switch (setting) {
    case MotionSetting::ControlCount: return m_controlCount;
    case MotionSetting::DigitalInputs: return DigitalInputTotal();
    case MotionSetting::DigitalOutputs: return DigitalOutputTotal();
    case MotionSetting::EmergencyStop: return IfEMOPressed();
    case MotionSetting::HasExtraChannels:
    case MotionSetting::HasSecondZ: return m_spec.secondZAxis ? 1 : 0;
    // 0 is also a valid axis number, so HasSecondZ tells whether this answer means anything.
    case MotionSetting::SecondZAxis: return m_spec.secondZAxis.value_or(0);
    case MotionSetting::HasDeviceSwitch: return m_spec.deviceSwitch ? 1 : 0;
    // With a device switch exactly one of DeviceOn and DeviceOff reads 1; without one both read 0.
    case MotionSetting::DeviceOn: return m_spec.deviceSwitch && m_deviceOn ? 1 : 0;
    case MotionSetting::DeviceOff: return m_spec.deviceSwitch && !m_deviceOn ? 1 : 0;
    case MotionSetting::Trigger:
        // Reports the result of the last look only. The path is searched for a touch when the
        // trigger is armed through SetSetting, not here.
        if (m_probe) {
            const std::scoped_lock lock{m_mutex};
            return m_probeHit ? 1 : 0;
        }
        return CMotion::GetSetting(setting);
    case MotionSetting::AccelUnit:
    case MotionSetting::LensOutput:
    case MotionSetting::OwnJogControl: return 0;
    case MotionSetting::LightFeatures:
        return m_spec.sectionRing ? kQuadRingLight : CMotion::GetSetting(setting);
    default: return CMotion::GetSetting(setting);
    }
}

double SimStage::GetParameter(MotionParameter parameter) const {
    if (m_probe && parameter >= MotionParameter::TriggerX &&
        parameter <= MotionParameter::TriggerZ) {
        const std::scoped_lock lock{m_mutex};
        // The distance from TriggerX is the axis index, so the three parameters must stay
        // consecutive and in axis order. The value is the reported position at contact, and it
        // outlasts the acknowledgement.
        return m_latched[static_cast<int>(parameter) - static_cast<int>(MotionParameter::TriggerX)];
    }
    return CMotion::GetParameter(parameter);
}

bool SimStage::InitLight(bool enable) {
    // Switching off leaves the levels as they are.
    if (enable) {
        const std::scoped_lock lock{m_mutex};
        m_topLevel = m_auxLevel = 0;
        m_bottomLevel = kWorkingBackLight;
        m_quadrantLevels.fill(0);
    }
    return true;
}

// Out-of-range levels are clamped, not refused: -5 becomes 0. It locks the mutex, so a caller must
// not hold it.
void SimStage::SetLevel(int& stored, int level) {
    const std::scoped_lock lock{m_mutex};
    stored = std::clamp(level, 0, kFullLevel);
}

void SimStage::SetLightTop(int level) {
    SetLevel(m_topLevel, level);
}

void SimStage::SetLightBot(int level) {
    SetLevel(m_bottomLevel, level);
}

void SimStage::SetLightAux(int level) {
    SetLevel(m_auxLevel, level);
}

int SimStage::RingSegments() const {
    return m_spec.sectionRing ? kRingSections : kRingQuadrants;
}

void SimStage::SetLightQuad(int quadrant, int level) {
    if (!IsBelow(quadrant, RingSegments()))
        return;
    if (m_spec.sectionRing) {
        const std::scoped_lock lock{m_mutex};
        // Clamping would destroy a packed value, so it is masked instead. 1480 is 0x5C8: level 200
        // in the low byte, ring switches 5, which means two of the four rings.
        m_quadrantLevels[quadrant] = level & kSectionValueBits;
    } else {
        SetLevel(m_quadrantLevels[quadrant], level);
    }
}

SimLighting SimStage::Lighting() const {
    const std::scoped_lock lock{m_mutex};
    const int segments = RingSegments();
    int ring = 0;
    for (const int value : std::span{m_quadrantLevels}.first(static_cast<std::size_t>(segments))) {
        if (!m_spec.sectionRing) {
            ring += std::max(value, 0);
            continue;
        }
        const int level = value & kSectionLevelBits;
        const int rings = std::popcount(static_cast<unsigned>(value >> kSectionRingShift) & 0xFu);
        // Multiplied out before the division, as integer division would otherwise cut the fraction
        // to 0. Level 255 with two rings lit gives half of kFullLevel.
        ring += level * kFullLevel * rings / (kSectionLevelBits * kSectionRings);
    }
    // The mean runs over all segments, dark ones included, and is rounded down.
    return {m_topLevel, m_bottomLevel, m_auxLevel, ring / segments};
}

bool SimStage::HomeZoom() {
    m_zoomCount = 0.0;
    return true;
}

void SimStage::MoveZoomAbs(double count) {
    // The zoom is there at once; unlike the axes it takes no time to travel.
    m_zoomCount = std::clamp(count, 0.0, kZoomTravel);
}

int SimStage::FindZoomCur() {
    return round_to_int(m_zoomCount);
}

std::array<double, 3> SimStage::ZoomAxisShift() const {
    std::array<double, 3> shift = m_spec.zoomAxisShift;
    // Proportional to the motor count: at 3450 of 6900 counts, half of the full shift.
    for (double& along : shift)
        along *= m_zoomCount / kZoomTravel;
    return shift;
}

// As in a real lens, equal steps of the motor magnify by equal factors.
double SimStage::ZoomMagnification() const {
    // With a ratio of 6, half the travel magnifies by the square root of 6, about 2.45; home gives
    // 1 and the end gives 6.
    return std::pow(m_spec.zoomRatio, m_zoomCount / kZoomTravel);
}

void SimStage::SetDigitalInput(int line, bool high) {
    // at() throws for a line that does not exist, negative ones included, whereas Inport and
    // Outport answer such a line with 0 or false.
    m_inputs.at(line) = high;
}

bool SimStage::DigitalOutput(int line) const {
    return m_outputs.at(line);
}

void SimStage::SetAnalogInput(int channel, double volts) {
    m_analogInputs.at(channel) = volts;
}

int SimStage::Inport(int port, int line) {
    // The range check must stand before the indexing; a wrong port or line reads as 0.
    return port == kDigitalPort && IsBelow(line, kDigitalLines) && m_inputs[line];
}

bool SimStage::Outport(int port, int line, int value) {
    if (port != kDigitalPort || !IsBelow(line, kDigitalLines))
        return false;
    // Any value other than 0 switches the line on.
    m_outputs[line] = value != 0;
    return true;
}

double SimStage::Input(int /*kind*/, int channel) {
    // The kind is ignored: every kind reads the same analog channels, and an unknown channel reads
    // 0.
    return IsBelow(channel, kAnalogLines) ? m_analogInputs[channel].load() : 0.0;
}

}  // namespace kep
