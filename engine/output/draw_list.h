// A drawing: an ordered list of figures, and its file (*.apg).
#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

#include "engine/output/draw.h"

namespace kep {

class Archive;

class CDrawList {
public:
    struct Entry : CDraw {
        bool standsAlone = false;  ///< added as a CDraw0, and stored as one
    };

    void Add(const CDraw& figure) { m_entries.push_back({figure, false}); }
    void Add(const CDraw0& figure) { m_entries.push_back({{figure, {}}, true}); }
    void Clear() { m_entries.clear(); }

    bool empty() const { return m_entries.empty(); }
    std::size_t size() const { return m_entries.size(); }
    auto begin() { return m_entries.begin(); }
    auto end() { return m_entries.end(); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }
    CDraw& operator[](std::size_t n) { return m_entries[n]; }
    const CDraw& operator[](std::size_t n) const { return m_entries[n]; }

    /// False, with the list unchanged, when the file is missing, damaged or not a drawing.
    bool Open(const std::filesystem::path& path);
    bool Save(const std::filesystem::path& path);
    void Serialize(Archive& archive);

private:
    std::vector<Entry> m_entries;
};

}  // namespace kep
