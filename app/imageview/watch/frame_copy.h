// The newest frame of a camera that has to be asked for its frames, as the image view shows it:
// plain, or the mean of the last few frames where the system averages them itself.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/drawing/picture.h"

namespace kep {

class CVision;

/// A running sum over a ring of frames: each new frame costs one subtraction and one addition a
/// byte, however many frames are averaged.
class FrameAverage {
public:
    static constexpr int kMostFrames = 256;

    /// The mean of the last `count` frames, the one taken now included; null when the camera has
    /// no picture. A change of the count or of the camera's size starts the ring again.
    std::shared_ptr<const Picture> Next(CVision& camera, int count);

private:
    bool Prepare(CVision& camera, int count);
    void Add(const Picture& frame, int sign);

    std::vector<Picture> m_ring;
    std::vector<std::uint32_t> m_sums;
    int m_count = -1;
    int m_index = 0;
    Size m_size;
    int m_bits = 0;
};

class FrameCopy {
public:
    /// At the camera's depth, averaged over `average` frames where that is above 1. Null when the
    /// camera gave nothing.
    std::shared_ptr<const Picture> Take(CVision& camera, int average);

private:
    FrameAverage m_average;
};

}  // namespace kep
