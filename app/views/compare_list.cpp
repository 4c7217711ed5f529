/*
 * Keeps pictures in a fixed array of slots, the first m_count of which are in use. Insert and
 * Delete shift only notes and paths between slots, then Reload reads the pictures again from those
 * paths. Single mode confines adding and layout to slot 0. PickAt tests against the rectangles
 * that LayOut stored, so a layout must come before a pick.
 */
#include "app/views/compare_list.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/archive/archive_file.h"

namespace kep {
namespace {

constexpr std::uint16_t kCompareFileVersion = 1;
constexpr int kEdge = 5;
constexpr int kGap = 10;

void LoadPicture(CompareSlot& slot, const std::filesystem::path& file) {
    slot.image.Kill();
    slot.image.Open(file, 24);
}

}  // namespace

bool CompareList::Take(const std::filesystem::path& file) {
    if (m_single) {
        LoadPicture(Slot(0), file);
        Slot(0).path = file.string();
        m_count = 1;
        return true;
    }
    // Slots fill from the front without holes, so m_count is also the index of the first free one.
    if (m_count >= kSlots)
        return false;
    LoadPicture(Slot(m_count), file);
    Slot(m_count).path = file.string();
    ++m_count;
    return true;
}

bool CompareList::Open(const std::filesystem::path& file) {
    // The stored path is untouched, so a later Reload or Save still goes by the listed file and
    // not by the one shown here.
    if (m_single) {
        LoadPicture(Slot(0), file);
        return true;
    }
    return Take(file);
}

bool CompareList::Insert(const std::filesystem::path& file) {
    if (m_count >= kSlots || m_single)
        return false;
    // Delete can leave the selection equal to the count; the clamp turns that into an append.
    const int at = std::clamp(m_selected, 0, m_count);
    // Runs from the end so that no entry is overwritten before it has moved. With three entries
    // and the second selected, 2 goes to 3, then 1 to 2, and slot 1 is free.
    for (int i = m_count - 1; i >= at; --i) {
        Slot(i).image.Kill();
        Slot(i + 1).note = Slot(i).note;
        Slot(i + 1).path = Slot(i).path;
    }
    Slot(at).path = file.string();
    Slot(at).note.clear();
    ++m_count;
    Reload(at);
    return true;
}

void CompareList::Delete() {
    if (!IsSelectionValid())
        return;
    for (int i = m_selected; i < m_count; ++i) {
        Slot(i).image.Kill();
        if (i < m_count - 1) {
            Slot(i).note = Slot(i + 1).note;
            Slot(i).path = Slot(i + 1).path;
        }
    }
    // The count falls before the reload, so the vacated last slot is not read again. Deleting the
    // last entry leaves the selection at the count, where IsSelectionValid is false.
    --m_count;
    Reload(m_selected);
}

void CompareList::Reload(int from) {
    for (int i = std::max(from, 0); i < m_count; ++i)
        LoadPicture(Slot(i), Slot(i).path);
}

void CompareList::LayOut(const Rect& client) {
    const int height = client.bottom - client.top;
    int h = height;
    // The guard also keeps the division from a zero count. For a client 515 high with two
    // pictures, h is (515 - 20 - 5) / 2 = 245, giving slots at 5 to 250 and 260 to 505.
    if (m_count >= 1)
        h = m_single ? height - 15
                     : (client.bottom - kGap * m_count - client.top - kEdge) / m_count;
    int y = kEdge;
    for (int i = 0; i < LaidOut(); ++i, y += h + kGap) {
        Rect rect{kEdge, y, client.right - kEdge, y + h};
        const Size size = Slot(i).image.GetSize();
        const int width = rect.right - rect.left;
        const int tall = rect.bottom - rect.top;
        if (size.width != 0 && size.height != 0 && width != 0 && tall != 0) {
            const double ratio = static_cast<double>(size.height) / size.width;
            // A picture 400 wide and 800 high has ratio 2. In a box 300 by 245 that exceeds 0.82,
            // so the height limits it and the width becomes 122. One of 800 by 400 is limited by
            // the width and becomes 150 high.
            if (ratio > static_cast<double>(tall) / width) {
                const int fitted = static_cast<int>(tall / ratio);
                rect.left = (rect.right - rect.left - fitted) / 2;
                rect.right = rect.left + fitted;
            } else {
                rect.bottom = rect.top + static_cast<int>(width * ratio);
            }
        }
        Slot(i).rect = rect;
    }
}

void CompareList::PickAt(Point point) {
    for (int i = 0; i < m_count; ++i) {
        const Rect& rect = Slot(i).rect;
        // Right and bottom edges are exclusive. A point in a gap matches no slot and leaves the
        // selection alone.
        if (point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
            point.y < rect.bottom) {
            m_selected = i;
            break;
        }
    }
    if (m_single && m_count > 0)
        m_selected = 0;
}

bool CompareList::Save(const std::filesystem::path& file) const {
    return SaveArchive(file, [this](Archive& ar) {
        auto version = kCompareFileVersion;
        auto count = static_cast<std::int32_t>(m_count);
        ar(version, count);
        for (int i = 0; i < m_count; ++i) {
            // The archive takes its fields by reference; the picture itself is not copied.
            std::string note = Slot(i).note;
            std::string path = Slot(i).path;
            Rect rect = Slot(i).rect;
            ar(note, path, rect.left, rect.top, rect.right, rect.bottom);
        }
    });
}

bool CompareList::Load(const std::filesystem::path& file) {
    // Read into a separate vector, so a failed load cannot leave the list half replaced.
    std::vector<CompareSlot> read;
    const LoadResult result = LoadArchive(file, [&read](Archive& ar) {
        std::uint16_t version = 0;
        std::int32_t count = 0;
        ar(version, count);
        Archive::Require(count >= 0 && count <= kSlots, "more pictures than slots");
        read.resize(static_cast<std::size_t>(count));
        for (CompareSlot& slot : read)
            ar(slot.note, slot.path, slot.rect.left, slot.rect.top, slot.rect.right,
               slot.rect.bottom);
        Archive::Require(ar.BytesLeft() == 0, "bytes after the last picture");
    });
    if (result != LoadResult::Loaded)
        return false;
    // Slots beyond those read are reset, so nothing of the former list stays behind.
    for (std::size_t n = 0; n < m_slots.size(); ++n)
        m_slots[n] = n < read.size() ? std::move(read[n]) : CompareSlot{};
    m_count = static_cast<int>(read.size());
    Reload(0);
    return true;
}

}  // namespace kep
