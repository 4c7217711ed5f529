// The working image's chains of enhancements, kept beside the settings from one session to the
// next: which one is current, and each operator's chain with its name, comment and operations.
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/document/document.h"
#include "app/document/session_files.h"
#include "app/shell/main_app.h"
#include "platform/archive/archive_file.h"
#include "platform/files/installation.h"
#include "support/picture/dib_image.h"
#include "support/picture/lead_image.h"
#include "support/picture/processing.h"

namespace kep {
namespace {

constexpr std::uint16_t kProcessFileVersion = 1;

std::filesystem::path ProcessFile() {
    return Installation::Current().SettingsFolder() / "process.pst";
}

/// The chain as it stands in the file: name, comment, count, then each operation and its value.
void ExchangeChain(Archive& ar, CProcess& chain) {
    ar(chain.m_name, chain.m_comment);
    const std::size_t count = ar.Count(static_cast<std::size_t>(chain.GetCount()));
    Archive::Require(count <= CProcess::kCapacity, "too many operations in a chain");
    for (std::size_t n = 0; n < count; ++n) {
        ProcessEntry entry = ar.IsStoring() ? chain.GetAt(static_cast<int>(n)) : ProcessEntry{};
        ar(entry.kind, entry.value);
        Archive::Require(static_cast<int>(entry.kind) < kProcessKinds, "unknown operation");
        if (ar.IsLoading())
            chain.Add(entry);
    }
}

/// Chain 0 holds the defaults and is not stored.
void ExchangeChains(Archive& ar, ProcessChains& chains) {
    const auto version = ar.Exchange(kProcessFileVersion);
    Archive::Require(version >= 1, "unknown version");
    auto current = static_cast<std::int32_t>(chains.GetCurrent());
    ar(current);
    Archive::Require(current >= 0 && current <= ProcessChains::kLast, "no such chain");
    chains.SetCurrent(current);
    for (int number = 1; number <= ProcessChains::kLast; ++number)
        ExchangeChain(ar, chains.Get(number));
}

CLeadImage& WorkingImage() {
    return App().StillImage().GetImage();
}

}  // namespace

/// A missing or damaged file leaves the chains as they are.
void OpenImageProcess(CKEDoc&) {
    ProcessChains loaded;
    if (LoadArchive(ProcessFile(), [&](Archive& ar) { ExchangeChains(ar, loaded); }) !=
        LoadResult::Loaded)
        return;
    CLeadImage& image = WorkingImage();
    for (int number = 1; number <= ProcessChains::kLast; ++number)
        image.GetProcess(number) = loaded.Get(number);
    image.SetProcessNo(loaded.GetCurrent());
}

bool SaveImageProcess(CKEDoc&) {
    CLeadImage& image = WorkingImage();
    ProcessChains chains;
    for (int number = 1; number <= ProcessChains::kLast; ++number)
        chains.Get(number) = image.GetProcess(number);
    chains.SetCurrent(image.GetProcessNo());
    return SaveArchive(ProcessFile(), [&](Archive& ar) { ExchangeChains(ar, chains); });
}

}  // namespace kep
