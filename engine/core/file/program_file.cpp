#include "engine/core/file/program_file.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "engine/core/engine_text.h"
#include "platform/archive/archive.h"

namespace kep {
namespace {

constexpr std::string_view kTag = "KEP";

constexpr std::uint16_t kVersionWithValueList = 2;
constexpr std::uint16_t kVersionWithImageSize = 4;
constexpr std::uint16_t kVersionWithPreview = 6;

constexpr Size kLargestPicture{3000, 2000};

void TransferTag(Archive& archive) {
    if (archive.Exchange(std::string{kTag}) == kTag)
        return;
    // Whoever opened the file says so: a peer's load has nobody at the screen to answer a box.
    throw ArchiveError{GetTextEntry(EngineText::InvalidFormat)};
}

/// The first versions have six header values before the times and three after them.
void LoadFixedValues(Archive& archive, ProgramHeader& header) {
    std::array<std::string, 6> before;
    std::array<std::string, 3> after;
    std::array<std::string, 4> unused;
    archive(before, header.created, header.modified, after, unused);
    header.values.assign(before.begin(), before.end());
    header.values.insert(header.values.end(), after.begin(), after.end());
}

bool IsPictureDepth(int bits) {
    return bits == 8 || bits == 24;
}

/// The file holds this many bytes from the start of the bitmap's rows. The count leaves out their
/// padding although the bytes include it, so a picture with padded rows loses a little at its top.
std::size_t StoredPixelBytes(Size size, int bits) {
    if (size.width <= 0 || size.height <= 0)
        return 0;
    return static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) *
           (bits == 8 ? 1 : 3);
}

void StorePicture(Archive& archive, CDib& picture) {
    if (!picture.IsEmpty() && !IsPictureDepth(picture.GetBits()))
        picture.CreateFromBitmap(picture.CreateBitmap().View());
    picture.Compress(false);

    Size size = picture.IsEmpty() ? Size{} : picture.GetDimensions();
    std::int32_t bits = picture.IsEmpty() ? 0 : picture.GetBits();
    archive(size.width, size.height, bits);
    archive.Raw(picture.Pixels().first(StoredPixelBytes(size, bits)));
}

/// A picture that cannot be shown is passed over: the program is of use without it.
void LoadPicture(Archive& archive, CDib& picture) {
    Size size;
    std::int32_t bits = 0;
    archive(size.width, size.height, bits);
    const std::size_t count = StoredPixelBytes(size, bits);
    Archive::Require(count <= archive.BytesLeft(), "picture beyond the end of the file");

    picture.Empty();
    const bool usable = count > 0 && size.width <= kLargestPicture.width &&
                        size.height <= kLargestPicture.height && IsPictureDepth(bits);
    if (usable && picture.Create(size, bits))
        archive.Raw(picture.Pixels().first(count));
    else
        archive.Skip(count);
}

}  // namespace

bool ProgramHeader::HasImageSize() const {
    return version >= kVersionWithImageSize;
}

bool ProgramHeader::HasPositionGroups() const {
    return version >= kVersionWithPreview;
}

void ProgramHeader::Serialize(Archive& archive) {
    TransferTag(archive);
    archive.Exchange(std::string{});  // reserved
    archive(version);
    archive.SetFileVersion(version);
    archive.As<std::uint16_t>(unit);
    Archive::Require(unit >= LengthUnit::Inch && unit <= LengthUnit::Micrometre,
                     "a length unit that is none of inch, millimetre, mil and micrometre");
    archive.Exchange(std::uint16_t{0});  // reserved
    archive(pixelX, pixelY);

    archive(video.brightness, video.contrast, video.saturation, video.hue, video.sharpness);
    if (HasImageSize()) {
        archive(video.gamma, video.exposure, video.monoGain, video.redGain, video.greenGain,
                video.blueGain, video.remember, video.setting2);
        archive.As<std::uint16_t>(imageSize.width, imageSize.height);
    }

    if (version >= kVersionWithValueList)
        archive(created, modified, values);
    else
        LoadFixedValues(archive, *this);

    if (version >= kVersionWithPreview) {
        archive(preview.comment);
        if (archive.IsLoading())
            LoadPicture(archive, preview.picture);
        else
            StorePicture(archive, preview.picture);
    }
}

}  // namespace kep
