/*
 * Each call goes to the lent camera when there is one, and otherwise to the still picture, for
 * which setting a region does nothing.
 */
#include "engine/tools/finders/finder_source.h"

#include "devbase/vision/vision.h"

namespace kep {

FrameView FinderSource::PinFrame() const {
    return m_vision ? m_vision->PinFrame() : m_still;
}

Size FinderSource::GetImageSize() const {
    return m_vision ? m_vision->GetImageSize() : m_still.GetSize();
}

Point FinderSource::GetImageCenter() const {
    return m_vision ? Point{m_vision->GetCenterX(), m_vision->GetCenterY()}
                    : Rect::Of(m_still.GetSize()).Center();
}

void FinderSource::SetROI(const Rect& region) const {
    if (m_vision)
        m_vision->SetROI(region);
}

}  // namespace kep
