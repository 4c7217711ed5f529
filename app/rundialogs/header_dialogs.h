// The dialogs in which the operator fills in the run header and chooses its fields.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "app/rundialogs/operator_list.h"
#include "app/ui/form/form_dialog.h"

namespace kep {

/// How many fields the header shows, and the title and type of each.
class CCustomizeHeaderDlg : public FormDialog {
public:
    CCustomizeHeaderDlg();

    std::array<std::string, OperatorList::kFields> m_titles;
    std::array<HeaderField, OperatorList::kFields> m_types{};
    int m_total = 0;
    int m_maxTotal = static_cast<int>(OperatorList::kFields);

private:
    void OnInit() override;
    bool OnApply() override;
    void Select(int number);
    void StoreCurrent();

    int m_number = 1;
    int m_current = 0;
    int m_type = 0;
    std::string m_title;
};

/// One remembering drop-down list for each field of the header. The fields, their last values and
/// what was ever entered are kept in the operator list of `folder`.
class CHeaderDlg : public FormDialog {
public:
    explicit CHeaderDlg(std::filesystem::path folder);

    /// Filled by the opener; the operator list replaces it where the file has one.
    OperatorList m_header;
    std::string m_created;
    std::string m_modified;
    bool m_showAtStart = false;

private:
    void OnInit() override;
    bool OnApply() override;
    void Customize();
    /// The operator takes remembered values off the lists, which the file then keeps.
    void DeleteEntries();
    void LayOutRows();
    std::vector<std::string> Entries(std::size_t field) const;

    std::filesystem::path m_file;
    std::array<std::string, OperatorList::kFields> m_texts;
};

}  // namespace kep
