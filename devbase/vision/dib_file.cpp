// A bitmap as a BMP file: 14 bytes of file header, 40 of information header, colour table, pixels.

#include "devbase/vision/dib.h"
#include "devbase/vision/run_length.h"
#include "platform/archive/archive.h"
#include "platform/files/files.h"
#include "platform/ui/desktop.h"

#include <utility>

namespace kep {
namespace {

// The two bytes 'B' and 'M' read as one little-endian number: 0x42 is stored first and 0x4D
// second.
constexpr std::uint16_t kSignature = 0x4D42;  // "BM"
constexpr std::uint32_t kFileHeaderSize = 14;

constexpr const char* kNoFileHeader = "read error 1";
constexpr const char* kNotABitmap = "Invalid bitmap file";
constexpr const char* kDamaged = "Read error 1";

// The members go through the archive one by one, giving 2 + 4 + 4 + 4 = 14 bytes. Copying the
// struct as a block would not do, because alignment normally pads it to 16.
struct FileHeader {
    std::uint16_t signature = kSignature;
    std::uint32_t fileSize = 0;
    std::uint32_t reserved = 0;
    std::uint32_t pixelOffset = 0;

    void Serialize(Archive& archive) { archive(signature, fileSize, reserved, pixelOffset); }
};

// Turns the loaders' convention, where null means success, into a bool, and shows the message on
// the way. Callers that must stay silent do not go through here.
bool Report(const char* failure) {
    if (failure)
        ShowMessage(failure);
    return !failure;
}

}  // namespace

// Serves both directions: storing writes the size field and gets it back, while loading gets
// whatever the data holds, so another kind of header throws before its fields are misread.
void CDib::Header::Serialize(Archive& archive) {
    Archive::Require(archive.Exchange(kHeaderSize) == kHeaderSize, "unknown bitmap header");
    std::uint16_t planes = 1;
    archive(size.width, size.height, planes, bits, compression, imageSize, pixelsPerMeterX,
            pixelsPerMeterY, usedColors, importantColors);
}

// Empties the bitmap first, so a failed read leaves nothing behind. AttachMapFile differs: there
// the old picture survives a failure.
bool CDib::Read(std::span<const std::uint8_t> file) {
    Empty();
    return Report(LoadFile(file));
}

bool CDib::Read(const std::filesystem::path& path) {
    // A file that cannot be read becomes zero bytes, which Load then refuses as too short for a
    // file header.
    return Read(ReadFile(path).value_or(Bytes{}));
}

std::vector<std::uint8_t> CDib::Write() const {
    Archive archive = Archive::ForStoring();
    Store(archive);
    return archive.Stored();
}

bool CDib::Write(const std::filesystem::path& path) const {
    return Report(CopyToMapFile(path) ? nullptr : "write error");
}

// A failed load is both shown to the user and thrown on, so that whoever reads the surrounding
// archive stops as well. An empty bitmap is accepted here, though LoadFile refuses one.
void CDib::Serialize(Archive& archive) {
    if (archive.IsStoring())
        Store(archive);
    else
        Archive::Require(Report(Load(archive)), "damaged picture");
}

// Takes a bitmap without the file header. No offset is known, so the pixels are expected straight
// after the colour table. Failure is silent and leaves the current picture as it was.
bool CDib::AttachMemory(std::span<const std::uint8_t> packed) {
    try {
        Archive archive = Archive::ForLoading(packed);
        LoadPacked(archive, std::nullopt);
        return true;
    } catch (const ArchiveError&) {
        return false;
    }
}

bool CDib::AttachMapFile(const std::filesystem::path& path) {
    const auto file = ReadFile(path);
    return Report(file && !file->empty() ? LoadFile(*file) : "Empty bitmap file");
}

// Shows no message itself; an empty bitmap counts as a failure and writes no file.
bool CDib::CopyToMapFile(const std::filesystem::path& path) const {
    return !IsEmpty() && SaveFile(path, Write());
}

// Returns null on success, otherwise the message to show. The size in the file header is not
// compared with anything; LoadPacked relies on the bytes that are really left.
const char* CDib::Load(Archive& archive) {
    if (archive.BytesLeft() < kFileHeaderSize)
        return kNoFileHeader;
    const auto header = archive.Exchange(FileHeader{});
    if (header.signature != kSignature)
        return kNotABitmap;
    try {
        // The offset counts from the start of the file, but LoadPacked counts from the information
        // header: 1078 becomes 1064. Without this check a smaller offset than 14 would wrap round
        // to a huge one.
        Archive::Require(header.pixelOffset >= kFileHeaderSize, "pixels inside the file header");
        LoadPacked(archive, header.pixelOffset - kFileHeaderSize);
        return nullptr;
    } catch (const ArchiveError&) {
        return kDamaged;
    }
}

// Loads into a temporary and moves it over only on success, so each failure keeps the present
// picture.
const char* CDib::LoadFile(std::span<const std::uint8_t> file) {
    Archive archive = Archive::ForLoading(file);
    CDib loaded;
    if (const char* failure = loaded.Load(archive))
        return failure;
    if (loaded.IsEmpty())
        return kDamaged;
    *this = std::move(loaded);
    return nullptr;
}

void CDib::Store(Archive& archive) const {
    // The offset has to match what is written below: file header, information header and colour
    // table, with no gap before the pixels.
    const std::uint32_t pixelOffset = kFileHeaderSize + GetSizeHeader();
    archive.Exchange(
        FileHeader{.fileSize = pixelOffset + GetSizeImage(), .pixelOffset = pixelOffset});
    archive.Exchange(m_header);
    for (const std::uint32_t color : m_colorTable)
        archive.Exchange(color);
    // Raw also fills its buffer when loading and so wants one that it may change; this method is
    // const and hands it a copy.
    Bytes pixels = m_pixels;
    archive.Raw(pixels);
}

/// Nothing is allocated until the bytes that fill it are known to be there.
void CDib::LoadPacked(Archive& archive, std::optional<std::size_t> pixelOffset) {
    // Everything is read into a temporary, so an exception at any step leaves this bitmap
    // untouched.
    CDib loaded;
    archive(loaded.m_header);
    const std::size_t imageSize = loaded.CheckedImageSize();
    // A count of 0 in the header stands for the full table of that depth.
    const std::size_t colors =
        loaded.m_header.usedColors != 0 ? loaded.m_header.usedColors : ColorsFor(loaded.GetBits());
    const std::size_t tableEnd = kHeaderSize + colors * sizeof(std::uint32_t);
    const std::size_t pixelStart = pixelOffset.value_or(tableEnd);
    // Must come before the next check and the skip: it guarantees that neither unsigned
    // subtraction below goes under zero.
    Archive::Require(tableEnd <= pixelStart, "pixels inside the colour table");
    // The header has already been read, so its bytes are taken off again. With 8 bits and 256
    // colours the table ends at 40 + 1024 = 1064, and 1024 bytes plus the image must be left.
    Archive::Require(pixelStart - kHeaderSize + imageSize <= archive.BytesLeft(),
                     "bitmap cut short");

    loaded.m_colorTable.resize(colors);
    for (std::uint32_t& color : loaded.m_colorTable)
        archive(color);
    // Files may leave a gap between table and pixels; it is passed over and not kept, so Store
    // writes the bitmap without it.
    archive.Skip(pixelStart - tableEnd);
    loaded.m_pixels.resize(imageSize);
    archive.Raw(loaded.m_pixels);
    Archive::Require(!loaded.IsCompressed() || AreWholeRuns(loaded.m_pixels, loaded.GetBits()),
                     "runs cut short");
    *this = std::move(loaded);
}

// Gives the number of pixel bytes to read, or throws when the header contradicts itself. The
// result is not yet compared with the data; LoadPacked does that.
std::size_t CDib::CheckedImageSize() const {
    // A blank header is how an empty bitmap is stored, so it has to pass before the format check
    // would refuse it.
    if (m_header.size == Size{} && m_header.bits == 0 && m_header.imageSize == 0)
        return 0;
    Archive::Require(IsValidFormat(m_header.size, m_header.bits), "impossible bitmap");
    if (IsCompressed()) {
        Archive::Require((m_header.compression == Compression::RunLength8 && GetBits() == 8) ||
                             (m_header.compression == Compression::RunLength4 && GetBits() == 4),
                         "unknown compression");
        // The length of run-length data cannot be worked out from width and height, so the
        // header's figure is the only source.
        return m_header.imageSize;
    }
    // Uncompressed bitmaps may leave the size at 0. A larger size than needed is accepted and the
    // surplus kept; a smaller one would let pixel reads run past the buffer.
    if (m_header.imageSize == 0)
        return PlainSize();
    Archive::Require(m_header.imageSize >= PlainSize(), "too few pixels");
    return m_header.imageSize;
}

}  // namespace kep
