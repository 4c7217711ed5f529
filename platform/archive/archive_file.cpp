#include "platform/archive/archive_file.h"

#include "platform/files/files.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

namespace kep {
namespace {

bool Transfer(Archive& ar, const Serializer& serialize, std::string* problem = nullptr) {
    try {
        serialize(ar);
        return true;
    } catch (const ArchiveError& error) {
        if (problem)
            *problem = error.what();
        return false;
    }
}

}  // namespace

LoadResult LoadArchive(std::span<const std::uint8_t> bytes, const Serializer& serialize) {
    Archive ar = Archive::ForLoading(bytes);
    return Transfer(ar, serialize) ? LoadResult::Loaded : LoadResult::Damaged;
}

LoadResult LoadArchive(const std::filesystem::path& file, const Serializer& serialize) {
    const auto bytes = ReadFile(file);
    return bytes ? LoadArchive(*bytes, serialize) : LoadResult::Missing;
}

LoadResult LoadArchive(const std::filesystem::path& file, const Serializer& serialize,
                       std::string& problem) {
    const auto bytes = ReadFile(file);
    if (!bytes) {
        problem = "the file cannot be read";
        return LoadResult::Missing;
    }
    Archive ar = Archive::ForLoading(*bytes);
    return Transfer(ar, serialize, &problem) ? LoadResult::Loaded : LoadResult::Damaged;
}

bool SaveArchive(const std::filesystem::path& file, const Serializer& serialize) {
    // A file saved again is about as long as it was; what is reserved for it is bounded all the
    // same.
    constexpr std::uintmax_t kMostReserved = std::uintmax_t{1} << 28;
    std::error_code unknown;
    const std::uintmax_t before = std::filesystem::file_size(file, unknown);
    Archive ar = Archive::ForStoring(unknown ? 0 : std::min(before + before / 8, kMostReserved));
    return Transfer(ar, serialize) && SaveFile(file, ar.Stored());
}

}  // namespace kep
