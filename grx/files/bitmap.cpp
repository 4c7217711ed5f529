/*
 * Reads uncompressed Windows bitmaps of 8 or 24 bits into images, writes images as 24-bit bitmaps,
 * and tests file names by opening them. Reading checks the headers and the extent of the rows
 * before it allocates an image; writing builds the file in memory and saves it last. Images keep
 * their bottom row first, as bitmaps usually do, so only files with the top row first need turning
 * over.
 */
#include <cstdio>
#include <cstdlib>

#include "grx/files/file_bytes.h"

namespace kep::grx {
namespace {

// The shift binds tighter than the `|`, so 'B' is the low byte and comes first in the file.
constexpr std::uint16_t kBitmapType = 'B' | 'M' << 8;
constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kHeadersSize = kFileHeaderSize + kInfoHeaderSize;

// In 64 bits, the lowest 32-bit height can be negated and a row's bits counted without overflow.
struct Shape {
    std::int64_t width;
    std::int64_t height;  ///< negative when the top row comes first
    int bits;
};

Shape ReadShape(const FileReader& file) {
    file.At(0, kHeadersSize, GRX_SHORT_HEADER);
    const auto word = [&](int at) {
        return file.Get<std::uint16_t>(kFileHeaderSize + at, GRX_SHORT_HEADER);
    };
    const auto number = [&](int at) {
        return file.Get<std::int32_t>(kFileHeaderSize + at, GRX_SHORT_HEADER);
    };
    const std::uint32_t headerSize = number(0);
    if (headerSize == kCoreHeaderSize)
        return {word(4), word(6), 8};
    const bool plain = word(12) == 1 && number(16) == 0;  // one plane, not compressed
    Require(headerSize >= kInfoHeaderSize && plain, GRX_FILE_NOT_ACCEPTED);
    return {number(4), number(8), word(14)};
}

bool Opens(const char* file, const char* mode) {
    std::FILE* stream = file ? std::fopen(file, mode) : nullptr;
    return stream && std::fclose(stream) == 0;
}

}  // namespace

OwnedImage ReadBitmap(const char* name) {
    const FileReader file{name};
    // The last four bytes of the file header tell where the pixels start.
    const auto offset = file.Get<std::uint32_t>(kFileHeaderSize - 4, GRX_SHORT_HEADER);
    Require(file.Get<std::uint16_t>(0, GRX_SHORT_HEADER) == kBitmapType && offset >= kHeadersSize,
            GRX_FILE_NOT_ACCEPTED);
    const auto [width, signedHeight, bits] = ReadShape(file);
    Require(width > 0 && signedHeight != 0 && (bits == 8 || bits == 24), GRX_FILE_NOT_ACCEPTED);
    file.At(0, offset, GRX_SHORT_HEADER);

    const std::int64_t height = std::abs(signedHeight);
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes, and (15 + 3) /
    // 4 * 4 gives 16.
    const std::uint64_t stride = (width * bits / 8 + 3) / 4 * 4;
    // Covers all rows at once, so the loop below needs no checks, and a header that claims more
    // than the file holds fails before the allocation.
    const auto rows = file.At(offset, stride * height, GRX_CANNOT_READ);
    OwnedImage image = NewImageOfAnySize(static_cast<int>(width), static_cast<int>(height));
    const bool topFirst = signedHeight < 0;
    const int size = bits / 8;
    ForEachPixel(*image, [&](Pixel& pixel, int x, int y) {
        const std::uint8_t* stored = &rows[stride * (topFirst ? height - 1 - y : y) + x * size];
        // With 3 bytes the indexes are 0, 1 and 2, for blue, green and red. With 1 byte all three
        // are 0, which gives a grey.
        pixel = {stored[0], stored[size / 2], stored[size - 1]};
    });
    return image;
}

void WriteBitmap(const GRX_IMAGE& image, const char* name) {
    FileWriter file;
    file.Put<std::uint16_t>(kBitmapType);
    file.Put<std::uint32_t>(0, 0, kHeadersSize, kInfoHeaderSize, image.width, image.height);
    file.Put<std::uint16_t>(1, 24);
    // The new bytes are zero. They complete the info header, of which 16 bytes are written so far,
    // and pad the rows, since the loop copies just the pixels.
    file.bytes.resize(kHeadersSize + AllBytes(image).size());
    for (int y = 0; y < image.height; ++y)
        std::memcpy(&file.bytes[kHeadersSize + Stride(image.width) * y], Row(image, y).data(),
                    Row(image, y).size_bytes());
    file.Save(name);
}

}  // namespace kep::grx

using namespace kep::grx;

GRX_IMAGE* GRX_ReadWindowsBitmapFile(const char* file, int* error) {
    return Answer(error, [&] { return ReadBitmap(file).release(); });
}

int GRX_WriteWindowsBitmapFile(GRX_IMAGE* image, const char* file) {
    return Run([&] { WriteBitmap(Image(image), file); });
}

int GRX_DoesFileExist(const char* file, int* error) {
    return Answer(error, [&] { return Opens(file, "r"); });
}

// Append mode tests for writing without touching the contents of an existing file; a missing file
// is created by it.
int GRX_IsFilenameValid(const char* file, int* error) {
    return Answer(error, [&] { return Opens(file, "a"); });
}
