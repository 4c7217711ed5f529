// The pictures that the comparison page shows in a column, up to five, one of them selected. The
// list is kept between sessions in a file of its own.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "platform/drawing/rect.h"
#include "support/picture/lead_image.h"

namespace kep {

struct CompareSlot {
    CLeadImage image;
    std::string path;
    /// Kept and stored with its slot, though nothing here sets it.
    std::string note;
    Rect rect;
};

class CompareList {
public:
    static constexpr int kSlots = 5;

    int Count() const { return m_count; }
    int Selected() const { return m_selected; }
    bool IsSelectionValid() const { return m_selected >= 0 && m_selected < m_count; }
    bool IsSingle() const { return m_single; }
    void SetSingle(bool single) { m_single = single; }
    CompareSlot& Slot(int index) { return m_slots[static_cast<std::size_t>(index)]; }
    const CompareSlot& Slot(int index) const { return m_slots[static_cast<std::size_t>(index)]; }
    /// Slots that are laid out: one in single mode, even when empty.
    int LaidOut() const { return m_single ? 1 : m_count; }

    /// Appends the picture, or in single mode makes it the only one. False when the list is full.
    bool Take(const std::filesystem::path& file);
    /// Opened by the operator: single mode shows the file in slot 0 and keeps the slot's path and
    /// the count; otherwise it is appended.
    bool Open(const std::filesystem::path& file);
    /// In front of the selected picture; appended when the selection is at the end.
    bool Insert(const std::filesystem::path& file);
    /// The selected picture goes; the selection stays where it was.
    void Delete();

    /// The slots' rectangles in the client area, each fitted to its picture's proportions.
    void LayOut(const Rect& client);
    /// Selects the first slot that holds the point; in single mode always the first.
    void PickAt(Point point);

    /// False when the file cannot be written.
    bool Save(const std::filesystem::path& file) const;
    /// A missing, empty or damaged file leaves the list as it was, and gives false; so does one
    /// that lists more entries than there are slots.
    bool Load(const std::filesystem::path& file);

private:
    void Reload(int from);

    std::array<CompareSlot, kSlots> m_slots;
    int m_count = 0;
    int m_selected = 0;
    bool m_single = false;
};

}  // namespace kep
