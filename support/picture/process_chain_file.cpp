/*
 * Reads and writes the operator's chains through one pair of exchange functions, so loading and
 * saving share a single order of values. Both loaders fill a fresh set and copy it over the
 * caller's only after the archive reports success. Saving runs the same exchange on a copy,
 * because the exchange takes its chains by non-const reference.
 */
#include "support/picture/process_chain_file.h"

#include <cstddef>

#include "platform/archive/archive.h"

namespace kep {
namespace {

constexpr std::uint16_t kProcessFileVersion = 1;

/// The chain as it stands in the file: name, comment, count, then each operation and its value.
void ExchangeChain(Archive& ar, CProcess& chain) {
    ar(chain.m_name, chain.m_comment);
    const std::size_t count = ar.Count(static_cast<std::size_t>(chain.GetCount()));
    // Checked before the loop because Add only returns false on a full chain: entry 33 would be
    // dropped silently.
    Archive::Require(count <= CProcess::kCapacity, "too many operations in a chain");
    for (std::size_t n = 0; n < count; ++n) {
        // A chain being loaded has no entry n yet, so GetAt would throw; a default entry is filled
        // from the file instead.
        ProcessEntry entry = ar.IsStoring() ? chain.GetAt(static_cast<int>(n)) : ProcessEntry{};
        ar(entry.kind, entry.value);
        Archive::Require(static_cast<int>(entry.kind) < kProcessKinds, "unknown operation");
        if (ar.IsLoading())
            chain.Add(entry);
    }
}

/// Loading fills chains that start empty.
void ExchangeChains(Archive& ar, ProcessChains& chains) {
    const auto version = ar.Exchange(kProcessFileVersion);
    Archive::Require(version >= 1, "unknown version");
    auto current = static_cast<std::int32_t>(chains.GetCurrent());
    ar(current);
    // SetCurrent ignores a bad number, so without this check a damaged file would load with
    // another chain current.
    Archive::Require(current >= 0 && current <= ProcessChains::kLast, "no such chain");
    chains.SetCurrent(current);
    for (int number = 1; number <= ProcessChains::kLast; ++number)
        ExchangeChain(ar, chains.Get(number));
}

/// Into chains of their own, which take the place of the operator's only when all was read.
template <typename Source>
LoadResult Load(const Source& source, ProcessChains& chains) {
    ProcessChains loaded;
    const LoadResult result = LoadArchive(source, [&](Archive& ar) { ExchangeChains(ar, loaded); });
    if (result != LoadResult::Loaded)
        return result;
    // Starts at 1, so the caller's chain 0 keeps its defaults.
    for (int number = 1; number <= ProcessChains::kLast; ++number)
        chains.Get(number) = loaded.Get(number);
    chains.SetCurrent(loaded.GetCurrent());
    return result;
}

}  // namespace

LoadResult LoadProcessChains(const std::filesystem::path& file, ProcessChains& chains) {
    return Load(file, chains);
}

LoadResult LoadProcessChains(std::span<const std::uint8_t> bytes, ProcessChains& chains) {
    return Load(bytes, chains);
}

bool SaveProcessChains(const std::filesystem::path& file, const ProcessChains& chains) {
    ProcessChains stored = chains;
    return SaveArchive(file, [&](Archive& ar) { ExchangeChains(ar, stored); });
}

}  // namespace kep
