// The grey levels of one camera frame, as the edge finders read them.
//
// A view pins its frame: later snaps and edits of the picture do not show in it. Taking one copies
// no pixels and reading one makes no virtual call, so take a fresh view for each search.
#pragma once

#include "platform/drawing/picture.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace kep {

class FrameView {
public:
    static constexpr int kGreenByte = 1;

    /// No frame: every read gives 0.
    FrameView() = default;

    /// `colorByte` says which of a colour pixel's three bytes stands for its grey level.
    explicit FrameView(std::shared_ptr<const Picture> frame, int colorByte = kGreenByte)
        : m_frame(std::move(frame)) {
        if (!m_frame || m_frame->IsEmpty())
            return;
        const PictureView view = m_frame->View();
        m_origin = view.topRow + (view.bits == 24 ? colorByte : view.bits / 16);
        m_rowStride = view.stride;
        m_pixelStride = view.bits / 8;
        m_size = view.size;
    }
    explicit FrameView(Picture frame)
        : FrameView(std::make_shared<const Picture>(std::move(frame))) {}

    int Width() const { return m_size.width; }
    int Height() const { return m_size.height; }
    Size GetSize() const { return m_size; }
    /// Whether both read the same pinned frame, byte for byte; never while there is none.
    bool IsSameFrame(const FrameView& other) const {
        return m_origin && m_frame == other.m_frame && m_origin == other.m_origin;
    }
    bool Contains(int x, int y) const {
        return x >= 0 && x < m_size.width && y >= 0 && y < m_size.height;
    }

    /// Rows count from the top; 0 outside the frame.
    std::uint8_t At(int x, int y) const {
        return Contains(x, y) ? AtInside(x, y) : std::uint8_t{0};
    }
    /// For a pixel known to lie inside, unchecked.
    std::uint8_t AtInside(int x, int y) const {
        return m_origin[y * m_rowStride + x * m_pixelStride];
    }

private:
    std::shared_ptr<const Picture> m_frame;
    const std::uint8_t* m_origin = nullptr;
    std::ptrdiff_t m_rowStride = 0;
    std::ptrdiff_t m_pixelStride = 0;
    Size m_size;
};

}  // namespace kep
