// The grey levels of a rectangle of one frame, a byte a pixel in rows of their own.
//
// A search of many scan lines over a colour frame reads one byte in three of each cache line that
// it touches, and its rays cross rows as wide as the frame. Over a plane of its area the same lines
// touch a third of the memory or less, which stays in the processor's cache between searches of
// the same frame.
#pragma once

#include "devbase/vision/frame_view.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kep {

class GreyCopy {
public:
    /// The pixels of `area` that lie in the frame, as the frame reads them.
    GreyCopy(const FrameView& frame, const Rect& area);

    /// Reads a plane that outlives it, with what it needs held in registers.
    class Reader {
    public:
        explicit Reader(const GreyCopy& plane)
            : m_pixels(plane.m_pixels.data()),
              m_rowLength(plane.m_rowLength),
              m_areaStart(plane.m_areaStart) {}

        /// For a pixel known to lie in the area, unchecked; the same value as the frame's.
        std::uint8_t AtInside(int x, int y) const {
            return m_pixels[y * m_rowLength + x - m_areaStart];
        }

    private:
        const std::uint8_t* m_pixels;
        std::ptrdiff_t m_rowLength;
        std::ptrdiff_t m_areaStart;
    };

    const Rect& Area() const { return m_area; }
    bool Contains(Point pixel) const { return m_area.Contains(pixel); }
    std::uint8_t AtInside(int x, int y) const { return Reader{*this}.AtInside(x, y); }

private:
    Rect m_area;
    std::ptrdiff_t m_rowLength = 0;
    /// Where the area's top left pixel would lie in a plane of the whole frame.
    std::ptrdiff_t m_areaStart = 0;
    std::vector<std::uint8_t> m_pixels;
};

/// Keeps the plane of the frame that the searches read, for as long as they read that frame.
///
/// The first search of a frame reads the frame itself: a camera that is snapped for every search
/// would pay for a plane that nothing reads again. From the second search of the same frame on,
/// the plane covers every area asked for so far.
class GreyCopyCache {
public:
    /// The plane to read `area` of `frame` from, or null while the frame has had no other search.
    std::shared_ptr<const GreyCopy> PlaneFor(const FrameView& frame, const Rect& area);

private:
    /// Held, so that no other picture can take the place of the one the plane was made from.
    FrameView m_frame;
    std::shared_ptr<const GreyCopy> m_plane;
};

}  // namespace kep
