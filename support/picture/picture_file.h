// Pictures to and from the bytes of their files. Only these six formats are ever handed to a
// decoder, and a file's name has no say in which.
#pragma once

#include "platform/drawing/picture.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace kep {

enum class PictureFormat { Bmp, Jpeg, Tiff, Pcx, Png, Pict };

std::optional<PictureFormat> FormatOfContent(std::span<const std::uint8_t> file);
/// By the extension, in any letter case.
std::optional<PictureFormat> FormatOfName(const std::filesystem::path& path);

/// At 24 bits. Nothing for a file that is cut short, damaged or too large.
std::optional<Picture> DecodePicture(std::span<const std::uint8_t> file);
/// Lossless but for JPEG; 16 bits are saved as 8.
std::optional<std::vector<std::uint8_t>> EncodePicture(const Picture& picture,
                                                       PictureFormat format);

}  // namespace kep
