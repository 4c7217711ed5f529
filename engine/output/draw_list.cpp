/*
 * Stores a drawing and reads it back through one routine for both directions, so the order of the
 * exchanges is the file's layout: tag, version, then the figures in list order.
 */
#include "engine/output/draw_list.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/archive/archive_file.h"
#include "platform/text/text.h"

namespace kep {
namespace {

constexpr std::string_view kTag = "KEP DRAWING";
constexpr std::uint16_t kVersion = 1;

void TransferEntry(Archive& archive, CDrawList::Entry& entry) {
    const auto body = [&](std::size_t type) {
        // The type is a place in the class list below, where 1 is CDraw0, so a figure loaded as a
        // CDraw0 is stored as one again.
        entry.standsAlone = type == 1;
        entry.Serialize(archive);
    };
    Archive::Require(archive.OneOf({CDraw::kArchiveClass, CDraw0::kArchiveClass},
                                   entry.standsAlone ? 1 : 0, body),
                     "missing figure");
}

}  // namespace

void CDrawList::Serialize(Archive& archive) {
    Archive::Require(Contains(archive.Exchange(std::string{kTag}), kTag), "not a drawing");
    archive.Exchange(kVersion);
    archive.Sequence(m_entries, [&](Entry& entry) { TransferEntry(archive, entry); });
}

bool CDrawList::Open(const std::filesystem::path& path) {
    return LoadRecord(path, *this) == LoadResult::Loaded;
}

bool CDrawList::Save(const std::filesystem::path& path) {
    return SaveRecord(path, *this);
}

}  // namespace kep
