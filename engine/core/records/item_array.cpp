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
    const std::string& key = *m_lines.insert(m_lines.begin() + line, KeyOf(item.m_strName));
    Store(key, std::move(item), line);
}

void CItemArray::SetItem(int line, CItem item) {
    if (!HasLine(line))
        return;
    const std::string& key = KeyAt(line) = KeyOf(item.m_strName);
    Store(key, std::move(item), line);
}

void CItemArray::Store(const std::string& key, CItem&& item, int line) {
    const auto [entry, isNew] = m_entries.try_emplace(key);
    entry->second.item = std::move(item);
    if (isNew) {
        entry->second.serial = m_nextSerial++;
        entry->second.lineHint = line;
    }
}

const CItem* CItemArray::ItemOfKey(const std::string& key) const {
    const auto entry = m_entries.find(key);
    return entry == m_entries.end() ? nullptr : &entry->second.item;
}

const CItem* CItemArray::GetItem(int line) const {
    return HasLine(line) ? ItemOfKey(KeyAt(line)) : nullptr;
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

    const std::string& key = entry->first;
    const int& hint = entry->second.lineHint;
    const auto holdsKey = [&](int line) { return HasLine(line) && KeyAt(line) == key; };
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
        if (const auto entry = m_entries.find(KeyAt(line)); entry != m_entries.end())
            entry->second.lineHint = line;
    }
}

bool CItemArray::RenameItem(std::string_view oldName, std::string_view newName, int line) {
    const std::string oldKey = KeyOf(oldName);
    const std::string newKey = KeyOf(newName);
    if (!HasLine(line) || KeyAt(line) != oldKey || !m_entries.contains(oldKey))
        return false;
    if (newKey != oldKey && m_entries.contains(newKey))
        return false;

    auto node = m_entries.extract(oldKey);
    node.key() = newKey;
    node.mapped().item.m_strName = newName;
    node.mapped().serial = m_nextSerial++;
    m_entries.insert(std::move(node));
    KeyAt(line) = newKey;
    return true;
}

void CItemArray::DeleteItem(std::string_view name) {
    const std::string key = KeyOf(name);
    if (const auto line = std::ranges::find(m_lines, key); line != m_lines.end())
        m_lines.erase(line);
    m_entries.erase(key);
}

void CItemArray::DeleteItem(int line) {
    if (HasLine(line) && m_entries.erase(KeyAt(line)) > 0)
        m_lines.erase(m_lines.begin() + line);
    else
        EngineMessageBox(GetTextEntry(EngineText::DeleteItemFailed));
}

void CItemArray::RemoveAll() {
    *this = {};
}

std::vector<CItemArray::EntryMap::value_type*> CItemArray::EntriesInOrderAdded() {
    std::vector<EntryMap::value_type*> entries;
    entries.reserve(m_entries.size());
    for (auto& entry : m_entries)
        entries.push_back(&entry);
    std::ranges::sort(entries, {}, [](const auto* entry) { return entry->second.serial; });
    return entries;
}

std::vector<CItem*> CItemArray::GetItems() {
    std::vector<CItem*> items;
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
    archive(m_lines);
    archive.Count(m_entries.size());
    for (auto* entry : EntriesInOrderAdded()) {
        archive.Exchange(entry->first);
        archive.Object(entry->second.item);
    }
}

void CItemArray::Load(Archive& archive) {
    RemoveAll();
    // A file written under another language may have upper-cased its keys differently.
    archive.Sequence(m_lines, [&](std::string& key) { key = KeyOf(archive.Exchange(key)); });
    for (std::size_t left = archive.Count(0); left > 0; --left) {
        const auto [entry, isNew] = m_entries.try_emplace(KeyOf(archive.Exchange(std::string{})));
        Archive::Require(isNew, "two steps of one name");
        entry->second.serial = m_nextSerial++;
        archive.Object(entry->second.item);
    }
    // Whatever walks a program relies on each line having its step.
    Archive::Require(std::ranges::all_of(m_lines, [&](auto& key) { return ItemOfKey(key); }),
                     "a line without a step");
}

}  // namespace kep
