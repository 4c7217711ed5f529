#include "engine/core/records/item_array.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <functional>
#include <numeric>
#include <utility>

#include "engine/core/engine_text.h"
#include "engine/core/message_box.h"
#include "platform/text/code_page.h"

namespace kep {
namespace {

constexpr std::size_t kFewestSlots = 16;

std::string KeyOf(std::string_view name) {
    return UpperInCodePage(name);
}

}  // namespace

CItemArray::CItemArray(const CItemArray& other)
    : m_lines(other.m_lines),
      m_nextSerial(other.m_nextSerial),
      m_editLine(other.m_editLine),
      m_orphans(other.m_orphans) {
    ReserveEntries(other.m_entries.size());
    for (const std::unique_ptr<Entry>& entry : other.m_entries) {
        m_entries.push_back(std::make_unique<Entry>(*entry));
        PlaceInSlot(m_entries.back().get());
    }
    Relink();
}

CItemArray& CItemArray::operator=(CItemArray&& other) noexcept {
    if (this == &other)
        return *this;
    FreeEntries();
    m_lines = std::move(other.m_lines);
    m_entries = std::move(other.m_entries);
    m_slots = std::move(other.m_slots);
    m_nextSerial = other.m_nextSerial;
    m_editLine = other.m_editLine;
    m_orphans = other.m_orphans;
    return *this;
}

CItemArray::~CItemArray() {
    FreeEntries();
}

// A long program's entries have left the processor's caches by the time it is replaced, and
// deleting them one by one would wait for each in turn. Each entry is asked for a few deletions
// ahead, and the results and source names it holds half as far ahead, once it has arrived.
void CItemArray::FreeEntries() noexcept {
    constexpr std::size_t kEntriesAhead = 8;
    constexpr std::size_t kHeldAhead = kEntriesAhead / 2;
    constexpr std::size_t kCacheLineBytes = 64;
    const std::size_t count = m_entries.size();
    for (std::size_t n = 0; n < count; ++n) {
        if (n + kEntriesAhead < count) {
            const auto* entry = reinterpret_cast<const char*>(m_entries[n + kEntriesAhead].get());
            for (std::size_t offset = 0; offset < sizeof(Entry); offset += kCacheLineBytes)
                __builtin_prefetch(entry + offset);
        }
        if (n + kHeldAhead < count) {
            const CItem& item = m_entries[n + kHeldAhead]->item;
            __builtin_prefetch(item.m_arrResult.data());
            __builtin_prefetch(item.m_arrName.data());
        }
        m_entries[n].reset();
    }
    m_entries.clear();
}

CItemArray& CItemArray::operator=(const CItemArray& other) {
    if (this != &other)
        *this = CItemArray{other};
    return *this;
}

int CItemArray::AddItem(CItem item, bool check) {
    if (check && (item.m_strName.empty() || IfItemExist(item.m_strName))) {
        EngineMessageBox(
            GetTextEntry(item.m_strName.empty() ? EngineText::NoName : EngineText::NameExists));
        return kNoLine;
    }
    const int line = HasLine(m_editLine) ? std::exchange(m_editLine, kNoLine) : GetCount();
    InsertItem(line, std::move(item));
    return line;
}

void CItemArray::InsertItem(int line, CItem item) {
    if (line < 0 || line > GetCount())
        return;
    Line& inserted = *m_lines.insert(m_lines.begin() + line, Line{KeyOf(item.m_strName)});
    inserted.entry = &Store(inserted.key, std::move(item), line);
}

void CItemArray::SetItem(int line, CItem item) {
    if (!HasLine(line))
        return;
    Line& replaced = LineAt(line);
    replaced.key = KeyOf(item.m_strName);
    replaced.entry = &Store(replaced.key, std::move(item), line);
}

CItemArray::Entry& CItemArray::Store(const std::string& key, CItem&& item, int line) {
    const auto [entry, isNew] = EmplaceEntry(key);
    entry->item = std::move(item);
    if (isNew) {
        entry->serial = m_nextSerial++;
        entry->lineHint = line;
        if (m_orphans)
            Relink();
    }
    return *entry;
}

std::size_t CItemArray::SlotOf(const std::string& key, std::size_t hash) const {
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const Slot& probed = m_slots[slot];
        if (!probed.entry || (probed.hash == hash && probed.entry->key == key))
            return slot;
    }
}

