#include "sim/sim_line_camera.h"

#include "platform/threads/untimed.h"
#include "sim/sim_camera.h"

namespace kep {

CSimLineCamera::CSimLineCamera(CSimCamera& area) : m_area{area} {
    m_enabled = true;
}

int CSimLineCamera::GetImageWidth() const {
    return m_area.GetImageWidth();
}

bool CSimLineCamera::FillBitmap(std::span<std::uint8_t> pixels, const Rect& area, int bits) {
    if (area.top != 0 || area.bottom != 1 || !m_area.IsEnabled())
        return false;
    // A real line camera reads out its line well within the line's time; rendering it here is no
    // part of that time.
    const Untimed rendering;
    const Picture line = m_area.ExposeRow(m_area.GetImageHeight() / 2);
    return !line.IsEmpty() && CopyArea(line.View(), area, bits, pixels);
}

}  // namespace kep
