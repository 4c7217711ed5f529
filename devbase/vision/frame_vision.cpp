/*
 * Derives pixel reads, grey views and bitmap fills from whichever picture Frame returns.
 * GreyLevels picks the byte that stands for grey, and FillBitmap uses it for anything but 24 bits.
 */
#include "devbase/vision/frame_vision.h"

#include <algorithm>
#include <utility>

namespace kep {

std::uint8_t CFrameVision::GetPixel(int x, int y, std::uint8_t& first, std::uint8_t& second,
                                    std::uint8_t& third) const {
    const Color color = Frame()->ColorAt(x, y);
    first = color.blue;
    second = color.green;
    third = color.red;
    return second;
}

bool CFrameVision::FillBitmap(std::span<std::uint8_t> pixels, const Rect& area, int bits) {
    if (bits == 24)
        return CopyArea(Frame()->View(), area, bits, pixels);
    const FrameView grey = GreyLevels(bits == 8 ? PixelType::Grey : m_pixelType);
    // Called with an empty source for its verdict on area, depth and buffer, because the loop
    // below writes without checking.
    if (!CopyArea({}, area, bits, pixels))
        return false;
    auto out = pixels.begin();
    // Rows go out bottom first, as bitmaps store them.
    for (int y = area.bottom - 1; y >= area.top; --y) {
        for (int x = area.left; x < area.right; ++x)
            out = std::fill_n(out, bits / 8, grey.At(x, y));
    }
    return true;
}

FrameView CFrameVision::GreyLevels(PixelType type) const {
    auto frame = Frame();
    if (type == PixelType::Grey || frame->Bits() != 24)
        return FrameView{std::move(frame)};
    if (type < PixelType::FirstByte || type > PixelType::ThirdByte)
        return {};
    // The byte types count from 1, the offsets within a pixel from 0.
    return FrameView{std::move(frame), static_cast<int>(type) - 1};
}

}  // namespace kep