CItemArray::Entry* CItemArray::FindEntry(const std::string& key) const {
    if (m_slots.empty())
        return nullptr;
    return m_slots[SlotOf(key, std::hash<std::string>{}(key))].entry;
}

std::pair<CItemArray::Entry*, bool> CItemArray::EmplaceEntry(std::string key) {
    if ((m_entries.size() + 1) * 2 > m_slots.size())
        Reindex(std::max<std::size_t>(m_slots.size() * 2, kFewestSlots));
    const std::size_t hash = std::hash<std::string>{}(key);
    Slot& slot = m_slots[SlotOf(key, hash)];
    if (slot.entry)
        return {slot.entry, false};
    auto& entry = m_entries.emplace_back(std::make_unique<Entry>());
    entry->key = std::move(key);
    entry->hash = hash;
    entry->place = m_entries.size() - 1;
    slot = {hash, entry.get()};
    return {entry.get(), true};
}

void CItemArray::PlaceInSlot(Entry* entry) {
    m_slots[SlotOf(entry->key, entry->hash)] = {entry->hash, entry};
}

void CItemArray::ReserveEntries(std::size_t count) {
    if (count * 2 > m_slots.size())
        Reindex(std::bit_ceil(std::max(count * 2, kFewestSlots)));
    m_entries.reserve(count);
}

// From the old slots, which hold each entry's hash, so that no entry is read.
void CItemArray::Reindex(std::size_t slotCount) {
    std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(slotCount));
    const std::size_t mask = slotCount - 1;
    for (const Slot& slot : old) {
        if (!slot.entry)
            continue;
        std::size_t free = slot.hash & mask;
        while (m_slots[free].entry)
            free = (free + 1) & mask;
        m_slots[free] = slot;
    }
}

// The entries after the freed slot that probing would no longer reach move back into it.
void CItemArray::FreeSlot(std::size_t slot) {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t hole = slot;
    for (std::size_t next = (hole + 1) & mask; m_slots[next].entry; next = (next + 1) & mask) {
        // The distance of each from its home slot; one whose home lies beyond the hole stays.
        const std::size_t home = m_slots[next].hash & mask;
        if (((next - home) & mask) >= ((next - hole) & mask)) {
            m_slots[hole] = m_slots[next];
            hole = next;
        }
    }
    m_slots[hole] = {};
}

void CItemArray::EraseEntry(Entry* entry) {
    FreeSlot(SlotOf(entry->key, entry->hash));
    const std::size_t place = entry->place;
    if (place + 1 != m_entries.size()) {
        std::swap(m_entries[place], m_entries.back());
        m_entries[place]->place = place;
    }
    m_entries.pop_back();
}

bool CItemArray::RekeyEntry(Entry* entry, std::string key) {
    if (key == entry->key)
        return true;
    if (FindEntry(key))
        return false;
    FreeSlot(SlotOf(entry->key, entry->hash));
    entry->key = std::move(key);
    entry->hash = std::hash<std::string>{}(entry->key);
    PlaceInSlot(entry);
    return true;
}

void CItemArray::Unlink(const Entry* erased) {
    for (Line& line : m_lines) {
        if (line.entry == erased) {
            line.entry = nullptr;
            m_orphans = true;
        }
    }
}

void CItemArray::Relink() {
    m_orphans = false;
    for (Line& line : m_lines) {
        line.entry = FindEntry(line.key);
        m_orphans = m_orphans || !line.entry;
    }
}

const CItem* CItemArray::ItemOfKey(const std::string& key) const {
    const Entry* entry = FindEntry(key);
    return entry ? &entry->item : nullptr;
}

const CItem* CItemArray::GetItem(int line) const {
    const Entry* entry = HasLine(line) ? LineAt(line).entry : nullptr;
    return entry ? &entry->item : nullptr;
}

