#include "sim/sim_camera.h"

#include "sim/sim_stage.h"

#include <chrono>
#include <condition_variable>
#include <utility>

namespace kep {
namespace {

constexpr int kFrameBits = 24;
constexpr std::chrono::milliseconds kFramePeriod{40};

}  // namespace

CSimCamera::CSimCamera(const SimStage& stage, Part part, const Optics& optics)
    : m_stage(stage), m_part(std::move(part)) {
    m_enabled = true;
    SetOptics(optics);
}

void CSimCamera::Place(Part part) {
    const std::scoped_lock lock{m_sceneMutex};
    m_part = std::move(part);
    m_lastFrame.reset();
}

Part CSimCamera::GetPart() const {
    const std::scoped_lock lock{m_sceneMutex};
    return m_part;
}

void CSimCamera::SetOptics(const Optics& optics) {
    SetFrameFormat(optics.imageSize, kFrameBits);
    const std::scoped_lock lock{m_sceneMutex};
    m_optics = optics;
    m_lastFrame.reset();
}

Optics CSimCamera::GetOptics() const {
    const std::scoped_lock lock{m_sceneMutex};
    return m_optics;
}

int CSimCamera::GetAdjustment(CameraAdjustment what) const {
    // Handles drawn straight onto the window would be gone with the next frame.
    return what == CameraAdjustment::DrawsHandles ? 1 : CLiveVision::GetAdjustment(what);
}

std::shared_ptr<const Picture> CSimCamera::FetchFrame() {
    const StagePosition position = m_stage.TruePosition();
    const std::array<double, 3> shift = m_stage.ZoomAxisShift();
    const Viewpoint viewpoint{position[kAxisX] + shift[kAxisX], position[kAxisY] + shift[kAxisY],
                              position[kAxisZ] + shift[kAxisZ]};
    const double magnification = m_stage.ZoomMagnification();

    const std::scoped_lock lock{m_sceneMutex};
    if (!m_lastFrame || m_optics.noise > 0 || viewpoint != m_lastViewpoint ||
        magnification != m_lastMagnification) {
        Optics zoomed = m_optics;
        zoomed.pixelWidth /= magnification;
        zoomed.pixelHeight /= magnification;
        const Picture grey = Render(m_part, zoomed, viewpoint, m_exposures++);
        m_lastFrame = std::make_shared<const Picture>(grey.View(), kFrameBits);
        m_lastViewpoint = viewpoint;
        m_lastMagnification = magnification;
    }
    return m_lastFrame;
}

void CSimCamera::SetStreaming(bool on) {
    m_stream =
        on ? std::jthread{[this](const std::stop_token& stop) { Stream(stop); }} : std::jthread{};
}

/// Like a real camera it keeps real time: on the platform's clock it would drive virtual time on.
void CSimCamera::Stream(const std::stop_token& stop) {
    std::mutex mutex;
    std::condition_variable_any stopped;
    std::unique_lock lock{mutex};
    do {
        ShowFrame(FetchFrame());
    } while (!stopped.wait_for(lock, stop, kFramePeriod, [&] { return stop.stop_requested(); }));
}

}  // namespace kep
