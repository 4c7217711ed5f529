#include "engine/core/frames/frame_table.h"

#include "engine/core/lists/indexing.h"
#include "platform/archive/archive.h"

#include <utility>

namespace kep {

CFrame* FrameTable::At(int number) {
    return ElementAt(m_frames, number);
}

const CFrame* FrameTable::At(int number) const {
    return ElementAt(m_frames, number);
}

int FrameTable::Find(std::string_view name) const {
    const auto found = std::ranges::find(m_frames, name, &CFrame::name);
    return found == m_frames.end() ? -1 : static_cast<int>(found - m_frames.begin());
}

int FrameTable::LastUpToLine(int line) const {
    int number = Last();
    while (number >= 0 && At(number)->line > line)
        --number;
    return number;
}

void FrameTable::InsertAfter(int number, CFrame frame) {
    CarryInto(frame, number);
    const auto successor = m_frames.begin() + std::ssize(ChainTo(number));
    if (successor != m_frames.end())
        frame.Transform(*successor);
    m_frames.insert(successor, std::move(frame));
}

void FrameTable::Erase(int number) {
    if (At(number))
        m_frames.erase(m_frames.begin() + number);
}

void FrameTable::Serialize(Archive& archive) {
    archive.Objects(m_frames);
}

}  // namespace kep
