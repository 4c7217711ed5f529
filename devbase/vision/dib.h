// A device-independent bitmap, held as a BMP file holds it: header, colour table, then the rows,
// bottom one first and each padded to four bytes. Part programs carry their pictures in this form.
#pragma once

#include "platform/drawing/picture.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace kep {

class Archive;
class Canvas;

class CDib {
public:
    CDib() = default;
    CDib(Size size, int bits) { Create(size, bits); }

    /// Black, with a ramp of greys for a colour table. The depth is 1, 4, 8, 16, 24 or 32; with
    /// another, or an impossible size, the bitmap is left empty.
    bool Create(Size size, int bits);
    /// At the picture's own depth; 32 bits become 24.
    bool CreateFromBitmap(const PictureView& picture);
    void Empty() { *this = CDib{}; }

    bool IsEmpty() const { return m_pixels.empty(); }
    Size GetDimensions() const { return m_header.size; }
    int GetBits() const { return m_header.bits; }
    int GetSizeImage() const { return static_cast<int>(m_pixels.size()); }
    int GetSizeHeader() const;

    /// The stored bytes: padded rows, or run-length codes while compressed.
    std::span<std::uint8_t> Pixels() { return m_pixels; }
    std::span<const std::uint8_t> Pixels() const { return m_pixels; }
    /// The stored values of an 8-, 16- or 24-bit bitmap without their padding, and without regard
    /// to the colour table. Empty at other depths.
    Picture ToPicture() const;
    /// As it looks, in 24 bits, whatever the depth.
    Picture CreateBitmap() const;

    /// A BMP file. On failure it tells the operator, and the bitmap is empty.
    bool Read(std::span<const std::uint8_t> file);
    bool Read(const std::filesystem::path& path);
    /// The bytes of a BMP file.
    std::vector<std::uint8_t> Write() const;
    /// Tells the operator when it fails.
    bool Write(const std::filesystem::path& path) const;
    /// As a BMP file in the middle of the archive; an empty bitmap is a header without a size.
    void Serialize(Archive& archive);

    /// From a header, colour table and pixels without the file header. These two copy what they
    /// are given, and leave the bitmap as it was on failure.
    bool AttachMemory(std::span<const std::uint8_t> packed);
    bool AttachMapFile(const std::filesystem::path& path);
    bool CopyToMapFile(const std::filesystem::path& path) const;

    /// Run-length codes a 4- or 8-bit bitmap, or undoes that; false at other depths.
    bool Compress(bool compress);

    /// Stretched to `size`; false when empty.
    bool Draw(Canvas& canvas, Point origin, Size size) const;
    bool CopyToClipboard() const;
    bool CopyFromClipboard();

    // Here row 0 is the bottom one. Reads give 0 outside the bitmap and while it is compressed.

    /// 8 and 16 bits: the first byte; 24 bits: the green one; otherwise 0.
    std::uint8_t GetPixel(int x, int y) const;
    /// Only 8- and 24-bit bitmaps set the three.
    void GetPixel(int x, int y, std::uint8_t& blue, std::uint8_t& green, std::uint8_t& red) const;
    /// Local contrast: the differences across the pixel in x and in y, added.
    int GetDifference(int x, int y) const;

private:
    static constexpr std::uint32_t kHeaderSize = 40;

    enum class Compression : std::uint32_t { None = 0, RunLength8 = 1, RunLength4 = 2 };

    struct Header {
        Size size;
        std::uint16_t bits = 0;
        Compression compression = Compression::None;
        std::uint32_t imageSize = 0;
        std::int32_t pixelsPerMeterX = 0;
        std::int32_t pixelsPerMeterY = 0;
        std::uint32_t usedColors = 0;
        std::uint32_t importantColors = 0;

        void Serialize(Archive& archive);
    };

    /// Null when all is well, and otherwise what to tell the operator.
    const char* Load(Archive& archive);
    const char* LoadFile(std::span<const std::uint8_t> file);
    void Store(Archive& archive) const;
    void LoadPacked(Archive& archive, std::optional<std::size_t> pixelOffset);
    std::size_t CheckedImageSize() const;
    static std::size_t ColorsFor(int bits);

    bool IsCompressed() const { return m_header.compression != Compression::None; }
    int RowSize() const;
    std::size_t PlainSize() const;
    static bool IsValidFormat(Size size, int bits);
    const std::uint8_t* PixelAddress(int x, int y) const;
    Color ColorOf(std::span<const std::uint8_t> row, int x) const;

    Header m_header;
    std::vector<std::uint32_t> m_colorTable;  // 0x00RRGGBB
    std::vector<std::uint8_t> m_pixels;
};

}  // namespace kep
