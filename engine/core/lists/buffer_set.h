// One family of numbered buffers, each an ordered list of named entries. A buffer's number is its
// place: removing one renumbers those after it.
#pragma once

#include "engine/core/lists/indexing.h"
#include "engine/core/records/buffer_entries.h"
#include "platform/archive/archive.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace kep {

template <class Entry>
class BufferSet {
public:
    /// Steps store a buffer's number in 16 bits.
    static constexpr int kMaxBuffers = 65536;

    int Create() {
        m_buffers.emplace_back();
        return CountOf(m_buffers) - 1;
    }

    /// The number of entries of a buffer; for a negative number, the number of buffers.
    int Size(int number) const {
        if (number < 0)
            return CountOf(m_buffers);
        const Buffer* buffer = ElementAt(m_buffers, number);
        return buffer ? CountOf(*buffer) : 0;
    }

    /// This and the next three create the buffers up to `number`.
    std::span<Entry> Entries(int number) {
        Buffer* buffer = Reach(number);
        return buffer ? std::span{*buffer} : std::span<Entry>{};
    }

    Entry* At(int index, int number) {
        const std::span<Entry> entries = Entries(number);
        return ElementAt(entries, index);
    }

    void Add(Entry entry, int number, bool replace) {
        Buffer* buffer = Reach(number);
        if (!buffer)
            return;
        const auto namesake = replace ? Find(*buffer, entry.m_strName) : buffer->end();
        if (namesake == buffer->end())
            buffer->push_back(std::move(entry));
        else
            CopyValues(entry, *namesake);
    }

    /// Without `restart` the last walk goes on, whatever the number.
    Entry* Enumerate(bool restart, int number) {
        Reach(number);
        if (restart)
            m_walk = {.buffer = number};
        Buffer* buffer = ElementAt(m_buffers, m_walk.buffer);
        Entry* entry = buffer ? ElementAt(*buffer, m_walk.next++) : nullptr;
        if (!entry)
            m_walk = {};
        return entry;
    }

    bool Delete(std::string_view name, int number) {
        Buffer* buffer = ElementAt(m_buffers, number);
        if (!buffer)
            return false;
        const auto entry = Find(*buffer, name);
        if (entry == buffer->end())
            return false;
        buffer->erase(entry);
        return true;
    }

    void Clear(bool remove, int number) {
        Buffer* buffer = ElementAt(m_buffers, number);
        if (buffer && remove)
            m_buffers.erase(m_buffers.begin() + number);
        else if (buffer)
            buffer->clear();
    }

    void ClearAll() { *this = {}; }

    void Serialize(Archive& archive) {
        archive.Sequence(m_buffers, [&](Buffer& buffer) {
            archive.Object(kObjectListClass, [&] { archive.Objects(buffer); });
        });
    }

private:
    using Buffer = std::vector<Entry>;

    struct Walk {
        int buffer = -1;
        int next = 0;
    };

    Buffer* Reach(int number) {
        if (number >= CountOf(m_buffers) && number < kMaxBuffers)
            m_buffers.resize(number + 1);
        return ElementAt(m_buffers, number);
    }

    static auto Find(Buffer& buffer, std::string_view name) {
        return std::ranges::find(buffer, name, &Entry::m_strName);
    }

    static void CopyValues(const CBufferPoint& from, CBufferPoint& to) {
        to.x = from.x;
        to.y = from.y;
        to.z = from.z;
        to.w = from.w;
    }

    static void CopyValues(const CBufferMeas& from, CBufferMeas& to) {
        to.m_dValue = from.m_dValue;
        to.m_dwStatus = from.m_dwStatus;
    }

    std::vector<Buffer> m_buffers;
    Walk m_walk;
};

using PointBuffers = BufferSet<CBufferPoint>;
using MeasBuffers = BufferSet<CBufferMeas>;

}  // namespace kep
