// The numbered buffers in which a running program collects points and measured values. The two
// families work alike; BufferSet says how. Naming a buffer beyond the last creates those up to it,
// except in the size queries, the deletions and ClearPointBuffer.
#pragma once

#include "engine/core/facet.h"

#include <filesystem>
#include <span>
#include <string_view>

namespace kep {

class CBufferMeas;
class CBufferPoint;
template <class Entry>
class BufferSet;

using PointBuffers = BufferSet<CBufferPoint>;
using MeasBuffers = BufferSet<CBufferMeas>;

class BufferFacet : public Facet<BufferFacet> {
public:
    BufferFacet();

    PointBuffers& GetPointBuffers();
    /// Appends an empty buffer and returns its number.
    int CreatePointBuffer();
    bool IfPointBufferCreated() const;
    /// The number of entries of a buffer; for a negative number, the number of buffers.
    int GetPointBufferSize(int buffer) const;
    /// With `replace`, an entry of the same name takes the new values and keeps its place.
    void AddPointBuffer(CBufferPoint entry, int buffer, bool replace);
    /// Entries stay valid until their buffer is changed.
    std::span<const CBufferPoint> GetPointBufferEntries(int buffer);
    CBufferPoint* GetPointBuffer(int index, int buffer);
    /// The first entry of the buffer on `restart`, otherwise the next of that walk; null at its
    /// end.
    CBufferPoint* EnumeratePointBuffer(bool restart, int buffer);
    /// Deletes the first entry of exactly that name.
    bool DeletePointBuffer(std::string_view name, int buffer);
    /// With `remove` the buffer goes too, and the later ones move down.
    void ClearPointBuffer(bool remove, int buffer);
    void ClearPointBufferAll();
    /// Writes the count, then x, y and z of each entry, as lines of text.
    bool SavePointBuffer(const std::filesystem::path& file, int buffer);

    MeasBuffers& GetMeasBuffers();
    int CreateMeasBuffer();
    bool IfMeasBufferCreated() const;
    int GetMeasBufferSize(int buffer) const;
    void AddMeasBuffer(CBufferMeas entry, int buffer, bool replace);
    std::span<const CBufferMeas> GetMeasBufferEntries(int buffer);
    CBufferMeas* GetMeasBuffer(int index, int buffer);
    CBufferMeas* EnumerateMeasBuffer(bool restart, int buffer);
    bool DeleteMeasBuffer(std::string_view name, int buffer);
    void ClearMeasBuffer(bool remove, int buffer);
    void ClearMeasBufferAll();

private:
    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
