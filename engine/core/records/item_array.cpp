#include "engine/core/records/item_array.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "engine/core/engine_text.h"
#include "engine/core/message_box.h"
#include "platform/text/code_page.h"

namespace kep {
namespace {

std::string KeyOf(std::string_view name) {
    return UpperInCodePage(name);
}

}  // namespace

CItemArray::CItemArray(const CItemArray& other)
    : m_lines(other.m_lines),
      m_entries(other.m_entries),
      m_nextSerial(other.m_nextSerial),
      m_editLine(other.m_editLine),
      m_orphans(other.m_orphans) {
    Relink();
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
    const auto [entry, isNew] = m_entries.try_emplace(key);
    entry->second.item = std::move(item);
    if (isNew) {
        entry->second.serial = m_nextSerial++;
        entry->second.lineHint = line;
        if (m_orphans)
            Relink();
    }
    return entry->second;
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
        const auto entry = m_entries.find(line.key);
        line.entry = entry == m_entries.end() ? nullptr : &entry->second;
        m_orphans = m_orphans || !line.entry;
    }
}

const CItem* CItemArray::ItemOfKey(const std::string& key) const {
    const auto entry = m_entries.find(key);
    return entry == m_entries.end() ? nullptr : &entry->second.item;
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
    const auto entry = m_entries.find(KeyOf(name));
    if (entry == m_entries.end())
        return kNoLine;

    const Entry* found = &entry->second;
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
    const std::string newKey = KeyOf(newName);
    if (!HasLine(line) || LineAt(line).key != oldKey || !m_entries.contains(oldKey))
        return false;
    if (newKey != oldKey && m_entries.contains(newKey))
        return false;

    auto node = m_entries.extract(oldKey);
    node.key() = newKey;
    node.mapped().item.m_strName = newName;
    node.mapped().serial = m_nextSerial++;
    Entry* renamed = &node.mapped();
    m_entries.insert(std::move(node));
    // Another line of the old name, which only an unchecked AddItem gives, loses its step, and
    // one of the new name whose step was deleted finds this one.
    LineAt(line).key = newKey;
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
    if (const auto entry = m_entries.find(key); entry != m_entries.end()) {
        Unlink(&entry->second);
        m_entries.erase(entry);
    }
}

void CItemArray::DeleteItem(int line) {
    const Entry* entry = HasLine(line) ? LineAt(line).entry : nullptr;
    if (!entry) {
        EngineMessageBox(GetTextEntry(EngineText::DeleteItemFailed));
        return;
    }
    const std::string key = std::move(LineAt(line).key);
    m_lines.erase(m_lines.begin() + line);
    Unlink(entry);
    m_entries.erase(key);
}

void CItemArray::RemoveAll() {
    *this = {};
}

std::vector<CItemArray::EntryMap::value_type*> CItemArray::EntriesInOrderAdded() {
    // Sorted by serials copied beside the entries, so that comparing reads no entry.
    std::vector<std::pair<std::uint64_t, EntryMap::value_type*>> bySerial;
    bySerial.reserve(m_entries.size());
    for (auto& entry : m_entries)
        bySerial.emplace_back(entry.second.serial, &entry);
    std::ranges::sort(bySerial, {}, &std::pair<std::uint64_t, EntryMap::value_type*>::first);
    std::vector<EntryMap::value_type*> entries;
    entries.reserve(bySerial.size());
    for (const auto& [serial, entry] : bySerial)
        entries.push_back(entry);
    return entries;
}

std::vector<CItem*> CItemArray::GetItems() {
    std::vector<CItem*> items;
    items.reserve(m_entries.size());
    for (auto* entry : EntriesInOrderAdded())
        items.push_back(&entry->second.item);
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
    for (auto* entry : EntriesInOrderAdded()) {
        archive.Exchange(entry->first);
        archive.Object(entry->second.item);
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
    m_entries.reserve(steps);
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
    for (std::size_t left = steps; left > 0; --left) {
        const auto [entry, isNew] = m_entries.try_emplace(KeyOf(archive.Exchange(std::string{})));
        Archive::Require(isNew, "two steps of one name");
        entry->second.serial = m_nextSerial++;
        archive.Object(entry->second.item);
        linkNextLine(entry->second, entry->first);
    }
    for (Line& line : m_lines) {
        if (!line.entry) {
            const auto entry = m_entries.find(line.key);
            line.entry = entry == m_entries.end() ? nullptr : &entry->second;
        }
    }
    m_orphans = false;
    // Whatever walks a program relies on each line having its step.
    Archive::Require(
        std::ranges::all_of(m_lines, [](const Line& line) { return line.entry != nullptr; }),
        "a line without a step");
}

}  // namespace kep
