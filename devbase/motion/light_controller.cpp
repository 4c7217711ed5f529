/*
 * Sends lamp levels to a serial light controller in one of two command formats, chosen by the
 * configured type. The setters check that lighting is enabled, remember the level and then write a
 * packed command, so the getters answer from memory without asking the device. Type and port are
 * read when InitLight opens the line, so they have to be set before it.
 */
#include "devbase/motion/light_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "devbase/motion/motion_settings.h"
#include "devbase/serial/serial_comm.h"

namespace kep {
namespace {

constexpr int kTopChannel = 0x60;
constexpr int kBottomChannel = 0xA0;
constexpr int kAuxChannel = 0xE0;

constexpr int kFullDrive = 255;
constexpr int kNoLevelSent = -1;

/// "!0SV", then three bits of channel and eight of drive, packed from the top of two bytes.
std::string ChannelCommand(int channelCode, int percent) {
    constexpr double kLampGamma = 0.359964;
    const int drive = static_cast<int>(std::pow(percent * 0.01, kLampGamma) * kFullDrive);
    // The channel codes leave their low five bits clear for the top five bits of the drive; its
    // low three bits lead the last byte. The power curve turns 50 percent into a drive of 198,
    // which for the top channel gives 0x78 and 0xC0.
    return {'!',
            '0',
            'S',
            'V',
            static_cast<char>(channelCode | (drive >> 3)),
            static_cast<char>(drive << 5)};
}

/// The controller takes no drive of 0.
std::string QuadrantCommand(int quadrant, int percent) {
    // Integer division rounds down, so 50 percent gives 127.
    const int drive = std::max(std::clamp(percent, 0, 100) * kFullDrive / 100, 1);
    // Quadrants count from 0 here but from 1 on the line.
    return {'\xF0', static_cast<char>(quadrant + 1), '\x0F', static_cast<char>(drive)};
}

bool IsQuadrant(int quadrant) {
    return quadrant >= 0 && quadrant < LightController::kMaxQuadrants;
}

}  // namespace

LightController::LightController() : m_port{std::make_unique<CSerialComm>()} {
    m_quadrantLevels.fill(kNoLevelSent);
}

// Defined where CSerialComm is a complete type, which the unique_ptr needs to delete it.
LightController::~LightController() = default;

bool LightController::InitLight(bool enable) {
    constexpr int kPowerOnLevel = 2;
    m_topLevel = m_bottomLevel = m_auxLevel = kPowerOnLevel;
    // Without this, SetLightQuad would drop the 0 sent below whenever 0 was also the last level
    // remembered.
    m_quadrantLevels.fill(kNoLevelSent);
    if (!enable || m_lights.type == kLightNone)
        return true;

    // Must precede the setters below, which return at once while it is false.
    m_lightsEnabled = true;
    const bool threeChannel = m_lights.type == kLightThreeChannel;
    if (!m_port->Open(m_lights.port, threeChannel ? LineMode::Text9600 : LineMode::Binary9600))
        return false;
    if (threeChannel) {
        SetLightTop(0);
        SetLightAux(0);
        SetLightBot(0);
    } else {
        for (int quadrant = 0; quadrant < kRingQuadrants; ++quadrant)
            SetLightQuad(quadrant, 0);
    }
    return true;
}

void LightController::SetLightType(int type, int port) {
    m_lights.type = type;
    m_lights.port = port;
}

void LightController::EnableLightAux(bool fitted) {
    // The laser beam option overrides `fitted`, and SetChannel then ignores the auxiliary light.
    // The option is looked at only during this call.
    m_lights.hasAux = fitted && !(m_lights.options & kAuxIsLaserBeam);
}

void LightController::SetLightTop(int level) {
    SetChannel(kTopChannel, IfLightTop(), m_topLevel, level);
}

void LightController::SetLightBot(int level) {
    SetChannel(kBottomChannel, IfLightBot(), m_bottomLevel, level);
}

void LightController::SetLightAux(int level) {
    SetChannel(kAuxChannel, IfLightAux(), m_auxLevel, level);
}

int LightController::GetLightAux() const {
    return m_lights.options & kAuxIsLaserBeam ? 0 : m_auxLevel;
}

// `stored` is the caller's member for the channel. It keeps its old value when the light cannot
// take a level, and an unchanged level is sent again, unlike in SetLightQuad.
void LightController::SetChannel(int channelCode, bool fitted, int& stored, int level) {
    if (!m_lightsEnabled || !fitted || m_lights.type != kLightThreeChannel)
        return;
    stored = std::clamp(level, 0, kFullLevel);
    m_port->Write(ChannelCommand(channelCode, stored));
}

void LightController::SetLightQuad(int quadrant, int level) {
    // The range check has to stand before the array lookup that it guards.
    if (!m_lightsEnabled || m_lights.type <= kLightNone || !IsQuadrant(quadrant) ||
        m_quadrantLevels[quadrant] == level)
        return;
    m_quadrantLevels[quadrant] = level;
    // The controller acknowledges nothing, so it is told twice.
    const std::string command = QuadrantCommand(quadrant, level);
    m_port->Write(command);
    m_port->Write(command);
}

int LightController::GetLightQuad(int quadrant) const {
    return IsQuadrant(quadrant) ? m_quadrantLevels[quadrant] : 0;
}

}  // namespace kep
