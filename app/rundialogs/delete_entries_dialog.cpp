/*
 * Serves two tasks with one combo box and one list, and the mode decides what each of them holds.
 * For deleting, OnInit reads the operator list from the file, DeleteValue changes the copy in
 * memory, and OnApply writes it back. For loading an image no file is read or written: the list is
 * built from m_imageCount, and the answer is left in m_combo and m_list.
 */
#include "app/rundialogs/delete_entries_dialog.h"
#include "app/ui/language/save_failure.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/ui/desktop.h"

namespace kep {

CDeleteEntriesDlg::CDeleteEntriesDlg(DeleteEntriesMode mode, std::filesystem::path file)
    : FormDialog{mode == DeleteEntriesMode::LoadImage ? Phrase{"Load Image"} : TextId::Header,
                 mode == DeleteEntriesMode::LoadImage ? DialogButtons::OkCancel
                                                      : DialogButtons::Ok},
      m_mode{mode},
      m_file{std::move(file)} {
    const bool deleting = m_mode == DeleteEntriesMode::DeleteEntries;
    SetLayout(Column{
        Choice("Field", m_combo, Entries{[this] { return ComboEntries(); }})
            .Unlabelled()
            .OnChange([this] {
                // The old index belongs to another field's values, so it starts again at 0. When
                // an image is chosen, the list does not depend on the combo box, and the index
                // stays.
                if (m_mode == DeleteEntriesMode::DeleteEntries)
                    m_list = 0;
            }),
        List("Entries", m_list, Entries{[this] { return ListEntries(); }})
            .Lines(8)
            .Unlabelled()
            .EnabledIf([this] {
                return m_mode == DeleteEntriesMode::DeleteEntries || m_combo == kChosenImage;
            }),
    });
    if (deleting)
        AddButton(Button(TextId::Delete, [this] { DeleteValue(); }));
}

void CDeleteEntriesDlg::OnInit() {
    if (m_mode != DeleteEntriesMode::DeleteEntries)
        return;
    ReadOperatorList(m_file, m_header);
    m_combo = 0;
    m_list = 0;
}

std::vector<std::string> CDeleteEntriesDlg::ComboEntries() const {
    if (m_mode == DeleteEntriesMode::LoadImage)
        return {"Load First", "Load Next", "Load election"};
    // The count comes from the file and is limited before it becomes an iterator offset: -1 gives
    // no titles, and a count above kFields gives kFields of them.
    const auto total = static_cast<std::size_t>(
        std::clamp<std::int32_t>(m_header.total, 0, OperatorList::kFields));
    return {m_header.titles.begin(), m_header.titles.begin() + static_cast<long>(total)};
}

std::vector<std::string> CDeleteEntriesDlg::ListEntries() const {
    if (m_mode == DeleteEntriesMode::LoadImage) {
        std::vector<std::string> images;
        // The names count from 1 and m_list from 0, so Image1 is index 0.
        for (int image = 1; image <= m_imageCount; ++image)
            images.push_back(fmt::format("Image{}", image));
        return images;
    }
    if (m_combo < 0 || m_combo >= static_cast<int>(OperatorList::kFields))
        return {};
    return m_header.remembered[m_combo];
}

void CDeleteEntriesDlg::DeleteValue() {
    if (m_combo < 0 || m_combo >= static_cast<int>(OperatorList::kFields))
        return;
    std::vector<std::string>& values = m_header.remembered[m_combo];
    if (m_list < 0 || m_list >= static_cast<int>(values.size()))
        return;
    values.erase(values.begin() + m_list);
    m_list = 0;
    Refresh();  // a button of the bottom row is outside the form
}

bool CDeleteEntriesDlg::OnApply() {
    // The header reads its lists back from the file, so a file left as it was is told.
    if (m_mode == DeleteEntriesMode::DeleteEntries && !WriteOperatorList(m_file, m_header))
        TellSaveFailed(m_file, errno);
    return true;
}

}  // namespace kep
