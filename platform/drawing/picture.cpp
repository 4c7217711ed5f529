/*
 * Copies rectangles of pixels between buffers, changing depth and row order on the way. `Paste`
 * and `CopyArea` both rest on `CopyOverlap`, which clips the request to the source, shares the
 * rows out in bands and has `ConvertPixels` do each row. The target is unpadded with its bottom
 * row first, while a source may lie either way, because it is read through its stride.
 */
#include "platform/drawing/picture.h"

#include <algorithm>

#include "platform/threads/bands.h"

namespace kep {
namespace {

// Widened before multiplying, so that a large size does not overflow an int. Neither side may be
// negative.
std::size_t ByteCount(Size size, int bits) {
    return static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) *
           static_cast<std::size_t>(bits / 8);
}

// Going from 32 to 24 bits drops the fourth byte. Otherwise one grey byte fills the whole target
// pixel: 0x80 becomes 0x8080 at 16 bits, and three equal bytes at 24.
void ConvertPixels(const std::uint8_t* from, int fromBits, std::uint8_t* to, int toBits,
                   int count) {
    const int fromStep = fromBits / 8;
    const int toStep = toBits / 8;
    if (fromBits == toBits) {
        std::copy_n(from, count * fromStep, to);
        return;
    }
    const bool staysColor = fromBits >= 24 && toBits >= 24;
    const int greyByte = fromBits == 8 ? 0 : 1;  // green, or the high byte of 16 bits
    for (int x = 0; x < count; ++x, from += fromStep) {
        for (int byte = 0; byte < toStep; ++byte)
            *to++ = from[staysColor ? byte : greyByte];
    }
}

/// Copies what `source` has of `area` into the bottom-up rows of a picture of that area.
/// A band of rows for each core, of a quarter of a megabyte at least.
void CopyOverlap(const PictureView& source, const Rect& area, int bits, std::uint8_t* target) {
    constexpr std::size_t kLeastBandBytes = 256 * 1024;
    const Rect common = area.Intersected(Rect::Of(source.size));
    if (common.IsEmpty())
        return;
    // Counted at the deeper of the two formats. A row of 1000 pixels at 24 bits is 3000 bytes,
    // which makes 87 rows the least for a band.
    const std::size_t rowBytes = ByteCount({common.Width(), 1}, std::max(bits, source.bits));
    const int bands = BandsFor(
        common.Height(), static_cast<int>(kLeastBandBytes / std::max<std::size_t>(rowBytes, 1)));
    ForEachBand(bands, [&](int band) {
        const BandRows rows = RowsOfBand(common.Height(), bands, band);
        for (int y = common.top + rows.first; y < common.top + rows.end; ++y) {
            // The bottom row of the area starts at byte 0. For an area from 10 to 14, y = 13 goes
            // to row 0 and y = 10 to row 3. Bands write separate rows, so they need no lock.
            const std::size_t start = ByteCount({area.Width(), area.bottom - 1 - y}, bits) +
                                      ByteCount({common.left - area.left, 1}, bits);
            ConvertPixels(source.Address(common.left, y), source.bits, target + start, bits,
                          common.Width());
        }
    });
}

}  // namespace

PictureView PictureView::BottomUp(std::span<const std::uint8_t> bytes, Size size, int bits) {
    if (size.IsEmpty() || bytes.size() < ByteCount(size, bits))
        return {};
    // The top row is the last in memory: with 3 rows of 30 bytes it starts at byte 60, and the
    // stride is -30.
    const std::ptrdiff_t rowLength = std::ptrdiff_t{size.width} * (bits / 8);
    return {bytes.data() + (size.height - 1) * rowLength, -rowLength, size, bits};
}

bool Picture::IsValidSize(Size size) {
    // Two sides of 65536 pass the first checks, but their product of 2^32 exceeds an int, hence
    // the 64-bit multiplication.
    return !size.IsEmpty() && size.width <= kMaxSide && size.height <= kMaxSide &&
           std::int64_t{size.width} * size.height <= kMaxPixels;
}

Picture::Picture(Size size, int bits, std::uint8_t fill) {
    if (!IsValidSize(size) || !IsValidDepth(bits))
        return;
    m_size = size;
    m_bits = bits;
    m_bytes.assign(ByteCount(size, bits), fill);
}

// If the size or depth was refused, the picture is still empty here and the paste finds no
// overlap.
Picture::Picture(const PictureView& source, int bits) : Picture(source.size, bits) {
    Paste(source, {});
}

void Picture::SetColor(int x, int y, Color color) {
    if (!Rect::Of(m_size).Contains({x, y}))
        return;
    const std::uint8_t bytes[] = {color.blue, color.green, color.red};
    ConvertPixels(bytes, 24, &Row(y)[ByteCount({x, 1}, m_bits)], m_bits, 1);
}

void Picture::Paste(const PictureView& source, Point corner) {
    // The picture's own area as the source sees it: with `corner` at (10, 5) it begins at (-10,
    // -5), so source pixel (0, 0) lands on (10, 5).
    CopyOverlap(source, Rect::At(-corner, m_size), m_bits, m_bytes.data());
}

bool CopyArea(const PictureView& source, const Rect& area, int bits,
              std::span<std::uint8_t> target) {
    // An empty area needs no bytes, so it succeeds at any valid depth.
    const std::size_t length = area.IsEmpty() ? 0 : ByteCount(area.GetSize(), bits);
    if (!Picture::IsValidDepth(bits) || target.size() < length)
        return false;
    // Cleared only when part of the area lies outside the source; otherwise all is written over.
    if (area.Intersected(Rect::Of(source.size)) != area)
        std::fill_n(target.begin(), length, 0);
    CopyOverlap(source, area, bits, target.data());
    return true;
}

}  // namespace kep
