/*
 * Copies a rectangle of a frame into tightly packed rows, and widens that copy as later searches
 * of the same frame ask for more.
 */
#include "engine/tools/finders/grey_copy.h"

#include <algorithm>
#include <cstdint>

namespace kep {
namespace {

Rect Spanning(const Rect& a, const Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

}  // namespace

// Members are set in declared order, each from those before: an area from (10, 5) to (14, 8) has
// rows of 4 and starts at 5 * 4 + 10 = 30, so pixel (11, 6) is byte 6 * 4 + 11 - 30 = 5.
GreyCopy::GreyCopy(const FrameView& frame, const Rect& area)
    : m_area(area.Intersected(Rect::Of(frame.GetSize()))),
      m_rowLength(m_area.Width()),
      m_areaStart(m_area.top * m_rowLength + m_area.left),
      m_pixels(static_cast<std::size_t>(m_rowLength * m_area.Height())) {
    // Bytes written may alias anything but a local: read through a copy, whose fields then stay
    // in registers.
    const FrameView source = frame;
    std::uint8_t* pixel = m_pixels.data();
    for (int y = m_area.top; y < m_area.bottom; ++y) {
        for (int x = m_area.left; x < m_area.right; ++x)
            *pixel++ = source.AtInside(x, y);
    }
}

std::shared_ptr<const GreyCopy> GreyCopyCache::PlaneFor(const FrameView& frame, const Rect& area) {
    const Rect wanted = area.Intersected(Rect::Of(frame.GetSize()));
    if (wanted.IsEmpty())
        return nullptr;
    if (!frame.IsSameFrame(m_frame)) {
        m_frame = frame;
        // The old plane holds the previous frame's pixels, yet could still pass the coverage test
        // below.
        m_plane.reset();
        return nullptr;
    }
    const bool covered = m_plane && m_plane->Area().Intersected(wanted) == wanted;
    if (!covered) {
        const Rect spanned = m_plane ? Spanning(m_plane->Area(), wanted) : wanted;
        // A wider plane replaces the old one, which stays unchanged for callers still holding it.
        m_plane = std::make_shared<const GreyCopy>(frame, spanned);
    }
    return m_plane;
}

}  // namespace kep
