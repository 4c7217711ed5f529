// The lighting correction: a gain for every pixel, in percent, that makes the picture of an evenly
// lit plain surface even. It is made from such a picture and kept in "maplight.pst".
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/archive/archive.h"

namespace kep {

class CLightMap {
public:
    /// Makes room for gains of this size; gains of the same size are kept.
    bool Create(int width, int height);
    /// Builds the gains from a picture of 8 or 24 bits, rows without padding, of the map's size.
    bool Generate(int width, int height, int bits, std::span<const std::uint8_t> image);
    /// Evens out a picture of the map's size in place: 8 bits, or any other count as 24.
    bool Map(int width, int height, int bits, std::span<std::uint8_t> image) const;
    void Clear(int unused = 0);

    bool IfChanged() const { return m_changed; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    /// Empty before Create.
    std::span<const std::uint8_t> GetMap() const { return m_gains; }

    /// A missing or damaged file changes nothing and gives false.
    bool Open(const std::filesystem::path& file);
    bool Save(const std::filesystem::path& file);
    void Serialize(Archive& ar);

private:
    bool HasGainsFor(int width, int height) const {
        return !m_gains.empty() && width == m_width && height == m_height;
    }

    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    std::vector<std::uint8_t> m_gains;
    bool m_changed = false;
};

}  // namespace kep
