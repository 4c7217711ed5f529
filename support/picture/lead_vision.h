// The camera whose image is the still picture. Changes to the picture show at once.
#pragma once

#include "devbase/vision/frame_vision.h"

namespace kep {

class CDibImage;

class CLeadVision : public CFrameVision {
public:
    /// `still` must outlive the camera.
    explicit CLeadVision(CDibImage& still);

    int Initialization(bool enable, int mode) override;
    bool IsAlive() const override { return false; }
    int GetBits() const override { return Frame()->Bits(); }
    bool IsColorImage() const override { return GetBits() == 24; }

    /// At 24 bits; a file that cannot be read leaves the old picture.
    bool OpenFile(const std::filesystem::path& path) override;
    bool SaveFile(const std::filesystem::path& path, int format) override;
    bool ReadDIB(const CDib& dib) override;
    bool CopyImage(const Rect& area) override;
    /// Given the picture's own pixels, it leaves them as they are.
    bool FillBitmap(std::span<std::uint8_t> pixels, const Rect& area, int bits) override;

protected:
    std::shared_ptr<const Picture> Frame() const override;

private:
    CDibImage& m_still;
};

}  // namespace kep
