// The operator's chains of enhancements as they are kept from one session to the next: which one
// is current, then chains 1 to 10, each with its name, comment and operations. Chain 0 holds the
// defaults and is not stored.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/archive/archive_file.h"
#include "support/picture/processing.h"

namespace kep {

/// `chains` change only when the whole file was read: a missing, damaged or cut-short file, one
/// with an unknown operation or more operations in a chain than it holds, leaves them as they are.
LoadResult LoadProcessChains(const std::filesystem::path& file, ProcessChains& chains);
LoadResult LoadProcessChains(std::span<const std::uint8_t> bytes, ProcessChains& chains);

/// Leaves the old file whole when it fails.
[[nodiscard]] bool SaveProcessChains(const std::filesystem::path& file,
                                     const ProcessChains& chains);

}  // namespace kep
