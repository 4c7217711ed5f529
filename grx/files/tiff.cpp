// One fixed layout of uncompressed RGB TIFF, with the directory's entries in known places.
#include <array>
#include <limits>

#include "grx/files/file_bytes.h"

using namespace kep;
using namespace kep::grx;
using std::uint16_t;
using std::uint32_t;

namespace {

// Both bytes are the same, so the mark reads alike in either byte order and can be tested before
// the order is known.
constexpr uint16_t kLittleEndian = 'I' * 0x101;
constexpr uint16_t kBigEndian = 'M' * 0x101;
constexpr uint16_t kVersion = 42;
constexpr uint32_t kHeaderSize = 8;
constexpr uint32_t kEntrySize = 12;

// Places in the directory, not tags. `kTags` and the entries in WriteTiff follow the same order,
// so a change here needs one in both; TIFF wants the tags ascending.
enum Position {
    kSubfile,
    kWidth,
    kHeight,
    kBits,
    kCompression,
    kPhotometric,
    kStripOffsets,
    kSamples,
    kRowsPerStrip,
    kStripSizes,
    kResolutionX,
    kResolutionY,
    kResolutionUnit,
    kEntryCount
};
constexpr uint16_t kTags[kEntryCount] = {254, 256, 257, 258, 259, 262, 273,
                                         277, 278, 279, 282, 283, 296};
enum Type { kShort = 3, kLong = 4, kRational = 5 };
enum Value { kUncompressed = 1, kRgb = 2, kInch = 2 };

void WriteTiff(const GRX_IMAGE& image, const char* name) {
    const uint32_t rowSize = 3 * image.width;
    // The fewest whole rows that fill 8192 bytes. For a width of 100, a row has 300 bytes and
    // (8192 + 299) / 300 gives 28 rows, a strip of 8400 bytes. A longer row than 8192 gets a strip
    // to itself.
    const uint32_t rows = (8192 + rowSize - 1) / rowSize;
    // Rounded up: a height of 50 with 28 rows per strip needs 2 strips.
    const uint32_t strips = (image.height + rows - 1) / rows;
    const uint32_t stripSize = rowSize * rows;
    // Strip sizes, width and height are stored in 16 bits. The width needs no test of its own, as
    // a strip holds at least one row of three bytes per pixel.
    Require(std::max<uint32_t>(stripSize, image.height) <= std::numeric_limits<uint16_t>::max(),
            GRX_CANNOT_WRITE);
    // The data behind the directory is laid out in the order of the writes below. Here `bitsAt` is
    // 8 + 2 + 13 * 12 + 4 = 170 and `offsetsAt` 176; with 2 strips, `sizesAt` is 184 and
    // `stripsAt` 188. A change to the writes must change these sums too.
    const uint32_t bitsAt = kHeaderSize + 2 + kEntryCount * kEntrySize + 4;
    const uint32_t offsetsAt = bitsAt + 6;
    const uint32_t sizesAt = offsetsAt + 4 * strips;
    const uint32_t stripsAt = sizesAt + 2 * strips;
    constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
    // Type, count and value for each Position. For the bits, strip offsets and strip sizes, the
    // value is the place in the file where the numbers stand.
    const std::array<uint32_t, 3> entries[kEntryCount] = {
        {kLong, 1, 0},
        {kShort, 1, static_cast<uint32_t>(image.width)},
        {kShort, 1, static_cast<uint32_t>(image.height)},
        {kShort, 3, bitsAt},
        {kShort, 1, kUncompressed},
        {kShort, 1, kRgb},
        {kLong, strips, offsetsAt},
        {kShort, 1, 3},
        {kShort, 1, rows},
        {kShort, strips, sizesAt},
        {kRational, 1, kNone},
        {kRational, 1, kNone},
        {kShort, 1, kInch},
    };

    FileWriter file;
    file.Put<uint16_t>(kLittleEndian, kVersion);
    file.Put<uint32_t>(kHeaderSize);
    file.Put<uint16_t>(kEntryCount);
    for (int i = 0; i < kEntryCount; ++i) {
        const auto [type, count, value] = entries[i];
        // Two shorts and two longs make the 12 bytes of `kEntrySize`. A short value written as a
        // long keeps its number in the first two bytes, where TIFF expects it.
        file.Put<uint16_t>(kTags[i], type);
        file.Put<uint32_t>(count, value);
    }
    // No further directory follows.
    file.Put<uint32_t>(0);
    file.Put<uint16_t>(8, 8, 8);
    for (uint32_t i = 0; i < strips; ++i)
        file.Put<uint32_t>(stripsAt + i * stripSize);
    for (uint32_t i = 0; i < strips; ++i)
        file.Put<uint16_t>(stripSize);
    // TIFF wants the top row first and red first, the reverse of the image in both.
    for (int y = image.height - 1; y >= 0; --y) {
        for (const Pixel pixel : Row(image, y))
            file.bytes.insert(file.bytes.end(), {pixel.red, pixel.green, pixel.blue});
    }
    // Fills up the last strip, as every strip is declared with the full size. With 50 rows of 300
    // bytes, 15000 bytes are written and 2 * 8400 = 16800 needed, so 1800 zeros follow.
    file.bytes.resize(stripsAt + strips * stripSize);
    file.Save(name);
}

// Finds entries by their place instead of searching for tags; Checked refuses a file whose entry
// at that place has another tag. It refers to the reader, which must outlive it.
class Directory {
public:
    // `m_first` is the place of the first entry, just behind the 2-byte count. The sum is made in
    // 64 bits, so an offset near the 32-bit limit does not wrap around.
    explicit Directory(const FileReader& file)
        : m_file{file}, m_first{file.Get<uint32_t>(4, GRX_TIFF_BAD_HEADER) + std::uint64_t{2}} {
        const auto order = file.Get<uint16_t>(0, GRX_TIFF_BAD_HEADER);
        Require(order != kBigEndian, GRX_TIFF_BIG_ENDIAN);
        Require(order == kLittleEndian && file.Get<uint16_t>(2, GRX_TIFF_BAD_HEADER) == kVersion,
                GRX_TIFF_BAD_VALUE);
        const auto count = file.Get<uint16_t>(m_first - 2, GRX_TIFF_BAD_DIRECTORY);
        // Refuses a directory offset of 0 and fewer than ten entries. The resolution entries come
        // after the strip sizes and may be absent, since reading does not use them.
        Require(m_first > 2 && count > kStripSizes, GRX_TIFF_BAD_DIRECTORY);
        file.At(m_first, count * kEntrySize + 4, GRX_TIFF_BAD_DIRECTORY);
    }

