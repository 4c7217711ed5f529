// The steps of one part program, in program order and by name. Names are compared without regard
// to letter case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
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
    CItemArray& operator=(CItemArray&&) noexcept = default;
    ~CItemArray() = default;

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
    struct Entry {
        CItem item;
        std::uint64_t serial = 0;  ///< order of insertion, which makes saving repeatable
        mutable int lineHint = 0;  ///< checked before use, as edits above the item move it
    };
    using EntryMap = std::unordered_map<std::string, Entry>;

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
    /// Lines that held the entry no longer have one.
    void Unlink(const Entry* erased);
    /// Gives every line the entry of its key.
    void Relink();
    void Load(Archive& archive);
    void RefreshLineHints() const;
    std::vector<EntryMap::value_type*> EntriesInOrderAdded();

    std::vector<Line> m_lines;
    EntryMap m_entries;
    std::uint64_t m_nextSerial = 0;
    int m_editLine = kNoLine;
    bool m_orphans = false;  ///< Some line may have no entry: only a name given twice leaves one.
};

}  // namespace kep
