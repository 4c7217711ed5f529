#include "engine/core/mode_facet.h"

#include <atomic>
#include <optional>

#include "platform/threads/clock.h"

namespace kep {

struct ModeFacet::State {
    // The move thread reads these two without the engine lock.
    std::atomic<WorkMode> mode = WorkMode::Idle;
    std::atomic<bool> offline = false;

    bool readCurrentPos = false;
    bool updateGraphics = true;
    bool directDraw = false;
    bool directTool = false;
    bool scaleImage = false;

    std::optional<TimePoint> waitStart;
    Milliseconds waitTime{};
};

ModeFacet::ModeFacet() = default;

WorkMode ModeFacet::GetMode() const {
    return m_state->mode;
}

void ModeFacet::SetMode(WorkMode mode) {
    m_state->mode = mode;
}

void ModeFacet::EnableOffline(bool on) {
    m_state->offline = on;
}

bool ModeFacet::IfOffline() const {
    return m_state->offline;
}

void ModeFacet::EnableReadCurrentPos(bool on) {
    m_state->readCurrentPos = on;
}

bool ModeFacet::IfReadCurrentPos() const {
    return m_state->readCurrentPos;
}

void ModeFacet::EnableUpdateGraphics(bool on) {
    m_state->updateGraphics = on;
}

bool ModeFacet::IfUpdateGraphics() const {
    return m_state->updateGraphics;
}

void ModeFacet::EnableDirectDraw(bool on) {
    m_state->directDraw = on;
}

bool ModeFacet::IfDirectDraw() const {
    return m_state->directDraw;
}

void ModeFacet::EnableDirectTool(bool on) {
    m_state->directTool = on;
}

bool ModeFacet::IfDirectTool() const {
    return m_state->directTool;
}

void ModeFacet::ScaleImage(bool on) {
    m_state->scaleImage = on;
}

bool ModeFacet::IfScaleImage() const {
    return m_state->scaleImage;
}

int ModeFacet::GetShowFormat() const {
    return 0;
}

void ModeFacet::SetWaitTime(Milliseconds duration) {
    m_state->waitTime = duration;
}

void ModeFacet::EnableWaitTime(bool on) {
    m_state->waitStart = on ? std::optional{Now()} : std::nullopt;
}

bool ModeFacet::IfWaitTimeDone() {
    if (m_state->waitStart && Since(*m_state->waitStart) >= m_state->waitTime)
        m_state->waitStart.reset();
    return !m_state->waitStart;
}

}  // namespace kep
