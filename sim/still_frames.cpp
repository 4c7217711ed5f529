/*
 * Renders until the asked number of frames of a scene is held, then hands those out in turn; by
 * then m_kept is at least 1, so the modulo has a divisor.
 */
#include "sim/still_frames.h"

#include <algorithm>

namespace kep {

std::shared_ptr<const Picture> StillFrames::Next(const CameraScene& scene, const Render& render,
                                                 std::size_t distinct) {
    if (m_scene != scene) {
        m_frames = {};
        m_kept = m_next = 0;
        m_scene = scene;
    }
    if (m_kept < std::clamp<std::size_t>(distinct, 1, kFrames)) {
        m_frames[m_kept] = render();
        return m_frames[m_kept++];
    }
    const std::shared_ptr<const Picture>& frame = m_frames[m_next % m_kept];
    m_next = (m_next + 1) % m_kept;
    return frame;
}

}  // namespace kep