const CItem* CItemArray::GetItem(std::string_view name) const {
    return ItemOfKey(KeyOf(name));
}

CItem* CItemArray::GetItem(int line) {
    return const_cast<CItem*>(std::as_const(*this).GetItem(line));
}

CItem* CItemArray::GetItem(std::string_view name) {
    return const_cast<CItem*>(std::as_const(*this).GetItem(name));
}

int CItemArray::FindItem(std::string_view name, int first, int end) const {
    first = std::max(first, 0);
    end = end < 1 ? GetCount() : std::min(end, GetCount());
    const Entry* found = FindEntry(KeyOf(name));
    if (!found)
        return kNoLine;

    const int& hint = found->lineHint;
    const auto holdsKey = [&](int line) { return HasLine(line) && LineAt(line).entry == found; };
    if (!holdsKey(hint))
        RefreshLineHints();
    // The hint is the first line of that name. Only an unchecked AddItem can give it a second.
    for (int line = std::max(first, hint); line < end; ++line) {
        if (holdsKey(line))
            return line;
    }
    return kNoLine;
}

void CItemArray::RefreshLineHints() const {
    for (int line = GetCount() - 1; line >= 0; --line) {
        if (Entry* entry = LineAt(line).entry)
            entry->lineHint = line;
    }
}

bool CItemArray::RenameItem(std::string_view oldName, std::string_view newName, int line) {
    const std::string oldKey = KeyOf(oldName);
    if (!HasLine(line) || LineAt(line).key != oldKey)
        return false;
    Entry* renamed = FindEntry(oldKey);
    if (!renamed || !RekeyEntry(renamed, KeyOf(newName)))
        return false;
    renamed->item.m_strName = newName;
    renamed->serial = m_nextSerial++;
    // Another line of the old name, which only an unchecked AddItem gives, loses its step, and
    // one of the new name whose step was deleted finds this one.
    LineAt(line).key = renamed->key;
    LineAt(line).entry = nullptr;
    Unlink(renamed);
    LineAt(line).entry = renamed;
    if (m_orphans)
        Relink();
    return true;
}

void CItemArray::DeleteItem(std::string_view name) {
    const std::string key = KeyOf(name);
    if (const auto line = std::ranges::find(m_lines, key, &Line::key); line != m_lines.end())
        m_lines.erase(line);
    if (Entry* entry = FindEntry(key)) {
        Unlink(entry);
        EraseEntry(entry);
    }
}

void CItemArray::DeleteItem(int line) {
    Entry* entry = HasLine(line) ? LineAt(line).entry : nullptr;
    if (!entry) {
        EngineMessageBox(GetTextEntry(EngineText::DeleteItemFailed));
        return;
    }
    m_lines.erase(m_lines.begin() + line);
    Unlink(entry);
    EraseEntry(entry);
}

void CItemArray::RemoveAll() {
    *this = {};
}

std::vector<CItemArray::Entry*> CItemArray::EntriesInOrderAdded() const {
    // Sorted by serials copied beside the entries, so that comparing reads no entry.
    std::vector<std::pair<std::uint64_t, Entry*>> bySerial;
    bySerial.reserve(m_entries.size());
    for (const std::unique_ptr<Entry>& entry : m_entries)
        bySerial.emplace_back(entry->serial, entry.get());
    // A program just read holds its entries in that order already.
    constexpr auto bySerialOnly = &std::pair<std::uint64_t, Entry*>::first;
    if (!std::ranges::is_sorted(bySerial, {}, bySerialOnly))
        std::ranges::sort(bySerial, {}, bySerialOnly);
    std::vector<Entry*> entries;
    entries.reserve(bySerial.size());
    for (const auto& [serial, entry] : bySerial)
        entries.push_back(entry);
    return entries;
}

std::vector<CItem*> CItemArray::GetItems() {
    std::vector<CItem*> items;
    items.reserve(m_entries.size());
    for (Entry* entry : EntriesInOrderAdded())
        items.push_back(&entry->item);
    return items;
}

