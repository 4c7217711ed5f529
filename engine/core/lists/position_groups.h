// The lists of stage positions that Group steps visit, as the program file stores them.
#pragma once

#include "engine/core/records/point_objects.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kep {

class Archive;

/// Room for a fixed number of positions, of which the first ones are in use.
class PositionGroup {
public:
    static constexpr std::int32_t kFree = -1;
    /// Beyond any real drawing, and small enough that a damaged file cannot exhaust the memory.
    static constexpr int kMaxLimit = 1'000'000;

    std::string name;
    std::int32_t type = kFree;
    std::int32_t index = 0;  ///< The position that the Group step visits now.

    /// Clears the group and makes room for `limit` positions; false beyond kMaxLimit.
    bool Init(int limit);
    /// Frees a group that has room for positions, keeping its name; leaves any other as it is.
    void Clear();

    int Limit() const { return static_cast<int>(m_room.size()); }
    int Size() const { return m_size; }
    void SetSize(int size);

    std::span<CPosObj> Room() { return m_room; }
    std::span<CPosObj> InUse() { return Room().first(m_size); }
    std::span<const CPosObj> InUse() const { return std::span{m_room}.first(m_size); }

    /// These move the positions' values; the names stay in their places.
    void Add(const CPosObj& position);
    void Delete(int position);

    void Serialize(Archive& archive);

private:
    std::vector<CPosObj> m_room;
    std::int32_t m_size = 0;
};

class PositionGroups : public std::array<PositionGroup, 10> {
public:
    void Serialize(Archive& archive);
};

}  // namespace kep
