// The base of every camera whose image is a `Picture` in memory: it answers the size, the pixel
// reads and `FillBitmap` from the one frame that the derived class names.
#pragma once

#include "devbase/vision/vision.h"

namespace kep {

class CFrameVision : public CVision {
public:
    int GetImageWidth() const override { return Frame()->Width(); }
    int GetImageHeight() const override { return Frame()->Height(); }

    FrameView PinFrame() const override { return GreyLevels(m_pixelType); }
    std::uint8_t GetPixel(int x, int y) const override { return PinFrame().At(x, y); }
    /// Returns the second byte.
    std::uint8_t GetPixel(int x, int y, std::uint8_t& first, std::uint8_t& second,
                          std::uint8_t& third) const override;
    std::uint8_t GetRed(int x, int y) const override { return Frame()->ColorAt(x, y).blue; }
    std::uint8_t GetGreen(int x, int y) const override { return Frame()->ColorAt(x, y).green; }
    std::uint8_t GetBlue(int x, int y) const override { return Frame()->ColorAt(x, y).red; }

    bool FillBitmap(std::span<std::uint8_t> pixels, const Rect& area, int bits) override;

    /// The frame itself, which `FillBitmap` copies from. Never null; an empty picture stands for
    /// none.
    virtual std::shared_ptr<const Picture> Frame() const = 0;

protected:
    /// Here plain grey is the green byte.
    virtual FrameView GreyLevels(PixelType type) const;
};

}  // namespace kep
