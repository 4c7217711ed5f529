/*
 * Both dialogs keep the choice as an index into their own copy of the entries, where -1 stands for
 * none. The openers get something steadier back: the text, the line's number, or the place in the
 * list they passed in. Every way out checks the index against the list first.
 */
#include "app/ui/dialogs/pick_dialogs.h"

#include <algorithm>
#include <utility>

namespace kep {
namespace {

constexpr int kListLines = 12;
constexpr int kStepDigits = 36;

std::vector<CBrowseToolDlg::Line> Numbered(const std::vector<std::string>& entries) {
    std::vector<CBrowseToolDlg::Line> lines;
    // The size before each insertion is the entry's index, so the first line gets 0.
    for (const std::string& entry : entries)
        lines.push_back({static_cast<int>(lines.size()), entry});
    return lines;
}

}  // namespace

CListSelectDlg::CListSelectDlg(Phrase caption, std::vector<std::string> entries)
    : FormDialog{std::move(caption)}, m_entries{std::move(entries)} {
    SetLayout(List(Id::Selection, m_index, m_entries)
                  .Lines(kListLines)
                  .OnDoubleClick([this] { Accept(); })
                  .Unlabelled());
}

void CListSelectDlg::OnInit() {
    // Done on opening, since the opener sets `m_index` after construction. With 3 entries 7
    // becomes 2; with none it becomes -1, which `SelectedText` reports as empty.
    m_index = std::min(m_index, static_cast<int>(m_entries.size()) - 1);
}

std::optional<int> ChooseEntry(Phrase caption, const std::vector<std::string>& entries) {
    CListSelectDlg list{std::move(caption), entries};
    if (!list.DoModal())
        return std::nullopt;
    // Found again by text, so equal entries cannot be told apart: choosing the last of "A", "B",
    // "B" returns 1.
    const auto chosen = std::ranges::find(entries, list.SelectedText());
    if (chosen == entries.end())
        return std::nullopt;
    return static_cast<int>(chosen - entries.begin());
}

std::string CListSelectDlg::SelectedText() const {
    return m_index >= 0 && m_index < std::ssize(m_entries) ? m_entries[m_index] : "";
}

CBrowseToolDlg::CBrowseToolDlg(Phrase caption, std::vector<Line> lines)
    : FormDialog{std::move(caption)}, m_lines{std::move(lines)} {
    std::vector<std::string> texts;
    for (const Line& line : m_lines)
        texts.push_back(line.text);
    SetLayout(Choice(Id::Selection, m_index, texts).Unlabelled().Width(kStepDigits));
}

CBrowseToolDlg::CBrowseToolDlg(Phrase caption, std::vector<Line> lines, int preselected)
    : CBrowseToolDlg{std::move(caption), std::move(lines)} {
    // Searches `m_lines`, as `lines` has been moved from by now. For lines numbered 10, 20 and 30,
    // a preselected 20 gives index 1, and `ChosenLine` turns that back into 20.
    const auto line = std::ranges::find(m_lines, preselected, &Line::number);
    m_index = line == m_lines.end() ? -1 : static_cast<int>(line - m_lines.begin());
}

CBrowseToolDlg::CBrowseToolDlg(Phrase caption, const std::vector<std::string>& entries)
    : CBrowseToolDlg{std::move(caption), Numbered(entries)} {}

int CBrowseToolDlg::ChosenLine() const {
    return m_index >= 0 && m_index < std::ssize(m_lines) ? m_lines[m_index].number : -1;
}

}  // namespace kep