    uint32_t Value(Position position) const { return Field<uint32_t>(position, 8); }

    // The entry's type is not compared, so a width may be stored as a short or a long.
    uint32_t Checked(Position position, uint32_t count = 1) const {
        Require(Field<uint16_t>(position, 0) == kTags[position], GRX_TIFF_WRONG_TAG);
        Require(Field<uint32_t>(position, 4) == count, GRX_TIFF_BAD_VALUE);
        return Value(position);
    }

private:
    template <class Number>
    Number Field(Position position, int offset) const {
        return m_file.Get<Number>(m_first + position * kEntrySize + offset, GRX_TIFF_BAD_DIRECTORY);
    }

    const FileReader& m_file;
    std::uint64_t m_first;
};

OwnedImage ReadTiff(const char* name) {
    const FileReader file{name};
    const Directory directory{file};
    // Three numbers do not fit into the entry, so its value is the place where they stand.
    const std::uint64_t bitsAt = directory.Checked(kBits, 3);
    for (int sample = 0; sample < 3; ++sample)
        Require(file.Get<uint16_t>(bitsAt + 2 * sample, GRX_TIFF_BAD_DIRECTORY) == 8,
                GRX_TIFF_BAD_VALUE);
    Require(directory.Checked(kCompression) == kUncompressed, GRX_TIFF_COMPRESSED);
    Require(directory.Checked(kPhotometric) == kRgb && directory.Checked(kSamples) == 3,
            GRX_TIFF_BAD_VALUE);
    const auto width = static_cast<int>(directory.Checked(kWidth));
    const auto height = static_cast<int>(directory.Checked(kHeight));
    const auto rows = static_cast<std::int16_t>(directory.Value(kRowsPerStrip));
    Require(width > 0 && height > 0 && rows > 0, GRX_TIFF_BAD_VALUE);
    const std::uint64_t rowSize = std::uint64_t{3} * width;
    // A file shorter than its pixels cannot be complete. Testing this first keeps false dimensions
    // from causing a large allocation.
    file.At(0, rowSize * height, GRX_CANNOT_READ);

    OwnedImage image = NewImage(width, height, GRX_NO_MEMORY);
    for (int y = 0; y < height; ++y) {
        // `y` counts from the top here. With 28 rows per strip, row 30 is row 2 of strip 1.
        const std::uint64_t strip = y / rows;
        const auto bytes =
            file.At(file.Get<uint32_t>(directory.Value(kStripOffsets) + 4 * strip, GRX_CANNOT_READ),
                    file.Get<uint16_t>(directory.Value(kStripSizes) + 2 * strip, GRX_CANNOT_READ),
                    GRX_CANNOT_READ);
        // Asks just for the bytes up to the end of this row, so the last strip may be shorter than
        // the others.
        Require(rowSize * (y % rows + 1) <= bytes.size(), GRX_CANNOT_READ);
        const std::uint8_t* stored = &bytes[rowSize * (y % rows)];
        for (Pixel& pixel : Row(*image, height - 1 - y)) {
            pixel = {stored[2], stored[1], stored[0]};
            stored += 3;
        }
    }
    return image;
}

}  // namespace

int GRX_WriteTIFFImageFile(GRX_IMAGE* image, const char* file) {
    return Run([&] { WriteTiff(Image(image), file); });
}

GRX_IMAGE* GRX_ReadTIFFImageFile(const char* file, int* error) {
    return Answer(error, [&] { return ReadTiff(file).release(); });
}
