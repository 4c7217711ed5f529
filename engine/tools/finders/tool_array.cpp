/*
 * Files tool records under their numbers in two structures: a list that keeps the order of filing,
 * and a hash index of iterators into that list. SetAt and RemoveKey change both together, so that
 * lookup and saving agree. Serialize passes the schema and a reserved block in both directions,
 * then hands over to Load, which empties the array and files each record through SetAt, or to
 * Store, which walks the list.
 */
#include "engine/tools/finders/tool_array.h"

#include <string>

#include "platform/archive/archive.h"
#include "platform/text/numbers.h"

namespace kep {
namespace {

constexpr ArchiveClass kToolClass{"CTool", 1};
constexpr std::size_t kReservedBytes = 16;

}  // namespace

CToolArray::CToolArray(const CToolArray& other) {
    // The index holds iterators into its own list, so a copied index would point into the other
    // array. Refilling makes new ones in the same order.
    for (const auto& [number, record] : other)
        SetAt(number, record);
}

CTool& CToolArray::SetAt(std::uint32_t number, CTool record) {
    // Assigning in place keeps the record's address and its turn in the order of saving.
    if (CTool* filed = Lookup(number))
        return *filed = std::move(record);
    const auto entry = m_entries.emplace(m_entries.end(), number, std::move(record));
    m_index.emplace(number, entry);
    return entry->second;
}

CTool* CToolArray::Lookup(std::uint32_t number) {
    return const_cast<CTool*>(std::as_const(*this).Lookup(number));
}

const CTool* CToolArray::Lookup(std::uint32_t number) const {
    const auto found = m_index.find(number);
    return found == m_index.end() ? nullptr : &found->second->second;
}

void CToolArray::RemoveKey(std::uint32_t number) {
    const auto found = m_index.find(number);
    if (number == 0 || found == m_index.end())
        return;
    // The iterator is read out of the index entry, so that entry must go last.
    m_entries.erase(found->second);
    m_index.erase(found);
}

void CToolArray::RemoveAll() {
    m_index.clear();
    m_entries.clear();
}

void CToolArray::UpdatePositions(int width, int height) {
    // The offsets come from a file, and may be anything.
    const EdgeStruct center = ToEdge({width / 2, height / 2});
    for (auto& [number, record] : m_entries)
        record.SetPos(
            TruncateToPixel({center.x + record.m_lOffsetX, center.y - record.m_lOffsetY}));
}

void CToolArray::Serialize(Archive& ar) {
    const ToolSchema schema = ar.Exchange(CTool::kNewestSchema);
    ar.Skip(kReservedBytes);
    if (ar.IsLoading())
        Load(ar, schema);
    else
        Store(ar);
}

void CToolArray::Load(Archive& ar, ToolSchema schema) {
    RemoveAll();
    const std::size_t count = ar.Count(0);
    // Each record takes at least a byte of the file, which bounds what is reserved.
    m_index.reserve(count);
    for (std::size_t left = count; left > 0; --left) {
        const int key = schema >= ToolSchema::WideNumber ? ToInt(ar.Exchange(std::string{}))
                                                         : ar.Exchange(std::uint16_t{});
        CTool record;
        ar.Object(kToolClass, [&] { record.Serialize(ar, schema); });
        // A number that occurs twice keeps its first place but its last record, so fewer than
        // count may be filed.
        SetAt(static_cast<std::uint32_t>(key), std::move(record));
    }
}

void CToolArray::Store(Archive& ar) {
    ar.Sequence(m_entries, [&](Entry& entry) {
        // Written as signed: 4294967295 goes out as -1, and the cast in Load makes it unsigned
        // again.
        ar.Exchange(std::to_string(static_cast<std::int32_t>(entry.first)));
        ar.Object(kToolClass, [&] { entry.second.Serialize(ar); });
    });
}

}  // namespace kep
