/*
 * Presents the still picture of a CDibImage as a camera, whose frame is a pin of the current
 * pixels. Whatever loads a picture must call CopyToDib afterwards, and does so only if loading
 * worked.
 */
#include "support/picture/lead_vision.h"

#include "support/picture/dib_image.h"

namespace kep {

CLeadVision::CLeadVision(CDibImage& still) : m_still(still) {
    m_enabled = true;
}

int CLeadVision::Initialization(bool /*enable*/, int mode) {
    return CVision::Initialization(true, mode);
}

bool CLeadVision::OpenFile(const std::filesystem::path& path) {
    return m_still.GetImage().Open(path) && m_still.CopyToDib();
}

bool CLeadVision::SaveFile(const std::filesystem::path& path, int /*format*/) {
    return m_still.GetImage().Save(path);
}

bool CLeadVision::ReadDIB(const CDib& dib) {
    return m_still.GetImage().Copy(CLeadImage{dib.ToPicture()}) && m_still.CopyToDib();
}

bool CLeadVision::CopyImage(const Rect& area) {
    // Cuts a copy, which shares the pixels until then, so the still picture stays whole. An empty
    // area means all of it.
    CLeadImage copied = m_still.GetImage();
    return (area.IsEmpty() || copied.Cut(copied, area)) && copied.CopyToClipboard();
}

bool CLeadVision::FillBitmap(std::span<std::uint8_t> pixels, const Rect& area, int bits) {
    if (m_still.GetImage().IsEmpty())
        return false;
    return pixels.data() == Frame()->Bytes().data() || CFrameVision::FillBitmap(pixels, area, bits);
}

std::shared_ptr<const Picture> CLeadVision::Frame() const {
    return m_still.GetImage().Pin();
}

}  // namespace kep
