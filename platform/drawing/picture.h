// Pixels in memory: `Picture` owns them and `PictureView` borrows them.
//
// A pixel is 8 bits (grey), 16 bits (grey, low byte first) or 24 bits (blue, green, red). A view
// may also have 32 bits (blue, green, red, unused). Coordinates always count rows from the top,
// whichever way the rows lie in memory.
#pragma once

#include "platform/drawing/color.h"
#include "platform/drawing/rect.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kep {

struct PictureView {
    const std::uint8_t* topRow = nullptr;
    std::ptrdiff_t stride = 0;  ///< Bytes from a row to the one below it; negative when bottom-up.
    Size size;
    int bits = 24;

    /// Over unpadded rows, the bottom one first. Empty when `bytes` is too short for them.
    static PictureView BottomUp(std::span<const std::uint8_t> bytes, Size size, int bits);

    bool IsEmpty() const { return size.IsEmpty(); }
    bool Contains(int x, int y) const { return Rect::Of(size).Contains({x, y}); }

    /// The bytes of a pixel, which must lie inside.
    const std::uint8_t* Address(int x, int y) const { return topRow + y * stride + x * (bits / 8); }

    /// Black outside the picture.
    Color ColorAt(int x, int y) const {
        if (!Contains(x, y))
            return kBlack;
        const std::uint8_t* pixel = Address(x, y);
        return bits >= 24 ? Color{pixel[2], pixel[1], pixel[0]} : Color::Grey(pixel[bits / 16]);
    }
};

/// Rows lie bottom first and unpadded, as cameras deliver them.
class Picture {
public:
    /// No picture is larger; what claims to be is refused before anything is allocated.
    static constexpr int kMaxSide = 1 << 16;
    static constexpr std::int64_t kMaxPixels = std::int64_t{1} << 28;

    static bool IsValidSize(Size size);
    static bool IsValidDepth(int bits) { return bits == 8 || bits == 16 || bits == 24; }

    Picture() = default;
    /// Every byte is `fill`. Empty when the size or the depth is not valid.
    Picture(Size size, int bits, std::uint8_t fill = 0);
    /// A copy at the given depth; colour becomes grey by its green byte.
    Picture(const PictureView& source, int bits);

    bool IsEmpty() const { return m_bytes.empty(); }
    Size GetSize() const { return m_size; }
    int Width() const { return m_size.width; }
    int Height() const { return m_size.height; }
    int Bits() const { return m_bits; }

    std::span<std::uint8_t> Bytes() { return m_bytes; }
    std::span<const std::uint8_t> Bytes() const { return m_bytes; }
    std::span<std::uint8_t> Row(int y) { return Bytes().subspan(RowStart(y), RowLength()); }
    std::span<const std::uint8_t> Row(int y) const {
        return Bytes().subspan(RowStart(y), RowLength());
    }
    PictureView View() const { return PictureView::BottomUp(m_bytes, m_size, m_bits); }

    Color ColorAt(int x, int y) const { return View().ColorAt(x, y); }
    /// Nothing happens outside the picture. A grey picture takes the green byte.
    void SetColor(int x, int y, Color color);
    /// Copies `source` so that its top left pixel lands on `corner`; what sticks out is left out.
    void Paste(const PictureView& source, Point corner);

    friend bool operator==(const Picture&, const Picture&) = default;

private:
    std::size_t RowLength() const { return static_cast<std::size_t>(m_size.width * (m_bits / 8)); }
    std::size_t RowStart(int y) const {
        return static_cast<std::size_t>(m_size.height - 1 - y) * RowLength();
    }

    Size m_size;
    int m_bits = 0;
    std::vector<std::uint8_t> m_bytes;
};

/// Writes `area` of `source` into `target` as a `Picture` of that size and depth would hold it,
/// with 0 for what lies outside the source. False, with nothing written, when the depth is not
/// valid or `target` is too short.
bool CopyArea(const PictureView& source, const Rect& area, int bits,
              std::span<std::uint8_t> target);

}  // namespace kep
