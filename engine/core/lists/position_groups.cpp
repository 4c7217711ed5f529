/*
 * Implements a group as a vector with a slot for each position up to its limit, plus a count of
 * those in use. The other methods rely on that count staying between 0 and the limit.
 */
#include "engine/core/lists/position_groups.h"

#include "platform/archive/archive.h"

#include <algorithm>

namespace kep {

bool PositionGroup::Init(int limit) {
    // Refused before clearing, so a limit that is too large leaves the old positions in place.
    if (limit > kMaxLimit)
        return false;
    Clear();
    m_room.resize(std::max(limit, 0));
    return true;
}

void PositionGroup::Clear() {
    if (m_room.empty())
        return;
    m_room = std::vector<CPosObj>{};
    m_size = 0;
    type = kFree;
    index = 0;
}

void PositionGroup::SetSize(int size) {
    m_size = std::clamp(size, 0, Limit());
}

void PositionGroup::Add(const CPosObj& position) {
    if (m_size < Limit())
        m_room[m_size++].CopyFrom(position);
}

void PositionGroup::Delete(int position) {
    if (position < 0 || position >= m_size)
        return;
    // Deleting position 1 of 4 copies 2 to 1 and 3 to 2. The slot after the new end keeps its old
    // values.
    --m_size;
    for (int i = position; i < m_size; ++i)
        m_room[i].CopyFrom(m_room[i + 1]);
}

void PositionGroup::Serialize(Archive& archive) {
    std::int32_t size = m_size;
    std::int32_t limit = Limit();
    archive(name, type, size, limit, index);
    if (archive.IsLoading()) {
        limit = std::max(limit, 0);
        // Size and limit are checked before the room is allocated, and the size must be set before
        // InUse can tell how many positions to read.
        Archive::Require(size >= 0 && size <= limit, "a position group's size is beyond its limit");
        Archive::Require(limit <= kMaxLimit, "a position group is too large");
        m_room.assign(limit, CPosObj{});
        m_size = size;
    }
    for (CPosObj& position : InUse())
        position.SerializeValues(archive);
}

// No count is written, so saving and loading must agree on the number of groups.
void PositionGroups::Serialize(Archive& archive) {
    for (PositionGroup& group : *this)
        archive(group);
}

}  // namespace kep
