/*
 * Plays the part of a camera with a picture handed to it. ReadDIB converts and passes on to
 * ReadPicture, which checks the depth, keeps the frame through Hold and only then enables the
 * camera. Hold works out the weighted grey levels once per picture, so each later GreyLevels call
 * merely hands out a view.
 */
#include "devbase/vision/dib_vision.h"

#include "devbase/vision/dib.h"

#include <utility>

namespace kep {
namespace {

constexpr std::uint8_t kBlankGrey = 0x30;

/// The weights go by the stored order of the bytes, and each term is cut to a whole number.
Picture Luminance(const Picture& color) {
    const auto term = [](std::uint8_t level, double weight) {
        return static_cast<int>(level * weight);
    };
    Picture grey{color.GetSize(), 8};
    const std::uint8_t* pixel = color.Bytes().data();
    // One grey byte is written for every three read, which counts on both pictures storing their
    // rows in the same order without padding. Because of the cutting, 255, 255, 255 gives 76 + 149
    // + 29 = 254.
    for (std::uint8_t& level : grey.Bytes()) {
        level = static_cast<std::uint8_t>(term(pixel[0], 0.299) + term(pixel[1], 0.587) +
                                          term(pixel[2], 0.114));
        pixel += 3;
    }
    return grey;
}

}  // namespace

int CDibVision::Initialization(bool /*enable*/, int mode) {
    Hold(Picture{kDefaultImageSize, 24, kBlankGrey});
    m_mode = mode;
    return kInitializedStill;
}

bool CDibVision::ReadDIB(const CDib& dib) {
    return ReadPicture(dib.ToPicture());
}

bool CDibVision::ReadPicture(Picture picture) {
    if (picture.Bits() != 8 && picture.Bits() != 24)
        return false;
    Hold(std::move(picture));
    m_enabled = true;
    return true;
}

std::uint8_t CDibVision::GetPixel(int x, int y, std::uint8_t& first, std::uint8_t& second,
                                  std::uint8_t& third) const {
    CFrameVision::GetPixel(x, y, first, second, third);
    return 0;
}

FrameView CDibVision::GreyLevels(PixelType type) const {
    if (!m_enabled)
        return {};
    return type == PixelType::Grey ? m_luminance : CFrameVision::GreyLevels(type);
}

void CDibVision::Hold(Picture picture) {
    // The depth is read before the picture is moved away, and the frame is set before the
    // luminance computed from it. An 8-bit picture is its own luminance and is shared, not copied.
    m_bits = picture.Bits();
    m_frame = std::make_shared<const Picture>(std::move(picture));
    m_luminance = m_bits == 24 ? FrameView{Luminance(*m_frame)} : FrameView{m_frame};
}

}  // namespace kep
