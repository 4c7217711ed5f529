// The steps of one part program, in program order and by name. Names are compared without regard
// to letter case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/records/item.h"
#include "engine/core/records/line.h"

namespace kep {

/// A value: a copy is a second program. An item keeps its address until it is deleted, whatever
/// is added, removed or renamed around it.
class CItemArray {
public:
    CItemArray() = default;
    CItemArray(const CItemArray& other);
    CItemArray& operator=(const CItemArray& other);
    CItemArray(CItemArray&&) noexcept = default;
    CItemArray& operator=(CItemArray&& other) noexcept;
    ~CItemArray();

    int GetCount() const { return static_cast<int>(m_lines.size()); }

    /// Inserts at the edit line, which is then used up, or else appends; returns the item's line.
    /// With `check`, an empty or a taken name is refused with a message and kNoLine.
    int AddItem(CItem item, bool check = true);

    /// `line` may be GetCount(). These two do nothing for a line outside the list.
    void InsertItem(int line, CItem item);
    void SetItem(int line, CItem item);

    /// Null when there is none.
    CItem* GetItem(int line);
    const CItem* GetItem(int line) const;
    CItem* GetItem(std::string_view name);
    const CItem* GetItem(std::string_view name) const;
    bool IfItemExist(std::string_view name) const { return GetItem(name) != nullptr; }

    /// The item's line within [first, end), or kNoLine. An end below 1 means the end of the list.
    int FindItem(std::string_view name, int first = 0, int end = 0) const;

    /// False when that line does not hold the old name, or another item has the new one.
    bool RenameItem(std::string_view oldName, std::string_view newName, int line);

    void DeleteItem(std::string_view name);
    void DeleteItem(int line);
    void RemoveAll();

    void SetEditLine(int line) { m_editLine = line; }
    bool IfEditLine() const { return m_editLine >= 0; }

    /// Every item, in the order in which they were added rather than in program order.
    std::vector<CItem*> GetItems();

    void Serialize(Archive& archive);

private:
    /// What a look-up by name reads comes first, beside the key, so that finding a step reads
    /// the start of its entry and not also its end, another cache line in a long program.
    struct Entry {
        std::string key;           ///< the name in upper case
        mutable int lineHint = 0;  ///< checked before use, as edits above the item move it
        std::size_t hash = 0;      ///< of the key
        std::uint64_t serial = 0;  ///< order of insertion, which makes saving repeatable
        std::size_t place = 0;     ///< in m_entries
        CItem item;
    };

    /// A slot of the index of keys: empty while its entry is null.
    struct Slot {
        std::size_t hash = 0;
        Entry* entry = nullptr;
    };

    /// A line of the program: its item's name in upper case, and the entry of that key, so that
    /// walking the lines needs no look-up. The entry is null only while no item has the key.
    struct Line {
        std::string key;
        Entry* entry = nullptr;
    };

    bool HasLine(int line) const { return line >= 0 && line < GetCount(); }
    Line& LineAt(int line) { return m_lines[static_cast<std::size_t>(line)]; }
    const Line& LineAt(int line) const { return m_lines[static_cast<std::size_t>(line)]; }
    const CItem* ItemOfKey(const std::string& key) const;
    Entry& Store(const std::string& key, CItem&& item, int line);

    // The index of keys: open addressing with linear probing, at most half full, so that looking
    // a key up or adding one reads the slots and the one entry of that key, and no other entry.
    Entry* FindEntry(const std::string& key) const;
    /// The entry of the key, and whether it is new.
    std::pair<Entry*, bool> EmplaceEntry(std::string key);
    void EraseEntry(Entry* entry);
    /// Changes the key of an entry, which stays where it is. False if another has the new key.
    bool RekeyEntry(Entry* entry, std::string key);
    void ReserveEntries(std::size_t count);
    /// The slot that holds the key, or the empty one where it would go.
    std::size_t SlotOf(const std::string& key, std::size_t hash) const;
    void PlaceInSlot(Entry* entry);
    void FreeSlot(std::size_t slot);
    void Reindex(std::size_t slotCount);

    /// Lines that held the entry no longer have one.
    void Unlink(const Entry* erased);
    /// Gives every line the entry of its key.
    void Relink();
    void Load(Archive& archive);
    /// Indexes entries that the index does not hold yet. Throws ArchiveError on a key given twice.
    void IndexInSlotOrder(const std::vector<Slot>& entries);
    /// Deletes every entry, reading ahead of the deleting.
    void FreeEntries() noexcept;
    void RefreshLineHints() const;
    std::vector<Entry*> EntriesInOrderAdded() const;

    std::vector<Line> m_lines;
    /// Each entry on its own, so that it keeps its address; in no particular order.
    std::vector<std::unique_ptr<Entry>> m_entries;
    std::vector<Slot> m_slots;  ///< a power of two of them, or none
    std::uint64_t m_nextSerial = 0;
    int m_editLine = kNoLine;
    bool m_orphans = false;  ///< Some line may have no entry: only a name given twice leaves one.
};

}  // namespace kep
