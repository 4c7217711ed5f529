/*
 * Runs a serializer over a whole file or a block of bytes and turns ArchiveError into a result.
 * Loading and saving both go through Transfer, so an error thrown deep inside a record ends the
 * whole transfer there.
 */
#include "platform/archive/archive_file.h"

#include "platform/files/files.h"

namespace kep {
namespace {

// Other exceptions pass through to the caller. The problem text is written only on failure.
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
    std::string problem;
    return LoadArchive(file, serialize, problem);
}

LoadResult LoadArchive(const std::filesystem::path& file, const Serializer& serialize,
                       std::string& problem) {
    const std::optional<SequentialFile> reader = SequentialFile::Open(file);
    if (!reader) {
        problem = "the file cannot be read";
        return LoadResult::Missing;
    }
    // The archive reads through a reference to the reader, which is declared first and so outlives
    // it.
    Archive ar = Archive::ForLoading(
        reader->Size(), [&](std::span<std::uint8_t> bytes) { return reader->Read(bytes); });
    return Transfer(ar, serialize, &problem) ? LoadResult::Loaded : LoadResult::Damaged;
}

bool SaveArchive(const std::filesystem::path& file, const Serializer& serialize) {
    return SaveFileInPieces(file, [&](const ByteSink& sink) {
        Archive ar = Archive::ForStoring(sink);
        return Transfer(ar, [&](Archive& storing) {
            serialize(storing);
            // Finish belongs inside the guarded call: it hands over the last piece, and a sink
            // that fails there throws too.
            storing.Finish();
        });
    });
}

}  // namespace kep
