// A line-scan camera beside a simulated area camera: its one line is the area camera's middle row,
// across the whole width, so that sweeping the stage under it builds a picture of the part.
#pragma once

#include "devbase/vision/vision.h"

namespace kep {

class CSimCamera;

class CSimLineCamera : public CVision {
public:
    /// `area` must outlive the line camera.
    explicit CSimLineCamera(CSimCamera& area);

    int GetImageWidth() const override;
    int GetImageHeight() const override { return 1; }
    int GetBits() const override { return 8; }
    /// Reads the line where the stage truly stands now, with the area camera's focus, blur and
    /// noise; only that row is rendered, and under a VirtualClock the rendering takes no time, as
    /// a real line camera's read-out takes next to none. `area` must lie in row 0; false while
    /// the area camera is off.
    bool FillBitmap(std::span<std::uint8_t> pixels, const Rect& area, int bits) override;

private:
    CSimCamera& m_area;
};

}  // namespace kep
