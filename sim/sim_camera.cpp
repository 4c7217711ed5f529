#include "sim/sim_camera.h"

#include "sim/sim_stage.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <optional>
#include <utility>

namespace kep {
namespace {

constexpr int kFrameBits = 24;
constexpr std::chrono::milliseconds kFramePeriod{40};

/// The pixel size shrinks as the zoom magnifies.
Optics Zoomed(Optics optics, const CameraScene& scene) {
    optics.pixelWidth /= scene.magnification;
    optics.pixelHeight /= scene.magnification;
    return optics;
}

/// What each light adds at full level, in grey levels, to material and to openings: the lights
/// from above come back off the material and hardly at all out of an opening. The back light
/// shines through the openings and scales the picture as a whole.
struct LightShare {
    double onMaterial;
    double onOpenings;
};
/// The lights are in percent.
constexpr double kFullLight = 100.0;
constexpr LightShare kCoaxialShare{160.0, 20.0};
constexpr LightShare kRingShare{100.0, 10.0};
constexpr LightShare kAuxShare{50.0, 5.0};

/// The part as the lights show it. Greys beyond 255 saturate when the picture is digitised, and
/// with every light off only the noise is left, floored at black.
Part UnderLights(const Part& part, const SimLighting& lights) {
    const double gain = static_cast<double>(lights.bottom) / SimStage::kWorkingBackLight;
    double onMaterial = 0.0;
    double onOpenings = 0.0;
    for (const auto& [level, share] :
         {std::pair{lights.top, kCoaxialShare}, std::pair{lights.ring, kRingShare},
          std::pair{lights.aux, kAuxShare}}) {
        const double fraction = static_cast<double>(level) / kFullLight;
        onMaterial += share.onMaterial * fraction;
        onOpenings += share.onOpenings * fraction;
    }
    return part.Relit(gain, onMaterial, onOpenings);
}

}  // namespace

CSimCamera::CSimCamera(const SimStage& stage, Part part, const Optics& optics)
    : m_stage(stage), m_part(std::move(part)), m_lent(m_part) {
    m_enabled = true;
    SetOptics(optics);
}

void CSimCamera::Place(Part part) {
    const std::scoped_lock lock{m_sceneMutex, m_lentMutex};
    m_lent = part;
    m_part = std::move(part);
    ++m_partChanges;
}

Part CSimCamera::GetPart() const {
    const std::scoped_lock lock{m_lentMutex};
    return m_lent;
}

void CSimCamera::SetOptics(const Optics& optics) {
    SetFrameFormat(optics.imageSize, kFrameBits);
    const std::scoped_lock lock{m_sceneMutex, m_lentMutex};
    m_lentOptics = optics;
    m_optics = optics;
    ++m_partChanges;
}

Optics CSimCamera::GetOptics() const {
    const std::scoped_lock lock{m_sceneMutex};
    return m_optics;
}

int CSimCamera::GetAdjustment(CameraAdjustment what) const {
    // Handles drawn straight onto the window would be gone with the next frame.
    return what == CameraAdjustment::DrawsHandles ? 1 : CLiveVision::GetAdjustment(what);
}

CameraScene CSimCamera::Placement() const {
    const StagePosition position = m_stage.TruePosition();
    const std::array<double, 3> shift = m_stage.ZoomAxisShift();
    return {.at = {position[kAxisX] + shift[kAxisX], position[kAxisY] + shift[kAxisY],
                   position[kAxisZ] + shift[kAxisZ]},
            .magnification = m_stage.ZoomMagnification(),
            .lights = m_stage.Lighting()};
}

CameraScene CSimCamera::Scene() const {
    CameraScene scene = Placement();
    const std::scoped_lock lock{m_sceneMutex};
    scene.part = m_partChanges;
    return scene;
}

/// Under the scene mutex.
std::shared_ptr<const Picture> CSimCamera::Render(const CameraScene& scene) {
    const Picture grey = kep::Render(UnderLights(m_part, scene.lights), Zoomed(m_optics, scene),
                                     scene.at, m_exposures++);
    return std::make_shared<const Picture>(grey.View(), kFrameBits);
}

Picture CSimCamera::ExposeRow(int row) const {
    const CameraScene scene = Placement();
    const std::scoped_lock lock{m_lentMutex};
    const Rect line{0, row, m_lentOptics.imageSize.width, row + 1};
    return kep::Render(UnderLights(m_lent, scene.lights), Zoomed(m_lentOptics, scene), scene.at,
                       line, m_rowExposures++);
}

std::shared_ptr<const Picture> CSimCamera::FetchFrame() {
    const CameraScene scene = Scene();
    const std::scoped_lock lock{m_sceneMutex};
    // Without noise every frame of a scene is the same.
    const std::size_t distinct = m_optics.noise > 0.0 ? StillFrames::kFrames : 1;
    return m_stillFrames.Next(
        scene, [&] { return Render(scene); }, distinct);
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
    std::optional<std::pair<CameraScene, std::uint64_t>> shown;
    do {
        const std::pair now{Scene(), DisplayChanges()};
        if (shown == now)
            continue;
        ShowFrame(FetchFrame());
        shown = now;
    } while (!stopped.wait_for(lock, stop, kFramePeriod, [&] { return stop.stop_requested(); }));
}

}  // namespace kep
