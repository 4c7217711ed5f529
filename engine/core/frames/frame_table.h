// A program's datum frames, as a chain: each is stored in the coordinates of the one before it. A
// point reaches frame k by passing through frames 0 to k, and comes back by the reverse path.
#pragma once

#include "engine/geometry/frame.h"

#include <algorithm>
#include <ranges>
#include <span>
#include <string_view>
#include <vector>

namespace kep {

class Archive;

class FrameTable {
public:
    int Size() const { return static_cast<int>(m_frames.size()); }
    bool IsEmpty() const { return m_frames.empty(); }
    /// -1 for an empty table.
    int Last() const { return Size() - 1; }

    /// Null outside the table.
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
        for (const CFrame& frame : ChainTo(number))
            frame.Transform(geometry);
    }

    template <class Geometry>
    void CarryBack(Geometry& geometry, int number) const {
        for (const CFrame& frame : ChainTo(number) | std::views::reverse)
            frame.InverseTransform(geometry);
    }

    /// Makes a frame given in machine coordinates the successor of frame `number`. The later frames
    /// keep their places on the machine.
    void InsertAfter(int number, CFrame frame);
    /// Does nothing outside the table.
    void Erase(int number);
    void Clear() { m_frames.clear(); }

    void Serialize(Archive& archive);

private:
    std::span<const CFrame> ChainTo(int number) const {
        return std::span{m_frames}.first(std::clamp(number, -1, Last()) + 1);
    }

    std::vector<CFrame> m_frames;
};

}  // namespace kep
