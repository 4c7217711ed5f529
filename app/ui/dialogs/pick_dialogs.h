// The small dialogs that pick one of several entries.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/ui/form/form_dialog.h"

namespace kep {

class CListSelectDlg : public FormDialog {
public:
    CListSelectDlg(Phrase caption, std::vector<std::string> entries);

    /// Empty when nothing is selected.
    std::string SelectedText() const;

    /// One beyond the list opens on the last entry.
    int m_index = 0;

private:
    void OnInit() override;

    std::vector<std::string> m_entries;
};

/// The index of the first entry whose text is the one the operator chose; none after Cancel.
std::optional<int> ChooseEntry(Phrase caption, const std::vector<std::string>& entries);

/// Picks a program line from those that the opener lists.
class CBrowseToolDlg : public FormDialog {
public:
    struct Line {
        int number;
        std::string text;
    };

    /// Opens on the line `preselected`, or on none when that is not listed.
    CBrowseToolDlg(Phrase caption, std::vector<Line> lines, int preselected);
    /// Opens on the first.
    CBrowseToolDlg(Phrase caption, std::vector<Line> lines);
    /// Plain entries, whose line is their index.
    CBrowseToolDlg(Phrase caption, const std::vector<std::string>& entries);

    /// -1 when nothing is selected.
    int ChosenLine() const;

private:
    std::vector<Line> m_lines;
    int m_index = 0;
};

}  // namespace kep