// The keys in program order, then the items in any order, each behind its key.
void CItemArray::Serialize(Archive& archive) {
    if (archive.IsLoading()) {
        Load(archive);
        return;
    }
    archive.Sequence(m_lines, [&](Line& line) { archive(line.key); });
    archive.Count(m_entries.size());
    for (Entry* entry : EntriesInOrderAdded()) {
        archive.Exchange(entry->key);
        archive.Object(entry->item);
    }
}

// Placing the entries as they come would reach all over the index, which outgrows the processor's
// caches in a long program. Placed in the order of their home slots, they fill it from one end to
// the other: they are first dealt into runs of slots that each fit in the first cache.
void CItemArray::IndexInSlotOrder(const std::vector<Slot>& entries) {
    if (entries.empty())
        return;
    constexpr int kSlotsPerRunBits = 8;
    const std::size_t mask = m_slots.size() - 1;
    const int slotBits = std::countr_zero(m_slots.size());
    const int shift = std::min(kSlotsPerRunBits, slotBits);
    std::vector<std::size_t> runStarts((m_slots.size() >> shift) + 1);
    const auto runOf = [&](const Slot& slot) { return (slot.hash & mask) >> shift; };
    for (const Slot& slot : entries)
        ++runStarts[runOf(slot) + 1];
    std::partial_sum(runStarts.begin(), runStarts.end(), runStarts.begin());
    std::vector<Slot> dealt(entries.size());
    for (const Slot& slot : entries)
        dealt[runStarts[runOf(slot)]++] = slot;
    for (const Slot& slot : dealt) {
        Slot& placed = m_slots[SlotOf(slot.entry->key, slot.hash)];
        Archive::Require(!placed.entry, "two steps of one name");
        placed = slot;
    }
}

void CItemArray::Load(Archive& archive) {
    RemoveAll();
    // A file written under another language may have upper-cased its keys differently.
    // Each line and each step takes at least a byte of the file, which bounds what is reserved.
    m_lines.resize(archive.Count(0));
    for (Line& line : m_lines)
        line.key = KeyOf(archive.Exchange(std::string{}));
    const std::size_t steps = archive.Count(0);
    ReserveEntries(steps);
    // Steps are stored in the order they were taught, which is mostly that of their lines: each
    // is linked to the next line while both are at hand, and only the lines left over are looked
    // up afterwards. Looking every line up reaches all over the program's memory once the
    // program outgrows the processor's caches.
    std::size_t nextLine = 0;
    const auto linkNextLine = [&](Entry& entry, const std::string& key) {
        for (const std::size_t line : {nextLine, nextLine + 1}) {
            if (line < m_lines.size() && m_lines[line].key == key) {
                m_lines[line].entry = &entry;
                nextLine = line + 1;
                return;
            }
        }
    };
    // The index is written once every step is at hand, in the order of its slots.
    std::vector<Slot> read;
    read.reserve(steps);
    try {
        for (std::size_t left = steps; left > 0; --left) {
            std::string key = KeyOf(archive.Exchange(std::string{}));
            Entry& entry = *m_entries.emplace_back(std::make_unique<Entry>());
            entry.key = std::move(key);
            entry.hash = std::hash<std::string>{}(entry.key);
            entry.place = m_entries.size() - 1;
            entry.serial = m_nextSerial++;
            read.push_back({entry.hash, &entry});
            archive.Object(entry.item);
            linkNextLine(entry, entry.key);
        }
    } catch (const ArchiveError&) {
        // A name given twice before the damage is what the file is refused for.
        IndexInSlotOrder(read);
        throw;
    }
    IndexInSlotOrder(read);
    for (Line& line : m_lines) {
        if (!line.entry)
            line.entry = FindEntry(line.key);
    }
    m_orphans = false;
    // Whatever walks a program relies on each line having its step.
    Archive::Require(
        std::ranges::all_of(m_lines, [](const Line& line) { return line.entry != nullptr; }),
        "a line without a step");
}

}  // namespace kep
