#include "devbase/vision/dib.h"

#include "devbase/vision/run_length.h"
#include "platform/drawing/canvas.h"
#include "platform/ui/desktop.h"

#include <algorithm>
#include <cstdlib>

namespace kep {
namespace {

/// A colour of 16 bits has five each of red, green and blue, from the top down.
Color FromFiveBits(int value) {
    const auto level = [value](int shift) {
        return static_cast<std::uint8_t>((value >> shift & 31) * 255 / 31);
    };
    return {level(10), level(5), level(0)};
}

}  // namespace

bool CDib::Create(Size size, int bits) {
    Empty();
    if (!IsValidFormat(size, bits))
        return false;
    const auto colors = static_cast<std::uint32_t>(ColorsFor(bits));
    m_header = {.size = size,
                .bits = static_cast<std::uint16_t>(bits),
                .usedColors = colors,
                .importantColors = colors};
    m_pixels.resize(PlainSize());
    m_header.imageSize = static_cast<std::uint32_t>(m_pixels.size());
    for (std::uint32_t i = 0; i < colors; ++i)
        m_colorTable.push_back(i * 255 / (colors - 1) * 0x010101);
    return true;
}

bool CDib::CreateFromBitmap(const PictureView& picture) {
    const int bits = std::min(picture.bits, 24);
    if (!Create(picture.size, bits))
        return false;
    const auto [width, height] = picture.size;
    for (int y = 0; y < height; ++y)
        CopyArea(picture, {0, y, width, y + 1}, bits,
                 Pixels().subspan((height - 1 - y) * RowSize()));
    return true;
}

int CDib::GetSizeHeader() const {
    return static_cast<int>(kHeaderSize + sizeof(std::uint32_t) * m_colorTable.size());
}

Picture CDib::ToPicture() const {
    if (IsCompressed()) {
        CDib plain = *this;
        return plain.Compress(false) ? plain.ToPicture() : Picture{};
    }
    if (IsEmpty() || !Picture::IsValidDepth(GetBits()))
        return {};
    const Size size = GetDimensions();
    return {PictureView{PixelAddress(0, size.height - 1), -RowSize(), size, GetBits()}, GetBits()};
}

Picture CDib::CreateBitmap() const {
    if (IsCompressed()) {
        CDib plain = *this;
        return plain.Compress(false) ? plain.CreateBitmap() : Picture{};
    }
    if (GetBits() == 24)
        return ToPicture();
    Picture picture{GetDimensions(), 24};
    for (int y = 0; y < picture.Height(); ++y) {
        const auto row = Pixels().subspan((picture.Height() - 1 - y) * RowSize(), RowSize());
        for (int x = 0; x < picture.Width(); ++x)
            picture.SetColor(x, y, ColorOf(row, x));
    }
    return picture;
}

bool CDib::Compress(bool compress) {
    if (GetBits() != 4 && GetBits() != 8)
        return false;
    if (compress == IsCompressed())
        return true;
    const RowLayout layout{GetDimensions(), GetBits(), RowSize()};
    if (compress) {
        m_pixels = EncodeRuns(m_pixels, layout);
        m_header.compression = GetBits() == 4 ? Compression::RunLength4 : Compression::RunLength8;
    } else {
        auto rows = DecodeRuns(m_pixels, layout);
        if (!rows)
            return false;
        m_pixels = std::move(*rows);
        m_header.compression = Compression::None;
    }
    m_header.imageSize = static_cast<std::uint32_t>(m_pixels.size());
    return true;
}

bool CDib::Draw(Canvas& canvas, Point origin, Size size) const {
    canvas.Blit(CreateBitmap().View(), Rect::At(origin, size));
    return !IsEmpty();
}

bool CDib::CopyToClipboard() const {
    return !IsEmpty() &&
           Desktop::Current().SetClipboardPicture(std::make_shared<const Picture>(CreateBitmap()));
}

bool CDib::CopyFromClipboard() {
    const auto picture = Desktop::Current().ClipboardPicture();
    return picture && CreateFromBitmap(picture->View());
}

std::uint8_t CDib::GetPixel(int x, int y) const {
    const std::uint8_t* pixel = PixelAddress(x, y);
    if (!pixel || !Picture::IsValidDepth(GetBits()))
        return 0;
    return pixel[GetBits() == 24 ? 1 : 0];
}

void CDib::GetPixel(int x, int y, std::uint8_t& blue, std::uint8_t& green,
                    std::uint8_t& red) const {
    if (GetBits() != 8 && GetBits() != 24)
        return;
    blue = green = red = GetPixel(x, y);
    if (const std::uint8_t* pixel = PixelAddress(x, y); pixel && GetBits() == 24) {
        blue = pixel[0];
        red = pixel[2];
    }
}

int CDib::GetDifference(int x, int y) const {
    x = std::min(std::max(x, 1), m_header.size.width - 2);
    y = std::min(std::max(y, 1), m_header.size.height - 2);
    return std::abs(GetPixel(x, y - 1) - GetPixel(x, y + 1)) +
           std::abs(GetPixel(x - 1, y) - GetPixel(x + 1, y));
}

std::size_t CDib::ColorsFor(int bits) {
    return bits > 0 && bits <= 8 ? std::size_t{1} << bits : 0;
}

bool CDib::IsValidFormat(Size size, int bits) {
    return Picture::IsValidSize(size) &&
           (bits == 1 || bits == 4 || bits == 32 || Picture::IsValidDepth(bits));
}

int CDib::RowSize() const {
    return (GetBits() * m_header.size.width + 31) / 32 * 4;
}

std::size_t CDib::PlainSize() const {
    return static_cast<std::size_t>(RowSize()) * static_cast<std::size_t>(m_header.size.height);
}

const std::uint8_t* CDib::PixelAddress(int x, int y) const {
    if (IsCompressed() || !Rect::Of(GetDimensions()).Contains({x, y}))
        return nullptr;
    return &m_pixels[y * RowSize() + x * GetBits() / 8];
}

Color CDib::ColorOf(std::span<const std::uint8_t> row, int x) const {
    const auto pixel = row.subspan(x * GetBits() / 8);
    if (GetBits() == 16)
        return FromFiveBits(pixel[0] | pixel[1] << 8);
    if (GetBits() > 16)
        return {pixel[2], pixel[1], pixel[0]};
    const std::size_t index = ColorIndexAt(row, x, GetBits());
    const Color swapped = Color::FromStored(index < m_colorTable.size() ? m_colorTable[index] : 0);
    return {swapped.blue, swapped.green, swapped.red};
}

}  // namespace kep
