// The tool records of a part program, filed under their tool numbers.
#pragma once

#include "engine/tools/finders/tool.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <utility>

namespace kep {

class CToolArray {
public:
    using Entry = std::pair<const std::uint32_t, CTool>;

    CToolArray() = default;
    CToolArray(const CToolArray& other);
    CToolArray(CToolArray&&) = default;
    CToolArray& operator=(const CToolArray& other) { return *this = CToolArray{other}; }
    CToolArray& operator=(CToolArray&&) = default;

    /// A record filed under the same number is replaced. The others never move in memory.
    CTool& SetAt(std::uint32_t number, CTool record);
    /// Null when nothing is filed under the number.
    CTool* Lookup(std::uint32_t number);
    const CTool* Lookup(std::uint32_t number) const;
    bool IfExist(std::uint32_t number) const { return m_index.contains(number); }
    /// Number 0 stands for "no tool" and removes nothing.
    void RemoveKey(std::uint32_t number);
    void RemoveAll();

    /// Keeps every tool at its offset from the image centre when the image changes size.
    void UpdatePositions(int width, int height);

    void Serialize(Archive& ar);

    // `for (auto& [number, record] : tools)` walks in order of filing, the order of saving.
    auto begin() { return m_entries.begin(); }
    auto end() { return m_entries.end(); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }

private:
    void Load(Archive& ar, ToolSchema schema);
    void Store(Archive& ar);

    std::list<Entry> m_entries;
    std::unordered_map<std::uint32_t, std::list<Entry>::iterator> m_index;
};

}  // namespace kep
