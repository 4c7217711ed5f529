/*
 * Selects a lens in the table and, when moves are allowed, sends the motor to that lens's counts.
 * Changes by field of view, magnification or pixel size let the table choose, then pass through
 * ChangeZoomLens.
 */
#include "devbase/motion/zoom_front_end.h"

namespace kep {

bool ZoomFrontEnd::InitZoom(bool enable) {
    m_lastLens = 0;
    m_zoom.Initialize(0, kZoomExternal, ZoomDriveKind::Stepper, true);
    return !enable;
}

void ZoomFrontEnd::ChangeZoomLens(int lens) {
    // Decided before `m_lastLens` changes: going from lens 3 to 1 homes, from 1 to 3 need not.
    const bool homeFirst = lens < m_lastLens || m_zoomHoming || !m_lensChangedOnce;
    m_zoom.MoveToLens(lens);
    const CLens* current = m_zoom.GetCurLens();
    if (!m_zoomMoves || !current)
        return;

    // Reached only when the motor is sent, so selections made with moves off do not disturb the
    // next comparison.
    m_lastLens = lens;
    m_lensChangedOnce = true;
    if (homeFirst)
        HomeZoom();
    MoveZoomAbs(current->counts);
}

void ZoomFrontEnd::ChangeZoomFov(double fov) {
    const int before = GetZoomCurLens();
    m_zoom.MoveToFov(fov);
    // An unchanged lens causes no motor move here.
    if (GetZoomCurLens() != before)
        ChangeZoomLens(GetZoomCurLens());
}

void ZoomFrontEnd::ChangeZoomMag(double magnification) {
    m_zoom.MoveToMag(magnification);
    ChangeZoomLens(GetZoomCurLens());
}

void ZoomFrontEnd::ChangeZoomPixel(double pixelSize) {
    m_zoom.MoveToPixel(pixelSize);
    ChangeZoomLens(GetZoomCurLens());
}

std::string ZoomFrontEnd::GetZoomLensName(int lens) const {
    const CLens* record = m_zoom.GetLens(lens);
    return record ? record->name : std::string{};
}

bool ZoomFrontEnd::FindZoomLens(const std::string& name) {
    if (CLens* current = m_zoom.GetCurLens())
        current->name = name;
    return true;
}

bool ZoomFrontEnd::ReadZoomCalFile() {
    if (!m_zoom.OpenCfg(m_zoomFileName))
        return false;
    if (m_zoom.GetType() > kZoomFixed)
        m_zoomEnabled = 1;
    return true;
}

}  // namespace kep
