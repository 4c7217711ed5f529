// A camera without hardware, whose image is a bitmap that it was handed.
#pragma once

#include "devbase/vision/frame_vision.h"

namespace kep {

class CDibVision : public CFrameVision {
public:
    /// Gives it a blank colour frame, whose grey levels read 0 until a bitmap has been read.
    int Initialization(bool enable, int mode) override;
    int GetType() const override { return CameraType::Bitmap; }
    bool IsAlive() const override { return true; }
    void Reset() override { m_colorIndex = ToolColor::Red; }

    /// Only 8 and 24 bits are taken; otherwise nothing changes.
    bool ReadDIB(const CDib& dib) override;
    bool ReadPicture(Picture picture);

    using CFrameVision::GetPixel;
    /// Returns 0.
    std::uint8_t GetPixel(int x, int y, std::uint8_t& first, std::uint8_t& second,
                          std::uint8_t& third) const override;

protected:
    std::shared_ptr<const Picture> Frame() const override { return m_frame; }
    /// Here plain grey is a weighted sum of the three bytes.
    FrameView GreyLevels(PixelType type) const override;

private:
    void Hold(Picture picture);

    std::shared_ptr<const Picture> m_frame = std::make_shared<const Picture>();
    FrameView m_luminance;
};

}  // namespace kep
