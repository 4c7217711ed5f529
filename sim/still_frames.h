// The frames of a camera that stands still. A sensor's noise differs from frame to frame, but while
// nothing that the picture depends on moves, a few frames rendered once serve in turn: the camera
// keeps the unkindness of its noise and costs next to nothing at rest.
#pragma once

#include "platform/drawing/picture.h"
#include "sim/renderer.h"
#include "sim/sensor_settings.h"
#include "sim/sim_stage.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace kep {

/// All that a rendered frame depends on besides its noise.
struct CameraScene {
    Viewpoint at;
    double magnification = 1.0;
    SimLighting lights;
    SensorSettings sensor;
    std::uint64_t part = 0;  ///< counts the changes of the part and the optics

    friend bool operator==(const CameraScene&, const CameraScene&) = default;
};

class StillFrames {
public:
    static constexpr std::size_t kFrames = 4;

    using Render = std::function<std::shared_ptr<const Picture>()>;

    /// The next frame of `scene`: a new one while fewer than `distinct` (at most `kFrames`) of it
    /// are kept, and then the kept ones in turn. Another scene drops them.
    std::shared_ptr<const Picture> Next(const CameraScene& scene, const Render& render,
                                        std::size_t distinct = kFrames);
    /// How many frames of the scene are kept.
    std::size_t Kept() const { return m_kept; }

private:
    std::optional<CameraScene> m_scene;
    std::array<std::shared_ptr<const Picture>, kFrames> m_frames;
    std::size_t m_kept = 0;
    std::size_t m_next = 0;
};

}  // namespace kep
