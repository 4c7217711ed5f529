// Archives as whole files. These are the only places that catch ArchiveError.
#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <utility>

#include "platform/archive/archive.h"

namespace kep {

enum class LoadResult { Loaded, Missing, Damaged };

using Serializer = std::function<void(Archive&)>;

/// `serialize` may stop half way, so it should fill a new object, never the one in use.
LoadResult LoadArchive(const std::filesystem::path& file, const Serializer& serialize);
LoadResult LoadArchive(std::span<const std::uint8_t> bytes, const Serializer& serialize);
/// The same, saying in `problem` what is wrong with a file that did not load.
LoadResult LoadArchive(const std::filesystem::path& file, const Serializer& serialize,
                       std::string& problem);

/// Leaves the old file whole when it fails.
[[nodiscard]] bool SaveArchive(const std::filesystem::path& file, const Serializer& serialize);

/// Loads over a copy of `record`, which changes only when the whole file was read.
template <ArchiveRecord T>
LoadResult LoadRecord(const std::filesystem::path& file, T& record) {
    T loaded = record;
    const LoadResult result = LoadArchive(file, [&](Archive& ar) { loaded.Serialize(ar); });
    if (result == LoadResult::Loaded)
        record = std::move(loaded);
    return result;
}

template <ArchiveRecord T>
[[nodiscard]] bool SaveRecord(const std::filesystem::path& file, T& record) {
    return SaveArchive(file, [&](Archive& ar) { record.Serialize(ar); });
}

}  // namespace kep
