// A line-scan camera beside a simulated area camera: its one line is the area camera's middle row,
// across the whole width, so that sweeping the stage under it builds a picture of the part.
#pragma once

#include "devbase/vision/vision.h"

namespace kep {

class CSimLineCamera : public CVision {
public:
    /// `area` must outlive the line camera.
    explicit CSimLineCamera(CVision& area);

    int GetImageWidth() const override { return m_area.GetImageWidth(); }
    int GetImageHeight() const override { return 1; }
    int GetBits() const override { return 8; }
    /// Reads the line at the stage's position now; `area` must lie in row 0.
    bool FillBitmap(std::span<std::uint8_t> pixels, const Rect& area, int bits) override;

private:
    CVision& m_area;
};

}  // namespace kep
