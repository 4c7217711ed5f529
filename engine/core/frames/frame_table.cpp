/*
 * Keeps the chain of frames, each relative to its predecessor, and answers searches by name and by
 * line from caches that are filled on demand. The caches hold the path from machine coordinates
 * into each frame, the first frame of each name, and the number of neighbours whose lines descend.
 * Changed drops what a structural edit makes stale, while ChangingOne notes a single frame handed
 * out for writing and leaves the check to the next query. Const queries write these caches too, so
 * they must not run on several threads at once.
 */
#include "engine/core/frames/frame_table.h"

#include "engine/core/lists/indexing.h"
#include "platform/archive/archive.h"

#include <utility>

namespace kep {
namespace {

/// Machine coordinates into the base frame: the frame itself.
CFrame Start(const CFrame& base) {
    CFrame path;
    path.origin = base.origin;
    path.rotation = base.rotation;
    return path;
}

/// Machine coordinates into `frame`, given the path into the frame before it.
CFrame Extend(const CFrame& before, const CFrame& frame) {
    CFrame path;
    path.origin = frame.origin;
    before.InverseTransform(path.origin.x, path.origin.y, path.origin.z, path.origin.w);
    path.rotation = frame.rotation * before.rotation;
    return path;
}

/// The first of two neighbouring frames made on a later line than the second.
bool Descends(const CFrame& earlier, const CFrame& later) {
    // Frames on the same line do not descend, which the binary search in LastUpToLine allows.
    return earlier.line > later.line;
}

}  // namespace

FrameTable& FrameTable::operator=(const FrameTable& other) {
    if (this != &other) {
        m_frames = other.m_frames;
        Changed(0);
    }
    return *this;
}

// Only the frames move over; the source's caches would otherwise describe frames it no longer has.
FrameTable::FrameTable(FrameTable&& other) noexcept : m_frames{std::move(other.m_frames)} {
    other.Changed(0);
}

FrameTable& FrameTable::operator=(FrameTable&& other) noexcept {
    if (this != &other) {
        m_frames = std::move(other.m_frames);
        Changed(0);
        // A move assignment need not leave its source empty, so it is emptied here.
        other.m_frames.clear();
        other.Changed(0);
    }
    return *this;
}

// Counts as a change even if the caller only reads. The caller must finish writing before the next
// query, because that query refreshes the caches and later writes through the pointer go
// unnoticed.
CFrame* FrameTable::At(int number) {
    CFrame* frame = ElementAt(m_frames, number);
    if (frame)
        ChangingOne(number);
    return frame;
}

const CFrame* FrameTable::At(int number) const {
    return ElementAt(m_frames, number);
}

// Only frames handed out since the last search can have been renamed, so only those are compared
// before the index is trusted.
int FrameTable::Find(std::string_view name) const {
    const bool renamed = std::ranges::any_of(m_namesToCheck, [&](int number) {
        return m_frames[static_cast<std::size_t>(number)].name !=
               m_indexedNames[static_cast<std::size_t>(number)];
    });
    m_namesToCheck.clear();
    if (!m_namesKnown || renamed)
        IndexNames();
    const auto found = m_firstOfName.find(name);
    return found == m_firstOfName.end() ? -1 : found->second;
}

void FrameTable::IndexNames() const {
    m_firstOfName.clear();
    m_indexedNames.clear();
    for (const CFrame& frame : m_frames) {
        // Does nothing for a name already present, so the first of several equal names is the one
        // found.
        m_firstOfName.try_emplace(frame.name, static_cast<int>(m_indexedNames.size()));
        m_indexedNames.push_back(frame.name);
    }
    m_namesKnown = true;
}

int FrameTable::LastUpToLine(int line) const {
    if (LinesRise()) {
        const auto after = std::ranges::upper_bound(m_frames, line, {}, &CFrame::line);
        return static_cast<int>(after - m_frames.begin()) - 1;
    }
    int number = Last();
    while (number >= 0 && At(number)->line > line)
        --number;
    return number;
}

void FrameTable::InsertAfter(int number, CFrame frame) {
    const int successor = std::clamp(number, -1, Last()) + 1;
    // Must come before the successor is converted: both are then relative to the same predecessor,
    // and the successor can be made relative to the new frame. It keeps its place on the machine,
    // and so do the frames behind it.
    CarryInto(frame, number);
    if (successor < Size()) {
        frame.Transform(m_frames[successor]);
        m_frames.insert(m_frames.begin() + successor, std::move(frame));
        Changed(successor);
        return;
    }
    // A frame taught at the end leaves what is known of the others as it is.
    m_frames.push_back(std::move(frame));
    // Caches already marked unknown are left alone, since they are rebuilt from all frames when
    // next needed.
    if (m_descentsKnown) {
        m_descents += successor > 0 && Descends(m_frames[successor - 1], m_frames[successor]);
        m_awaitsRecount.push_back(false);
    }
    if (m_namesKnown) {
        m_firstOfName.try_emplace(m_frames.back().name, successor);
        m_indexedNames.push_back(m_frames.back().name);
    }
}

// The frames behind are not converted: the successor's stored values now count from the frame
// before the gap.
void FrameTable::Erase(int number) {
    if (!At(number))
        return;
    m_frames.erase(m_frames.begin() + number);
    Changed(number);
}

void FrameTable::Clear() {
    m_frames.clear();
    Changed(0);
}

void FrameTable::Serialize(Archive& archive) {
    archive.Objects(m_frames);
    Changed(0);
}

void FrameTable::Changed(int number) {
    // A path depends only on its own frame and those before it, so paths below `number` stay
    // valid.
    m_pathsKnown = std::min(m_pathsKnown, number);
    m_descentsKnown = false;
    m_namesKnown = false;
    m_namesToCheck.clear();
}

void FrameTable::ChangingOne(int number) {
    m_pathsKnown = std::min(m_pathsKnown, number);
    // Caps the list at the number of frames; beyond that, the names are simply indexed again.
    if (m_namesKnown && std::ssize(m_namesToCheck) < Size())
        m_namesToCheck.push_back(number);
    else
        m_namesKnown = false;
    if (!m_descentsKnown)
        return;
    // The frame's line decides whether it descends from the one before and the next from it.
    for (const int frame : {number, number + 1}) {
        if (frame < 1 || frame >= Size() || m_awaitsRecount[frame])
            continue;
        m_descents -= Descends(m_frames[frame - 1], m_frames[frame]);
        m_awaitsRecount[frame] = true;
        m_recount.push_back(frame);
    }
}

bool FrameTable::LinesRise() const {
    if (!m_descentsKnown) {
        m_descents = 0;
        for (int frame = 1; frame < Size(); ++frame)
            m_descents += Descends(m_frames[frame - 1], m_frames[frame]);
        m_awaitsRecount.assign(m_frames.size(), false);
        m_recount.clear();
        m_descentsKnown = true;
    }
    for (const int frame : m_recount) {
        m_descents += Descends(m_frames[frame - 1], m_frames[frame]);
        m_awaitsRecount[frame] = false;
    }
    m_recount.clear();
    return m_descents == 0;
}

// `number` must be below the table's size. Only missing paths are built, each from the one before:
// with two known, asking for frame 4 builds 2, 3 and 4.
const CFrame* FrameTable::PathTo(int number) const {
    if (number < 0)
        return nullptr;
    m_paths.resize(m_frames.size());
    for (; m_pathsKnown <= number; ++m_pathsKnown) {
        const auto next = static_cast<std::size_t>(m_pathsKnown);
        m_paths[next] = next == 0 ? Start(m_frames[0]) : Extend(m_paths[next - 1], m_frames[next]);
    }
    return &m_paths[static_cast<std::size_t>(number)];
}

}  // namespace kep
