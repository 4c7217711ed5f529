#include "sim/sim_camera.h"

#include "devbase/vision/digital_camera.h"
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

/// A pixel gathers light from its own area on the part, which shrinks with the square of the
/// magnification.
double LightPerPixel(double magnification) {
    return 1.0 / (magnification * magnification);
}

/// How far from the optical axis the ring light's share falls to about 61%, on the part: a ring
/// about the objective lights a spot a few tens of millimetres wide, brightest under the lens.
constexpr double kRingReach = 20.0_mm;

/// The part as the lights show it, those that light the field evenly and, apart, the ring light.
/// Greys beyond 255 saturate when the picture is digitised, and with every light off only the
/// noise is left, floored at black.
struct LitPart {
    Part even;
    std::optional<Part> ring;
};

LitPart UnderLights(const Part& part, const CameraScene& scene) {
    const SimLighting& lights = scene.lights;
    const double light = LightPerPixel(scene.magnification) * scene.sensor.Exposure();
    const double gain = light * lights.bottom / SimStage::kWorkingBackLight;
    const auto fraction = [light](int level) { return light * level / kFullLight; };
    double onMaterial = 0.0;
    double onOpenings = 0.0;
    for (const auto& [level, share] :
         {std::pair{lights.top, kCoaxialShare}, std::pair{lights.aux, kAuxShare}}) {
        onMaterial += share.onMaterial * fraction(level);
        onOpenings += share.onOpenings * fraction(level);
    }
    LitPart lit{part.Relit(gain, onMaterial, onOpenings), std::nullopt};
    if (lights.ring > 0)
        lit.ring = part.Relit(0.0, kRingShare.onMaterial * fraction(lights.ring),
                              kRingShare.onOpenings * fraction(lights.ring));
    return lit;
}

Picture RenderLit(const Part& part, const Optics& optics, const CameraScene& scene,
                  const Rect& area, int bits, std::uint32_t seed) {
    const LitPart lit = UnderLights(part, scene);
    const SpotLight ring{lit.ring ? &*lit.ring : nullptr, kRingReach};
    return kep::Render(lit.even, ring, scene.sensor.Response(), Zoomed(optics, scene), scene.at,
                       area, bits, seed);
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
    if (what == CameraAdjustment::DrawsHandles)
        return 1;
    if (const std::optional<int> setting = Sensor().Get(static_cast<int>(what)))
        return *setting;
    return CLiveVision::GetAdjustment(what);
}

void CSimCamera::SetAdjustment(CameraAdjustment what, int value) {
    {
        const std::scoped_lock lock{m_sensorMutex};
        if (static_cast<int>(what) == digital_camera::kWhiteBalanceNow) {
            if (value == 1)
                m_sensor.BalanceWhite();
            return;
        }
        if (static_cast<int>(what) != digital_camera::kExposureNow &&
            m_sensor.Set(static_cast<int>(what), value))
            return;
    }
    if (static_cast<int>(what) == digital_camera::kExposureNow) {
        if (value > 0)
            ExposeFor(value);
        return;
    }
    CLiveVision::SetAdjustment(what, value);
}

void CSimCamera::Reset() {
    {
        const std::scoped_lock lock{m_sensorMutex};
        m_sensor.Reset();
    }
    CLiveVision::Reset();
}

CameraScene CSimCamera::Placement() const {
    const StagePosition position = m_stage.TruePosition();
    const std::array<double, 3> shift = m_stage.ZoomAxisShift();
    return {.at = {position[kAxisX] + shift[kAxisX], position[kAxisY] + shift[kAxisY],
                   position[kAxisZ] + shift[kAxisZ]},
            .magnification = m_stage.ZoomMagnification(),
            .lights = m_stage.Lighting(),
            .sensor = Sensor()};
}

SensorSettings CSimCamera::Sensor() const {
    const std::scoped_lock lock{m_sensorMutex};
    return m_sensor;
}

void CSimCamera::ExposeFor(int level) {
    using namespace digital_camera;
    CameraScene scene = Placement();
    // The grey that is measured, over the whole field, from frames that differ only in their
    // exposure: the same noise in each, so that the mean rises with the exposure.
    const auto meanGrey = [&](int exposure) {
        scene.sensor.Set(kExposure, exposure);
        const std::scoped_lock lock{m_lentMutex};
        const Picture frame = RenderLit(m_lent, m_lentOptics, scene,
                                        Rect::Of(m_lentOptics.imageSize), 8, m_rowExposures);
        double sum = 0.0;
        for (int y = 0; y < frame.Height(); ++y)
            for (const std::uint8_t grey :
                 frame.Row(y).first(static_cast<std::size_t>(frame.Width())))
                sum += grey;
        return sum / (static_cast<double>(frame.Width()) * frame.Height());
    };
    // The shortest exposure that reaches the level, or the longest.
    int shortest = *scene.sensor.Get(kExposure + kLowestOffset);
    int longest = *scene.sensor.Get(kExposure + kHighestOffset);
    while (shortest < longest) {
        const int middle = shortest + (longest - shortest) / 2;
        if (meanGrey(middle) < level)
            shortest = middle + 1;
        else
            longest = middle;
    }
    int exposure = shortest;
    if (exposure > *scene.sensor.Get(kExposure + kLowestOffset)) {
        const double reached = meanGrey(exposure);
        if (level - meanGrey(exposure - 1) < reached - level)
            --exposure;
    }
    const std::scoped_lock lock{m_sensorMutex};
    m_sensor.Set(kExposure, exposure);
}

CameraScene CSimCamera::Scene() const {
    CameraScene scene = Placement();
    const std::scoped_lock lock{m_sceneMutex};
    scene.part = m_partChanges;
    return scene;
}

/// Under the scene mutex.
std::shared_ptr<const Picture> CSimCamera::Render(const CameraScene& scene) {
    return std::make_shared<const Picture>(RenderLit(
        m_part, m_optics, scene, Rect::Of(m_optics.imageSize), kFrameBits, m_exposures++));
}

Picture CSimCamera::ExposeRow(int row) const {
    const CameraScene scene = Placement();
    const std::scoped_lock lock{m_lentMutex};
    const Rect line{0, row, m_lentOptics.imageSize.width, row + 1};
    return RenderLit(m_lent, m_lentOptics, scene, line, 8, m_rowExposures++);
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
        ShowNextFrame();
        shown = now;
    } while (!stopped.wait_for(lock, stop, kFramePeriod, [&] { return stop.stop_requested(); }));
}

}  // namespace kep
