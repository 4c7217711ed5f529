#include "app/imageview/watch/frame_copy.h"

#include "devbase/vision/vision.h"

namespace kep {
namespace {

/// Colour cameras are averaged in colour, all others in grey.
int AveragedDepth(const CVision& camera) {
    return camera.GetBits() == 8 ? 8 : 24;
}

std::shared_ptr<Picture> Filled(CVision& camera, int bits) {
    auto frame = std::make_shared<Picture>(camera.GetImageSize(), bits);
    if (frame->IsEmpty() || !camera.FillBitmap(frame->Bytes(), Rect::Of(frame->GetSize()), bits))
        return nullptr;
    return frame;
}

}  // namespace

bool FrameAverage::Prepare(CVision& camera, int count) {
    const Size size = camera.GetImageSize();
    const int bits = AveragedDepth(camera);
    if (count == m_count && size == m_size && bits == m_bits && !m_ring.empty())
        return true;
    m_ring.clear();
    m_count = -1;
    if (!Picture::IsValidSize(size))
        return false;
    m_sums.assign(static_cast<std::size_t>(size.width) * size.height * (bits / 8), 0);
    for (int k = 0; k < count; ++k) {
        Picture frame{size, bits};
        camera.FillBitmap(frame.Bytes(), Rect::Of(size), bits);
        Add(frame, +1);
        m_ring.push_back(std::move(frame));
    }
    m_count = count;
    m_size = size;
    m_bits = bits;
    m_index = 0;
    return true;
}

void FrameAverage::Add(const Picture& frame, int sign) {
    const auto bytes = frame.Bytes();
    for (std::size_t i = 0; i < bytes.size(); ++i)
        m_sums[i] += sign * bytes[i];
}

std::shared_ptr<const Picture> FrameAverage::Next(CVision& camera, int count) {
    count = std::clamp(count, 1, kMostFrames);
    if (!Prepare(camera, count))
        return nullptr;
    Picture& oldest = m_ring[m_index];
    Add(oldest, -1);
    camera.FillBitmap(oldest.Bytes(), Rect::Of(m_size), m_bits);
    Add(oldest, +1);
    m_index = (m_index + 1) % m_count;

    auto mean = std::make_shared<Picture>(m_size, m_bits);
    const auto bytes = mean->Bytes();
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(m_sums[i] / m_count);
    return mean;
}

std::shared_ptr<const Picture> FrameCopy::Take(CVision& camera, int average) {
    if (average > 1)
        return m_average.Next(camera, average);
    return Filled(camera, camera.GetBits());
}

}  // namespace kep
