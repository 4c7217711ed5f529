// A program's datum frames, as a chain: each is stored in the coordinates of the one before it. A
// point reaches frame k by passing through frames 0 to k, and comes back by the reverse path.
// Beside each frame the table keeps the whole path from machine coordinates into it, so that a
// conversion costs the same however many frames come before: the path into the frame before, then
// the frame itself, which keeps a program of one frame on the base frame to the last bit of the
// walk through both. The paths are renewed from the first frame changed, when next asked for.
#pragma once

#include "engine/geometry/frame.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kep {

class Archive;

class FrameTable {
public:
    FrameTable() = default;
    FrameTable(const FrameTable& other) : m_frames{other.m_frames} {}
    FrameTable& operator=(const FrameTable& other);
    FrameTable(FrameTable&& other) noexcept;
    FrameTable& operator=(FrameTable&& other) noexcept;
    ~FrameTable() = default;

    int Size() const { return static_cast<int>(m_frames.size()); }
    bool IsEmpty() const { return m_frames.empty(); }
    /// -1 for an empty table.
    int Last() const { return Size() - 1; }

    /// Null outside the table. A frame reached for change renews the paths from it onwards, so a
    /// change through the pointer must come before the next conversion.
    CFrame* At(int number);
    const CFrame* At(int number) const;

    /// The first frame of exactly that name, or -1.
    int Find(std::string_view name) const;
    /// The last frame made at or before a program line, or -1.
    int LastUpToLine(int line) const;

    /// Carries a point or a frame from machine coordinates into frame `number`. A number beyond the
    /// table means the last frame, and a negative one none.
    template <class Geometry>
    void CarryInto(Geometry& geometry, int number) const {
        const int last = std::clamp(number, -1, Last());
        if (last < 0)
            return;
        if (const CFrame* path = PathTo(last - 1))
            path->Transform(geometry);
        m_frames[static_cast<std::size_t>(last)].Transform(geometry);
    }

    template <class Geometry>
    void CarryBack(Geometry& geometry, int number) const {
        const int last = std::clamp(number, -1, Last());
        if (last < 0)
            return;
        m_frames[static_cast<std::size_t>(last)].InverseTransform(geometry);
        if (const CFrame* path = PathTo(last - 1))
            path->InverseTransform(geometry);
    }

    /// Makes a frame given in machine coordinates the successor of frame `number`. The later frames
    /// keep their places on the machine.
    void InsertAfter(int number, CFrame frame);
    /// Does nothing outside the table.
    void Erase(int number);
    void Clear();

    void Serialize(Archive& archive);

private:
    /// The frames from `number` on may have changed, or the table's length.
    void Changed(int number);
    /// Frame `number` may be about to change, in its place along the chain or its line.
    void ChangingOne(int number);
    /// Whether the frames' lines rise along the table, counted again where they have changed.
    bool LinesRise() const;
    void IndexNames() const;
    /// Machine coordinates into frame `number` of the table; null for a negative number.
    const CFrame* PathTo(int number) const;

    std::vector<CFrame> m_frames;
    /// `m_paths[k]` carries machine coordinates into frame k, for k below `m_pathsKnown`.
    mutable std::vector<CFrame> m_paths;
    mutable int m_pathsKnown = 0;
    /// How many frames have an earlier line than the one before them, leaving out those whose
    /// lines may have changed since (`m_recount`); all are counted again when the table has.
    mutable int m_descents = 0;
    mutable std::vector<int> m_recount;
    mutable std::vector<bool> m_awaitsRecount;
    mutable bool m_descentsKnown = false;

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };
    /// The first frame of each name, as the names were when it was made; the frames since reached
    /// for change are compared with `m_indexedNames` before it is used.
    mutable std::unordered_map<std::string, int, NameHash, std::equal_to<>> m_firstOfName;
    mutable std::vector<std::string> m_indexedNames;
    mutable std::vector<int> m_namesToCheck;
    mutable bool m_namesKnown = false;
};

}  // namespace kep
