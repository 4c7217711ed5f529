#include "sim/sim_line_camera.h"

namespace kep {

CSimLineCamera::CSimLineCamera(CVision& area) : m_area{area} {
    m_enabled = true;
}

bool CSimLineCamera::FillBitmap(std::span<std::uint8_t> pixels, const Rect& area, int bits) {
    if (area.top != 0 || area.bottom != 1)
        return false;
    const int middle = m_area.GetImageHeight() / 2;
    return m_area.FillBitmap(pixels, {area.left, middle, area.right, middle + 1}, bits);
}

}  // namespace kep
